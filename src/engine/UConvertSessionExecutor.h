// SPDX-License-Identifier: MIT
#pragma once
// TConvertSessionExecutor: runs a conversion session item by item through one
// converter and reports per-item results, totals and failures to the outputer,
// the optional batch outputer and the log.

#include "UGridDataConverter.h"
#include "UItemFailurePolicy.h"
#include "USessionExecutor.h"

#include <QStringList>
#include <atomic>

class TBatchOutputer;
class TConvertOutputer;
class TConvertSession;

class TConvertSessionExecutor : public TSessionExecutor {
    AMBERTIDE_CLASS(TConvertSessionExecutor)
public:
    TConvertSessionExecutor();
    ~TConvertSessionExecutor() override;

    // Hands the session's convert item to the converter.
    void SetSession(TConvertSession* session) override;
    // True when the item loop ran to its end, whatever the item results.
    bool Execute() override;
    // Ends the current item after its current record; no further item starts.
    void Stop() override;
    void Discard() override;
    virtual void Convert();

    void SetBatchOutputer(TBatchOutputer* outputer) { FBatchOutputer = outputer; }
    TGridDataConverter& Converter() { return FConverter; }
    int TotalRecords() const override { return FTotalRecords; }
    // The rows an earlier part of this run committed before the table was
    // widened: the run's messages count them, TotalRecords does not.
    void SetEarlierRows(int rows);
    TRunResult RunResult() const override { return FRunResult; }
    const QStringList& BadFiles() const override { return FBadFiles; }
    int ItemCount() const { return FItemCount; }

private:
    void DumpSession();
    // Outputer line and debug log line.
    void Report(const QString& text);
    void ReportFailure(const QString& message, const QString& place);
    void ReportItemResult(TRunResult result);
    // After a failed item: the writer's open block is rolled back, and the
    // total becomes the rows committed; the closing line says so.
    void StopAtFailure();
    // A line for the log and standard error.
    void ReportClosing(const QString& text);
    static TItemFailurePolicy::TCause CauseOf(const std::exception* e);
    // Carries out what the policy decides for a failed item (or a signal
    // between items); true when the next item may start.
    bool AfterFailure(TItemFailurePolicy::TCause cause, bool itemWrote);
    QString ItemName(int index) const;

    // Stop comes from the window's thread while a run goes on on a worker.
    std::atomic<bool> FStopRequested = false;
    TRunResult FRunResult = TRunResult::Success;
    int FItemCount = 0;
    int FTotalRecords = 0;
    int FEarlierRows = 0;
    // What the run's messages count: this part's rows and those before its widening.
    int RunRecords() const { return FEarlierRows + FTotalRecords; }
    QStringList FBadFiles;
    TConvertSession* FConvertSession = nullptr;
    TGridDataConverter FConverter;
    TConvertOutputer* FConvertOutputer = nullptr;
    TBatchOutputer* FBatchOutputer = nullptr;
    // The items of the current run by result, for the summary and the source set.
    struct TItemLists {
        QStringList Failed;
        QStringList Succeeded;
        QStringList SucceededShortNames;  // as the batch outputer knows them
    } FItems;
    bool FStopSaid = false;  // "Stopped by signal ..." is out for this run
};
