// SPDX-License-Identifier: MIT
#pragma once
// One prepared parameterised statement executed once per row, inside
// transactions committed every CommitInterval rows.

#include "UBoundRow.h"
#include "UDBWriteExecutor.h"
#include "UFieldType.h"
#include "UUniParam.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TDBHelper;
class TRowWriterThread;
struct TRowOutcome;

class TOneByOneExecutor : public TDBWriteExecutor {
public:
    TOneByOneExecutor();
    ~TOneByOneExecutor() override;

    void Prepare() override;
    void Finish() override;
    void PostRow(int row) override;
    void SetValue(int row, int column, const QString& value) override;
    bool SetValueUtf8(int row, int column, const TUtf8Text& value) override;
    void SetNull(int row, int column, bool absent) override;
    void SetDataSet(TUniQuery* query) override;
    TRowWriterThread* StartQueue() override;
    void NewRow() override;
    void QueueRow(int row) override;

    // A row converted on one thread and stored on another, as a queued row
    // is: the rows of child tables that travel with their parent's.
    int ParamCount() const;
    int ParamIndexOf(int column) const { return FParamIndex[size_t(column)]; }
    // SetValue into values, at the column's parameter index.
    void SetValueInto(TBoundRow& values, int column, const QString& value);
    // Executes the statement with values; a refusal is raised.
    void Execute(const TBoundRow& values);

    bool UseUnicode() const { return FUseUnicode; }
    const QString& DateText() const { return FDateText; }

protected:
    void StopQueue() override;

    // A row's values as SetValue converted them, waiting for the thread. They
    // share no string with this thread: the thread binds them as they are.
    struct TQueuedRow {
        int Row = 0;
        TBoundRow Values;
        QString DateText;
        std::vector<int> Absent;  // the columns the record lacks, where they matter (Update, Upsert)
    };
    // On the thread: stores one queued row and fills its outcome; with a
    // Settler the outcome may stay open until the settle (URowWriterThread.h).
    virtual void StoreQueued(int slot, TRowOutcome& outcome);
    TQueuedRow& Queued(int slot) { return FQueued[size_t(slot)]; }
    virtual std::function<void()> Settler() { return nullptr; }
    virtual int SettleRows() const { return 0; }
    // A value's index in a queued row's values.
    int ValueIndex(int column) const { return FParamIndex[size_t(column)]; }
    // The database reads a number's text for a fractional column itself: a
    // plain one is queued as it was written, after the same test of its value.
    virtual bool ReadsNumberTexts() const { return false; }
    // Commits the block a row ends, when it ends one.
    void CommitAfterRow(int row);
    // The query's parameters as they are, as a row's values.
    const TBoundRow& ParamValues();

private:

    // Executes the row with values, or the query's parameters as they are
    // when values is nullptr, without the absent columns; a refusal gives
    // failure (and the log line of its dates), a storage fault is raised.
    void StoreRow(int slot, int row, const TBoundRow* values, const std::vector<int>& absent, const QString& dateText,
                  QString& failure, QString& logText);
    // The statement of a row without the absent columns, prepared at its
    // first use: a record that lacks members changes only those it has.
    // Its parameters are the query's, in the same order, so that a row's
    // values bind to it as they are.
    TUniQuery& ShapeQuery(const std::vector<int>& absent);
    // The values of the row being queued, in the slot it will be queued in.
    TBoundRow& OpenRow();
    // Converts value for the column into target: a parameter of the query,
    // or a value of the row being queued.
    template <typename TTarget>
    void BindValue(TTarget& target, int column, const QString& value);
    template <typename TTarget>
    void BindNumber(TTarget& target, int column, TFieldType type, const QString& value, bool integral);

    static constexpr int MaxLoggedDateRow = 20;
    QString FDateText;      // the date values of the current row, for error logs
    bool FKeepDateText = true;
    bool FUseUnicode = false;
    bool FUpdateOnly = false;  // Update: a row that changes no row is refused
    bool FNumberTexts = false;  // ReadsNumberTexts
    bool FPresentOnly = false;  // the statement depends on the columns a row has (Update, Upsert)
    std::vector<int> FAbsent;   // of the row set into the query's parameters
    std::map<std::vector<int>, std::unique_ptr<TUniQuery>> FShapes;  // by the absent columns
    TBoundRow FShapeRow;  // the parameters' values, for a shape's statement without the queue
    std::unique_ptr<TDBHelper> FDBHelper;
    std::vector<TUniParam*> FParams;  // owned by the query
    std::vector<TFieldType> FFieldTypes;
    // By column: how a value in UTF-8 is stored without becoming a QString.
    // Date: not known yet whether the column's format keeps ISO dates (IsoDate) or not (None).
    enum class TUtf8Rule : uint8_t { None, Text, Integer, LargeInt, Decimal, Float, YesNo, Date, IsoDate };
    std::vector<TUtf8Rule> FUtf8Rules;
    std::string FDateBytes;  // a date text its format rewrites, before the row copies it
    bool FYesOfTrue = true;    // the yes/no values of the texts true and false
    bool FYesOfFalse = false;
    // A plain number for a number column; false for the general rules.
    static TUtf8Rule Utf8RuleOf(TFieldType type);
    // A date for a column whose format keeps its text as written (2024-01-31,
    // 2024-01-31 10:15:00, 2024-01-31T10:15:00.123+02:00).
    bool SetIsoDate(TBoundRow& values, int index, int column, int row, const TUtf8Text& value);
    bool SetPlainNumber(TBoundRow& values, int index, int column, TUtf8Rule rule, const TUtf8Text& value);
    // While queueing SetValue converts straight into the slot of the next
    // row, at the query's parameter indexes (FParamIndex, by column); the
    // thread binds the slot as it is.
    std::vector<int> FParamIndex;
    std::vector<TQueuedRow> FQueued;  // by slot of the thread
    TBoundRow* FOpenRow = nullptr;  // the values of the row being set, in the next slot; null when none is
    std::vector<int>* FOpenAbsent = nullptr;  // and its absent columns
    std::unique_ptr<TRowWriterThread> FThread;  // last: ends before the rows it reads
};
