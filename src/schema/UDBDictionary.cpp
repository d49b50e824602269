// SPDX-License-Identifier: MIT
#include "UDBDictionary.h"

#include "UDBHelper.h"
#include "UDBKinds.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "ULog.h"
#include "UTableInfo.h"
#include "UUniConnection.h"
#include "UUniMetaData.h"
#include "UUniQuery.h"

namespace {

// Reads one field of the metadata reader's current row as text; every metadata loop below takes
// its columns through it.
QString FieldText(const TUniDataSet& data, const char* name)
{
    return data.FieldByName(QLatin1String(name)).AsString();
}

// Columns of a table with their type texts, in column order.
void OpenColumns(TUniMetaData& meta, const QString& schema, const QString& table)
{
    // The restrictions are set before Open so the query returns only this table's columns; the
    // callers pass names that have already gone through NormalizeName.
    meta.SetMetaDataKind(QStringLiteral("Columns"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), schema);
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
}

}  // namespace

TDBDictionary::TDBDictionary() = default;
TDBDictionary::~TDBDictionary() = default;

void TDBDictionary::SetConnection(TUniConnection* connection)
{
    FConnection = connection;
    // The old helper is dropped first, so a null connection leaves no helper, and a new connection
    // never keeps the previous provider's dialect.
    FHelper.reset();
    if (connection)
        FHelper = CreateDBObject<TDBHelper>(connection->ProviderName(), DBRoles::DBHelper);
}

TUniConnection& TDBDictionary::RequireConnection() const
{
    if (!FConnection)
        throw Exception(QStringLiteral("No connection set for the dictionary."));
    return *FConnection;
}

TDBHelper& TDBDictionary::Helper() const
{
    // Checked first, so a dictionary without a connection raises its message instead of handing
    // out a helper that was never created.
    RequireConnection();
    return *FHelper;
}

QString TDBDictionary::ProviderName() const
{
    return RequireConnection().ProviderName();
}

bool TDBDictionary::SupportsSchemas() const
{
    // A provider that FindDBKind does not know counts as having no schemas.
    const TDBKind* kind = FindDBKind(ProviderName());
    return kind && kind->Can.Schemas;
}

QString TDBDictionary::DatabaseName() const
{
    return RequireConnection().Database();
}

QString TDBDictionary::QualifiedName(const QString& schema, const QString& table) const
{
    return Helper().QualifiedName(schema, table);
}

QString TDBDictionary::SelectAllSQL(const QString& schema, const QString& table) const
{
    // The table part comes from QualifiedName, so quoting and the schema prefix follow the
    // provider's helper; the count and drop statements are built the same way.
    return QStringLiteral("select * from ") + QualifiedName(schema, table);
}

QString TDBDictionary::SelectCountSQL(const QString& schema, const QString& table) const
{
    return QStringLiteral("select count(1) from ") + QualifiedName(schema, table);
}

QString TDBDictionary::DropTableSQL(const QString& schema, const QString& table) const
{
    return QStringLiteral("drop table ") + QualifiedName(schema, table);
}

bool TDBDictionary::CanCountRecords(const QString& table) const
{
    // Helper() raises first when no connection is set, so the helper only ever gets a non-null
    // stored connection.
    return Helper().CanCountRecords(FConnection, table);
}

bool TDBDictionary::HasRows(const QString& schema, const QString& table)
{
    TUniQuery query(&RequireConnection());
    // SetUniDirectional, SetQueryRecCount(false) and LimitRows make the query ask for at most one
    // row, so a large table is not read just to answer; Eof right after Open means the table is
    // empty.
    query.SetUniDirectional(true);
    query.SetQueryRecCount(false);
    query.SetSQL(Helper().LimitRows(SelectAllSQL(schema, table), 1));
    query.Open();
    return !query.Eof();
}

std::unique_ptr<TStringList> TDBDictionary::GetFieldNames(const QString& schema, const QString& table)
{
    auto names = std::make_unique<TStringList>();
    // The condition 1=0 matches no row, so opening the query yields the field list without
    // fetching any data.
    const QString sql = SelectAllSQL(schema, table) + QStringLiteral(" where 1=0");
    try {
        TUniQuery query(&RequireConnection());
        query.SetUniDirectional(true);
        query.SetQueryRecCount(false);
        query.SpecificOptions().SetValue(QStringLiteral("FetchAll"), QStringLiteral("False"));
        query.SetSQL(sql);
        query.Open();
        for (const QString& name : query.FieldNames())
            names->Add(name);
    } catch (const std::exception&) {
        // Callers ask for names of tables that may be gone; an empty list says so.
    }
    // The statement is logged after the attempt, whether or not the query failed.
    TLog::Global().Info(QStringLiteral("TDBDictionary.GetFieldNames: ") + sql);
    return names;
}

