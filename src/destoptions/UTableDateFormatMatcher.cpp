// SPDX-License-Identifier: MIT
#include "UTableDateFormatMatcher.h"

#include "UDateFormatParser.h"
#include "UTableStruct.h"

bool TTableDateFormatMatcher::IsDateField(const QString& fieldName) const
{
    // An unknown field is false without asking the structure about its kind.
    if (!FTableStruct.FieldTypes.contains(fieldName))
        return false;
    return FTableStruct.IsDateTimeField(fieldName);
}

TDateFormatParser* TTableDateFormatMatcher::GetParser() const
{
    return FTableStruct.DateParser();
}

QString TTableDateFormatMatcher::DetectColumnFormat(int column, const QList<QStringList>& rows) const
{
    TDateFormatParser* parser = GetParser();
    // Without a parser in the structure no format is proposed.
    return parser ? parser->DetectColumnFormatLenient(rows, column) : QString();
}

QStringList TTableDateFormatMatcher::GetFormatList() const
{
    TDateFormatParser* parser = GetParser();
    return parser ? parser->FormatList() : QStringList();
}

QString TFileDateFormatMatcher::DetectColumnFormat(int column, const QList<QStringList>& rows) const
{
    if (!FParser)
        return QString();
    // Strict detection answers only when the column fits a format.
    const QString detected = FParser->DetectColumnFormatStrict(rows, column);
    // Case is ignored for "CANNOT DETECT" and for any answer mentioning Excel; "yyyymm" must match
    // exactly.
    if (detected.compare(QLatin1String("CANNOT DETECT"), Qt::CaseInsensitive) == 0
        || detected.toUpper().contains(QLatin1String("EXCEL")) || detected == QLatin1String("yyyymm"))
        return QString();
    // The kept answer is translated into the database's spelling.
    return FParser->TranslateFormat(detected);
}

QStringList TFileDateFormatMatcher::GetFormatList() const
{
    return FParser ? FParser->FormatList() : QStringList();
}
