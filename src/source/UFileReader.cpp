// SPDX-License-Identifier: MIT
#include "UFileReader.h"

#include "UException.h"
#include "UFileLineCountCache.h"
#include "USourceFile.h"
#include "UTextFileUtil.h"
#include "UDebugHelper.h"
#include "ULog.h"

#include <QFileInfo>

// The checks throw before any member is set, so a failed open leaves the previous file's name and
// compression in place; isFile also refuses a directory.
void TFileReader::OpenFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw Exception(QStringLiteral("Can not find file: ") + fileName);
    if (info.size() == 0)
        throw Exception(QStringLiteral("The file is empty: ") + fileName);
    FFileName = fileName;
    // The compression must be known before the count, because a compressed file gets no line count
    // and FLineCount then keeps its earlier value (0 on a fresh reader).
    FCompression = CompressionOfFile(fileName);
    if (CountsLines() && FCompression.isEmpty())
        FLineCount = TFileLineCountCache::GetLineCount(fileName);
}

void TFileReader::LogFileInfo()
{
    // The described-file set is checked first and filled only at the end, so each file is written
    // to the log once per process.
    if (TDebugHelper::IsFileDescribed(FFileName))
        return;
    TLogger& log = TLog::Global();
    log.Debug(FFileName);
    log.Debug(FileSizeText(FFileName));
    // A compressed file is described by its head: its line count and its
    // last lines would each take a whole pass of decompression.
    if (!FCompression.isEmpty())
        log.Debug(FCompression + QStringLiteral(" compressed"));
    else if (CountsLines())
        log.Debug(QString::number(FLineCount) + QStringLiteral(" lines"));
    // The preview gets the count taken at OpenFile, which is 0 when no count was ever taken.
    if (ShowsFilePreview())
        log.Debug(FilePreviewText(FFileName, FLineCount));
    TDebugHelper::AddDescribedFile(FFileName);
}

int TFileReader::ColumnCount() const
{
    // The file-name column comes after the data columns: 3 data columns with the flag set give 4,
    // and index 3 is FileName.
    return static_cast<int>(FColumnNames.size()) + (FFileNameAsColumn ? 1 : 0);
}

QString TFileReader::ColumnName(int index) const
{
    // This test comes before the range check, because index == FColumnNames.size() is valid only
    // when the flag is set.
    if (FFileNameAsColumn && index == FColumnNames.size())
        return FileNameColumn;
    if (index < 0 || index >= FColumnNames.size())
        RaiseColumnIndexError(index);
    return FColumnNames.at(index);
}

QString TFileReader::ColumnValue(int index) const
{
    if (FFileNameAsColumn && index == FColumnNames.size())
        return FileNameValue();
    return ColumnValueNoFileName(index);
}

bool TFileReader::ColumnUtf8(int index, TUtf8Text& text) const
{
    // The file-name column has no UTF-8 form here, so it answers false, as data columns do unless
    // the concrete reader overrides ColumnUtf8NoFileName.
    return !(FFileNameAsColumn && index == FColumnNames.size()) && ColumnUtf8NoFileName(index, text);
}

QString TFileReader::FileNameValue() const
{
    return FFileNameWithoutExt ? ::FileNameWithoutExt(FFileName) : QFileInfo(FFileName).fileName();
}

QString TFileReader::SourceText() const
{
    return QStringLiteral("From File: ") + FFileName;
}

QString TFileReader::BadFileName() const
{
    return BadFileNameOf(FFileName);
}

QString BadFileNameOf(const QString& sourceFileName)
{
    // The extension starts at the last dot of the name part, as for FileNameWithoutExt.
    const qsizetype slash = sourceFileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = sourceFileName.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: "/d/x.y/file" has no extension and gives
    // "/d/x.y/file_bad.txt".
    const bool hasExt = dot > slash;
    const QString ext = hasExt ? sourceFileName.mid(dot) : QString();
    const QString stem = hasExt ? sourceFileName.left(dot) : sourceFileName;
    // The comparison is case-sensitive: "/d/in.xlsx" gives "/d/in_bad.csv", but "/d/in.TXT" gives
    // "/d/in_bad.txt".
    const bool tabular = ext == QLatin1String(".txt") || ext == QLatin1String(".xls") || ext == QLatin1String(".xlsx");
    return stem + QStringLiteral("_bad") + (tabular ? QStringLiteral(".csv") : QStringLiteral(".txt"));
}
