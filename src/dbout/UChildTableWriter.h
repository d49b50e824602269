// SPDX-License-Identifier: MIT
#pragma once
// The rows one array of a record gives its child table (a row per element,
// keyed by the parent row and numbered from 1), and the rows of its
// elements' own arrays in the tables below it. The tables are found in the
// database when the run starts; each statement is prepared once per run and
// the rows join the parent's transaction.

#include "UArrayTables.h"
#include "UBoundRow.h"
#include "UDBWriteExecutor.h"
#include "UJsonArrayElements.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TChildTableWriter;
class TDBTableStruct;
class TOneByOneExecutor;
class TSqlCreator;
class TTableCreator;
class TUniQuery;

// What every child table writer of a run shares: the database, the plan
// that finds its child tables and their fields, and the levels the elements
// are flattened with.
struct TChildTableContext {
    TDBTableStruct* Database = nullptr;  // the parent's structure: kind, dictionary, connection, schema
    std::unique_ptr<TTableCreator> Creator;
    std::unique_ptr<TRecordPlan> Plan;   // of the parent's table
    // The arrays a scan of the source found, when one did: the plan names
    // them at once instead of as the run meets them.
    std::vector<TArrayTable> Arrays;
    int Sublevel = 1;

    TChildTableContext();
    ~TChildTableContext();
};

// The rows of child tables one record gives, converted when the record is
// read and stored after its parent row (maybe on another thread). A row's
// key is set when it is stored, from the row its parent became, unless the
// record's key was known when it was read.
class TRecordChildren {
public:
    struct TRow {
        TChildTableWriter* Writer = nullptr;
        int Parent = -1;   // the row of the element holding this one's array; -1: the record's
        int Element = 0;   // the position in its array, from 1
        QString Path;      // the array's member path from the record
        TBoundRow Values;
    };

    // Starts the next record. key: its key value as written (keyWritten), or
    // the update key's value that finds its AutoNumber.
    void Clear(const QString& key, bool keyWritten);
    // A new row, its values all NULL; valid until the next Add.
    TRow& Add(TChildTableWriter* writer, int parent, int element, const QString& path);
    int Count() const { return FCount; }
    // The record carries the array of writer's table (empty or not): an
    // update replaces that table's rows of the record, and leaves the others.
    void Touch(TChildTableWriter* writer);
    const std::vector<TChildTableWriter*>& Touched() const { return FTouched; }
    const QString& Key() const { return FKey; }
    bool KeyWritten() const { return FKeyWritten; }
    TRow& Row(int index) { return FRows[size_t(index)]; }
    // Stores the rows; rowKey: the AutoNumber of the record's row, or
    // nullptr when the rows hold the record's key already.
    void Store(const qint64* rowKey);
    // Deletes the rows the last Store inserted.
    void DeleteStored();
    // The rows of the record were stored times (once per parent row they went
    // to): each table counts its own, kept once their transaction commits.
    void CountStored(int times) const;

private:
    std::vector<TRow> FRows;  // reused: their values keep their buffers
    std::vector<qint64> FRowIds;  // by row, the row id it got (its AutoNumber, for its own children)
    std::vector<TChildTableWriter*> FTouched;
    int FCount = 0;
    int FStored = 0;  // rows of the last Store that are in the table
    QString FKey;
    bool FKeyWritten = false;
};

class TChildTableWriter {
public:
    // The writer of table, whose key column refers to parentTable.
    TChildTableWriter(TChildTableContext& context, const QString& parentTable, const QString& table);
    ~TChildTableWriter();

    // The child tables linked to parentTable in the database, each with the tables below it.
    static std::vector<std::unique_ptr<TChildTableWriter>> FindAll(TChildTableContext& context,
                                                                  const QString& parentTable);
    // Of writers, the one of the table the plan gives the array at path of
    // parent's rows; raises when the database has no table for it.
    static TChildTableWriter& Of(std::vector<std::unique_ptr<TChildTableWriter>>& writers, TTablePlan& parent,
                                 const QString& path);

