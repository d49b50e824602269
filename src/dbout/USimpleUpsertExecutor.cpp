// SPDX-License-Identifier: MIT
#include "USimpleUpsertExecutor.h"

#include "UException.h"
#include "USqlCreator.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <algorithm>

// Both templates are built once per run from the freshly prepared statements. The cached update
// shapes are dropped because they came from the previous preparation. Any transaction left open is
// rolled back, so each run starts in a transaction of its own.
void TSimpleUpsertExecutor::Prepare()
{
    FSqlCreator->PrepareStatements();
    FUpdateTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetUpdateSql());
    FInsertTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetInsertSql());
    FUpdateShapes.clear();
    NewRow();
    TUniConnection* connection = FQuery->Connection();
    // A run that ended in an error may have left its transaction open.
    if (connection->InTransaction())
        connection->Rollback();
    connection->StartTransaction();
}

void TSimpleUpsertExecutor::Finish()
{
    // FAfterRow is told before the last commit. The commit itself happens only if a transaction is
    // still open, and it covers the rows after the last full interval.
    if (FAfterRow)
        FAfterRow->BeforeLastCommit();
    TUniConnection* connection = FQuery->Connection();
    if (connection->InTransaction())
        CommitBlock(false);
}

void TSimpleUpsertExecutor::NewRow()
{
    // A column the row sets nothing for is absent from it.
    FLiterals.assign(size_t(FFieldNames->Count()), QString());
    FAbsent.clear();
}

void TSimpleUpsertExecutor::SetValue(int row, int column, const QString& value)
{
    FLiterals[size_t(column)] = FSqlCreator->LiteralOf(column, value);
}

void TSimpleUpsertExecutor::SetNull(int row, int column, bool absent)
{
    // Only an absent NULL leaves the column out of the update. A NULL that the record does hold is
    // set as NULL.
    FLiterals[size_t(column)] = TSqlCreator::NullLiteral;
    if (absent)
        FAbsent.push_back(column);
}

const TSqlStatementTemplate& TSimpleUpsertExecutor::UpdateTemplate()
{
    if (FAbsent.empty())
        return FUpdateTemplate;
    // The cache is keyed by the sorted absent columns, so each combination such as {2,5} builds
    // its statement only once per run.
    const auto known = FUpdateShapes.find(FAbsent);
    if (known != FUpdateShapes.end())
        return known->second;
    // For example, with four columns and absent {1}, present is {true,false,true,true}, and
    // GetUpdateSql leaves column 1 out of the set list.
    std::vector<bool> present(size_t(FFieldNames->Count()), true);
    for (const int column : FAbsent)
        present[size_t(column)] = false;
    return FUpdateShapes[FAbsent] = FSqlCreator->StatementTemplate(FSqlCreator->GetUpdateSql(&present));
}

void TSimpleUpsertExecutor::PostRow(int row)
{
    FCurrentRow = row;
    // A column that got neither a value nor a NULL still holds the null string from NewRow. It
    // becomes NULL and absent: the update keeps the stored value and the insert writes NULL.
    for (int c = 0; c < int(FLiterals.size()); ++c)
        if (FLiterals[size_t(c)].isNull()) {
            FLiterals[size_t(c)] = TSqlCreator::NullLiteral;
            FAbsent.push_back(c);
        }
    std::sort(FAbsent.begin(), FAbsent.end());
    FUpdateSql = UpdateTemplate().Fill(FLiterals);
    FInsertSql = FInsertTemplate.Fill(FLiterals);
    // The next row starts afresh whatever happens to this one.
    NewRow();
    TUniConnection* connection = FQuery->Connection();
    // The refused row's message names the statement that failed, either the update or the insert.
    const QString* running = &FUpdateSql;
    QString failure;
    bool stored = false;
    try {
        StoreWithChildren(0, [&] {
            // No changed row means no row holds the key, so the row is inserted.
            if (connection->ExecSQL(FUpdateSql) == 0) {
                running = &FInsertSql;
                connection->ExecSQL(FInsertSql);
            }
            stored = true;
        });
        RowStored();
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& e) {
        // Once both statements have run, the error came later, so it is reported without the SQL.
        failure = stored ? e.Message() : *running + QStringLiteral("\r\n") + e.Message();
    }
    // A refused row still counts, so the commits fall on the same source rows.
    if ((row + 1) % FInterval == 0)
        CommitBlock(true);
    if (!failure.isEmpty())
        throw Exception(failure);
}
