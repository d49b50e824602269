// SPDX-License-Identifier: MIT
#include "UGridDataConverter.h"

#include "UBadFileCreator.h"
#include "UDataConvertItem.h"
#include "UDataReader.h"
#include "UDataWriter.h"
#include "UException.h"
#include "ULog.h"
#include "UStopSignal.h"
#include "UStringList.h"

#include <algorithm>
#include <thread>

namespace {

constexpr int MaxLoggedWriteErrors = 20;
// Rows queued between two takings of outcomes when no error limit asks for each at once.
constexpr int OutcomeBatch = 64;

bool& WriterThreadAllowed()
{
    static bool allowed = std::thread::hardware_concurrency() > 1;
    return allowed;
}

}  // namespace

void TGridDataConverter::SetWriterThreadAllowed(bool allowed)
{
    WriterThreadAllowed() = allowed;
}

void TGridDataConverter::StartSession()
{
    FOpenSharedWriter = nullptr;
    FChildTableRows.clear();
    if (ConvertItem())
        ConvertItem()->StartSession();
}

void TGridDataConverter::FinishSession()
{
    if (!FOpenSharedWriter)
        return;
    TDataWriter* writer = FOpenSharedWriter;
    FOpenSharedWriter = nullptr;
    try {
        TLog::Global().Debug(QStringLiteral("TGridDataConverter.FinishSession DataWriter.AfterWork"));
        CommitWriter(*writer);
        CountChildTableRows(*writer);
    } catch (const EStorageError&) {
        FOpenSharedWriter = writer;  // for AbortWriter
        throw;
    } catch (const std::exception& e) {
        Status().ErrorMessage = ExceptionMessage(e);
        Status().FireError();
        TLog::Global().Error(ExceptionMessage(e));
    }
}

void TGridDataConverter::CommitWriter(TDataWriter& writer)
{
    // The last commit is never cut short: a signal during it comes after it.
    const TStopSignal::TNoInterrupt whole;
    TLog::CmdLine().Info(QStringLiteral("Committing the last rows of ") + writer.GetDescription());
    writer.AfterWork();
}

int TGridDataConverter::AbortWriter()
{
    // A writer this item did not start holds nothing of this run.
    TDataWriter* writer = FOpenSharedWriter ? FOpenSharedWriter : FWriterStarted ? FDataWriter : nullptr;
    FOpenSharedWriter = nullptr;
    FWriterStarted = false;
    if (!writer)
        return -1;
    try {
        writer->AbortWork();
    } catch (const std::exception& e) {
        TLog::Global().Debug(QStringLiteral("TGridDataConverter.AbortWriter ") + ExceptionMessage(e));
    }
    CountChildTableRows(*writer);
    return writer->CommittedRows();
}

void TGridDataConverter::CountChildTableRows(TDataWriter& writer)
{
    for (const auto& [table, rows] : writer.ChildTableRows()) {
        auto known = std::find_if(FChildTableRows.begin(), FChildTableRows.end(), [&](const auto& entry) {
            return entry.first.compare(table, Qt::CaseInsensitive) == 0;
        });
        if (known == FChildTableRows.end())
            FChildTableRows.emplace_back(table, rows);
        else
            known->second += rows;
    }
}

bool TGridDataConverter::WriterAllOrNothing() const
{
    TDataWriter* writer = FOpenSharedWriter ? FOpenSharedWriter : FDataWriter;
    return writer && writer->AllOrNothing();
}

