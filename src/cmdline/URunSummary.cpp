// SPDX-License-Identifier: MIT
#include "URunSummary.h"

#include "UConvertOutputer.h"
#include "UConvertStatus.h"
#include "UException.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Hands every event on to the run's own outputer, and the end of each item
// to the summary as well.
class TSummaryOutputer : public TConvertOutputer {
public:
    // The inner outputer must be a TConvertOutputer, because every status handler is passed on
    // through FConvertInner. Any other kind throws here, before the summary sees anything. The log
    // file name is copied so that this wrapper reports the inner outputer's.
    TSummaryOutputer(std::unique_ptr<TOutputer> inner, TRunSummary& summary)
        : FInner(std::move(inner)), FSummary(summary)
    {
        FConvertInner = dynamic_cast<TConvertOutputer*>(FInner.get());
        if (!FConvertInner)
            throw Exception(QStringLiteral("Cast Error: ") + FInner->ClassName() + QStringLiteral(" is not a TConvertOutputer"));
        SetLogFileName(FInner->LogFileName());
    }

    QString ClassName() const override { return FInner->ClassName(); }
    // The status is attached to this wrapper the way the base class does it, and it is also bound
    // to the inner outputer, so both work on the same status.
    void Attach(TConvertStatus* status) override
    {
        TConvertOutputer::Attach(status);
        FConvertInner->BindStatus(status);
    }
    void Hook() override { FInner->Hook(); }
    void WriteLog(const QString& message) override { FInner->WriteLog(message); }
    void Clear() override { FConvertInner->Clear(); }
    void HandleError(TConvertStatus& status) override { FConvertInner->HandleError(status); }
    void HandleStop(TConvertStatus& status) override { FConvertInner->HandleStop(status); }
    void HandleStart(TConvertStatus& status) override { FConvertInner->HandleStart(status); }
    void HandleProgress(TConvertStatus& status) override { FConvertInner->HandleProgress(status); }
    // The inner outputer handles the end first; only then does the summary add this item's errors
    // and bad file to the current run.
    void HandleEnd(TConvertStatus& status) override
    {
        FConvertInner->HandleEnd(status);
        FSummary.ItemEnded(status);
    }

private:
    std::unique_ptr<TOutputer> FInner;
    TConvertOutputer* FConvertInner = nullptr;  // FInner
    TRunSummary& FSummary;
};

}  // namespace

// Each run appends a new record, and ItemEnded and EndRun write to the last one. Per run, the
// calls go BeginRun, then ItemEnded for each item, then EndRun.
void TRunSummary::BeginRun(const QString& table)
{
    FRuns.append({table, 0, 0, 0, {}});
}

void TRunSummary::EndRun(int items, qint64 committedRows)
{
    // Without an earlier BeginRun there is no record to fill, so nothing is kept.
    if (FRuns.isEmpty())
        return;
    FRuns.last().Items = items;
    FRuns.last().Committed = committedRows;
}

void TRunSummary::ItemEnded(const TConvertStatus& status)
{
    if (FRuns.isEmpty())
        return;
    // Rejected rows add up across items, and a bad file is listed once per run. For example, two
    // items both naming x.bad, with 3 and 2 errors, give Rejected 5 and one file.
    FRuns.last().Rejected += status.ErrorCount;
    if (!status.BadFile.isEmpty() && !FRuns.last().BadFiles.contains(status.BadFile))
        FRuns.last().BadFiles.append(status.BadFile);
}

void TRunSummary::ForgetLastRun()
{
    if (!FRuns.isEmpty())
        FRuns.removeLast();
}

// Totals over the runs still kept, since forgotten runs were removed. Items, committed and
// rejected rows are summed; tables and bad files are listed once each, in first-seen order, and
// empty table names are skipped. The elapsed time counts from the summary's construction: 2500 ms
// gives 2.5.
QString TRunSummary::Json(int exitCode) const
{
    int items = 0;
    qint64 committed = 0, rejected = 0;
    QJsonArray tables, badFiles;
    for (const TRun& run : FRuns) {
        items += run.Items;
        committed += run.Committed;
        rejected += run.Rejected;
        if (!run.Table.isEmpty() && !tables.contains(run.Table))
            tables.append(run.Table);
        for (const QString& file : run.BadFiles)
            if (!badFiles.contains(file))
                badFiles.append(file);
    }
    const QJsonObject summary{
        {QStringLiteral("items"), items},
        {QStringLiteral("tables"), tables},
        {QStringLiteral("rows_committed"), committed},
        {QStringLiteral("rows_rejected"), rejected},
        {QStringLiteral("bad_files"), badFiles},
        {QStringLiteral("elapsed_seconds"), double(FClock.elapsed()) / 1000.0},
        {QStringLiteral("exit_code"), exitCode},
    };
    // The compact form puts the whole object on one line, ended by a newline.
    return QString::fromUtf8(QJsonDocument(summary).toJson(QJsonDocument::Compact)) + QLatin1Char('\n');
}

// The returned wrapper holds a reference to this summary, so the summary must outlive it.
std::unique_ptr<TOutputer> TRunSummary::Follow(std::unique_ptr<TOutputer> outputer)
{
    return std::make_unique<TSummaryOutputer>(std::move(outputer), *this);
}
