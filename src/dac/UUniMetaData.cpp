// SPDX-License-Identifier: MIT
#include "UUniMetaData.h"

#include "UUniConnection.h"
#include "UException.h"

namespace {

// One metadata kind: its name and its fields, whose order is also the order of the values in each
// row the session returns for that kind.
struct TKindFields {
    const char* Kind;
    QStringList Fields;
};

const std::vector<TKindFields>& KindFields()
{
    static const std::vector<TKindFields> KKinds = {
        {"Schemas", {"SCHEMA_NAME"}},
        {"Tables", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "TABLE_TYPE"}},
        {"Columns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DATA_TYPE",
                     "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE", "NULLABLE", "DEFAULT_VALUE"}},
        {"Indexes", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "INDEX_CATALOG", "INDEX_SCHEMA", "INDEX_NAME",
                     "UNIQUE", "PRIMARY_KEY"}},
        {"IndexColumns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "INDEX_CATALOG", "INDEX_SCHEMA", "INDEX_NAME",
                          "COLUMN_NAME", "COLUMN_POSITION", "SORT_ORDER"}},
        {"SpecialColumns", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "COLUMN_POSITION", "DATA_TYPE",
                            "AUTO_INCREMENT"}},
        // One row per column of a foreign key; REFERENCED_COLUMN_NAME is ""
        // where the key names none (the referenced table's primary key).
        {"ForeignKeys", {"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "CONSTRAINT_NAME", "COLUMN_NAME",
                         "COLUMN_POSITION", "REFERENCED_TABLE_SCHEMA", "REFERENCED_TABLE_NAME", "REFERENCED_COLUMN_NAME"}},
    };
    return KKinds;
}

TFieldType FieldKind(const QString& name)
{
    // Fields with these names are integers and all others are text, so a name shared by several
    // kinds has the same type in each of them.
    static const QStringList KIntegers = {"COLUMN_POSITION", "DATA_LENGTH", "DATA_PRECISION", "DATA_SCALE", "NULLABLE",
                                          "UNIQUE", "PRIMARY_KEY", "AUTO_INCREMENT"};
    return KIntegers.contains(name) ? ftInteger : ftString;
}

}  // namespace

QStringList TUniMetaData::MetaDataKinds()
{
    QStringList kinds;
    for (const auto& k : KindFields())
        kinds.append(QString::fromLatin1(k.Kind));
    return kinds;
}

void TUniMetaData::Open()
{
    if (Active())
        return;
    const TKindFields* kind = nullptr;
    // The kind matches without letter case, so "tables" selects "Tables"; the session is then
    // asked with the table's own spelling.
    for (const auto& k : KindFields())
        if (FKind.compare(QLatin1String(k.Kind), Qt::CaseInsensitive) == 0)
            kind = &k;
    // The kind is checked before the connection, so an unknown kind raises even without a
    // connection.
    if (!kind)
        throw Exception(QStringLiteral("Unknown metadata kind: %1").arg(FKind));
    if (!FConnection)
        throw Exception(QStringLiteral("Connection is not defined"));
    // A closed connection is opened here on demand.
    if (!FConnection->Connected())
        FConnection->Open();
    // If the session's read raises, FRows keeps its old rows but FCurrent is already -1, so
    // FieldValue reads NULL.
    FCurrent = -1;
    FRows = FConnection->Session()->MetaData(QString::fromLatin1(kind->Kind), FRestrictions, FConnection->Database());
    ClearFields();
    // The fields come from the kind's list, not from the rows; a row shorter than the list reads
    // NULL for its missing values.
    for (const QString& f : kind->Fields)
        AddField(f, FieldKind(f));
    // The first row is current at once; with no rows the set opens empty.
    FCurrent = FRows.empty() ? -1 : 0;
    SetOpened(!FRows.empty());
}

void TUniMetaData::Close()
{
    // The base close runs first, then the rows are dropped.
    TUniDataSet::Close();
    FRows.clear();
    FCurrent = -1;
}

QVariant TUniMetaData::FieldValue(int index) const
{
    // With no current row every field reads NULL.
    if (FCurrent < 0 || FCurrent >= static_cast<int>(FRows.size()))
        return QVariant();
    const auto& row = FRows[FCurrent];
    return index < static_cast<int>(row.size()) ? row[index] : QVariant();
}

bool TUniMetaData::FetchNext()
{
    // With 3 rows and FCurrent at 2, 3 >= 3 holds, so there is no next row and FCurrent stays on
    // the last row.
    if (FCurrent + 1 >= static_cast<int>(FRows.size()))
        return false;
    ++FCurrent;
    return true;
}