void TGridDataConverter::Init()
{
    TLogger& log = TLog::Global();
    TDataConvertItem* item = ConvertItem();
    // Nothing of the previous item is touched again if this one fails early.
    FDataReader = nullptr;
    FDataWriter = nullptr;
    FWriterStarted = false;
    FBadFileCreator = nullptr;
    if (!item)
        throw Exception(QStringLiteral("TGridDataConverter.Init, no convert item."));
    log.Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.Prepare"));
    item->Prepare();
    log.Debug(QStringLiteral("TGridDataConverter.Init DataReader"));
    FDataReader = item->DataReader();
    log.Debug(QStringLiteral("TGridDataConverter.Init DataWriter"));
    FDataWriter = item->DataWriter();
    log.Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator"));
    FBadFileCreator = &item->BadFileCreator();
    SetErrorsToAllow(item->ErrorsToAllow());

    Status().SourceDesc = FDataReader->SourceText();
    Status().TargetDesc = FDataWriter->GetDescription();

    FNeedDebugOnRecordLevel = true;
    log.Debug(QStringLiteral("TGridDataConverter.SetupNeedDebugOnRecordLevel: ") + BoolToStr(FNeedDebugOnRecordLevel));

    log.Debug(QStringLiteral("TGridDataConverter.Init DataReader.Open"));
    FDataReader->Open();
    log.Debug(QStringLiteral("TGridDataConverter.Init ConvertItem.DoAfterDataReaderOpen"));
    item->DoAfterDataReaderOpen();
    log.Debug(QStringLiteral("TGridDataConverter.Init BadFileCreator.StartCreate"));
    FBadFileCreator->StartCreate();
    FColumnCount = FDataReader->ColumnCount();
    FWriterColumnCount = FDataWriter->ColumnCount();
}

void TGridDataConverter::CalcTotalRows()
{
    // An unknown count is not asked for (that would cost a pass over the
    // source); the progress estimates the total from the share read.
    const TDataReader* reader = FDataReader;
    if (reader->RowCountUnknown()) {
        Status().TotalRows = -1;
        Status().ReadFraction = [reader] { return reader->ReadFraction(); };
    } else {
        Status().TotalRows = reader->RowCount();
        Status().ReadFraction = nullptr;
    }
    TLog::Global().Debug(QStringLiteral("CalcTotalRows: ") + QString::number(Status().TotalRows));
}

bool TGridDataConverter::StartsWriter() const
{
    const TDataConvertItem* item = ConvertItem();
    // A shared writer is started once per session run, by the first item that gets this far.
    return !item->SharedWriter() || FOpenSharedWriter != FDataWriter;
}

bool TGridDataConverter::FinishesWriter() const
{
    const TDataConvertItem* item = ConvertItem();
    return !item->SharedWriter() || item->LastItem();
}

void TGridDataConverter::StartConvert()
{
    TIterativeConverter::StartConvert();
    TLogger& log = TLog::Global();
    try {
        if (StartsWriter()) {
            log.Debug(QStringLiteral("TGridDataConverter.StartConvert DataWriter.BeforeWork"));
            FWriterStarted = true;
            FDataWriter->BeforeWork();
            if (ConvertItem()->SharedWriter())
                FOpenSharedWriter = FDataWriter;
        }
        FQueuedHead = FQueuedCount = 0;
        FRowsSinceTaken = 0;
        FQueued = WriterThreadAllowed() && FDataWriter->StartQueue();
        log.Debug(QStringLiteral("TGridDataConverter.StartConvert DataReader.GotoIndex"));
        if (FDataReader->RowCountUnknown() || FDataReader->RowCount() > 0)
            FDataReader->GotoIndex(1);
        log.Debug(QStringLiteral("TGridDataConverter.StartConvert Done"));
    } catch (const std::exception& e) {
        ReportException(ExceptionMessage(e));
        throw;
    }
}

