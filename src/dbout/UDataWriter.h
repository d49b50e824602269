// SPDX-License-Identifier: MIT
#pragma once
// The contract through which the conversion engine hands a writer one row
// after another, column by column, as text.

#include "UObject.h"
#include "URecordPlan.h"
#include "UStringList.h"
#include "UUtf8Text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

class TJsonValue;
class TTableStruct;

class TDataWriter : public TObject {
    AMBERTIDE_CLASS(TDataWriter)
public:
    // The columns written, in column order; SetValue indexes refer to it.
    virtual const TStringList& GetFieldNames() = 0;
    virtual void BeforeWork() {}
    virtual void AfterWork() {}
    virtual void NewRecord() {}
    virtual void SetValue(int column, const QString& value) {}
    // The same for a value in UTF-8 bytes, when the writer takes it as it
    // is; false (nothing set) leaves the value to SetValue with its text.
    virtual bool SetValueUtf8(int column, const TUtf8Text& value) { return false; }
    // The column has no value in the current row: a null, or with absent a
    // member the record lacks, which an update leaves as it is. A writer of
    // texts writes an empty one.
    virtual void SetNull(int column, bool absent) { SetValue(column, QString()); }
    virtual void Write() {}
    // A writer that can store rows on a thread of its own while the next ones
    // are read: after StartQueue returns true, rows go in with Queue instead
    // of Write, and TakeOutcome gives each row's result in the order queued.
    // Queue raises a refusal found before the row is queued, as Write does;
    // that row gives no outcome.
    virtual bool StartQueue() { return false; }
    virtual void Queue() { Write(); }
    // SetValue and Queue of a queued row may be called only while this is false.
    virtual bool QueueFull() { return false; }
    // The oldest queued row's result: failure empty when it was stored, the
    // message Write would raise otherwise; a storage fault is raised as
    // EStorageError. False when wait is false and the result is not there yet.
    virtual bool TakeOutcome(bool wait, QString& failure) { return false; }
    // Waits until the results of the count oldest queued rows are there.
    virtual void WaitOutcomes(int count) {}
    // Processor time of the thread storing the queued rows, in seconds; -1
    // when rows are stored on the caller's thread.
    virtual double QueueSeconds() { return -1; }
    virtual QString GetDescription() { return QString(); }
    // A fault of the destination ended the run: drop what is not committed
    // and release what BeforeWork took.
    virtual void AbortWork() {}
    // Rows made durable since BeforeWork; -1 when the writer cannot tell.
    virtual int CommittedRows() { return -1; }
    // The rows each child table kept of the work since BeforeWork: its name
    // and the count, parents before their children; none without child tables.
    virtual std::vector<std::pair<QString, qint64>> ChildTableRows() { return {}; }
    // Whether the rows become visible only when the run ends well (Replace):
    // a run that ends early is then aborted rather than finished.
    virtual bool AllOrNothing() { return false; }
    virtual bool NeedInitBySourceTableStruct() { return true; }
    virtual void InitBySourceTableStruct(TTableStruct* sourceStruct) {}
    virtual bool NeedReadSourceSample() { return false; }
    virtual void ReadSourceSample(const QList<QStringList>& rows) {}
    // Arrays of the records go to child tables of the target; their
    // elements are flattened with sublevel as the records are. arrays: what
    // a scan of the source found in them, when one did. Before BeforeWork.
    virtual void SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays) {}
    // The record's array at member path, between NewRecord and Write; the
    // value stays valid until then.
    virtual void SetArrayValue(const QString& path, const TJsonValue* array) {}

    int ColumnCount() { return GetFieldNames().Count(); }
    // "DataWriter class " + class name + CR LF + " Desc: " + description.
    QString LogText();
};
