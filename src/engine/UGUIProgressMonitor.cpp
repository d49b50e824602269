// SPDX-License-Identifier: MIT
#include "UGUIProgressMonitor.h"

#include "UConvertStatus.h"

// Any of the four controls may be null, and each method checks before using one. Setup ends with
// Reset so that the controls start blank.
void TGUIProgressMonitor::Setup(TProgressBarControl* bar, TLabelControl* statusLabel, TLabelControl* percentLabel,
                                TLabelControl* noticeLabel)
{
    FBar = bar;
    FStatusLabel = statusLabel;
    FPercentLabel = percentLabel;
    FNoticeLabel = noticeLabel;
    if (FNoticeLabel) {
        FNoticeLabel->SetFontColor(0x0000FF);
        // The hint shows the full text when the label cuts it short.
        FNoticeLabel->SetShowHint(true);
    }
    if (FStatusLabel)
        FStatusLabel->SetShowHint(true);
    UnitWord = QStringLiteral("records");
    Reset();
}

void TGUIProgressMonitor::SetTotal(int total)
{
    // Only -1 means unknown. The bar's maximum is then 0, and SetPosition raises it as rows come
    // in.
    FTotalUnknown = total == -1;
    if (FBar) {
        FBar->SetMaximum(FTotalUnknown ? 0 : total);
        FBar->Repaint();
    }
    FTotal = total;
}

void TGUIProgressMonitor::SetPosition(int value)
{
    if (!FBar)
        return;
    // While the total is unknown the maximum stays one past the position, so the bar never reads
    // full: at value 500 the maximum becomes 501.
    if (FTotalUnknown)
        FBar->SetMaximum(value + 1);
    const int maximum = FBar->Maximum();
    // The position is clamped to 0 through maximum.
    FBar->SetPosition(value < 0 ? 0 : (value > maximum ? maximum : value));
    FBar->Repaint();
}

void TGUIProgressMonitor::ShowPercent(int value)
{
    if (FPercentLabel) {
        // Progress calls this only when FTotal > 0, and Finish likewise, so there is no division
        // by zero here. 250 of 1000 shows "25 %".
        FPercentLabel->SetText(QString::asprintf("%.0f %%", value * 100.0 / FTotal));
        FPercentLabel->Repaint();
    }
}

void TGUIProgressMonitor::Progress(int value)
{
    // With an interval of 100, a value of 150 is skipped and 200 is shown; 0 always passes.
    if (value % FInterval != 0)
        return;
    SetPosition(value);
    QString totalText;
    if (FTotal > 0) {
        ShowPercent(value);
        totalText = QString::number(FTotal);
    } else {
        // An unknown total is shown as a lower bound, "> value".
        totalText = QStringLiteral("> ") + QString::number(value);
    }
    const double elapsed = TConvertStatus::Now() - StartTime;
    // The remaining time is the elapsed time scaled up by the share done, minus what has passed.
    // 250 of 1000 rows after 10,000 ms gives 40,000 - 10,000 = 30,000 ms, which reads "00:00:30".
    const double remaining = value > 0 && FTotal > 0 ? elapsed / (double(value) / FTotal) - elapsed : 0;
    ShowStatus(QString::number(value) + QLatin1Char(' ') + UnitWord + QStringLiteral(" / ") + totalText
               + QLatin1Char(' ') + UnitWord + QStringLiteral("    Elapsed: ") + ElapsedTimeText(elapsed)
               + QStringLiteral("    Remaining: ") + ElapsedTimeText(remaining));
}

void TGUIProgressMonitor::Finish(int value)
{
    // Finish ignores the interval, so the final count always shows. For an unknown total the
    // maximum then drops to the value, and the bar reads full.
    SetPosition(value);
    if (FTotalUnknown && FBar) {
        FBar->SetMaximum(value);
        FBar->Repaint();
    }
    if (FTotal > 0)
        ShowPercent(value);
}

void TGUIProgressMonitor::Reset()
{
    if (FBar) {
        FBar->SetPosition(0);
        FBar->Repaint();
    }
    for (TLabelControl* label : {FStatusLabel, FPercentLabel, FNoticeLabel})
        if (label) {
            label->SetText(QString());
            label->Repaint();
        }
}

void TGUIProgressMonitor::ShowNotice(const QString& text)
{
    if (!FNoticeLabel)
        return;
    FNoticeLabel->SetText(text);
    FNoticeLabel->SetHint(text);
    FNoticeLabel->Repaint();
}

void TGUIProgressMonitor::ShowStatus(const QString& text)
{
    if (!FStatusLabel)
        return;
    FStatusLabel->SetText(text);
    FStatusLabel->SetHint(text);
    FStatusLabel->Repaint();
}

void TGUIProgressMonitor::AppendStatus(const QString& text)
{
    // The text goes after the current status, four spaces apart. Without a status label,
    // ShowStatus does nothing.
    ShowStatus((FStatusLabel ? FStatusLabel->Text() : QString()) + QStringLiteral("    ") + text);
}
