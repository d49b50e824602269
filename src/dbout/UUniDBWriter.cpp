// SPDX-License-Identifier: MIT
#include "UUniDBWriter.h"

#include "UArrayTables.h"
#include "UChildTableWriter.h"
#include "UDBDictionary.h"
#include "UDBKinds.h"
#include "UDBWriteExecutor.h"
#include "UException.h"
#include "ULog.h"
#include "URowWriterThread.h"
#include "USqlCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

TUniDBWriter::TUniDBWriter() : FQuery(std::make_unique<TUniQuery>()) {}
TUniDBWriter::~TUniDBWriter()
{
    // Its thread may still run the children's work.
    FExecutor.reset();
}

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
    TUniConnection& connection = *Connection();
    // One statement empties the table with its child tables: a table whose
    // rows others refer to can be truncated only together with them. Where
    // the database has no truncate, or the table has other tables referring
    // to it, the rows are deleted, the child tables' first.
    QString truncate = FSqlCreator->GetTruncateSql();
    if (FChildRows)
        for (const QString& table : FChildRows->QualifiedTables())
            truncate += QStringLiteral(", ") + table;
    // A refused statement may spoil the transaction that takes the new rows.
    const QString savepoint = QStringLiteral("empty_table");
    connection.Savepoint(savepoint);
    try {
        FQuery->SetSQL(truncate);
        FQuery->Execute();
        connection.Release(savepoint);
        return;
    } catch (const EStorageError&) {
        throw;  // a lock or the disk: "delete from" would meet it too
    } catch (const Exception&) {
        connection.RollbackTo(savepoint);
        connection.Release(savepoint);
    }
    if (FChildRows)
        FChildRows->DeleteAll();
    const QString deleteSql = FSqlCreator->GetDeleteSql();
    // Said as what failed, not as a bare statement line that reads as if it ran.
    const QString failed = QStringLiteral("Cannot empty table %1 for Replace (%2): ")
                               .arg(FSqlCreator->GetQualifiedTableName(), deleteSql);
    try {
        FQuery->SetSQL(deleteSql);
        FQuery->Execute();
    } catch (const EStorageError& e) {
        throw EStorageError(failed + e.Message());
    } catch (const Exception& e) {
        throw Exception(failed + e.Message());
    }
}

void TUniDBWriter::BeforeWork()
{
    FRowCounter = 0;
    FCommittedRows = 0;
    FSkip = false;
    FColumnCount = GetFieldNames().Count();
    if (FColumnCount == 0)
        throw Exception(QStringLiteral("FieldNames is not init."));
    // Stop before anything is written: an update by a key that is not written
    // would carry no where clause.
    FSqlCreator->CheckUpdateKey();
    // A record without a key value would update nothing, or be inserted again on every run.
    const TLoadType loadType = LoadType();
    // The same for a key that is the table's primary key: a record without
    // one is refused before the server names a constraint.
    const QString& key = FTableStruct->UpdateKey;
    const bool updates = loadType == TLoadType::Update || loadType == TLoadType::Upsert;
    FKeyColumn = -1;
    if (!key.isEmpty() && (updates || IsPrimaryKey(key))) {
        FKeyColumn = GetFieldNames().IndexOf(key);
        FNoKeyText = (updates ? QStringLiteral("no value for the update key ") : QStringLiteral("no value for the key "))
                     + (FKeyColumn >= 0 ? GetFieldNames()[FKeyColumn] : key);
    }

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
    FChildRows.reset();
    FChildTableRows.clear();
    FArrayValues.clear();
    FParentKeyColumn = -1;
    if (FArrayTables) {
        // Before the table is emptied or a row is sent.
        RequireChildTables(connection->ProviderName());
        FChildContext->Database = FTableStruct;
        FChildRows = std::make_unique<TChildRowsWriter>(*FChildContext, *FSqlCreator, GetFieldNames());
        FParentKeyColumn = FChildRows->KeyColumn();
    }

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
    // Before any statement is prepared: the indexes it changes would make them compile again.
    if (FChildRows)
        FChildRows->PlanKeyIndexes();

    ChooseExecutorKind();
    FExecutor = TWriteExecutorRegistry::Create(FExecutorKind);
    FExecutor->SetOneTransaction(replace);
    FExecutor->SetSqlCreator(FSqlCreator.get());
    FExecutor->SetFieldNames(&GetFieldNames());
    FExecutor->SetDataSet(FQuery.get());
    FExecutor->Prepare();
    if (FChildRows) {
        FChildRows->Prepare();
        FExecutor->SetAfterRow(FChildRows.get());
    }
}