std::unique_ptr<TStringList> TDBDictionary::GetDBFieldTypes(const QString& schema, const QString& table)
{
    // The normalized names feed the restrictions and the log; the keys of the result are
    // COLUMN_NAME exactly as the database reports it.
    const QString s = NormalizeName(schema);
    const QString t = NormalizeName(table);
    TLog::Global().Info(QStringLiteral("TDBDictionary.GetDBFieldTypes: ") + s + QLatin1Char('.') + t);
    auto types = std::make_unique<TStringList>();
    TUniMetaData meta(&RequireConnection());
    OpenColumns(meta, s, t);
    for (; !meta.Eof(); meta.Next()) {
        const QString name = FieldText(meta, "COLUMN_NAME");
        const QString type = FieldText(meta, "DATA_TYPE").toLower();
        QString value = type;
        // For example, numeric with precision 10 and scale 2 becomes "numeric(10,2)", and varchar
        // of length 255 becomes "varchar(255)"; any other type, such as integer, stays bare and
        // lowercase.
        if (type == QLatin1String("decimal") || type == QLatin1String("numeric"))
            value += QLatin1Char('(') + FieldText(meta, "DATA_PRECISION") + QLatin1Char(',') + FieldText(meta, "DATA_SCALE") + QLatin1Char(')');
        else if (QStringList{"varchar", "nvarchar", "char", "nchar", "vargraphic", "varbinary"}.contains(type))
            value += QLatin1Char('(') + FieldText(meta, "DATA_LENGTH") + QLatin1Char(')');
        // Each entry is name=type, so callers look a type up with Values(name).
        types->Add(name + QLatin1Char('=') + value);
    }
    return types;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetKeyInfo(const QString& schema, const QString& table)
{
    // The schema and table are stored as given, not normalized.
    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = table;
    // Read first, so each key column's type text matches GetDBFieldTypes; a key column missing
    // from that list gets an empty type.
    const std::unique_ptr<TStringList> types = GetDBFieldTypes(schema, table);
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("SpecialColumns"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), NormalizeName(table));
    meta.Open();
    for (; !meta.Eof(); meta.Next()) {
        const QString name = FieldText(meta, "COLUMN_NAME");
        info->FieldNames.Add(name);
        info->FieldTypes.Add(name + QLatin1Char('=') + types->Values(name));
        // Every SpecialColumns row counts as a key column; the value -1 only marks that the name
        // is in the list.
        info->PrimaryKeys.Add(name + QStringLiteral("=-1"));
        // The column is marked auto-increment only when AUTO_INCREMENT reads exactly 1.
        if (meta.FieldByName(QStringLiteral("AUTO_INCREMENT")).AsInteger() == 1)
            info->AutoIncrements.Add(name + QStringLiteral("=-1"));
    }
    return info;
}

std::unique_ptr<TTableInfo> TDBDictionary::GetTableInfo(const QString& schema, const QString& table)
{
    const QString s = NormalizeName(schema);
    const QString t = NormalizeName(table);
    TLog::Global().Info(QStringLiteral("TDBDictionary.GetTableInfo: ") + s + QLatin1Char('.') + t);
    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = table;
    {
        // The reader is scoped to this block, so it is closed before the index, constraint and
        // foreign-key reads open their own.
        TUniMetaData meta(&RequireConnection());
        OpenColumns(meta, s, t);
        for (; !meta.Eof(); meta.Next()) {
            const QString name = FieldText(meta, "COLUMN_NAME");
            const QString type = FieldText(meta, "DATA_TYPE").toLower();
            QString value = type;
            // This differs from GetDBFieldTypes in two ways: varchar2 and nvarchar2 also get a
            // length, and a length of -1 is written as MAX. For example, nvarchar with DATA_LENGTH
            // -1 becomes "nvarchar(MAX)", while char and nchar keep the reported number.
            if (type == QLatin1String("decimal") || type == QLatin1String("numeric")) {
                value += QLatin1Char('(') + FieldText(meta, "DATA_PRECISION") + QLatin1Char(',') + FieldText(meta, "DATA_SCALE") + QLatin1Char(')');
            } else if (QStringList{"varchar", "nvarchar", "varchar2", "nvarchar2", "vargraphic", "varbinary"}.contains(type)) {
                const QString length = FieldText(meta, "DATA_LENGTH");
                value += QLatin1Char('(') + (length == QLatin1String("-1") ? QStringLiteral("MAX") : length) + QLatin1Char(')');
            } else if (type == QLatin1String("char") || type == QLatin1String("nchar")) {
                value += QLatin1Char('(') + FieldText(meta, "DATA_LENGTH") + QLatin1Char(')');
            }
            info->FieldNames.Add(name);
            info->FieldTypes.SetValue(name, value);
            // NotNull is true only when NULLABLE reads exactly "0"; any other text, including
            // empty, counts as nullable.
            info->NotNulls.SetValue(name, BoolToStr(FieldText(meta, "NULLABLE") == QLatin1String("0")));
            info->DefaultValues.SetValue(name, FieldText(meta, "DEFAULT_VALUE"));
        }
    }
    // Indexes and constraints go into the same info; GetConstraints adds nothing in this class.
    GetIndexes(schema, table, *info);
    GetConstraints(schema, table, *info);
    // Only single-column links come back, and each is stored as column=referenced table.
    for (const TForeignKeyLink& link : GetForeignKeys(schema, table))
        info->ForeignKeys.SetValue(link.Column, link.ReferencedTable);
    return info;
}

