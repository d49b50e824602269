#include "UUniQuery.h"

#include "UAccessDatabase.h"
#include "UAccessSelectSource.h"
#include "UAccessSqlTranslator.h"
#include "UUniConnection.h"
#include "UException.h"

#include <algorithm>
#include <limits>
#include <sqlite3.h>

const QString TUniQuery::KCountError = QStringLiteral("Cannot access field 'count(*)' as type Integer");

TUniQuery::TUniQuery(TUniConnection* connection) : FConnection(connection) {}

TUniQuery::~TUniQuery()
{
    TUniQuery::Close();
}

void TUniQuery::SetConnection(TUniConnection* connection)
{
    if (connection == FConnection)
        return;
    UnPrepare();
    FConnection = connection;
}

void TUniQuery::SetSQL(const QString& sql)
{
    UnPrepare();
    FSQL = sql;
    FParams.Rebuild(TAccessSqlTranslator::ParamNames(sql));
}

TAccessStatement& TUniQuery::EnsureStatement()
{
    if (!FConnection)
        throw Exception(QStringLiteral("Connection is not defined"));
    if (!FConnection->Connected())
        FConnection->Open();
    TAccessDatabase* db = FConnection->Engine();
    if (FStatement && FStatement->Database() != db)
        FStatement.reset();
    if (!FStatement) {
        const QString text = StatementText();
        try {
            FStatement = std::make_unique<TAccessStatement>(*db, text);
        } catch (const Exception&) {
            if (text == FSQL)
                throw;
            // The engine's own message for the text as written, not for our addition.
            FUpdatingTable.clear();
            FStatement = std::make_unique<TAccessStatement>(*db, FSQL);
        }
    }
    return *FStatement;
}

void TUniQuery::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    UnPrepare();
    FReadOnly = value;
}

QString TUniQuery::StatementText()
{
    FUpdatingTable.clear();
    if (FReadOnly)
        return FSQL;
    const TAccessSelectSource source = SingleTableSource(FSQL);
    if (source.Table.isEmpty())
        return FSQL;
    const TAccessTableInfo* info = FConnection->Engine()->FindTable(source.Table);
    if (!info || info->IsView)
        return FSQL;
    // A column of the table may itself be called rowid; SQLite knows three names for it.
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (info->FindColumn(QLatin1String(name)))
            continue;
        FUpdatingTable = info->Name;
        FRowIdName = QLatin1String(name);
        return FSQL.left(source.FromOffset) + QStringLiteral(", ") + FRowIdName + QLatin1Char(' ') + FSQL.mid(source.FromOffset);
    }
    return FSQL;
}

void TUniQuery::Prepare()
{
    EnsureStatement();
    FExplicitlyPrepared = true;
}

void TUniQuery::UnPrepare()
{
    Close();
    FStatement.reset();
    FExplicitlyPrepared = false;
}

bool TUniQuery::Prepared() const
{
    return FExplicitlyPrepared && FStatement && FStatement->Database();
}

void TUniQuery::RunStatement(const TBoundRow* row)
{
    TAccessStatement& statement = EnsureStatement();
    FRowsAffected = 0;
    const bool hasRow = statement.Execute(FParams, row);
    if (statement.ReturnsRows()) {
        DescribeFields();
        SetOpened(hasRow);
    } else {
        FRowsAffected = statement.Changes();
    }
}

void TUniQuery::Execute()
{
    ExecuteWith(nullptr);
}

void TUniQuery::Execute(const TBoundRow& row)
{
    ExecuteWith(&row);
}

void TUniQuery::ExecuteWith(const TBoundRow* row)
{
    Close();
    RunStatement(row);
    // Without preparation the next run compiles the text anew.
    if (!Active() && !FAutoPrepare && !FExplicitlyPrepared)
        FStatement.reset();
}

void TUniQuery::Open()
{
    if (Active())
        return;
    FRecordCount = -1;
    if (FQueryRecCount) {
        QString inner = FSQL.trimmed();
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        EnsureStatement();  // errors of the statement itself come first
        std::unique_ptr<TAccessStatement> counter;
        try {
            counter = std::make_unique<TAccessStatement>(*FConnection->Engine(), QStringLiteral("select count(*) from (") + inner + QStringLiteral("\n)"));
        } catch (const Exception&) {
            // The statement runs but cannot be wrapped; an error of its rows is its own.
            throw Exception(KCountError);
        }
        if (counter->Execute(FParams))
            FRecordCount = static_cast<int>(counter->ColumnValue(0).toLongLong());
    }
    RunStatement();
    if (!Active())
        SetOpened(false);  // a statement without rows: open and empty
}

void TUniQuery::Close()
{
    if (FStatement)
        FStatement->Reset();
    TUniDataSet::Close();
    ClearFields();
}

bool TUniQuery::IsQuery() const
{
    return FStatement && FStatement->ReturnsRows();
}

