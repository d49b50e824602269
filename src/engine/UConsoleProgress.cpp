// SPDX-License-Identifier: MIT
#include "UConsoleProgress.h"

#include "UConsole.h"
#include "UConvertStatus.h"
#include "USteadyClock.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// "From File: /data/orders.json" becomes "orders.json".
QString ItemName(const QString& sourceDesc)
{
    // Takes the text after the first ": " as the path. A source with no file name, such as an
    // empty one, gives "Converting".
    const int colon = sourceDesc.indexOf(QStringLiteral(": "));
    const QString source = colon < 0 ? sourceDesc : sourceDesc.mid(colon + 2);
    const QString name = QFileInfo(source).fileName();
    return name.isEmpty() ? QStringLiteral("Converting") : name;
}

}  // namespace

void TConsoleProgress::Start(const TConvertStatus& status)
{
    // When progress is not shown, FActive stays false and Progress and Finish do nothing.
    FActive = TConsole::ShowsProgress();
    if (!FActive)
        return;
    FItem = ItemName(status.SourceDesc);
    FStart = GetTickCount64();
    FNext = FStart + IntervalMs;
    FStride = 1;
    // A countdown of 1 makes the first Progress call read the clock.
    FCountdown = 1;
    FRowsShown = 0;
}

void TConsoleProgress::Check(const TConvertStatus& status)
{
    // A fast import spends a few microseconds on a record, so the clock is
    // read every few dozen records only: ChecksPerInterval reads per interval.
    FCountdown = FStride;
    const uint64_t now = GetTickCount64();
    if (now < FNext)
        return;
    FNext = now + IntervalMs;
    // Rejected rows count as rows done, because they were read too.
    const int rows = status.ConvertedRows + status.ErrorCount;
    // The stride follows the speed of the last interval. For example, 12,800 new rows give 12800 /
    // 64 = 200 records between clock reads; a slow item stays at 1.
    FStride = std::max(1, (rows - FRowsShown) / ChecksPerInterval);
    FCountdown = FStride;
    FRowsShown = rows;
    TConsole::Progress(Line(FItem, rows, status.ErrorCount, status.EstimatedTotal(), static_cast<double>(now - FStart)));
}

void TConsoleProgress::Finish()
{
    if (FActive)
        TConsole::ClearProgress();
    FActive = false;
}

// For example, 500 rows of 2000 after 2000 ms give "500 rows, 250 rows/s, 25%, <6000 ms> left",
// since 2000 × 1500 / 500 = 6000. The time left is shown only while rows ≤ total, so an estimate
// that falls short never gives a negative time.
QString TConsoleProgress::Line(const QString& item, int rows, int rejected, int total, double elapsedMs)
{
    const double seconds = elapsedMs / 1000.0;
    QString line = item + QStringLiteral(": ") + QString::number(rows) + QStringLiteral(" rows");
    if (seconds > 0)
        line += QStringLiteral(", ") + QString::number(qRound64(rows / seconds)) + QStringLiteral(" rows/s");
    if (total > 0) {
        line += QStringLiteral(", ") + QString::number(100.0 * rows / total, 'f', 0) + QLatin1Char('%');
        if (rows > 0 && rows <= total)
            line += QStringLiteral(", ") + ElapsedTimeText(elapsedMs * (total - rows) / rows) + QStringLiteral(" left");
    }
    line += QStringLiteral(", ") + QString::number(rejected) + QStringLiteral(" rejected");
    return line;
}