    const QString& TableName() const;
    QString QualifiedTableName() const;
    // Whether the table has the AutoNumber its own children refer to.
    bool HasRowKey() const { return FHasRowKey; }
    // The written columns: the key, the position, the elements' fields.
    const TStringList& FieldNames() const;
    // The index in a row's values of a written column's value.
    int ValueIndexOf(int column) const;
    const std::vector<std::unique_ptr<TChildTableWriter>>& Children() const { return FChildren; }
    // The refusal of a row's value, with the element's place.
    static QString ElementRefusal(const TRecordChildren::TRow& row, const QString& message);

    // Prepares the statements of this table and those below it.
    void Prepare();
    void Finish();
    // Adds to record a row per element of array (and its elements' rows
    // below), converted; parent: the row of the element holding array, -1
    // for the record's own. Raises the refusal of any value.
    void Convert(TRecordChildren& record, int parent, const TJsonValue* array, const QString& path);
    // Stores row with key as its key value (nullptr: as it is); raises a
    // refusal. The row's row id (its AutoNumber when the table has one).
    qint64 Store(TRecordChildren::TRow& row, const qint64* key);
    // The most rows StoreRows takes at once.
    static constexpr int BatchRows = 8;
    // Whether StoreRows may store this table's rows: a table with no rows
    // below it, whose rows need no row id of their own while stored.
    bool StoresInBatches() const { return FBatches; }
    // Stores count rows (2 to BatchRows) in one statement, each with key as
    // its key value (nullptr: as it is), and puts their row ids into rowIds.
    // False when a value is refused: the statement stored none of them, and
    // Store one by one gives the refusal with its element.
    bool StoreRows(TRecordChildren::TRow* rows, int count, const qint64* key, qint64* rowIds);
    // Deletes the row of rowId.
    void DeleteRow(qint64 rowId);
    // Deletes the rows of parentKey, and theirs below.
    void DeleteRowsOf(const QString& parentKey);
    // Deletes every row of this table and of those below it, the deepest first.
    void DeleteAll();
    // The names of this table and those below it, qualified and quoted.
    void CollectTables(QStringList& tables) const;
    // Before the first row, for this table and those below it. A table the
    // run fills from empty (appends) gets its key index once at the end,
    // built from the sorted keys, instead of kept up to date row by row; any
    // other table missing it (left so by a killed run) gets it back now.
    void PlanKeyIndex(bool appends);
    // Builds the key indexes PlanKeyIndex put off.
    void BuildKeyIndex();

    // Rows of records whose storing succeeded; committed, they count.
    void AddStoredRows(qint64 rows) { FPendingRows += rows; }
    // After a commit, for this table and those below it.
    void Commit();
    // This table's rows kept since the run began, then those of the tables below it.
    void CollectCommittedRows(std::vector<std::pair<QString, qint64>>& rows) const;

private:
    // The written column of an element's column: its field as the plan
    // finds it; -1 when the table has none.
    int ColumnOfElement(const QString& name);
    // The same for the element's index-th column.
    int ColumnOfElementAt(size_t index, const QString& name);
    // The statements that delete the rows whose key meets condition (an SQL
    // condition on this table's key column with the parameter :k), deepest first.
    void CollectDeletes(const QString& condition, QStringList& statements) const;
    void CollectEmpties(QStringList& statements) const;
    // The name of the index on the key column; "" when there is none.
    QString KeyIndex() const;
    void CreateKeyIndex();
    // Whether StoreRows can be used this run (see StoresInBatches).
    bool CanStoreInBatches() const;
    // The statement inserting count rows, prepared at its first use.
    TUniQuery& BatchQuery(int count);

