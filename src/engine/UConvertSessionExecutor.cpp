// SPDX-License-Identifier: MIT
#include "UConvertSessionExecutor.h"

#include "UAppFolders.h"
#include "UBadFileCreator.h"
#include "UBatchOutputer.h"
#include "UConsole.h"
#include "UConvertOutputer.h"
#include "UConvertSession.h"
#include "UConvertSessionObjectFactory.h"
#include "UDataConvertItem.h"
#include "UException.h"
#include "UErrorReport.h"
#include "UExceptionStat.h"
#include "ULog.h"
#include "UMemoryLogAppender.h"
#include "UStopSignal.h"
#include "UTextCodec.h"

#include <QDir>
#include <QFile>

namespace {

// The item's status as the batch outputer shows it.
QString StatusText(TSessionExecutor::TRunResult result)
{
    // These strings are the ones that StatusColor and TProgressBatchOutputer::SetStatus compare
    // against.
    switch (result) {
    case TSessionExecutor::TRunResult::Success: return QStringLiteral("Success");
    case TSessionExecutor::TRunResult::Partly: return QStringLiteral("Partly");
    case TSessionExecutor::TRunResult::Failed: break;
    }
    return QStringLiteral("Failed");
}

}  // namespace

TConvertSessionExecutor::TConvertSessionExecutor() = default;
TConvertSessionExecutor::~TConvertSessionExecutor() = default;

// The base class and FConvertSession are set before the cast check, so they keep the session even
// when the cast throws. A null session gives the converter a null item.
void TConvertSessionExecutor::SetSession(TConvertSession* session)
{
    TSessionExecutor::SetSession(session);
    FConvertSession = session;
    TDataConvertItem* item = nullptr;
    if (session) {
        item = dynamic_cast<TDataConvertItem*>(&session->ConvertItem());
        if (!item)
            throw Exception(QStringLiteral("Cast Error: the session's convert item is not a TDataConvertItem"));
    }
    FConverter.SetConvertItem(item);
}

void TConvertSessionExecutor::Report(const QString& text)
{
    if (Outputer())
        Outputer()->WriteLog(text);
    TLog::Global().Debug(text);
}

// Every std::exception ends up here: it is logged, written to the console, and makes Execute
// return false. True means only that Convert returned. Errors collected by TExceptionStat are
// shown and cleared whatever the result.
bool TConvertSessionExecutor::Execute()
{
    DumpSession();
    bool result = false;
    try {
        if (!FConvertSession)
            throw Exception(QStringLiteral("TConvertSessionExecutor.Execute, no session."));
        FItemCount = FConvertSession->GetItemCount();
        if (FBatchOutputer) {
            FBatchOutputer->Clear();
            FBatchOutputer->SetItemCount(FItemCount);
        }
        // The outputer's handlers are attached to the converter's status, so they receive the
        // run's events during Convert.
        FConvertOutputer = dynamic_cast<TConvertOutputer*>(Outputer());
        if (!FConvertOutputer)
            throw Exception(QStringLiteral("Cast Error: ") + (Outputer() ? Outputer()->ClassName() : QStringLiteral("nil"))
                            + QStringLiteral(" is not a TConvertOutputer"));
        FConvertOutputer->Attach(&FConverter.Status());
        Convert();
        result = true;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        if (Outputer())
            Outputer()->WriteLog(message);
        TConsole::Error(message);
        TLog::Global().Error(QStringLiteral("In TConvertSessionExecutor.Execute, ") + message);
    }
    if (TExceptionStat::HasErrors()) {
        const QString captured = TExceptionStat::Appender() ? TExceptionStat::Appender()->GetText() : QString();
        ShowErrorReport(QStringLiteral("Convert Has Exception.") + QStringLiteral("\r\n") + captured);
        TExceptionStat::Clear();
    }
    return result;
}

void TConvertSessionExecutor::Discard()
{
    // Marks the status as discarded before stopping, so Convert reports no total for this run.
    FConverter.Status().Discarded = true;
    Stop();
}

void TConvertSessionExecutor::Stop()
{
    // The item loop checks FStopRequested; Convert resets it when the loop ends.
    FStopRequested = true;
    FConverter.Stop();
    if (Outputer())
        Outputer()->WriteLog(QStringLiteral("Stopped"));
}

