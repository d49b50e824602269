// SPDX-License-Identifier: MIT
#include "ULogConvertOutputer.h"

#include "UConsole.h"
#include "UConvertStatus.h"

void TLogConvertOutputer::HandleError(TConvertStatus& status)
{
    WriteLog(status.ErrorMessage);
}

void TLogConvertOutputer::HandleStop(TConvertStatus& status)
{
    WriteLog(status.StopReason);
}

void TLogConvertOutputer::HandleStart(TConvertStatus& status)
{
    FProgress.Start(status);
}

void TLogConvertOutputer::HandleEnd(TConvertStatus& status)
{
    FProgress.Finish();
    if (status.Discarded) {
        // The run starts again: its count is no result, and the terminal
        // already has the reason.
        WriteLog(QStringLiteral("Stopped after %1 records; the run starts again.").arg(status.ConvertedRows));
        return;
    }
    if (!status.SourceDesc.isEmpty() && !status.TargetDesc.isEmpty()) {
        WriteLog(status.SourceDesc);
        WriteLog(status.TargetDesc);
    }
    QString summary = QString::number(status.RunRows()) + QStringLiteral(" records") + QStringLiteral("    Elapsed: ")
        + ElapsedTimeText(status.ElapsedTime());
    if (status.ErrorCount > 0)
        summary += QStringLiteral(".  ") + QString::number(status.ErrorCount) + QStringLiteral(" rows can not convert.");
    WriteLog(summary);
    TConsole::Notice(summary);
    // After the last record this is where the rejected rows went (the bad file).
    if (status.ErrorCount > 0 && !status.ErrorMessage.isEmpty())
        TConsole::Notice(status.ErrorMessage);
}