int TUniQuery::RecordCount() const
{
    return FRecordCount >= 0 ? FRecordCount : TUniDataSet::RecordCount();
}

QVariant TUniQuery::FieldValue(int index) const
{
    if (!Active() || Eof() || !FStatement || !FStatement->Database())
        return QVariant();
    return FStatement->ColumnValue(index);
}

bool TUniQuery::FetchNext()
{
    return FStatement && FStatement->Database() && FStatement->Next();
}

void TUniQuery::DescribeFields()
{
    ClearFields();
    const bool unicode = FConnection->UseUnicode();
    DescribeUpdating();
    const int count = FRowIdColumn >= 0 ? FRowIdColumn : FStatement->ColumnCount();
    for (int i = 0; i < count; ++i) {
        TAccessColumnType type;
        if (FStatement->ColumnType(i, type)) {
            AddField(FStatement->ColumnName(i), type.FieldType(unicode), type.Kind == TAccessKind::Text ? type.Length : 0,
                     type.DataPrecision(), type.DataScale());
            continue;
        }
        // An expression: its kind is that of the first row's value.
        TFieldType ft = unicode ? ftWideString : ftString;
        switch (FStatement->ColumnStorage(i)) {
        case SQLITE_INTEGER: {
            const qint64 v = FStatement->ColumnValue(i).toLongLong();
            ft = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? ftInteger : ftLargeint;
            break;
        }
        case SQLITE_FLOAT: ft = ftFloat; break;
        case SQLITE_BLOB: ft = ftBlob; break;
        default: break;
        }
        AddField(FStatement->ColumnName(i), ft);
    }
}

void TUniQuery::DescribeUpdating()
{
    FOrigins.clear();
    FKeyFields.clear();
    FRowIdColumn = -1;
    if (FUpdatingTable.isEmpty())
        return;
    FRowIdColumn = FStatement->ColumnCount() - 1;
    const TAccessTableInfo* info = FConnection->Engine()->FindTable(FUpdatingTable);
    std::vector<std::pair<int, int>> key;  // key position, field index
    for (int i = 0; i < FRowIdColumn; ++i) {
        QString table, column;
        const bool own = FStatement->ColumnOrigin(i, table, column) && table.compare(FUpdatingTable, Qt::CaseInsensitive) == 0;
        FOrigins.push_back(own ? column : QString());
        if (const TAccessColumnInfo* c = own && info ? info->FindColumn(column) : nullptr; c && c->PrimaryKeyPosition > 0)
            key.emplace_back(c->PrimaryKeyPosition, i);
    }
    const auto keySize = info ? std::count_if(info->Columns.begin(), info->Columns.end(),
                                              [](const TAccessColumnInfo& c) { return c.PrimaryKeyPosition > 0; })
                              : 0;
    if (keySize == 0 || static_cast<size_t>(keySize) != key.size())
        return;  // no whole primary key in the result: the rowid finds the row
    std::sort(key.begin(), key.end());
    for (const auto& k : key)
        FKeyFields.push_back(k.second);
}

bool TUniQuery::FieldUpdatable(int index) const
{
    return index >= 0 && index < static_cast<int>(FOrigins.size()) && !FOrigins[index].isEmpty();
}

QVariantList TUniQuery::RowKey() const
{
    QVariantList key;
    if (FUpdatingTable.isEmpty() || !Active() || Eof())
        return key;
    if (FKeyFields.empty())
        key.append(FStatement->ColumnValue(FRowIdColumn));
    for (int field : FKeyFields)
        key.append(FStatement->ColumnValue(field));
    return key;
}

int TUniQuery::UpdateValue(const QVariantList& key, int fieldIndex, const QVariant& value)
{
    if (!FieldUpdatable(fieldIndex))
        throw Exception(QStringLiteral("Field '%1' cannot be modified").arg(fieldIndex < FieldCount() ? Fields(fieldIndex).FieldName() : QString::number(fieldIndex)));
    QStringList where;
    if (FKeyFields.empty())
        where.append(FRowIdName + QStringLiteral(" = :Key0"));
    for (size_t i = 0; i < FKeyFields.size(); ++i)
        where.append(QStringLiteral("[%1] = :Key%2").arg(FOrigins[FKeyFields[i]]).arg(i));
    TUniQuery update(FConnection);
    update.SetSQL(QStringLiteral("update [%1] set [%2] = :NewValue where %3")
                      .arg(FUpdatingTable, FOrigins[fieldIndex], where.join(QStringLiteral(" and "))));
    update.ParamByName(QStringLiteral("NewValue")).SetValue(value);
    for (int i = 0; i < key.size(); ++i)
        update.ParamByName(QStringLiteral("Key%1").arg(i)).SetValue(key[i]);
    update.Execute();
    return update.RowsAffected();
}
