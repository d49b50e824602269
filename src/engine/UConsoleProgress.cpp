#include "UConsoleProgress.h"

#include "UConsole.h"
#include "UConvertStatus.h"
#include "USteadyClock.h"

#include <QFileInfo>

namespace {

// "From File: /data/orders.json" becomes "orders.json".
QString ItemName(const QString& sourceDesc)
{
    const int colon = sourceDesc.indexOf(QStringLiteral(": "));
    const QString source = colon < 0 ? sourceDesc : sourceDesc.mid(colon + 2);
    const QString name = QFileInfo(source).fileName();
    return name.isEmpty() ? QStringLiteral("Converting") : name;
}

}  // namespace

void TConsoleProgress::Start(const TConvertStatus& status)
{
    FActive = TConsole::ShowsProgress();
    if (!FActive)
        return;
    FItem = ItemName(status.SourceDesc);
    FStart = GetTickCount64();
    FNext = FStart + IntervalMs;
}

bool TConsoleProgress::Due() const
{
    return GetTickCount64() >= FNext;
}

void TConsoleProgress::Show(const TConvertStatus& status)
{
    const uint64_t now = GetTickCount64();
    FNext = now + IntervalMs;
    TConsole::Progress(Line(FItem, status.ConvertedRows + status.ErrorCount, status.ErrorCount, status.TotalRows,
                            static_cast<double>(now - FStart)));
}

void TConsoleProgress::Finish()
{
    if (FActive)
        TConsole::ClearProgress();
    FActive = false;
}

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
