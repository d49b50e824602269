// SPDX-License-Identifier: MIT
#pragma once
// The dictionary of a PostgreSQL database: schemas ("public" first), tables,
// columns with the server's type texts, indexes, the primary key and the
// identity columns. Names are compared exactly: the server keeps quoted names
// as written. An empty schema is the default one, "public".

#include "UUniDBDictionary.h"

class TPostgresDBDictionary : public TUniDBDictionary {
    AMBERTIDE_CLASS(TPostgresDBDictionary)
public:
    std::unique_ptr<TStringList> GetSchemas() override;
    QString GetDefaultSchema() override { return QStringLiteral("public"); }
    // The Database field, or when a URI alone named it, the database the server connected to.
    QString DatabaseName() const override;
    std::unique_ptr<TStringList> GetTables(const QString& schema) override;
    std::unique_ptr<TStringList> GetViews(const QString& schema) override;
    std::unique_ptr<TStringList> GetDBFieldTypes(const QString& schema, const QString& table) override;
    std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table) override;
    void GetIndexes(const QString& schema, const QString& table, TTableInfo& info) override;
    void GetConstraints(const QString& schema, const QString& table, TTableInfo& info) override;
    std::vector<TForeignKeyLink> GetForeignKeys(const QString& schema, const QString& table) override;

private:
    QString SchemaOrDefault(const QString& schema);
};
