// SPDX-License-Identifier: MIT
#include "UAccessProvider.h"

#include "UAccessDatabase.h"
#include "UAccessEngine.h"
#include "UAccessSelectSource.h"
#include "UException.h"
#include "ULog.h"
#include "UUniParam.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace {

// Used when the LockTimeout option is missing, not a number or negative.
constexpr int KDefaultLockTimeoutMs = 5000;

// One compiled statement of the engine. With updating on, a select over one
// table also reads the rowid as a hidden last column, so that its rows can be
// found again: by the table's primary key when the result holds all of its
// columns, else by that rowid.
class TAccessUniStatement : public TUniStatement {
public:
    TAccessUniStatement(TAccessDatabase& db, const QString& sql, bool updatable)
    {
        const QString text = updatable ? UpdatableText(db, sql) : sql;
        // If the text with the added rowid does not compile, the statement is compiled again as
        // written, so any error reports the user's own SQL. Updating is then off, because
        // FUpdatingTable is cleared. When the unchanged text fails too, its exception propagates.
        try {
            FStatement = std::make_unique<TAccessStatement>(db, text);
        } catch (const Exception&) {
            // Nothing was added, so the error is already about the text as written.
            if (text == sql)
                throw;
            // The engine's own message for the text as written, not for our addition.
            FUpdatingTable.clear();
            FStatement = std::make_unique<TAccessStatement>(db, sql);
        }
    }

    // The database clears the statement's database pointer when it closes, so every later call
    // here sees a dead statement.
    bool Alive() const override { return FStatement->Database() != nullptr; }
    bool ReturnsRows() const override { return FStatement->ReturnsRows(); }
    bool Execute(const TUniParams& params, const TBoundRow* row) override
    {
        const bool hasRow = FStatement->Execute(params, row);
        // Rebuilt on every Execute of a statement that returns rows. A statement that returns no
        // rows keeps its earlier description.
        if (FStatement->ReturnsRows())
            DescribeUpdating();
        return hasRow;
    }
    bool Next() override { return Alive() && FStatement->Next(); }
    int Changes() const override { return FStatement->Changes(); }
    void Reset() override { FStatement->Reset(); }
    // The hidden rowid is the last column, so its index is the visible count. For example, three
    // selected columns plus the rowid give FRowIdColumn 3 and a count of 3.
    int ColumnCount() const override { return FRowIdColumn >= 0 ? FRowIdColumn : FStatement->ColumnCount(); }
    TUniColumn Column(int i, bool unicode) const override;
    QVariant ColumnValue(int index) const override { return Alive() ? FStatement->ColumnValue(index) : QVariant(); }

    QString UpdatingTable() const override { return FUpdatingTable; }
    bool FieldUpdatable(int index) const override
    {
        // Only fields read straight from a column of the updating table can be written back.
        return index >= 0 && index < static_cast<int>(FOrigins.size()) && !FOrigins[index].isEmpty();
    }
    QVariantList RowKey() const override;
    int UpdateValue(const QVariantList& key, int field, const QVariant& value) override;

private:
    QString UpdatableText(TAccessDatabase& db, const QString& sql);
    void DescribeUpdating();

    std::unique_ptr<TAccessStatement> FStatement;
    QString FUpdatingTable;
    QString FRowIdName;
    std::vector<QString> FOrigins;  // per field: its column of the updating table, "" for none
    std::vector<int> FKeyFields;    // the primary-key fields; empty: the hidden rowid
    int FRowIdColumn = -1;          // the statement's column of the hidden rowid
};

QString TAccessUniStatement::UpdatableText(TAccessDatabase& db, const QString& sql)
{
    // Only a select over one real table can be made updatable. Views, unknown tables and anything
    // else run unchanged.
    const TAccessSelectSource source = SingleTableSource(sql);
    if (source.Table.isEmpty())
        return sql;
    const TAccessTableInfo* info = db.FindTable(source.Table);
    if (!info || info->IsView)
        return sql;
    // A column of the table may itself be called rowid; SQLite knows three names for it.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (info->FindColumn(QLatin1String(name)))
            continue;
        FUpdatingTable = info->Name;
        FRowIdName = QLatin1String(name);
        // Splices ", rowid " into the text at source.FromOffset, so that the rowid is read as the
        // last result column.
        return sql.left(source.FromOffset) + QStringLiteral(", ") + FRowIdName + QLatin1Char(' ') + sql.mid(source.FromOffset);
    }
    return sql;
}

