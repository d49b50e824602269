// SPDX-License-Identifier: MIT
#pragma once
// File helpers of the text sources and the log: first and last lines,
// previews, sizes and file times.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The first line, decoded by the byte-order mark only.
QString ReadFirstLine(const QString& fileName);
// Up to count lines, each with trailing blanks removed.
QStringList ReadFirstLines(const QString& fileName, int count, const QString& encodingName);
// The last count lines of the file's last 1 MiB read as 8-bit text, which
// ends at its first zero byte.
QStringList ReadLastLines(const QString& fileName, int count);

// A few lines of the file for the log: the first 100 lines, or the first 80
// and the last 20, or the first 100,000 characters of a file of few long lines.
QString FilePreviewText(const QString& fileName, int lineCount);
// The same from the file's head alone, without a count of its lines (a pass
// over a large file): the head tells whether there are more lines than the
// preview shows; a head of fewer, longer lines counts as a file of long lines.
QString FilePreviewText(const QString& fileName);
// "512 Bytes", "1.500 KB", "   2.000 MB", with the user's decimal separator.
QString FileSizeText(const QString& fileName);
QString FileSizeTextOf(qint64 size);

// The whole file decoded by its byte-order mark (the system code page without
// one), each line followed by CR LF. Raises EInOutError when it cannot be read.
QString LoadTextFile(const QString& fileName);
// The last-write time in local time; a null date-time when the file cannot be read.
QDateTime FileModifiedTime(const QString& fileName);
// The name without its folder and without its extension.
QString FileNameWithoutExt(const QString& fileName);
// Removes trailing characters up to and including the blank.
QString TrimRight(const QString& text);
