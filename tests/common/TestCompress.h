// SPDX-License-Identifier: MIT
#pragma once
// Compressed fixtures made at run time with the same libraries the program
// reads them with, so that no binary file is kept in the tree.

#include <QByteArray>
#include <QString>
#include <QStringList>

// "gzip", "zstd", "bzip2" or "xz".
QByteArray Compress(const QString& format, const QByteArray& bytes);
// The four names above.
const QStringList& CompressionNames();