TUniColumn TAccessUniStatement::Column(int i, bool unicode) const
{
    TUniColumn column;
    column.Name = FStatement->ColumnName(i);
    TAccessColumnType type;
    // A column read straight from a table takes its type from the table's description. Size is set
    // only for Text.
    if (FStatement->ColumnType(i, type)) {
        column.Type = type.FieldType(unicode);
        column.Size = type.Kind == TAccessKind::Text ? type.Length : 0;
        column.Precision = type.DataPrecision();
        column.Scale = type.DataScale();
        return column;
    }
    // An expression: its kind is that of the first row's value.
    column.Type = unicode ? ftWideString : ftString;
    switch (FStatement->ColumnStorage(i)) {
    case SQLITE_INTEGER: {
        // Chosen by the current row's value. An integer within 32 bits gives ftInteger, and a
        // larger one such as 3000000000 gives ftLargeint. Null and text stay a string type.
        const qint64 v = FStatement->ColumnValue(i).toLongLong();
        column.Type = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? ftInteger : ftLargeint;
        break;
    }
    case SQLITE_FLOAT: column.Type = ftFloat; break;
    case SQLITE_BLOB: column.Type = ftBlob; break;
    default: break;
    }
    return column;
}

void TAccessUniStatement::DescribeUpdating()
{
    // Cleared first, so a statement that is not updating, or is no longer alive, ends with no
    // origins, no key and no hidden column.
    FOrigins.clear();
    FKeyFields.clear();
    FRowIdColumn = -1;
    if (FUpdatingTable.isEmpty() || !Alive())
        return;
    FRowIdColumn = FStatement->ColumnCount() - 1;
    const TAccessTableInfo* info = FStatement->Database()->FindTable(FUpdatingTable);
    std::vector<std::pair<int, int>> key;  // key position, field index
    for (int i = 0; i < FRowIdColumn; ++i) {
        QString table, column;
        // A field belongs to the updating table only when its origin table matches the name
        // case-insensitively.
        const bool own = FStatement->ColumnOrigin(i, table, column) && table.compare(FUpdatingTable, Qt::CaseInsensitive) == 0;
        FOrigins.push_back(own ? column : QString());
        if (const TAccessColumnInfo* c = own && info ? info->FindColumn(column) : nullptr; c && c->PrimaryKeyPosition > 0)
            key.emplace_back(c->PrimaryKeyPosition, i);
    }
    // Counts the table's primary-key columns. The key is used only when the result holds each of
    // them exactly once. A key column selected twice makes key.size() too large, and the rowid is
    // used instead.
    const auto keySize = info ? std::count_if(info->Columns.begin(), info->Columns.end(),
                                              [](const TAccessColumnInfo& c) { return c.PrimaryKeyPosition > 0; })
                              : 0;
    if (keySize == 0 || static_cast<size_t>(keySize) != key.size())
        return;  // no whole primary key in the result: the rowid finds the row
    // Sorting by key position puts the fields in key order. For example, a key (B, A) with "select
    // A, B" gives FKeyFields [1, 0].
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        FKeyFields.push_back(k.second);
}

QVariantList TAccessUniStatement::RowKey() const
{
    QVariantList key;
    if (FUpdatingTable.isEmpty() || !Alive())
        return key;
    // The values come in the order UpdateValue numbers them, Key0 first: either the rowid alone or
    // the key fields in key order.
    if (FKeyFields.empty())
        key.append(FStatement->ColumnValue(FRowIdColumn));
    for (int field : FKeyFields)
        key.append(FStatement->ColumnValue(field));
    return key;
}

int TAccessUniStatement::UpdateValue(const QVariantList& key, int field, const QVariant& value)
{
    // A field with no origin column is handed to the base class.
    if (!FieldUpdatable(field) || !Alive())
        return TUniStatement::UpdateValue(key, field, value);
    QStringList where;
    // The WHERE clause mirrors RowKey: either the rowid under the name that was added to the
    // select, or one equality per key column.
    if (FKeyFields.empty())
        where.append(FRowIdName + QStringLiteral(" = :Key0"));
    for (size_t i = 0; i < FKeyFields.size(); ++i)
        where.append(QStringLiteral("[%1] = :Key%2").arg(FOrigins[FKeyFields[i]]).arg(i));
    const QString sql = QStringLiteral("update [%1] set [%2] = :NewValue where %3")
                            .arg(FUpdatingTable, FOrigins[field], where.join(QStringLiteral(" and ")));
    TUniParams params;
    // The parameter list is built from the names the translator finds in the text, so that
    // NewValue and each KeyN exist before they are set.
    params.Rebuild(TAccessSqlTranslator::ParamNames(sql));
    params.ParamByName(QStringLiteral("NewValue")).SetValue(value);
    for (int i = 0; i < key.size(); ++i)
        params.ParamByName(QStringLiteral("Key%1").arg(i)).SetValue(key[i]);
    // Runs as a separate statement on the same database, so the open select is not disturbed. It
    // returns the rows changed, which is 0 when no row has the key.
    TAccessStatement update(*FStatement->Database(), sql);
    update.Execute(params);
    return update.Changes();
}

