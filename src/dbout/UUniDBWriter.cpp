#include "UUniDBWriter.h"

#include "UChildTableWriter.h"
#include "UDBDictionary.h"
#include "UDBWriteExecutor.h"
#include "UDestTableCreator.h"
#include "UTableCreator.h"
#include "UException.h"
#include "ULog.h"
#include "URowWriterThread.h"
#include "USqlCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TUniQuery>()) {}
TUniDBWriter::~TUniDBWriter() = default;

void TUniDBWriter::SetConnection(TUniConnection* connection)
{
    FQuery->SetConnection(connection);
}

TUniConnection* TUniDBWriter::Connection() const
{
    return FQuery->Connection();
}

void TUniDBWriter::EmptyTable()
{
    try {
        FQuery->SetSQL(FSqlCreator->GetTruncateSql());
        FQuery->Execute();
    } catch (const Exception&) {
        const QString deleteSql = FSqlCreator->GetDeleteSql();
        try {
            FQuery->SetSQL(deleteSql);
            FQuery->Execute();
        } catch (const EStorageError& e) {
            throw EStorageError(deleteSql + QStringLiteral("\r\n") + e.Message());
        } catch (const Exception& e) {
            throw Exception(deleteSql + QStringLiteral("\r\n") + e.Message());
        }
    }
}

void TUniDBWriter::BeforeWork()
{
    FRowCounter = 0;
    FCommittedRows = 0;
    FSkip = false;
    if (GetFieldNames().IsEmpty())
        throw Exception(QStringLiteral("FieldNames is not init."));
    // Stop before anything is written: an update by a key that is not written
    // would carry no where clause.
    FSqlCreator->CheckUpdateKey();
    // A record without a key value would update nothing, or be inserted again on every run.
    const TLoadType loadType = LoadType();
    FKeyColumn = loadType == TLoadType::Update || loadType == TLoadType::Upsert
        ? GetFieldNames().IndexOf(FTableStruct->UpdateKey)
        : -1;

    // What an earlier run that ended in an error left behind: its executor,
    // and a transaction that the table emptying below must not join.
    FQueue = nullptr;
    FExecutor.reset();
    TUniConnection* connection = Connection();
    if (!connection)
        throw Exception(QStringLiteral("TUniDBWriter.BeforeWork, no connection is set for ")
                        + FSqlCreator->GetQualifiedTableName());
    if (connection->InTransaction())
        connection->Rollback();
    PrepareChildTables();

    BeforeEmptyTable();
    if (FSkip)
        return;
    // Replace empties the table in the transaction that takes every new row:
    // a run that fails leaves the old rows as they were.
    const bool replace = LoadType() == TLoadType::Replace;
    if (replace) {
        connection->StartTransaction();
        try {
            EmptyTable();
            for (auto& child : FChildren)
                child->DeleteAll();
        } catch (...) {
            try {
                connection->Rollback();
            } catch (const Exception&) {
                // The emptying's own error is the one to tell.
            }
            throw;
        }
    }
    AfterEmptyTable();

    ChooseExecutorKind();
    FExecutor = TWriteExecutorRegistry::Create(FExecutorKind);
    FExecutor->SetOneTransaction(replace);
    FExecutor->SetSqlCreator(FSqlCreator.get());
    FExecutor->SetFieldNames(&GetFieldNames());
    FExecutor->SetDataSet(FQuery.get());
    FExecutor->Prepare();
    if (FArrayTables) {
        for (auto& child : FChildren)
            child->Prepare();
        FExecutor->SetAfterRow([this] { WriteChildren(); });
    }
}

void TUniDBWriter::SetArrayTables(bool on, int sublevel)
{
    FArrayTables = on;
    // The writers of a running shared writer refer to the context: it stays.
    if (!FChildContext)
        FChildContext = std::make_unique<TChildTableContext>();
    FChildContext->Sublevel = sublevel;
}

void TUniDBWriter::SetArrayValue(const QString& path, const TJsonValue* array)
{
    if (FArrayTables)
        FArrayValues.emplace_back(path, array);
}

void TUniDBWriter::PrepareChildTables()
{
    FChildren.clear();
    FArrayValues.clear();
    FKeyQuery.reset();
    FParentKeyColumn = -1;
    if (!FArrayTables)
        return;
    TDBDictionary* dictionary = FTableStruct->Dictionary();
    const QString& schema = FTableStruct->Schema;
    const QString& table = FTableStruct->TableName;
    const std::unique_ptr<TTableInfo> info = dictionary->GetKeyInfo(schema, table);
    const QString key = KeyColumnOf(*info);
    if (key.isEmpty())
        throw Exception(QStringLiteral("Table ") + table
                        + QStringLiteral(" has no primary key of one column for the rows of its child tables to refer to."));
    FParentKeyColumn = GetFieldNames().IndexOf(key);
    if (FParentKeyColumn < 0) {
        if (!IsAutoNumberColumn(*info, key))
            throw Exception(QStringLiteral("The key %1 of table %2 is not written: the rows of its child tables could not refer to it.")
                                .arg(key, table));
        // Update and Upsert find the number of the row they touched by the update key.
        const TLoadType loadType = LoadType();
        if (loadType == TLoadType::Update || loadType == TLoadType::Upsert) {
            FKeyQuery = std::make_unique<TUniQuery>(Connection());
            FKeyQuery->SetSQL(QStringLiteral("select ") + FSqlCreator->QuoteColumn(key) + QStringLiteral(" from ")
                              + FSqlCreator->GetQualifiedTableName() + QStringLiteral(" where ")
                              + FSqlCreator->QuoteColumn(FTableStruct->UpdateKey) + QStringLiteral(" = :k"));
        }
    }
    FChildContext->Database = FTableStruct;
    FChildContext->Creator = CreateTableCreatorFor(FTableStruct->DBType());
    FChildContext->Tables = *dictionary->GetTables(schema);
    FChildren = TChildTableWriter::FindAll(*FChildContext, table);
}

