// SPDX-License-Identifier: MIT
#include "UPostgresDBDictionary.h"

#include "UException.h"
#include "UPgDatabase.h"
#include "UTableInfo.h"
#include "UUniConnection.h"
#include "UUniMetaData.h"

QString TPostgresDBDictionary::SchemaOrDefault(const QString& schema)
{
    // A blank or all-space schema gives GetDefaultSchema's "public". Any other schema is trimmed
    // and kept in its letter case, since names are compared exactly.
    const QString s = schema.trimmed();
    return s.isEmpty() ? GetDefaultSchema() : s;
}

QString TPostgresDBDictionary::DatabaseName() const
{
    const QString field = TUniDBDictionary::DatabaseName();
    if (!field.isEmpty())
        return field;
    // Reached only when the field is empty; without a libpq session the empty field is returned.
    const TPgDatabase* session = RequireConnection().PgSession();
    return session ? session->DatabaseName() : field;
}

std::unique_ptr<TStringList> TPostgresDBDictionary::GetSchemas()
{
    // Schema names come in the order the metadata returns them; no default schema is added here.
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("Schemas"));
    meta.Open();
    auto schemas = std::make_unique<TStringList>();
    for (; !meta.Eof(); meta.Next())
        schemas->Add(meta.FieldByName(QStringLiteral("SCHEMA_NAME")).AsString());
    return schemas;
}

std::unique_ptr<TStringList> TPostgresDBDictionary::GetTables(const QString& schema)
{
    // This override and the four like it only put the default schema in place of a blank one, then
    // hand over to the generic dictionary.
    return TUniDBDictionary::GetTables(SchemaOrDefault(schema));
}

std::unique_ptr<TStringList> TPostgresDBDictionary::GetViews(const QString& schema)
{
    return TUniDBDictionary::GetViews(SchemaOrDefault(schema));
}

std::unique_ptr<TStringList> TPostgresDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table)
{
    return TUniDBDictionary::GetDBFieldTypes(SchemaOrDefault(schema), table);
}

std::unique_ptr<TTableInfo> TPostgresDBDictionary::GetTableInfo(const QString& schema, const QString& table)
{
    return TUniDBDictionary::GetTableInfo(SchemaOrDefault(schema), table);
}

void TPostgresDBDictionary::GetIndexes(const QString& schema, const QString& table, TTableInfo& info)
{
    TUniDBDictionary::GetIndexes(SchemaOrDefault(schema), table, info);
}

std::vector<TForeignKeyLink> TPostgresDBDictionary::GetForeignKeys(const QString& schema, const QString& table)
{
    return TUniDBDictionary::GetForeignKeys(SchemaOrDefault(schema), table);
}

void TPostgresDBDictionary::GetConstraints(const QString& schema, const QString& table, TTableInfo& info)
{
    // There are two passes: the primary key from the index metadata, then the identity columns
    // from the server's catalogue.
    const QString s = SchemaOrDefault(schema);
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("Indexes"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), s);
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
    for (; !meta.Eof(); meta.Next()) {
        // Rows for indexes other than the primary key are skipped; the field is compared as the
        // text "1".
        if (meta.FieldByName(QStringLiteral("PRIMARY_KEY")).AsString() != QLatin1String("1"))
            continue;
        // GetTableInfo has read the index's columns already.
        const QString columns = info.IndexColumns.Values(meta.FieldByName(QStringLiteral("INDEX_NAME")).AsString());
        // The key index's columns come as one comma-separated text, looked up by index name in
        // info.IndexColumns, so info must already hold them. Each column is marked true in
        // PrimaryKeys.
        for (const QString& column : columns.split(QLatin1Char(','), Qt::SkipEmptyParts))
            info.PrimaryKeys.SetValue(column, BoolToStr(true));
    }
    // Identity columns are the server's AutoNumbers; the metadata has no word for them.
    TPgDatabase* session = RequireConnection().PgSession();
    // Without a libpq session, the primary keys stay marked but no column is marked
    // auto-incrementing.
    if (!session)
        return;
    for (const QStringList& row : session->Rows(QStringLiteral("select attname from pg_attribute where attrelid = "
                                                               "to_regclass(format('%I.%I', $1::text, $2::text)) "
                                                               "and attidentity <> '' and not attisdropped"),
                                                {s, table}))
        info.AutoIncrements.SetValue(row[0], BoolToStr(true));
}