void TGridDataConverter::EndConvert()
{
    TLogger& log = TLog::Global();
    // Source data that reached no column is lost; the run's output is where
    // the user learns of it.
    // A run to be made again says nothing of members its successor will read.
    for (const QString& note : Status().Discarded ? QStringList() : FDataReader->ReadNotes()) {
        log.Warn(note);
        // The terminal of an unattended run is where its user looks.
        TLog::CmdLine().Warn(note);
        ++Status().UnreadMembers;
        Status().ErrorMessage = note;
        Status().FireError();
    }
    LogStageTimes();
    // Rows that are all or nothing are not kept when the source was not read to its end.
    if (EndedEarly() && FDataWriter->AllOrNothing()) {
        const QString reason = Status().StopReason.trimmed();
        throw Exception(reason.isEmpty() ? QStringLiteral("The run was stopped before the end of the source.") : reason);
    }
    try {
        if (FinishesWriter()) {
            log.Debug(QStringLiteral("TGridDataConverter.EndConvert DataWriter.AfterWork"));
            if (FOpenSharedWriter == FDataWriter)
                FOpenSharedWriter = nullptr;
            CommitWriter(*FDataWriter);
            FWriterStarted = false;
            CountChildTableRows(*FDataWriter);
        }
        log.Debug(QStringLiteral("TGridDataConverter.EndConvert Done"));
        if (FBadFileCreator->HasBadRecords()) {
            Status().BadFile = FBadFileCreator->Path();
            ReportException(QStringLiteral("Please see the Bad File: ") + FBadFileCreator->Path() + QStringLiteral("."));
        }
    } catch (const EStorageError&) {
        // The last block was not committed: the item did not do its work.
        throw;
    } catch (const std::exception& e) {
        ReportException(ExceptionMessage(e));
        return;
    }
    TIterativeConverter::EndConvert();
}

void TGridDataConverter::LogStageTimes()
{
    // Which side of a run bounds its speed: reading and converting on this
    // thread, or storing on the writer's.
    const double writer = FDataWriter->QueueSeconds();
    QString line = QStringLiteral("Processor time: reading and converting %1 s").arg(LoopSeconds(), 0, 'f', 2);
    if (writer >= 0)
        line += QStringLiteral(", storing %1 s").arg(writer, 0, 'f', 2);
    else
        line += QStringLiteral(" (storing included)");
    TLog::Global().Debug(line + QLatin1Char('.'));
    TLog::CmdLine().Info(line + QLatin1Char('.'));
}

void TGridDataConverter::Cleanup()
{
    Status().ReadFraction = nullptr;  // it asks the reader, which closes now
    if (FBadFileCreator)
        FBadFileCreator->Finish();
    if (FDataReader)
        FDataReader->Close();
}

bool TGridDataConverter::HasNext()
{
    return FDataReader->HasNext();
}

void TGridDataConverter::Next()
{
    FDataReader->Next();
}

int TGridDataConverter::RecNo()
{
    return FDataReader ? FDataReader->RowIndex() : 0;
}

bool TGridDataConverter::IsTotalRowsUnknown()
{
    return FDataReader->RowCountUnknown();
}

void TGridDataConverter::ConvertOneRecord()
{
    FDataWriter->NewRecord();
    if (FQueued && FDataWriter->QueueFull()) {
        // A full queue is emptied by half at once, not a row at a time; the
        // outcomes are taken before the row goes into a slot they free.
        FDataWriter->WaitOutcomes(PendingRecords() / 2);
        while (TakeOutcome(false)) {
        }
    }
    if (FQueued)
        KeepCurrentRecord();
    for (int c = 0; c < FColumnCount; ++c) {
        QString value;
        TUtf8Text bytes;
        bool inBytes = false;
        try {
            inBytes = FDataReader->FilteredUtf8(c, bytes);
            if (inBytes && bytes.State == TCellState::Text)
                PointAtKept(bytes);
            else if (!inBytes)
                value = FDataReader->FilteredValue(c);
        } catch (const std::exception& e) {
            // The rows before this one are reported first, as when each is stored before the next is read.
            FinishRecords(true);
            TLog::Global().Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataReader.FilteredValue(")
                                 + QString::number(c) + QStringLiteral(")"));
            ReadError(c, ExceptionMessage(e));
            return;
        }
        try {
            if (inBytes && bytes.State != TCellState::Text) {
                FDataWriter->SetNull(c, bytes.State == TCellState::Absent);
                continue;
            }
            if (inBytes && FDataWriter->SetValueUtf8(c, bytes))
                continue;
            if (inBytes)
                value = bytes.ToString();
            FDataWriter->SetValue(c, value);
        } catch (const EStorageError&) {
            throw;
        } catch (const std::exception& e) {
            if (inBytes && value.isNull())
                value = bytes.ToString();
            FinishRecords(true);
            TLog::Global().Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.SetValue(")
                                 + QString::number(c) + QStringLiteral(")"));
            SetValueError(c, value, ExceptionMessage(e));
            return;
        }
    }
    // Fields past the source's columns get nothing from it: an insert
    // stores NULL, an update leaves them.
    try {
        for (int c = FColumnCount; c < FWriterColumnCount; ++c)
            FDataWriter->SetNull(c, true);
    } catch (const EStorageError&) {
        throw;
    } catch (const std::exception& e) {
        FinishRecords(true);
        WriteErrorOfCurrent(ExceptionMessage(e));
        return;
    }
    // Arrays that go to child tables, written with the record.
    for (int a = 0, n = FDataReader->ArrayCount(); a < n; ++a)
        if (const TJsonValue* array = FDataReader->ArrayValue(a))
            FDataWriter->SetArrayValue(FDataReader->ArrayPath(a), array);
    if (FQueued) {
        try {
            FDataWriter->Queue();
        } catch (const EStorageError&) {
            throw;
        } catch (const std::exception& e) {
            // Refused before it was queued: told after the rows queued before it.
            FinishRecords(true);
            WriteErrorOfCurrent(ExceptionMessage(e));
            return;
        }
        QueueCurrentRecord();
        // Outcomes are taken every OutcomeBatch rows, all that are there:
        // each look at the writer's side costs a cache line the writer
        // thread has just written.
        if (++FRowsSinceTaken >= OutcomeBatch) {
            FRowsSinceTaken = 0;
            while (TakeOutcome(false)) {
            }
        }
        return;
    }
    try {
        FDataWriter->Write();
    } catch (const EStorageError&) {
        throw;
    } catch (const std::exception& e) {
        WriteErrorOfCurrent(ExceptionMessage(e));
    }
}

