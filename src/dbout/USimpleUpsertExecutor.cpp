// SPDX-License-Identifier: MIT
#include "USimpleUpsertExecutor.h"

#include "UException.h"
#include "USqlCreator.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

void TSimpleUpsertExecutor::Prepare()
{
    FSqlCreator->PrepareStatements();
    FUpdateTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetUpdateSql());
    FInsertTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetInsertSql());
    FLiterals.clear();
    TUniConnection* connection = FQuery->Connection();
    // A run that ended in an error may have left its transaction open.
    if (connection->InTransaction())
        connection->Rollback();
    connection->StartTransaction();
}

void TSimpleUpsertExecutor::Finish()
{
    if (FAfterRow)
        FAfterRow->BeforeLastCommit();
    TUniConnection* connection = FQuery->Connection();
    if (connection->InTransaction())
        CommitBlock(false);
}

void TSimpleUpsertExecutor::SetValue(int row, int column, const QString& value)
{
    if (FLiterals.size() <= column)
        FLiterals.resize(column + 1);
    FLiterals[column] = FSqlCreator->Literal(column, value);
}

void TSimpleUpsertExecutor::PostRow(int row)
{
    FCurrentRow = row;
    // The next row starts without values whatever happens to this one.
    const QStringList literals = std::exchange(FLiterals, QStringList());
    const QString update = FUpdateTemplate.Fill(literals);
    const QString insert = FInsertTemplate.Fill(literals);
    TUniConnection* connection = FQuery->Connection();
    const QString* running = &update;
    QString failure;
    bool stored = false;
    try {
        StoreWithChildren(0, [&] {
            if (connection->ExecSQL(update) == 0) {
                running = &insert;
                connection->ExecSQL(insert);
            }
            stored = true;
        });
        RowStored();
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& e) {
        failure = stored ? e.Message() : *running + QStringLiteral("\r\n") + e.Message();
    }
    // A refused row still counts, so the commits fall on the same source rows.
    if ((row + 1) % FInterval == 0)
        CommitBlock(true);
    if (!failure.isEmpty())
        throw Exception(failure);
}