void TConvertSessionExecutor::DumpSession()
{
    if (Unattended() || !FConvertSession)
        return;
    const TSessionFileSetting setting =
        FConvertSession->Factory().GetSessionFileSetting(FConvertSession->ConvertTypeOptions().ConvertType());
    // The extension loses a leading dot: ".csv" gives "recent.csv". The factory's setting wins
    // over the session's default.
    QString ext = setting.DefaultExt.isEmpty() ? FConvertSession->DefaultExt() : setting.DefaultExt;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    // A folder that cannot be created ends the run here, before any item.
    const QString path = QDir(GetAppDataFolder(QStringLiteral("Ambertide"))).filePath(QStringLiteral("recent.") + ext);
    TLogger& log = TLog::Global();
    QFile probe(path);
    // The probe truncates the file and writes two bytes, so an unwritable path is only logged and
    // skipped rather than failing WriteSections.
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate) || probe.write("\r\n") != 2) {
        log.Debug(QStringLiteral("Cannot create template session file \"") + path + QStringLiteral("\": ")
                  + probe.errorString());
        return;
    }
    probe.close();
    try {
        FConvertSession->WriteSections(path);
        QFile file(path);
        // The written sections are read back and logged, decoded as ANSI.
        if (file.open(QIODevice::ReadOnly))
            log.Debug(DecodeText(file.readAll(), Encodings::Ansi));
    } catch (const std::exception& e) {
        log.Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
}

// Reads the options configured for the current item, so it is valid only after ConfigOne(index).
// Without a display name, index 3 gives "Item on index: 3".
QString TConvertSessionExecutor::ItemName(int index) const
{
    QString name = FConvertSession->SourceSetOptions().SourceOptions().GetDisplayName();
    if (name.isEmpty())
        name = QStringLiteral("Item on index: ") + QString::number(index);
    return name;
}

void TConvertSessionExecutor::ReportFailure(const QString& message, const QString& place)
{
    if (Outputer()) {
        Outputer()->WriteLog(QStringLiteral("Convert Failed"));
        Outputer()->WriteLog(QStringLiteral("ConvertSessionExecutor.Convert ") + place + QStringLiteral(" Exception"));
        Outputer()->WriteLog(message);
    }
    // The reason reaches the terminal of an unattended run whether or not it has a log file.
    TConsole::Error(message);
    // When the message is the text of the received signal, the stop counts as already said, so
    // AfterFailure does not report it a second time.
    if (const int signal = TStopSignal::Received(); signal && message == TStopSignal::StoppedText(signal))
        FStopSaid = true;
    ReportItemResult(TRunResult::Failed);
    TLog::Global().Error(QStringLiteral("In ") + place + QStringLiteral(", ") + message);
}

void TConvertSessionExecutor::SetEarlierRows(int rows)
{
    FEarlierRows = rows;
    FConverter.Status().EarlierRows = rows;
}

void TConvertSessionExecutor::StopAtFailure()
{
    // What the table holds now is the truth: the total is what was
    // committed, by the session's shared writer or by this item's own.
    const TDataConvertItem* item = FConverter.ConvertItem();
    const bool shared = item && item->SharedWriter();
    const bool allOrNothing = FConverter.WriterAllOrNothing();
    // A negative count leaves FTotalRecords unchanged. A shared writer's count is the session
    // total and replaces it; an own writer's count is added. For example, 300 from earlier items
    // plus 50 from this item's own writer gives 350.
    const int committed = FConverter.AbortWriter();
    if (committed >= 0)
        FTotalRecords = shared ? committed : FTotalRecords + committed;
    if (allOrNothing)
        ReportClosing(QStringLiteral("The run stopped: %1 rows are committed; the table keeps the rows it had before "
                                     "the run.")
                          .arg(RunRecords()));
    else
        ReportClosing(QStringLiteral("The run stopped: %1 rows are committed; the rows after them were rolled back.")
                          .arg(RunRecords()));
}

void TConvertSessionExecutor::ReportClosing(const QString& text)
{
    Report(text);
    TConsole::Error(text);
}

void TConvertSessionExecutor::ReportItemResult(TRunResult result)
{
    // Each bad file path is collected once, however many items wrote to it.
    if (const TBadFileCreator* bad = FConverter.BadFileCreator();
        bad && bad->HasBadRecords() && !FBadFiles.contains(bad->Path()))
        FBadFiles.append(bad->Path());
    // The run result only gets worse: Success, then Partly, then Failed. A later success never
    // raises it.
    if (result == TRunResult::Failed)
        FRunResult = TRunResult::Failed;
    else if (result == TRunResult::Partly && FRunResult == TRunResult::Success)
        FRunResult = TRunResult::Partly;
    if (!FBatchOutputer)
        return;
    FBatchOutputer->SetSource(FConvertSession->GetSourceShortName());
    FBatchOutputer->SetStatus(StatusText(result));
    // A failed item shows no row count, and SetTarget comes last so the progress outputer
    // refreshes once.
    if (result != TRunResult::Failed)
        FBatchOutputer->SetRows(FConverter.Status().ConvertedRows);
    FBatchOutputer->SetTarget(FConvertSession->GetDestName());
}

