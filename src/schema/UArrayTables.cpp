// SPDX-License-Identifier: MIT
#include "UArrayTables.h"

#include "UTableCreateHelper.h"
#include "UTableCreator.h"
#include "UTableInfo.h"

namespace {

bool Taken(const TStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsAutoNumberType(const QString& type)
{
    const QString t = type.trimmed();
    for (const char* name : {"AutoNumber", "Counter", "AutoIncrement"})
        if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

TChildColumns ChildColumnsOf(TTableCreator& creator, const QString& parentTable, const QStringList& columns)
{
    TChildColumns names;
    names.KeyColumn = creator.CleanFieldName(parentTable + QStringLiteral("_id"));
    TStringList taken(QStringList{names.KeyColumn, ArrayTableNames::Position, ArrayTableNames::RowKey});
    const int limit = creator.MaxFieldNameLength();
    for (const QString& column : columns) {
        QString name = creator.CleanFieldName(column);
        if (name.isEmpty())
            name = QStringLiteral("column");
        while (Taken(taken, name))
            name = NameWithCounter(name, limit);
        taken.Add(name);
        names.Fields << name;
    }
    return names;
}

QString FindChildTable(TTableCreator& creator, const TStringList& tables, const QString& parentTable,
                       const QString& path)
{
    QString name = creator.CleanTableName(parentTable + QLatin1Char('_') + path);
    QString found;
    while (Taken(tables, name)) {
        found = name;
        name = NameWithCounter(name, creator.MaxTableNameLength());
    }
    for (const QString& table : tables)
        if (table.compare(found, Qt::CaseInsensitive) == 0)
            return table;
    return found;
}

QString KeyIndexName(const QString& table)
{
    return table + QStringLiteral("_key");
}

QString KeyColumnOf(const TTableInfo& info)
{
    QString key;
    for (const QString& field : info.FieldNames)
        if (info.IsPrimaryKey(field)) {
            if (!key.isEmpty())
                return QString();
            key = field;
        }
    return key;
}

bool IsAutoNumberColumn(const TTableInfo& info, const QString& field)
{
    return info.IsAutoIncrement(field) || IsAutoNumberType(info.FieldTypes.Values(field));
}

QString ParentKeyType(const TTableInfo& info)
{
    const QString key = KeyColumnOf(info);
    if (key.isEmpty())
        return QString();
    return IsAutoNumberColumn(info, key) ? ArrayTableNames::RowRefType : info.FieldTypes.Values(key);
}

void TArrayTableProposal::Propose(const QString& schema, const QString& parentTable, const QString& parentKeyType,
                                  const std::vector<TArrayTable>& arrays, bool onlyMissing)
{
    for (const TArrayTable& array : arrays)
        ProposeOne(schema, parentTable, parentKeyType, array, QString(), onlyMissing);
}

void TArrayTableProposal::ProposeOne(const QString& schema, const QString& parentTable,
                                     const QString& parentKeyType, const TArrayTable& array,
                                     const QString& pathPrefix, bool onlyMissing)
{
    QString name = onlyMissing ? FindChildTable(FCreator, FTaken, parentTable, array.Path) : QString();
    if (!name.isEmpty() && !ListFound)
        return;
    if (name.isEmpty()) {
        name = FCreator.CleanTableName(parentTable + QLatin1Char('_') + array.Path);
        while (Taken(FTaken, name))
            name = NameWithCounter(name, FCreator.MaxTableNameLength());
        FTaken.Add(name);
    }

    TStringList kinds;
    for (qsizetype i = 0; i < array.Columns.size(); ++i)
        kinds.Add(array.Columns[i] + QLatin1Char('=') + array.Types.value(i).KindText());
    TTableCreateHelper helper;
    helper.BuildFieldTypes(kinds, FDBType);
    const TChildColumns columns = ChildColumnsOf(FCreator, parentTable, array.Columns);

    auto info = std::make_unique<TTableInfo>();
    info->Schema = schema;
    info->TableName = name;
    auto add = [&info](const QString& field, const QString& type) {
        info->FieldNames.Add(field);
        info->FieldTypes.Add(field + QLatin1Char('=') + type);
    };
    add(columns.KeyColumn, parentKeyType);
    info->NotNulls.Add(columns.KeyColumn + QStringLiteral("=-1"));
    add(ArrayTableNames::Position, ArrayTableNames::RowRefType);
    for (qsizetype i = 0; i < columns.Fields.size(); ++i) {
        const QString type = helper.FieldDBTypes.ValueFromIndex(int(i));
        add(columns.Fields[i], type.isEmpty() ? FCreator.DefaultFieldType() : type);
    }
    if (!array.Children.empty()) {
        add(ArrayTableNames::RowKey, ArrayTableNames::RowKeyType);
        info->PrimaryKeys.Add(ArrayTableNames::RowKey + QStringLiteral("=-1"));
        info->NotNulls.Add(ArrayTableNames::RowKey + QStringLiteral("=-1"));
    }
    // Rows are looked up by their parent's key when an update replaces them.
    info->IndexColumns.Add(KeyIndexName(name) + QLatin1Char('=') + columns.KeyColumn);
    info->IndexTypes.Add(KeyIndexName(name) + QStringLiteral("=NON_UNIQUE"));
    Tables.push_back(std::move(info));
    const QString path = pathPrefix.isEmpty() ? array.Path : pathPrefix + QLatin1Char('/') + array.Path;
    Paths << path;
    for (const TArrayTable& child : array.Children)
        ProposeOne(schema, name, ArrayTableNames::RowRefType, child, path, onlyMissing);
}