void TGridDataConverter::WriteErrorOfCurrent(const QString& message)
{
    TQueuedRecord record;
    FillRecord(record);
    WriteError(message, record);
}

TGridDataConverter::TQueuedRecord& TGridDataConverter::NextQueuedRecord()
{
    if (FQueuedCount == FQueuedRecords.size()) {
        std::rotate(FQueuedRecords.begin(), FQueuedRecords.begin() + std::ptrdiff_t(FQueuedHead), FQueuedRecords.end());
        FQueuedHead = 0;
        FQueuedRecords.resize(std::max<size_t>(64, FQueuedRecords.size() * 2));
    }
    return FQueuedRecords[(FQueuedHead + FQueuedCount) % FQueuedRecords.size()];
}

void TGridDataConverter::KeepCurrentRecord()
{
    TQueuedRecord& record = NextQueuedRecord();
    record.IsKept = FDataReader->KeepRecord(*record.Kept);
    FKeptFrom = record.IsKept ? FDataReader->KeptBytes() : QByteArrayView();
    FKeptTo = record.Kept->data();
}

void TGridDataConverter::PointAtKept(TUtf8Text& bytes) const
{
    // Compared as addresses: bytes from anywhere else are copied by the row.
    const auto at = std::uintptr_t(bytes.Data);
    const auto from = std::uintptr_t(FKeptFrom.data());
    if (FKeptFrom.isEmpty() || at < from || at + std::uintptr_t(bytes.Size) > from + std::uintptr_t(FKeptFrom.size()))
        return;
    bytes.Data = FKeptTo + (at - from);
    bytes.Lasting = true;
}

void TGridDataConverter::QueueCurrentRecord()
{
    // KeepCurrentRecord filled the record.
    TQueuedRecord& record = NextQueuedRecord();
    if (record.IsKept) {
        record.Position.resize(0);
        FDataReader->AppendPositionText(record.Position);
    } else {
        FillRecord(record);
    }
    ++FQueuedCount;
}

QStringList TGridDataConverter::TQueuedRecord::Values(const TDataReader& reader) const
{
    if (IsKept)
        return reader.KeptValues(*Kept);
    QStringList values;
    values.reserve(qsizetype(Ends.size()));
    qsizetype start = 0;
    qsizetype byteStart = 0;
    for (const TEnd& end : Ends) {
        if (end.InBytes) {
            values << Utf8ToString(Bytes.data() + byteStart, end.End - byteStart);
            byteStart = end.End;
        } else {
            values << Text.mid(start, end.End - start);
            start = end.End;
        }
    }
    return values;
}

