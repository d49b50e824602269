// SPDX-License-Identifier: MIT
#pragma once
// TGridDataConverter: moves the rows of the convert item's reader into its
// writer, column by column. A rejected record is counted, reported and
// (when the writer refused it) written to the bad file; the loop goes on.
// An EStorageError (the database file or the bad file failed) ends the run.

#include "UIterativeConverter.h"
#include "UUtf8Text.h"

#include <QStringList>
#include <memory>
#include <string>
#include <vector>

class TBadFileCreator;
class TDataReader;
class TDataWriter;

class TGridDataConverter : public TIterativeConverter {
public:
    // Before the first item of a session run: no shared writer is started yet.
    void StartSession();
    // After the items of a run: finishes a shared writer that a failed or
    // stopped later item left open. Errors are reported, not raised, except
    // an EStorageError.
    void FinishSession();
    // After an EStorageError: rolls back what the writer has not committed;
    // returns the rows it committed in this session run (-1: unknown).
    int AbortWriter();
    // Whether the writer keeps its rows only when the run ends well (Replace).
    bool WriterAllOrNothing() const;
    // The rows each child table kept in this session run, by table, in the
    // order the tables were first met (parents before their children).
    const std::vector<std::pair<QString, qint64>>& ChildTableRows() const { return FChildTableRows; }
    // Whether a writer of this session run is started and not finished.
    bool WriterOpen() const { return FOpenSharedWriter || FWriterStarted; }

    bool NeedDebugOnRecordLevel() const { return FNeedDebugOnRecordLevel; }
    // The bad file of the item last run, once its run began; none before.
    const TBadFileCreator* BadFileCreator() const { return FBadFileCreator; }

    // Whether a writer that can may store rows on a thread of its own; by
    // default when the machine has more than one core.
    static void SetWriterThreadAllowed(bool allowed);

protected:
    void Init() override;
    void StartConvert() override;
    void EndConvert() override;
    void Cleanup() override;
    // One log line with the processor time of each stage of the run.
    void LogStageTimes();
    bool HasNext() override;
    void Next() override;
    void ConvertOneRecord() override;
    bool IsTotalRowsUnknown() override;
    void CalcTotalRows() override;
    int RecNo() override;
    void SettleRecords() override;
    void FinishRecords(bool stored) override;

private:
    // The writer's AfterWork, its last commit, which no signal cuts short.
    static void CommitWriter(TDataWriter& writer);
    void ReadError(int column, const QString& message);
    void SetValueError(int column, const QString& value, const QString& message);
    // A record the writer thread has: what its errors report and the bad file keeps.
    // A reader that can keeps the record's own bytes, and its values are
    // derived again only for a row that fails; otherwise the values are
    // copied into one text of the record, so that each value's own string is
    // freed when the reader moves on, while it is still in the cache, and a
    // record in steady use allocates nothing.
    struct TQueuedRecord {
        QString Position;
        // The reader's KeepRecord, apart so that its bytes stay where they
        // are when the ring grows: a queued row may point at them.
        std::unique_ptr<std::string> Kept = std::make_unique<std::string>();
        bool IsKept = false;
        // The values one after another: those the reader held as UTF-8 in
        // Bytes, the others in Text; a value ends at its End in its own one.
        QString Text;
        std::string Bytes;
        struct TEnd {
            qsizetype End;
            bool InBytes;
        };
        std::vector<TEnd> Ends;
        QStringList Values(const TDataReader& reader) const;
    };
    // The current record's position and values, into record's list.
    void FillRecord(TQueuedRecord& record) const;
    // The record after the queued ones, which the current one takes.
    TQueuedRecord& NextQueuedRecord();
    // The current record's bytes into the next queued record, before its
    // values are read, so that the row may point at them.
    void KeepCurrentRecord();
    // Points bytes the reader holds at their copy in the kept record.
    void PointAtKept(TUtf8Text& bytes) const;
    // Keeps the current record at the end of the queued ones.
    void QueueCurrentRecord();
    void WriteError(const QString& message, const TQueuedRecord& record);
    // WriteError of the current record.
    void WriteErrorOfCurrent(const QString& message);
    // Reports the oldest queued record's outcome; false when wait is false
    // and it is not there yet.
    bool TakeOutcome(bool wait);
    int PendingRecords() const { return int(FQueuedCount); }
    // Adds what the writer's child tables kept to the session run's counts.
    void CountChildTableRows(TDataWriter& writer);
    bool StartsWriter() const;
    bool FinishesWriter() const;

    bool FNeedDebugOnRecordLevel = false;
    int FColumnCount = 0;
    int FWriterColumnCount = 0;  // at least FColumnCount (the item checks it)
    TDataReader* FDataReader = nullptr;
    TDataWriter* FDataWriter = nullptr;
    TBadFileCreator* FBadFileCreator = nullptr;
    // The writer of a shared-writer session between its BeforeWork and AfterWork.
    TDataWriter* FOpenSharedWriter = nullptr;
    bool FWriterStarted = false;  // this item called the writer's BeforeWork
    bool FQueued = false;  // rows go to the writer's thread
    // The queued records, oldest at FQueuedHead; a ring whose records keep
    // their lists, so that a row costs no allocation of its own.
    std::vector<TQueuedRecord> FQueuedRecords;
    size_t FQueuedHead = 0;
    size_t FQueuedCount = 0;
    int FRowsSinceTaken = 0;  // rows queued since outcomes were last taken
    std::vector<std::pair<QString, qint64>> FChildTableRows;
    // The reader's bytes of the current record and their kept copy.
    QByteArrayView FKeptFrom;
    const char* FKeptTo = nullptr;
};
