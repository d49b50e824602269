// SPDX-License-Identifier: MIT
#pragma once
// The PostgreSQL dialect of the table creator: the Access type names that
// sessions, the kind map and users carry become the server's nearest types;
// the server's own names pass unchanged.

#include "UTableCreator.h"

class TPostgresTableCreator : public TTableCreator {
    AMBERTIDE_CLASS(TPostgresTableCreator)
public:
    TPostgresTableCreator();

    std::unique_ptr<TDBHelper> CreateDBHelper() override;
    QString TranslateType(const QString& type) override;
    // The server's name of the type, as the table will have it.
    QString ShownTypeName(const QString& type) override { return TranslateType(type); }
    QString DefaultClause() override;
    QString AutoIncrementClause() override;
    // Index names are unique per schema, not per table.
    bool KeepIndexNames() override { return false; }
    void FillFieldTypeList() override;
    void FillNonKeyTypes() override;
    // The server cuts longer names to 63 bytes.
    int MaxTableNameLength() override { return 63; }
    int MaxFieldNameLength() override { return 63; }
    int MaxColumns() override { return 1600; }
    bool SupportsAutoIncrement() override { return true; }
    // Numbered by the server alone, in 64 bits: a run reserves the numbers
    // of its rows from the column's sequence and sends them with COPY.
    QString RowKeyType() override { return QStringLiteral("bigint generated always as identity"); }
    QString RowRefType() override { return QStringLiteral("bigint"); }
};
