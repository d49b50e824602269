// SPDX-License-Identifier: MIT
#pragma once
// TSqlWriter: writes the statements that would put the rows into the
// destination table to an SQL file instead of running them.

#include "UFlatFileWriter.h"
#include "URecordPlan.h"
#include "USqlCreator.h"

#include <memory>
#include <utility>
#include <vector>

class TTableCreator;
class TTableStruct;
class TTablePlan;

class TSqlWriter : public TFlatFileWriter {
    AMBERTIDE_CLASS(TSqlWriter)
public:
    TSqlWriter();
    ~TSqlWriter() override;

    // The destination structure (not owned): its columns are the writer's.
    void SetTableStruct(TTableStruct* tableStruct);
    void InitBySourceTableStruct(TTableStruct* sourceStruct) override;
    bool NeedReadSourceSample() override { return true; }
    void ReadSourceSample(const QList<QStringList>& rows) override;
    // Opens the file; "Replace" starts it with the delete statement.
    void BeforeWork() override;
    void AfterWork() override { CloseFile(); }
    void NewRecord() override;
    void SetValue(int column, const QString& value) override;
    // NULL; absent (a member the record lacks) leaves an update's field as it is.
    void SetNull(int column, bool absent) override;
    void Write() override;
    // The rows of child tables follow their parent's statement: keyed by the
    // parent's key value, or, for an AutoNumber key, by the number the
    // parent's insert just took.
    void SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays) override;
    void SetArrayValue(const QString& path, const TJsonValue* array) override;

    TSqlCreator& SqlCreator() { return *FSqlCreator; }

private:
    void PrepareChildTables();
    void WriteChildren(TTablePlan& parent, const QString& keyExpression, const QString& path, const TJsonValue* array);
    QString Literal(const TJsonValue* value) const;
    QString Quote(const QString& name) const;

    bool FArrayTables = false;
    int FSublevel = 1;
    std::vector<TArrayTable> FScannedArrays;  // what a scan of the source found, when one did
    std::vector<std::pair<QString, const TJsonValue*>> FArrays;  // of the current record
    std::unique_ptr<TTableCreator> FCreator;
    // The child tables of the database the script is for, when it is at
    // hand; else the names a new table and its children get.
    std::unique_ptr<TRecordPlan> FPlan;
    int FKeyColumn = -1;        // the written column of the table's key; -1: its AutoNumber
    QString FKeyName;           // the AutoNumber key's name
    QString FKeyLiteral;        // the key column's literal in the current record
    std::unique_ptr<TSqlCreator> FSqlCreator;
    TTableStruct* FTableStruct = nullptr;
    TSqlStatementTemplate FTemplate;
    // The current row's literals by column (null when not set), and whether it lacks each.
    std::vector<QString> FLiterals;
    std::vector<bool> FPresent;
    bool FPresentOnly = false;  // the statement depends on the columns a row has (Update, Upsert)
};
