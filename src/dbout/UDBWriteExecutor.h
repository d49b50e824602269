// SPDX-License-Identifier: MIT
#pragma once
// The strategies by which a database writer puts rows into its table, and
// the registry that creates them by kind ("one_by_one", "simple_upsert").

#include "UException.h"
#include "UStringList.h"
#include "UUtf8Text.h"

#include <QString>
#include <functional>
#include <memory>

class TRowWriterThread;
class TSqlCreator;
class TUniQuery;

// Work that follows a stored row inside the row's own savepoint: the rows of
// its child tables. slot is the queue slot the row was stored from, 0 when
// rows are not queued.
class TAfterRow {
public:
    virtual ~TAfterRow() = default;
    // Whether the row of slot has any: a row without needs no savepoint.
    virtual bool HasWork(int slot) const = 0;
    // A throw refuses the row and undoes all of it.
    virtual void Run(int slot) = 0;
    // Whether Run, when it throws, undoes the row itself (one only
    // inserted): the row then needs no savepoint, which costs every page it
    // touches a copy.
    virtual bool UndoesRow() const { return false; }
    // Runs once after the last row, in the last transaction before its commit.
    virtual void BeforeLastCommit() {}
    // After each commit: the work of the rows before it is kept.
    virtual void Committed() {}
};

class TDBWriteExecutor {
public:
    virtual ~TDBWriteExecutor() = default;

    virtual void Prepare() = 0;
    virtual void Finish() = 0;
    virtual void PostRow(int row) = 0;
    virtual void SetValue(int row, int column, const QString& value) = 0;
    // The column has no value in the row: NULL, and with absent (a member
    // the record lacks) left out of what an update changes.
    virtual void SetNull(int row, int column, bool absent) = 0;
    // SetValue for a value in UTF-8 bytes the executor stores as they are;
    // false (nothing set) when it needs the text.
    virtual bool SetValueUtf8(int row, int column, const TUtf8Text& value) { return false; }
    virtual void SetDataSet(TUniQuery* query) { FQuery = query; }
    // Stores the rows from now on on a thread of its own, which QueueRow
    // hands them to; nullptr when this executor stores each row as it is
    // posted. The thread ends with Finish or Abort.
    virtual TRowWriterThread* StartQueue() { return nullptr; }
    virtual void QueueRow(int row) { PostRow(row); }
    // A new row begins; SetValue calls for it follow.
    virtual void NewRow() {}

    // Runs after each row is stored (not owned).
    virtual void SetAfterRow(TAfterRow* afterRow) { FAfterRow = afterRow; }
    void SetSqlCreator(TSqlCreator* creator) { FSqlCreator = creator; }
    void SetFieldNames(const TStringList* fieldNames) { FFieldNames = fieldNames; }
    int Interval() const { return FInterval; }
    int CurrentRow() const { return FCurrentRow; }
    // Rows made durable by this executor's commits since Prepare.
    int CommittedRows() const { return FCommittedRows; }
    // The rows join the transaction the writer has opened (after emptying
    // the table) and are committed with it at Finish, never in blocks.
    void SetOneTransaction(bool one) { FOneTransaction = one; }
    // A fault of the database file ended the run: the open block is dropped.
    void Abort();

protected:
    // Ends the queue's thread before the caller touches the database again.
    virtual void StopQueue() {}
    // A row went into the open block.
    void RowStored() { ++FPendingRows; }
    // Commits the open block and, with next set, opens the following one. A
    // failure here is never the current row's: it is raised as a storage
    // error, so no row of the block is reported as rejected while stored.
    void CommitBlock(bool next);
    // Runs store (the row's statements), then the after-row work of slot, as
    // one: a refusal of either undoes both and is raised. Without after-row
    // work it is store alone, with no cost per row.
    // With row savepoints each row is undone alone the same way, for
    // databases on which a refused statement spoils the open transaction.
    template <typename TStore>
    void StoreWithChildren(int slot, TStore&& store)
    {
        const bool children = FAfterRow && FAfterRow->HasWork(slot);
        if (!children && !FRowSavepoints) {
            store();
            return;
        }
        if (children && !FRowSavepoints && FAfterRow->UndoesRow()) {
            store();
            FAfterRow->Run(slot);
            return;
        }
        BeginRecord();
        try {
            store();
            if (children)
                FAfterRow->Run(slot);
        } catch (const EStorageError&) {
            throw;
        } catch (const Exception&) {
            UndoRecord();
            throw;
        }
        EndRecord();
    }
    // The savepoint around a record with after-row work.
    void BeginRecord();
    void UndoRecord();
    void EndRecord();

    TUniQuery* FQuery = nullptr;            // not owned
    int FInterval = 1000;
    const TStringList* FFieldNames = nullptr;  // not owned
    TSqlCreator* FSqlCreator = nullptr;     // not owned
    int FCurrentRow = 0;
    int FPendingRows = 0;    // stored in the open block, not yet committed
    int FCommittedRows = 0;
    bool FOneTransaction = false;
    bool FRowSavepoints = false;
    TAfterRow* FAfterRow = nullptr;
};

class TWriteExecutorRegistry {
public:
    using TCreateFunc = std::function<std::unique_ptr<TDBWriteExecutor>()>;
    // A second registration of a kind keeps the first.
    static void Register(const QString& kind, TCreateFunc create);
    // An unknown kind gives the "one_by_one" executor.
    static std::unique_ptr<TDBWriteExecutor> Create(const QString& kind);
};
