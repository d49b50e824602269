// SPDX-License-Identifier: MIT
#include "USourceSetChoiceOptions.h"

QString FilterOfLegacyExt(const QString& ext)
{
    // The comparison ignores case, so "ALL" also gives "*.*"; "csv" gives "*.csv".
    if (ext.isEmpty() || ext.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("*.*");
    return QStringLiteral("*.") + ext;
}

QString ReadFilterOrLegacyExt(const TMyIniFile& ini, const QString& section)
{
    // A non-empty "Filter" wins, and "Ext" is read only when it is missing or empty.
    const QString filter = ReadSessionString(ini, section, QStringLiteral("Filter"));
    if (!filter.isEmpty())
        return filter;
    return FilterOfLegacyExt(ReadSessionString(ini, section, QStringLiteral("Ext")));
}
