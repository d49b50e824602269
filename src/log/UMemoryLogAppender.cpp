// SPDX-License-Identifier: MIT
#include "UMemoryLogAppender.h"

#include "ULogUtil.h"
#include "UStringList.h"

void TMemoryLogAppender::Append(const QString& line)
{
    // Every line is stamped with the time of the append and kept before any size check.
    FLines.append(FormatLogStamp(QDateTime::currentDateTime()) + QLatin1Char('\t') + line);
    if (FCapacity == 0)
        return;
    // The counter climbs to 1,000 and the next append checks and resets it, so the text is
    // measured once every 1,001 appends.
    if (FAppendCount > 999) {
        FAppendCount = 0;
        const QString text = GetText();
        if (text.size() > FCapacity) {
            TStringList trimmed;
            // Six dots plus the last capacity-6 characters keep the joined text at the capacity.
            trimmed.SetText(QStringLiteral("......") + text.right(FCapacity - 6));
            FLines = trimmed.List();
        }
    } else {
        ++FAppendCount;
    }
}

QString TMemoryLogAppender::GetText() const
{
    return TStringList(FLines).Text();
}