class TAccessSession : public TUniSession {
public:
    TAccessSession(const QString& path, const QString& password, const TAccessOpenOptions& options)
        : FDb(path, password, options) {}

    QString ServerVersion() const override { return AccessEngine::EngineVersion(); }
    bool ReadOnly() const override { return FDb.ReadOnly(); }
    void StartTransaction() override { FDb.Begin(); }
    void Commit() override { FDb.Commit(); }
    void Rollback() override { FDb.Rollback(); }
    bool InTransaction() const override { return FDb.InTransaction(); }
    void Savepoint(const QString& name) override { FDb.ExecNative(QStringLiteral("SAVEPOINT \"") + name + QLatin1Char('"')); }
    void RollbackTo(const QString& name) override { FDb.ExecNative(QStringLiteral("ROLLBACK TO \"") + name + QLatin1Char('"')); }
    void Release(const QString& name) override { FDb.ExecNative(QStringLiteral("RELEASE \"") + name + QLatin1Char('"')); }
    int ExecSQL(const QString& sql) override
    {
        TAccessStatement statement(FDb, sql);
        const TUniParams none;
        // Runs with an empty parameter list and reports the rows changed.
        statement.Execute(none);
        return statement.Changes();
    }
    qint64 LastInsertId() override { return FDb.LastInsertId(); }
    std::unique_ptr<TUniStatement> Prepare(const QString& sql, bool updatable) override
    {
        return std::make_unique<TAccessUniStatement>(FDb, sql, updatable);
    }
    QString CountText(const QString& select) const override
    {
        // The newline before ")" keeps a trailing "--" comment in the select from swallowing the
        // closing parenthesis.
        return QStringLiteral("select count(*) from (") + select + QStringLiteral("\n)");
    }
    TUniMetaRows MetaData(const QString& kind, const TStringList& restrictions, const QString& catalog) override;
    TAccessDatabase* AccessEngine() const override { return &FDb; }

private:
    // mutable so that const members such as AccessEngine() can hand out a writable database.
    mutable TAccessDatabase FDb;
};

bool Matches(const QString& restriction, const QString& value)
{
    // An empty restriction matches every value. Otherwise the comparison ignores case.
    return restriction.isEmpty() || restriction.compare(value, Qt::CaseInsensitive) == 0;
}