TItemFailurePolicy::TCause TConvertSessionExecutor::CauseOf(const std::exception* e)
{
    // A signal that broke a statement off shows as that statement's fault.
    if (TStopSignal::Received())
        return TItemFailurePolicy::TCause::Signal;
    if (dynamic_cast<const EStorageError*>(e))
        return TItemFailurePolicy::TCause::StorageFault;
    return TItemFailurePolicy::TCause::ItemFailed;
}

// Returns the policy's GoOn; false makes Convert leave the item loop. FStopSaid makes the stop
// text appear only once per run.
bool TConvertSessionExecutor::AfterFailure(TItemFailurePolicy::TCause cause, bool itemWrote)
{
    const TDataConvertItem* item = FConverter.ConvertItem();
    const bool allOrNothing = FConverter.WriterAllOrNothing();
    const TItemFailurePolicy::TDecision decision =
        TItemFailurePolicy::Decide({cause, item && item->SharedWriter(), allOrNothing, itemWrote});
    const bool signal = cause == TItemFailurePolicy::TCause::Signal;
    if (signal && !FStopSaid)
        ReportClosing(TStopSignal::StoppedText(TStopSignal::Received()));
    FStopSaid = FStopSaid || signal;
    if (decision.KeepItemRows)
        FTotalRecords += FConverter.Status().ConvertedRows;
    if (decision.EndWriter)
        StopAtFailure();
    else if (signal)
        ReportClosing(QStringLiteral("The run stopped: %1 rows are committed.").arg(RunRecords()));
    // Items that succeeded earlier are moved to Failed and shown as failed with 0 rows. For
    // example, Succeeded [A, B] and Failed [C] become Failed [A, B, C]. Partly items are already
    // in Failed and so are not shown again.
    if (decision.EarlierItemsFail) {
        if (FBatchOutputer)
            for (const QString& shortName : FItems.SucceededShortNames) {
                FBatchOutputer->SetSource(shortName);
                FBatchOutputer->SetStatus(StatusText(TRunResult::Failed));
                FBatchOutputer->SetRows(0);
            }
        FItems.Failed = FItems.Succeeded + FItems.Failed;
        FItems.Succeeded.clear();
        FItems.SucceededShortNames.clear();
    }
    if (signal)
        TStopSignal::SetReported();
    return decision.GoOn;
}

