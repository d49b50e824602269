// SPDX-License-Identifier: MIT
#include "UDBWriteExecutor.h"

#include "UException.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <QHash>
#include <utility>

namespace {
QHash<QString, TWriteExecutorRegistry::TCreateFunc>& Kinds()
{
    // A function-local static is built on first use, so a Register call from any unit finds the
    // table ready. Its keys are the lowercased kinds.
    static QHash<QString, TWriteExecutorRegistry::TCreateFunc> kinds;
    return kinds;
}
}  // namespace

void TWriteExecutorRegistry::Register(const QString& kind, TCreateFunc create)
{
    // "Pg_Copy" and "pg_copy" are one kind; a later registration of it is ignored.
    if (!Kinds().contains(kind.toLower()))
        Kinds().insert(kind.toLower(), std::move(create));
}

std::unique_ptr<TDBWriteExecutor> TWriteExecutorRegistry::Create(const QString& kind)
{
    auto it = Kinds().constFind(kind.toLower());
    // An unknown kind such as "bulk" gives "one_by_one"; the throw comes only when that kind is
    // not registered either.
    if (it == Kinds().constEnd())
        it = Kinds().constFind(QStringLiteral("one_by_one"));
    if (it == Kinds().constEnd())
        throw Exception(QStringLiteral("Can not find write executor kind: ") + kind);
    return it.value()();
}

void TDBWriteExecutor::CommitBlock(bool next)
{
    TUniConnection* connection = FQuery->Connection();
    try {
        connection->Commit();
        // Moves the block's rows into the total and zeroes them, e.g. 1000 committed plus 250
        // pending gives 1250 and 0; reached only when Commit returned.
        FCommittedRows += std::exchange(FPendingRows, 0);
        if (FAfterRow)
            FAfterRow->Committed();
        if (next)
            connection->StartTransaction();
    } catch (const Exception& e) {
        // As EStorageError it passes through StoreWithChildren without UndoRecord.
        throw EStorageError(e.Message());
    }
}

namespace {
// One name serves every record: each BeginRecord is closed by UndoRecord or EndRecord before the
// next.
const QString RecordMark = QStringLiteral("record");
}  // namespace

void TDBWriteExecutor::BeginRecord()
{
    FQuery->Connection()->Savepoint(RecordMark);
}

void TDBWriteExecutor::UndoRecord()
{
    TUniConnection* connection = FQuery->Connection();
    // Rolling back to the savepoint keeps it, so Release is still needed to drop it.
    connection->RollbackTo(RecordMark);
    connection->Release(RecordMark);
}

void TDBWriteExecutor::EndRecord()
{
    FQuery->Connection()->Release(RecordMark);
}

void TDBWriteExecutor::Abort()
{
    // The queue's thread is ended first so it no longer uses the connection while the rollback
    // runs.
    StopQueue();
    FPendingRows = 0;
    // FQuery is null when no data set was given.
    TUniConnection* connection = FQuery ? FQuery->Connection() : nullptr;
    try {
        if (connection && connection->InTransaction())
            connection->Rollback();
    } catch (const Exception&) {
        // SQLite has already rolled back what a full or failing file left open.
    }
}