TUniMetaRows TAccessSession::MetaData(const QString& k, const TStringList& restrictions, const QString& catalog)
{
    TUniMetaRows rows;
    // Access has no schemas: a named schema holds nothing.
    if (!restrictions.Values(QStringLiteral("TABLE_SCHEMA")).isEmpty() || k == QLatin1String("Schemas"))
        return rows;
    const QString tableName = restrictions.Values(QStringLiteral("TABLE_NAME"));
    if (k == QLatin1String("Tables")) {
        // TABLE_TYPE may be "TABLE" or "VIEW" in any case. Tables are listed before views.
        const QString type = restrictions.Values(QStringLiteral("TABLE_TYPE")).toUpper();
        for (bool views : {false, true}) {
            const QString typeName = views ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
            if (!type.isEmpty() && type != typeName)
                continue;
            for (const QString& t : FDb.ObjectNames(views))
                if (Matches(tableName, t))
                    rows.push_back({catalog, QString(), t, typeName});
        }
        return rows;
    }
    QStringList tables;
    // Every other kind looks at tables and views alike.
    for (const QString& t : FDb.ObjectNames(false) + FDb.ObjectNames(true))
        if (Matches(tableName, t))
            tables.append(t);
    for (const QString& t : tables) {
        const TAccessTableInfo* info = FDb.FindTable(t);
        // Names that FindTable cannot describe are skipped.
        if (!info)
            continue;
        if (k == QLatin1String("Columns")) {
            const QString column = restrictions.Values(QStringLiteral("COLUMN_NAME"));
            for (const auto& c : info->Columns) {
                if (!Matches(column, c.Name))
                    continue;
                // Precision and scale are filled only for Decimal and Currency and are null
                // otherwise. The nullable flag is 1 unless the column is NOT NULL.
                const bool exact = c.Type.Kind == TAccessKind::Decimal || c.Type.Kind == TAccessKind::Currency;
                rows.push_back({catalog, QString(), info->Name, c.Name, c.Position, c.Type.TypeName(), c.Type.DataLength(),
                                exact ? QVariant(c.Type.DataPrecision()) : QVariant(),
                                exact ? QVariant(c.Type.DataScale()) : QVariant(), c.NotNull ? 0 : 1,
                                c.DefaultValue.isEmpty() ? QVariant() : QVariant(c.DefaultValue)});
            }
        } else if (k == QLatin1String("Indexes") || k == QLatin1String("IndexColumns")) {
            const QString indexName = restrictions.Values(QStringLiteral("INDEX_NAME"));
            for (const auto& index : FDb.Indexes(info->Name)) {
                if (!Matches(indexName, index.Name))
                    continue;
                if (k == QLatin1String("Indexes")) {
                    rows.push_back({catalog, QString(), info->Name, catalog, QString(), index.Name, index.Unique ? 1 : 0,
                                    index.PrimaryKey ? 1 : 0});
                    continue;
                }
                // One row per index column, with a 1-based ordinal. The order is always reported
                // as "ASC".
                for (int i = 0; i < index.Columns.size(); ++i)
                    rows.push_back({catalog, QString(), info->Name, catalog, QString(), index.Name, index.Columns[i], i + 1,
                                    QStringLiteral("ASC")});
            }
        } else if (k == QLatin1String("ForeignKeys")) {
            for (const TAccessForeignKeyInfo& key : FDb.ForeignKeys(info->Name))
                for (int i = 0; i < key.Columns.size(); ++i)
                    rows.push_back({catalog, QString(), info->Name, QStringLiteral("fk_%1_%2").arg(info->Name).arg(key.Id),
                                    key.Columns[i], i + 1, QString(), key.ReferencedTable, key.ReferencedColumns.value(i)});
        } else if (k == QLatin1String("SpecialColumns")) {
            const auto indexes = FDb.Indexes(info->Name);
            // Uses an index marked as the primary key, else the first unique index. A table with
            // neither gives no rows.
            const TAccessIndexInfo* key = nullptr;
            for (const auto& index : indexes)
                if (index.PrimaryKey)
                    key = &index;
            for (const auto& index : indexes)
                if (!key && index.Unique)
                    key = &index;
            if (key)
                for (int i = 0; i < key->Columns.size(); ++i) {
                    const TAccessColumnInfo* c = info->FindColumn(key->Columns[i]);
                    const QString type = c ? c->Type.TypeName() : QString();
                    // The last value is 1 when the column's type name is COUNTER,
                    // case-insensitively.
                    rows.push_back({catalog, QString(), info->Name, key->Columns[i], i + 1, type,
                                    type.compare(QLatin1String("COUNTER"), Qt::CaseInsensitive) == 0 ? 1 : 0});
                }
        }
    }
    return rows;
}

}  // namespace

std::unique_ptr<TUniSession> TAccessProvider::Open(const TUniLogon& logon) const
{
    TAccessOpenOptions options;
    bool ok = false;
    options.LockTimeoutMs = logon.SpecificOption(QStringLiteral("LockTimeout")).toInt(&ok);
    if (!ok || options.LockTimeoutMs < 0)
        options.LockTimeoutMs = KDefaultLockTimeoutMs;
    // Only "Full", in any case, turns on FullSync. Any other value, or none, leaves the default.
    options.FullSync = logon.SpecificOption(QStringLiteral("Synchronous")).compare(QLatin1String("Full"), Qt::CaseInsensitive) == 0;
    // The password never reaches the log; only whether one was given.
    TLog::Global().Debug(QStringLiteral("TUniConnection.Open: %1, user \"%2\", password %3")
                             .arg(logon.Database, logon.Username,
                                  logon.Password.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set")));
    return std::make_unique<TAccessSession>(logon.Database, logon.Password, options);
}

QString TAccessProvider::ClientVersion() const
{
    return AccessEngine::EngineVersion();
}

std::vector<TAccessToken> TAccessProvider::Tokens(const QString& sql) const
{
    return TokenizeAccessSql(sql, true);
}
