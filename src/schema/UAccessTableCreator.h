// SPDX-License-Identifier: MIT
#pragma once
// The Access dialect of the table creator.

#include "UTableCreator.h"

class TAccessTableCreator : public TTableCreator {
    AMBERTIDE_CLASS(TAccessTableCreator)
public:
    TAccessTableCreator();

    std::unique_ptr<TDBHelper> CreateDBHelper() override;
    QString TranslateType(const QString& type) override;
    QString AlterColumnTypeSql(const QString& schema, const QString& table, const QString& field,
                               const QString& type) override;
    // Access's own name of an engine type ("Long" for "integer").
    QString ShownTypeName(const QString& type) override;
    QString DefaultClause() override { return QString(); }
    QString AutoIncrementClause() override { return QString(); }
    void FillFieldTypeList() override;
    void FillNonKeyTypes() override;
    int MaxFieldNameLength() override { return 64; }
    int MaxColumns() override;
    bool SupportsDefaultValue() override { return false; }
};
