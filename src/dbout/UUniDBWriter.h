// SPDX-License-Identifier: MIT
#pragma once
// The database writer over a connection of the data-access layer: empties the
// table for "Replace", then hands every row to a write executor.

#include "UDBConvertObjectFactory.h"
#include "UDBWriter.h"

class TChildRowsWriter;
struct TChildTableContext;
class TDBWriteExecutor;
class TRowWriterThread;
class TUniConnection;
class TUniQuery;

class TUniDBWriter : public TDBWriter, public TConnectionUser {
    AMBERTIDE_CLASS(TUniDBWriter)
public:
    TUniDBWriter();
    ~TUniDBWriter() override;

    void SetConnection(TUniConnection* connection) override;  // not owned
    TUniConnection* Connection() const;

    void BeforeWork() override;
    void AfterWork() override;
    void SetValue(int column, const QString& value) override;
    bool SetValueUtf8(int column, const TUtf8Text& value) override;
    void SetNull(int column, bool absent) override;
    void Write() override;
    void NewRecord() override;
    bool StartQueue() override;
    void Queue() override;
    bool QueueFull() override;
    bool TakeOutcome(bool wait, QString& failure) override;
    void WaitOutcomes(int count) override;
    double QueueSeconds() override;
    QString GetDescription() override;
    void AbortWork() override;
    int CommittedRows() override;
    std::vector<std::pair<QString, qint64>> ChildTableRows() override;
    bool AllOrNothing() override;
    void SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays) override;
    void SetArrayValue(const QString& path, const TJsonValue* array) override;

    // What the writer of a database kind changes: the write executor, and
    // steps around emptying the table and after the last row.
    virtual void ChooseExecutorKind() { FExecutorKind = QStringLiteral("one_by_one"); }
    virtual void BeforeEmptyTable() {}
    virtual void AfterEmptyTable() {}
    virtual void AfterFinish() {}

    const QString& ExecutorKind() const { return FExecutorKind; }
    TDBWriteExecutor* Executor() const { return FExecutor.get(); }
    int RowCounter() const { return FRowCounter; }

    TUniQuery* Query() const { return FQuery.get(); }

protected:
    void EmptyTable();
    void RequireExecutor(const char* operation) const;
    // The rows the current record's arrays give, with it in slot.
    void ConvertChildren(int slot);
    // Whether field is the table's primary key, alone.
    bool IsPrimaryKey(const QString& field) const;

    std::unique_ptr<TDBWriteExecutor> FExecutor;
    TRowWriterThread* FQueue = nullptr;  // the executor's, while it queues
    std::unique_ptr<TUniQuery> FQuery;
    int FRowCounter = 0;
    int FKeyColumn = -1;  // the update key's column of Update and Upsert, or the primary key's
    QString FNoKeyText;   // the refusal of a record without a value there
    int FColumnCount = 0;  // of the field names, as BeforeWork found them; asked for every value
    int FCommittedRows = 0;  // by the executors freed since BeforeWork
    bool FSkip = false;
    QString FExecutorKind;

    bool FArrayTables = false;
    std::unique_ptr<TChildTableContext> FChildContext;
    std::unique_ptr<TChildRowsWriter> FChildRows;  // the executor's after-row work
    std::vector<std::pair<QString, qint64>> FChildTableRows;  // FChildRows' counts after it ended
    std::vector<std::pair<QString, const TJsonValue*>> FArrayValues;  // of the current record
    int FParentKeyColumn = -1;  // the written column of the table's key; -1: the AutoNumber key
    QString FParentKeyText;     // its value in the current record
    QString FUpdateKeyText;     // the update key's value in the current record
};