void TConvertSessionExecutor::Convert()
{
    const QString unitWord =
        TConvertSessionObjectFactory::GetSetNoun(FConvertSession->ConvertTypeOptions().SourceType());
    // All of the run's state is reset here, so one executor can run again.
    FTotalRecords = 0;
    FRunResult = TRunResult::Success;
    FItems = {};
    FStopSaid = false;
    FBadFiles.clear();
    // attempted counts every item whose ConfigOne was called, including those that then failed.
    int attempted = 0;
    Report(QStringLiteral("Start Convert"));
    // A signal from here on ends the run after its current row, with its closing lines.
    const TStopSignal::TDeferral deferral;
    // A stop asked for before this point ends the loop below through FStopRequested.
    FConverter.ClearStop();
    FConverter.StartSession();

    for (int i = 0; i < FItemCount && !FStopRequested && !TStopSignal::Received(); ++i) {
        ++attempted;
        try {
            FConvertSession->ConfigOne(i);
        } catch (const std::exception& e) {
            ReportFailure(ExceptionMessage(e), QStringLiteral("ConvertSession.ConfigOne(") + QString::number(i) + QStringLiteral(")"));
            FItems.Failed.append(ItemName(i));
            // itemWrote is false: a failure while configuring came before any row was written.
            if (!AfterFailure(CauseOf(&e), false))
                break;
            continue;
        }
        // The name is taken after ConfigOne, because ItemName reads the configured options.
        const QString name = ItemName(i);

        if (FConvertSession->ShouldConvertItem()) {
            try {
                FConverter.Execute();
            } catch (const std::exception& e) {
                const QString message = ExceptionMessage(e);
                // Storage errors skip the debug line that gives the current step (or the message)
                // and the data index.
                if (!dynamic_cast<const EStorageError*>(&e)) {
                    const QString reason = FConverter.CurrentStep().isEmpty() ? message : FConverter.CurrentStep();
                    TLog::Global().Debug(QString::asprintf("MaybeExceptReason: %s , DataIndex: %d. ",
                                                           qUtf8Printable(reason), FConverter.DataIndex()));
                }
                ReportFailure(message, QStringLiteral("GridDataConverter.Execute"));
                FItems.Failed.append(name);
                if (!AfterFailure(CauseOf(&e), true))
                    break;
                continue;
            }
        }

        try {
            // A failure after conversion is only logged; the item's rows and result still count.
            FConvertSession->AfterConvertOne(i);
        } catch (const std::exception& e) {
            TLog::Global().Debug(QStringLiteral("ConvertSession.AfterConvertOne(") + QString::number(i)
                                 + QStringLiteral("): ") + ExceptionMessage(e));
        }
        FTotalRecords += FConverter.Status().ConvertedRows;
        TRunResult result = TRunResult::Success;
        // Any error row, unread member, or stop makes the item Partly. It is listed in Failed, but
        // its short name is not kept for re-marking.
        if (FConverter.Stopped() || FConverter.Status().ErrorCount > 0 || FConverter.Status().UnreadMembers > 0) {
            result = TRunResult::Partly;
            FItems.Failed.append(name);
        } else {
            FItems.Succeeded.append(name);
            FItems.SucceededShortNames.append(FConvertSession->GetSourceShortName());
        }
        ReportItemResult(result);
    }
    FStopRequested = false;
    // A signal between two items ends the run as one during an item does.
    if (TStopSignal::Received() && !FStopSaid) {
        FRunResult = TRunResult::Failed;
        // Whether the writer is still open stands for whether the item wrote.
        AfterFailure(TItemFailurePolicy::TCause::Signal, FConverter.WriterOpen());
    }
    // A shared writer left open by a failed or stopped later item still
    // commits what the earlier items wrote.
    const bool signalledBefore = TStopSignal::Received() != 0;
    try {
        FConverter.FinishSession();
    } catch (const EStorageError& e) {
        // Only EStorageError is caught here; any other exception from FinishSession reaches
        // Execute's handler.
        ReportFailure(ExceptionMessage(e), QStringLiteral("GridDataConverter.FinishSession"));
        AfterFailure(CauseOf(&e), true);
    }
    // The final commit is not broken off: a signal during it comes after it.
    if (const int signal = TStopSignal::Received(); signal && !signalledBefore && !TStopSignal::Reported()) {
        ReportClosing(QStringLiteral("Stopped by signal %1 during the final commit; %2 rows are committed.")
                          .arg(TStopSignal::Name(signal))
                          .arg(RunRecords()));
        TStopSignal::SetReported();
    }

    // A run to be made again has no total to tell: it is no result.
    if (!FConverter.Status().Discarded) {
        Report(QStringLiteral("Total Convert Records: ") + QString::number(RunRecords()));
        // The rows of child tables come with their parents' records: each table says how many it received.
        for (const auto& [table, rows] : FConverter.ChildTableRows())
            Report(QStringLiteral("Child Table %1: %2 rows").arg(table).arg(rows));
    }
    Report(QStringLiteral("End Convert"));
    // The summary appears only for several items. With 5 items, 4 attempted and 1 failed or
    // partly, it gives "Succeeded 3".
    if (FItemCount > 1) {
        const QString n = QLatin1Char(' ') + unitWord;
        Report(QStringLiteral("Total ") + QString::number(FItemCount) + n);
        Report(QStringLiteral("Converted ") + QString::number(attempted) + n);
        Report(QStringLiteral("Succeeded ") + QString::number(attempted - FItems.Failed.size()) + n);
        Report(QStringLiteral("Failed (partly) ") + QString::number(FItems.Failed.size()) + n);
        if (!FItems.Failed.isEmpty()) {
            Report(QStringLiteral("Failed (partly) ") + unitWord + QStringLiteral(":"));
            for (const QString& item : FItems.Failed)
                Report(item);
        }
    }
    if (FBatchOutputer)
        FBatchOutputer->SetTotalRecords(FTotalRecords);
    // Only the names still in Succeeded are passed on; items re-marked as failed after a later
    // failure are left out.
    FConvertSession->SourceSetOptions().FinishItems(FItems.Succeeded);
}
