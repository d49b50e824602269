// SPDX-License-Identifier: MIT
#include "UDateFormatMatcher.h"

// Checks run in order and stop at the first failure; with the base matcher IsEnabled already
// fails, so the result is empty.
QString TDateFormatMatcher::MatchFormat(const QString& fieldName, int column, const QList<QStringList>& rows) const
{
    if (!IsEnabled() || !IsDateField(fieldName) || !GetParser())
        return QString();
    return DetectColumnFormat(column, rows);
}
