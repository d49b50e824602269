// SPDX-License-Identifier: MIT
#include "UFileWriter.h"

#include "UTableStruct.h"

QString TFileWriter::GetDescription()
{
    // This uses the path with its date macros resolved, not the raw name.
    return QStringLiteral("To File: ") + FFilePath;
}

void TFileWriter::InitBySourceTableStruct(TTableStruct* sourceStruct)
{
    // A null structure leaves the table name, column names and types as they were.
    if (!sourceStruct)
        return;
    TableName = sourceStruct->TableName;
    StructColumnNames = sourceStruct->FieldNames;
    ColumnTypes = sourceStruct->FieldTypes;
}

void TFileWriter::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    // The macros are resolved once, at the time the name is set. FFileName keeps the raw name, so
    // the path can be built again later.
    FFilePath = ApplyFileNameDateMacros(fileName, QDateTime::currentDateTime());
}

QString ApplyFileNameDateMacros(const QString& fileName, const QDateTime& time)
{
    // A name without '#' cannot hold a macro and comes back unchanged.
    if (!fileName.contains(QLatin1Char('#')))
        return fileName;
    const QDate date = time.date();
    const QTime clock = time.time();
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString result = fileName;
    // The year is padded to four digits and every other part to two, so month 3 becomes "03". The
    // match ignores case, so "#MM#" is the month and "#MI#" the minutes.
    result.replace(QStringLiteral("#yyyy#"), QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0')),
                   Qt::CaseInsensitive);
    result.replace(QStringLiteral("#mm#"), two(date.month()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#dd#"), two(date.day()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#hh#"), two(clock.hour()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#mi#"), two(clock.minute()), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#ss#"), two(clock.second()), Qt::CaseInsensitive);
    return result;
}