std::vector<TForeignKeyLink> TDBDictionary::GetForeignKeys(const QString& schema, const QString& table)
{
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("ForeignKeys"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), NormalizeName(table));
    meta.Open();
    std::vector<TForeignKeyLink> links;
    QString lastKey;
    bool several = false;
    for (; !meta.Eof(); meta.Next()) {
        // The rows are grouped by table name and constraint name; the newline separator keeps
        // table "ab" with constraint "c" apart from table "a" with constraint "bc". This only
        // works when the rows of one constraint arrive next to each other.
        const QString key = FieldText(meta, "TABLE_NAME") + QLatin1Char('\n') + FieldText(meta, "CONSTRAINT_NAME");
        // For a constraint over columns a, b and c, the row for a pushes a link, the row for b
        // pops it and sets several, and the row for c is skipped without popping again.
        if (key == lastKey) {
            // A key of several columns: none of its columns alone is a link.
            if (!several)
                links.pop_back();
            several = true;
            continue;
        }
        lastKey = key;
        // A new constraint starts as one column until a second row of it turns up.
        several = false;
        links.push_back({FieldText(meta, "TABLE_NAME"), FieldText(meta, "COLUMN_NAME"),
                         FieldText(meta, "REFERENCED_TABLE_NAME")});
    }
    return links;
}

void TDBDictionary::GetIndexes(const QString& schema, const QString& table, TTableInfo& info)
{
    {
        TUniMetaData meta(&RequireConnection());
        meta.SetMetaDataKind(QStringLiteral("Indexes"));
        meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), NormalizeName(schema));
        meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), NormalizeName(table));
        meta.Open();
        for (; !meta.Eof(); meta.Next()) {
            // UNIQUE is parsed with false as the default, so text that is not a boolean gives
            // NON_UNIQUE.
            const bool unique = StrToBoolDef(FieldText(meta, "UNIQUE"), false);
            info.IndexTypes.SetValue(FieldText(meta, "INDEX_NAME"), unique ? QStringLiteral("UNIQUE") : QStringLiteral("NON_UNIQUE"));
        }
    }
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("IndexColumns"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), schema);
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
    for (; !meta.Eof(); meta.Next()) {
        const QString index = FieldText(meta, "INDEX_NAME");
        // Column names build up per index in row order: rows for idx with a and then b give "a,b".
        const QString columns = info.IndexColumns.Values(index);
        const QString column = FieldText(meta, "COLUMN_NAME");
        info.IndexColumns.SetValue(index, columns.isEmpty() ? column : columns + QLatin1Char(',') + column);
    }
}

std::unique_ptr<TStringList> TDBDictionary::GetUniqueColumns(const QString& schema, const QString& table)
{
    // A scratch info that is filled only with index types and index columns.
    TTableInfo info;
    info.Schema = schema;
    info.TableName = table;
    GetIndexes(schema, table, info);
    auto columns = std::make_unique<TStringList>();
    for (int i = 0; i < info.IndexTypes.Count(); ++i) {
        // IndexTypes holds name=type pairs; the i-th pair's value is tested, and its name looks up
        // the column list.
        if (info.IndexTypes.ValueFromIndex(i) != QLatin1String("UNIQUE"))
            continue;
        const QString list = info.IndexColumns.Values(info.IndexTypes.Names(i));
        // A list without a comma is a one-column index, so "id" is added and "a,b" is not; an
        // index with no columns read is skipped.
        if (!list.isEmpty() && !list.contains(QLatin1Char(',')))
            columns->Add(list);
    }
    return columns;
}