bool TUniDBWriter::IsPrimaryKey(const QString& field) const
{
    TDBDictionary* dictionary = FTableStruct->Dictionary();
    if (!dictionary)
        return false;
    const std::unique_ptr<TTableInfo> info = dictionary->GetKeyInfo(FTableStruct->Schema, FTableStruct->TableName);
    return KeyColumnOf(*info).compare(field, Qt::CaseInsensitive) == 0;
}

void TUniDBWriter::SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays)
{
    FArrayTables = on;
    // The writers of a running shared writer refer to the context: it stays.
    if (!FChildContext)
        FChildContext = std::make_unique<TChildTableContext>();
    FChildContext->Sublevel = sublevel;
    FChildContext->Arrays = arrays;
}

void TUniDBWriter::SetArrayValue(const QString& path, const TJsonValue* array)
{
    if (FArrayTables)
        FArrayValues.emplace_back(path, array);
}

void TUniDBWriter::ConvertChildren(int slot)
{
    if (FChildRows)
        FChildRows->Convert(slot, FArrayValues, FParentKeyColumn >= 0 ? FParentKeyText : FUpdateKeyText);
}

void TUniDBWriter::AfterWork()
{
    FQueue = nullptr;
    if (FExecutor) {
        FExecutor->Finish();
        FCommittedRows += FExecutor->CommittedRows();
        FExecutor.reset();
    }
    if (FChildRows) {
        FChildRows->Finish();
        FChildTableRows = FChildRows->CommittedRows();
    }
    FChildRows.reset();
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
    if (FChildRows) {
        FChildRows->RestoreKeyIndexes();
        FChildTableRows = FChildRows->CommittedRows();
    }
    FChildRows.reset();
}

bool TUniDBWriter::AllOrNothing()
{
    return LoadType() == TLoadType::Replace;
}

std::vector<std::pair<QString, qint64>> TUniDBWriter::ChildTableRows()
{
    return FChildRows ? FChildRows->CommittedRows() : FChildTableRows;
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
        if (value.trimmed().isEmpty() || FSqlCreator->IsNullValueAt(column, value))
            throw Exception(FNoKeyText);
        FUpdateKeyText = value;
    }
    if (column == FParentKeyColumn)
        FParentKeyText = value;
    FExecutor->SetValue(FRowCounter, column, value);
}

void TUniDBWriter::SetNull(int column, bool absent)
{
    RequireExecutor("SetNull");
    if (column == FKeyColumn)
        throw Exception(FNoKeyText);
    if (column == FParentKeyColumn)
        FParentKeyText.clear();
    FExecutor->SetNull(FRowCounter, column, absent);
}

bool TUniDBWriter::SetValueUtf8(int column, const TUtf8Text& value)
{
    // The update key's checks and every fault's wording are SetValue's; the
    // children's key keeps its text.
    return FExecutor && column >= 0 && column < FColumnCount && column != FKeyColumn
        && column != FParentKeyColumn && FExecutor->SetValueUtf8(FRowCounter, column, value);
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
    ConvertChildren(0);
    FExecutor->PostRow(row);
}

bool TUniDBWriter::StartQueue()
{
    FQueue = FExecutor ? FExecutor->StartQueue() : nullptr;
    if (FQueue && FChildRows)
        FChildRows->SetSlots(FQueue->Capacity());
    return FQueue != nullptr;
}

void TUniDBWriter::Queue()
{
    if (!FQueue) {
        Write();
        return;
    }
    // A record whose child value is refused is not queued: its refusal is raised here.
    const int row = FRowCounter++;
    ConvertChildren(FQueue->NextSlot());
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
