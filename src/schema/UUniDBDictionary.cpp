// SPDX-License-Identifier: MIT
#include "UUniDBDictionary.h"

#include "UDBTypeNames.h"
#include "UUniConnection.h"
#include "UUniMetaData.h"

QString TUniDBDictionary::GetDatabaseDescription() const
{
    const TUniConnection& connection = RequireConnection();
    return ComposeConnectionText(connection.Username(), connection.Server(), connection.Port(), connection.Database());
}

// GetTables and GetViews share GetTableNames and differ only in the TABLE_TYPE restriction they
// pass, "TABLE" here and "VIEW" below.
std::unique_ptr<TStringList> TUniDBDictionary::GetTables(const QString& schema)
{
    return GetTableNames(schema, QStringLiteral("TABLE"));
}

std::unique_ptr<TStringList> TUniDBDictionary::GetViews(const QString& schema)
{
    return GetTableNames(schema, QStringLiteral("VIEW"));
}

std::unique_ptr<TStringList> TUniDBDictionary::GetTableNames(const QString& schema, const QString& tableType)
{
    TUniConnection& connection = RequireConnection();
    TUniMetaData meta(&connection);
    // The metadata kind and all three restrictions must be set before Open. They narrow the read
    // to the connection's own database, the schema after NormalizeName, and the one table type.
    meta.SetMetaDataKind(QStringLiteral("Tables"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_CATALOG"), connection.Database());
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_TYPE"), tableType);
    meta.Open();
    // Names come in the order the metadata read returns them. A read with no rows gives an empty
    // list, never a null pointer.
    auto names = std::make_unique<TStringList>();
    for (; !meta.Eof(); meta.Next())
        names->Add(meta.FieldByName(QStringLiteral("TABLE_NAME")).AsString());
    return names;
}