    TChildTableContext& FContext;
    QString FParentTable;
    QString FKeyColumn;
    bool FHasRowKey = false;
    bool FKeyIndexPutOff = false;
    qint64 FPendingRows = 0;    // stored in the open transaction
    qint64 FCommittedRows = 0;  // kept by its commits
    std::unique_ptr<TDBTableStruct> FStruct;
    std::unique_ptr<TSqlCreator> FSqlCreator;
    std::unique_ptr<TUniQuery> FQuery;
    std::unique_ptr<TOneByOneExecutor> FExecutor;
    bool FBatches = false;
    std::unique_ptr<TUniQuery> FBatchQueries[BatchRows + 1];  // by row count
    TBoundRow FBatchValues;  // the rows of one StoreRows, one after the other
    std::vector<std::unique_ptr<TUniQuery>> FDeletes;  // of DeleteRowsOf, deepest first
    QHash<QString, int> FColumnOfElement;              // element column -> written column, -1 for none
    std::vector<std::pair<QString, int>> FColumnAt;    // by index, the last element's column there
    QString FValueText;                                // reused for every value
    TJsonElementRow FElement;                          // reused for every element: its lists keep their room
    TTablePlan* FTablePlan = nullptr;  // the plan's table Of found this writer for
    std::vector<std::unique_ptr<TChildTableWriter>> FChildren;
};

// The child tables of a run's table and the rows each record gives them,
// by the slot the record is queued in: its parent row's after-row work.
class TChildRowsWriter : public TAfterRow {
public:
    // The child tables of database's table; raises when their rows could
    // not refer to its rows. fieldNames: the table's written columns.
    TChildRowsWriter(TChildTableContext& context, TSqlCreator& creator, const TStringList& fieldNames);
    ~TChildRowsWriter() override;

    // The written column holding the table's key; -1 for the AutoNumber.
    int KeyColumn() const { return FKeyColumn; }
    // The table's key column (the AutoNumber's name when KeyColumn is -1).
    const QString& KeyName() const { return FKeyName; }
    // The child tables below the table, each with those below it.
    const std::vector<std::unique_ptr<TChildTableWriter>>& Children() const { return FChildren; }
    // The child rows the record of slot gave.
    TRecordChildren& Record(int slot) { return FRecords[size_t(slot)]; }
    // Every child table, at every level, qualified and quoted.
    QStringList QualifiedTables() const;
    // Empties every child table (Replace), the deepest first.
    void DeleteAll();
    // Before the first row, after Replace emptied the tables: see TChildTableWriter::PlanKeyIndex.
    void PlanKeyIndexes();
    // After a run that ended in a fault: the key indexes put off, as far as
    // the file lets them be built (else the next run builds them).
    void RestoreKeyIndexes();
    void Prepare();
    // How many records may wait to be stored, by slot (1 unless queued).
    void SetSlots(int count);
    void Finish();
    // The record of slot gets the rows of arrays (member path and array);
    // key: the value of the table's key column, or of the update key when
    // the key is an AutoNumber. Raises the refusal of any value.
    void Convert(int slot, const std::vector<std::pair<QString, const TJsonValue*>>& arrays, const QString& key);

    bool HasWork(int slot) const override;
    void Run(int slot) override;
    bool UndoesRow() const override { return !FReplacesChildren; }
    void BeforeLastCommit() override;
    void Committed() override;
    // Each child table's rows the run kept so far, parents before their children.
    std::vector<std::pair<QString, qint64>> CommittedRows() const;

private:
    TChildTableContext& FContext;
    TSqlCreator& FCreator;
    std::vector<std::unique_ptr<TChildTableWriter>> FChildren;
    std::vector<TRecordChildren> FRecords;  // by slot
    int FKeyColumn = -1;
    QString FKeyName;
    bool FReplacesChildren = false;  // Update and Upsert replace the children of the rows they touch
    std::unique_ptr<TUniQuery> FKeyQuery;  // the AutoNumbers of the rows an update touches
};
