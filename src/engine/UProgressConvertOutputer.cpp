// SPDX-License-Identifier: MIT
#include "UProgressConvertOutputer.h"

#include "UConvertStatus.h"

void TProgressConvertOutputer::Setup(TProgressBarControl* bar, TLabelControl* statusLabel, TMemoControl* memo,
                                     TLabelControl* percentLabel, TLabelControl* noticeLabel)
{
    FMonitor.Setup(bar, statusLabel, percentLabel, noticeLabel);
    FMemo = memo;
}

void TProgressConvertOutputer::Clear()
{
    if (FMemo)
        FMemo->Clear();
    FMonitor.Reset();
}

void TProgressConvertOutputer::WriteLog(const QString& message)
{
    if (FMemo)
        FMemo->AddLine(message);
    TConvertOutputer::WriteLog(message);
}

void TProgressConvertOutputer::HandleError(TConvertStatus& status)
{
    WriteLog(status.ErrorMessage);
}

int TProgressConvertOutputer::ProgressInterval(int totalRows)
{
    // An unknown total is a source read to its end, most often a large one.
    if (totalRows < 0)
        return UnknownTotalInterval;
    if (totalRows < 100)
        return 1;
    if (totalRows <= 10000)
        return (totalRows + 99) / 100;
    return 100;
}

void TProgressConvertOutputer::HandleStart(TConvertStatus& status)
{
    FMonitor.StartTime = TConvertStatus::Now();
    FMonitor.SetTotal(status.TotalRows);
    FMonitor.SetInterval(ProgressInterval(status.TotalRows));
    FMonitor.Progress(0);
}

namespace {
// A rejected row is done too: counting stored rows only left the bar short
// of 100 % after a run with rejected rows.
int RowsDone(const TConvertStatus& status)
{
    return status.ConvertedRows + status.ErrorCount;
}
}  // namespace

void TProgressConvertOutputer::HandleProgress(TConvertStatus& status)
{
    const int done = RowsDone(status);
    // The estimate is taken at the monitor's steps only: it asks the reader.
    if (status.TotalRows < 0 && done % UnknownTotalInterval == 0)
        FMonitor.SetTotal(status.EstimatedTotal());
    FMonitor.Progress(done);
}

void TProgressConvertOutputer::HandleEnd(TConvertStatus& status)
{
    FMonitor.SetTotal(status.TotalRows);
    FMonitor.Finish(RowsDone(status));
    QString summary = QString::number(status.RunRows()) + QStringLiteral(" records") + QStringLiteral(",    Elapsed: ")
        + ElapsedTimeText(status.ElapsedTime());
    if (!status.SourceDesc.isEmpty() && !status.TargetDesc.isEmpty())
        summary += QStringLiteral(".    ") + status.SourceDesc + QStringLiteral(",    ") + status.TargetDesc;
    summary += QStringLiteral(".    ");
    if (status.ErrorCount > 0)
        summary += QString::number(status.ErrorCount) + QStringLiteral(" rows can not convert.");
    FMonitor.ShowStatus(summary);
    WriteLog(summary);

    QString notice;
    if (!status.ErrorMessage.isEmpty())
        notice = QStringLiteral("Error, please see log.    ");
    notice += status.StopReason;
    if (!notice.isEmpty())
        FMonitor.ShowNotice(notice);
}
