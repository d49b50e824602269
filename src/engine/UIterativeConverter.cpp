// SPDX-License-Identifier: MIT
#include "UIterativeConverter.h"

#include "UException.h"
#include "ULog.h"
#include "USteadyClock.h"
#include "UStopSignal.h"

#include <QCoreApplication>
#include <QThread>

namespace {

constexpr int MaxLoggedRecordErrors = 5;

TIterativeConverter::TProcessMessages& ProcessMessagesHandler()
{
    static TIterativeConverter::TProcessMessages handler;
    return handler;
}

void ProcessMessages()
{
    if (const auto& handler = ProcessMessagesHandler()) {
        handler();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // A run on a worker thread leaves the window's thread free; nothing to pump.
    if (!app || QThread::currentThread() != app->thread())
        return;
    // A pump is a system call; a window needs a few dozen a second, not one
    // per record. Asked once a record, the time comes from the coarse clock.
    constexpr uint64_t PumpIntervalMs = 20;
    static uint64_t lastPump = 0;
    const uint64_t now = GetCoarseTickCount64();
    if (now - lastPump < PumpIntervalMs)
        return;
    lastPump = now;
    app->processEvents();
}

}  // namespace

void TIterativeConverter::SetProcessMessages(TProcessMessages handler)
{
    ProcessMessagesHandler() = std::move(handler);
}

bool TIterativeConverter::Execute()
{
    try {
        Init();
        StartConvert();
        RecordLoop();
        EndConvert();
    } catch (...) {
        Cleanup();
        throw;
    }
    Cleanup();
    return true;
}

void TIterativeConverter::StartConvert()
{
    FEndedEarly = false;
    FLoggedErrors = 0;
    CalcTotalRows();
    FStatus.Reset();
}

void TIterativeConverter::EndConvert()
{
    if (!FStopped && !FEndedEarly)
        FStatus.SettleTotal();
    FStatus.Finish();
}

void TIterativeConverter::RecordLoop()
{
    FDataIndex = 0;
    FLastRecNo = 0;
    FCurrentStep = QStringLiteral("HasNext");
    const double started = ThreadCpuSeconds();
    try {
        while (HasNext()) {
            SettleRecords();
            if (StopTest())
                break;
            FCurrentStep = QStringLiteral("ConvertOneRecord");
            ConvertOneRecord();
            FCurrentStep = QStringLiteral("DoAfterConvertOneRecord");
            FLastRecNo = RecNo();
            UpdateConverted();
            FStatus.FireProgress();
            ProcessMessages();
            FCurrentStep = QStringLiteral("Next");
            Next();
            ++FDataIndex;
        }
    } catch (const EStorageError&) {
        FinishRecords(false);
        throw;
    } catch (...) {
        // The rows before the failure are counted as they are stored.
        FinishRecords(true);
        UpdateConverted();
        throw;
    }
    // Rows a writer thread refused after they were counted as converted.
    FinishRecords(true);
    FLoopSeconds = ThreadCpuSeconds() - started;
    const int converted = FStatus.ConvertedRows;
    UpdateConverted();
    if (FStatus.ConvertedRows != converted)
        FStatus.FireProgress();
}

void TIterativeConverter::UpdateConverted()
{
    const int converted = FLastRecNo - FStatus.ErrorCount;
    FStatus.ConvertedRows = converted < 0 ? 0 : converted;
}

bool TIterativeConverter::StopTest()
{
    // A signal ends the run as a failure does: the rows not committed are not kept.
    if (const int signal = TStopSignal::Received()) {
        FStatus.StopReason = TStopSignal::StoppedText(signal);
        throw Exception(FStatus.StopReason);
    }
    if (FStopped) {
        FEndedEarly = true;
        return true;
    }
    if (FErrorsToAllow > 0 && FStatus.ErrorCount > FErrorsToAllow) {
        FEndedEarly = true;
        FStatus.StopReason = QStringLiteral("Maxinum error count (") + QString::number(FErrorsToAllow)
            + QStringLiteral(") exceeded. ");
        TLog::Global().Info(FStatus.StopReason);
        FStatus.FireStop();
        return true;
    }
    return !IsTotalRowsUnknown() && RecNo() > FStatus.TotalRows;
}

void TIterativeConverter::ReportException(const QString& message)
{
    FStatus.ErrorMessage = QStringLiteral("On record index ") + QString::number(RecNo()) + QStringLiteral(", ") + message;
    FStatus.FireError();
    TLog::Global().Error(message);
}

void TIterativeConverter::ReportRecordError(const QString& text, const QString& message)
{
    FStatus.ErrorMessage = text + QStringLiteral("\r\n") + message;
    FStatus.FireError();
    if (FLoggedErrors < MaxLoggedRecordErrors) {
        TLog::Global().Error(message);
        ++FLoggedErrors;
    }
}