void TGridDataConverter::FillRecord(TQueuedRecord& record) const
{
    record.IsKept = false;
    record.Position.resize(0);
    FDataReader->AppendPositionText(record.Position);
    record.Text.resize(0);
    record.Bytes.clear();
    record.Ends.resize(size_t(FColumnCount));
    for (int c = 0; c < FColumnCount; ++c) {
        TUtf8Text bytes;
        if (FDataReader->ColumnUtf8(c, bytes) && bytes.State == TCellState::Text) {
            record.Bytes.append(bytes.Data, size_t(bytes.Size));
            record.Ends[size_t(c)] = {qsizetype(record.Bytes.size()), true};
        } else {
            record.Text += FDataReader->ColumnValue(c);
            record.Ends[size_t(c)] = {record.Text.size(), false};
        }
    }
}

bool TGridDataConverter::TakeOutcome(bool wait)
{
    QString failure;
    if (FQueuedCount == 0 || !FDataWriter->TakeOutcome(wait, failure))
        return false;
    const TQueuedRecord& record = FQueuedRecords[FQueuedHead];
    FQueuedHead = (FQueuedHead + 1) % FQueuedRecords.size();
    --FQueuedCount;
    if (!failure.isEmpty())
        WriteError(failure, record);
    return true;
}

void TGridDataConverter::SettleRecords()
{
    // The stop test must see every error that could take the count past the
    // limit, as it would if each row were stored before the next is read.
    const int allowed = ErrorsToAllow();
    if (allowed <= 0)
        return;
    while (TakeOutcome(false)) {
    }
    for (int room; PendingRecords() > (room = std::max(allowed - Status().ErrorCount, 0));) {
        FDataWriter->WaitOutcomes(PendingRecords() - room);
        while (TakeOutcome(false)) {
        }
    }
}

void TGridDataConverter::FinishRecords(bool stored)
{
    if (!stored) {
        FQueuedHead = FQueuedCount = 0;
        return;
    }
    FDataWriter->WaitOutcomes(PendingRecords());
    while (TakeOutcome(false)) {
    }
}

void TGridDataConverter::ReadError(int column, const QString& message)
{
    ++Status().ErrorCount;
    ReportRecordError(QStringLiteral("Read Data Error, at: ") + FDataReader->PositionText(), message);
}

void TGridDataConverter::SetValueError(int column, const QString& value, const QString& message)
{
    ++Status().ErrorCount;
    const QString text = QStringLiteral("Set Value Error, at ") + FDataReader->PositionText() + QStringLiteral(", Col: ")
        + QString::number(column) + QStringLiteral(" [") + FDataReader->ColumnName(column) + QStringLiteral("]")
        + QStringLiteral(", Value: ") + value;
    FBadFileCreator->WriteRecord();
    ReportRecordError(text, message);
}

void TGridDataConverter::WriteError(const QString& message, const TQueuedRecord& record)
{
    const int errors = Status().ErrorCount;
    if (errors < MaxLoggedWriteErrors)
        TLog::Global().Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write ") + record.Position
                             + QStringLiteral(": ") + message);
    else if (errors == MaxLoggedWriteErrors)
        TLog::Global().Debug(QStringLiteral("TGridDataConverter.ConvertOneRecord DataWriter.Write Error Count>20"));
    ++Status().ErrorCount;
    QString text = QStringLiteral("Write Data Error, at: ") + record.Position + QStringLiteral("\r\n");
    const QStringList values = record.Values(*FDataReader);
    for (int c = 0; c < values.size(); ++c) {
        const QString value = values.at(c).trimmed();
        text += QStringLiteral("Col: ") + QString::number(c) + QStringLiteral("  Value: ") + value
            + QStringLiteral("  Length: ") + QString::number(value.size()) + QStringLiteral("\r\n");
    }
    FBadFileCreator->WriteRecord(values);
    ReportRecordError(text, message);
}