QString TUniDBWriter::ParentKey()
{
    if (FParentKeyColumn >= 0)
        return FParentKeyText;
    if (!FKeyQuery)
        return QString::number(Connection()->LastInsertId());
    FKeyQuery->ParamByName(QStringLiteral("k")).SetAsString(FUpdateKeyText);
    FKeyQuery->Open();
    const QString key = FKeyQuery->Eof() ? QString() : FKeyQuery->Fields(0).AsString();
    FKeyQuery->Close();
    if (key.isEmpty())
        throw Exception(QStringLiteral("No row of ") + FSqlCreator->GetQualifiedTableName()
                        + QStringLiteral(" has this value of the update key ") + FTableStruct->UpdateKey);
    return key;
}

void TUniDBWriter::WriteChildren()
{
    const QString key = ParentKey();
    const TLoadType loadType = LoadType();
    if (loadType == TLoadType::Update || loadType == TLoadType::Upsert)
        for (auto& child : FChildren)
            child->DeleteRowsOf(key);
    for (const auto& [path, array] : FArrayValues)
        if (CountOf(array) > 0)
            TChildTableWriter::Of(FChildren, *FChildContext, FTableStruct->TableName, path).Write(key, array, path);
}

void TUniDBWriter::AfterWork()
{
    FQueue = nullptr;
    if (FExecutor) {
        FExecutor->Finish();
        FCommittedRows += FExecutor->CommittedRows();
        FExecutor.reset();
    }
    for (auto& child : FChildren)
        child->Finish();
    FChildren.clear();
    FKeyQuery.reset();
    AfterFinish();
}

void TUniDBWriter::AbortWork()
{
    FQueue = nullptr;
    if (!FExecutor)
        return;
    FExecutor->Abort();
    FCommittedRows += FExecutor->CommittedRows();
    FExecutor.reset();
    FChildren.clear();
    FKeyQuery.reset();
}

bool TUniDBWriter::AllOrNothing()
{
    return LoadType() == TLoadType::Replace;
}

int TUniDBWriter::CommittedRows()
{
    return FCommittedRows + (FExecutor ? FExecutor->CommittedRows() : 0);
}

void TUniDBWriter::RequireExecutor(const char* operation) const
{
    if (!FExecutor)
        throw Exception(QStringLiteral("TUniDBWriter.") + QLatin1String(operation)
                        + QStringLiteral(", the writer has not been started (BeforeWork)."));
}

void TUniDBWriter::SetValue(int column, const QString& value)
{
    RequireExecutor("SetValue");
    if (column < 0 || column >= GetFieldNames().Count())
        throw Exception(QStringLiteral("TUniDBWriter.SetValue, column index ") + QString::number(column)
                        + QStringLiteral(" is outside the ") + QString::number(GetFieldNames().Count())
                        + QStringLiteral(" columns of ") + FSqlCreator->GetQualifiedTableName());
    if (column == FKeyColumn) {
        const QString v = value.trimmed();
        if (v.isEmpty() || v == QLatin1String("null") || v == QLatin1String("(null)")
            || FSqlCreator->IsNullValueAt(column, value))
            throw Exception(QStringLiteral("no value for the update key ") + GetFieldNames()[column]);
        FUpdateKeyText = value;
    }
    if (column == FParentKeyColumn)
        FParentKeyText = value;
    FExecutor->SetValue(FRowCounter, column, value);
}

bool TUniDBWriter::SetValueUtf8(int column, const TUtf8Text& value)
{
    // The update key's checks and every fault's wording are SetValue's.
    return FExecutor && column >= 0 && column < GetFieldNames().Count() && column != FKeyColumn
        && FExecutor->SetValueUtf8(FRowCounter, column, value);
}

void TUniDBWriter::NewRecord()
{
    FArrayValues.clear();
    if (FExecutor)
        FExecutor->NewRow();
}

void TUniDBWriter::Write()
{
    RequireExecutor("Write");
    // The counter moves on for rejected rows too: it numbers source rows.
    const int row = FRowCounter++;
    FExecutor->PostRow(row);
}

bool TUniDBWriter::StartQueue()
{
    // The rows of child tables need the key of the row just stored.
    if (FArrayTables)
        return false;
    FQueue = FExecutor ? FExecutor->StartQueue() : nullptr;
    return FQueue != nullptr;
}

void TUniDBWriter::Queue()
{
    if (!FQueue) {
        Write();
        return;
    }
    const int row = FRowCounter++;
    FExecutor->QueueRow(row);
}

bool TUniDBWriter::QueueFull()
{
    return FQueue && FQueue->Full();
}

bool TUniDBWriter::TakeOutcome(bool wait, QString& failure)
{
    TRowOutcome outcome;
    if (!FQueue || FQueue->Pending() == 0 || !FQueue->Take(wait, outcome))
        return false;
    if (!outcome.LogText.isEmpty())
        TLog::Global().Error(outcome.LogText);
    if (outcome.Kind == TRowOutcome::Fault)
        throw EStorageError(outcome.Message);
    failure = outcome.Kind == TRowOutcome::Refused ? outcome.Message : QString();
    return true;
}

void TUniDBWriter::WaitOutcomes(int count)
{
    if (FQueue)
        FQueue->Wait(count);
}

double TUniDBWriter::QueueSeconds()
{
    return FQueue ? FQueue->CpuSeconds() : -1;
}

QString TUniDBWriter::GetDescription()
{
    return QStringLiteral("To Table: ") + FSqlCreator->GetQualifiedTableName();
}
