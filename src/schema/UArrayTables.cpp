// SPDX-License-Identifier: MIT
#include "UArrayTables.h"

#include "UTableCreateHelper.h"
#include "UTableCreator.h"
#include "UTableInfo.h"

namespace {

// Compares the trimmed name without letter case, so " counter " counts too.
bool IsAutoNumberType(const QString& type)
{
    const QString t = type.trimmed();
    for (const char* name : {"AutoNumber", "Counter", "AutoIncrement"})
        if (t.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString KeyIndexName(const QString& table)
{
    // E.g. "orders" gives "orders_key".
    return table + QStringLiteral("_key");
}

// Yields the single primary-key column; a table with no key or a key of two or more columns gives
// an empty name.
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

QString ParentKeyType(const TTableInfo& info, TTableCreator& creator)
{
    const QString key = KeyColumnOf(info);
    if (key.isEmpty())
        return QString();
    // A key that counts by itself is referred to with the creator's row-reference type; any other
    // key's declared type is copied.
    return IsAutoNumberColumn(info, key) ? creator.RowRefType() : info.FieldTypes.Values(key);
}

void TArrayTableProposal::Propose(TRecordPlan& plan, const QString& parentKeyType)
{
    // Only the root's direct children use parentKeyType; deeper tables get theirs in ProposeOne.
    for (const auto& child : plan.Root().Children())
        ProposeOne(plan.Schema(), plan.Creator(), *child, parentKeyType);
}

void TArrayTableProposal::ProposeOne(const QString& schema, TTableCreator& creator, const TTablePlan& table,
                                     const QString& parentKeyType)
{
    // A table is proposed when it does not exist yet or ListFound is set; its children are visited
    // either way.
    if (!table.Exists() || ListFound) {
        TStringList kinds;
        for (const TTablePlan::TColumn& column : table.Columns())
            kinds.Add(column.Member + QLatin1Char('=') + column.Type.KindText());
        TTableCreateHelper helper;
        // The kinds are built one per column in column order, which lets FieldDBTypes be read by
        // the same index below, also across columns that get no field.
        helper.BuildFieldTypes(kinds, FDBType);

        auto info = std::make_unique<TTableInfo>();
        info->Schema = schema;
        info->TableName = table.Name();
        auto add = [&info](const QString& field, const QString& type) {
            info->FieldNames.Add(field);
            info->FieldTypes.Add(field + QLatin1Char('=') + type);
        };
        // The key column comes first, not null, with a foreign key naming the parent table; "-1"
        // is the true value in these lists.
        add(table.KeyColumn(), parentKeyType);
        info->NotNulls.Add(table.KeyColumn() + QStringLiteral("=-1"));
        info->ForeignKeys.Add(table.KeyColumn() + QLatin1Char('=') + table.Parent()->Name());
        add(ArrayTableNames::Position, ArrayTableNames::PositionType);
        for (size_t i = 0; i < table.Columns().size(); ++i) {
            const TTablePlan::TColumn& column = table.Columns()[i];
            if (column.Field.isEmpty())
                continue;
            add(column.Field, helper.FieldDBTypes.ValueFromIndex(int(i)));
        }
        // Only a table with children of its own gets a row key, as its primary key, for those
        // children to refer to.
        if (!table.Children().empty()) {
            add(ArrayTableNames::RowKey, creator.RowKeyType());
            info->PrimaryKeys.Add(ArrayTableNames::RowKey + QStringLiteral("=-1"));
            info->NotNulls.Add(ArrayTableNames::RowKey + QStringLiteral("=-1"));
        }
        // Rows are looked up by their parent's key when an update replaces them.
        info->IndexColumns.Add(KeyIndexName(table.Name()) + QLatin1Char('=') + table.KeyColumn());
        info->IndexTypes.Add(KeyIndexName(table.Name()) + QStringLiteral("=NON_UNIQUE"));
        Tables.push_back(std::move(info));
        Paths << table.FullPath();
    }
    // Children refer to this table's row key, so they always take the row-reference type.
    for (const auto& child : table.Children())
        ProposeOne(schema, creator, *child, creator.RowRefType());
}
