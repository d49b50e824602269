// SPDX-License-Identifier: MIT
#include "UFlatFileWriter.h"

#include "UException.h"
#include "UTextCodec.h"

#include <QDir>
#include <QFileInfo>

TFlatFileWriter::TFlatFileWriter() = default;

// CloseFile throws when its flush fails, and an exception must not leave a destructor, so it is
// swallowed and the failure goes unreported here.
TFlatFileWriter::~TFlatFileWriter()
{
    try {
        CloseFile();
    } catch (...) {
    }
}

static void RaiseCannotCreate(const QString& path, const QString& reason)
{
    throw EInOutError(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ") + reason);
}

void TFlatFileWriter::OpenFile()
{
    // A file still open from an earlier OpenFile is flushed and closed before the path is used
    // again.
    CloseFile();
    const QString path = FilePath();
    const QFileInfo info(path);
    // mkpath creates every missing parent folder and succeeds when they already exist.
    if (!QDir().mkpath(info.absolutePath()))
        RaiseCannotCreate(path, QStringLiteral("The folder cannot be created."));
    if (info.exists()) {
        const QString backup = path + QStringLiteral(".bak");
        // The older backup is removed first, because QFile::rename does not overwrite an existing
        // target.
        if (QFileInfo::exists(backup))
            QFile::remove(backup);
        QFile::rename(path, backup);
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate))
        RaiseCannotCreate(path, file->errorString());
    // FFile is set only after a successful open, so IsOpen stays false when creation fails.
    FFile = std::move(file);
    // The mark goes out raw, before any encoded text, so the header follows it.
    const QByteArray bom = ByteOrderMarkOf(Encoding);
    if (!bom.isEmpty())
        FFile->write(bom);
    WriteHeader();
}

void TFlatFileWriter::CloseFile()
{
    if (!FFile)
        return;
    // FFile is moved out first, so the writer counts as closed even when the flush fails and the
    // throw below happens. The error text is captured before close.
    std::unique_ptr<QFile> file = std::move(FFile);
    const bool flushed = file->flush();
    const QString error = file->errorString();
    file->close();
    if (!flushed)
        throw EInOutError(QStringLiteral("Cannot write file \"") + FilePath() + QStringLiteral("\". ") + error);
}

bool TFlatFileWriter::IsOpen() const
{
    return FFile != nullptr;
}

void TFlatFileWriter::WriteText(const QString& text)
{
    if (!FFile)
        throw EInOutError(QStringLiteral("File not open: ") + FilePath());
    const QByteArray bytes = EncodeFor(text, Encoding);
    // A short write counts as a failure just as an error does.
    if (FFile->write(bytes) != bytes.size())
        throw EInOutError(QStringLiteral("Cannot write file \"") + FilePath() + QStringLiteral("\". ")
                          + FFile->errorString());
}

void TFlatFileWriter::Flush()
{
    if (FFile && !FFile->flush())
        throw EInOutError(QStringLiteral("Cannot write file \"") + FilePath() + QStringLiteral("\". ")
                          + FFile->errorString());
}

QByteArray TFlatFileWriter::ByteOrderMarkOf(const QString& encoding)
{
    // The name must match exactly, letter case included.
    if (encoding == QLatin1String("UTF-8 + BOM"))
        return BomOf(Encodings::Utf8);
    if (encoding == Encodings::Unicode || encoding == Encodings::UnicodeBigEndian)
        return BomOf(encoding);
    return QByteArray();
}

QByteArray TFlatFileWriter::EncodeFor(const QString& text, const QString& encoding)
{
    // Only "ansi" is compared ignoring case; every other name must match exactly. "UTF-8 + BOM"
    // matches none of these and falls to UTF-8, and its mark comes from ByteOrderMarkOf.
    if (encoding.compare(QLatin1String("ansi"), Qt::CaseInsensitive) == 0)
        return EncodeText(text, Encodings::Ansi, false);
    if (encoding == Encodings::UnicodeBigEndian)
        return EncodeText(text, Encodings::UnicodeBigEndian, false);
    if (encoding == Encodings::Unicode)
        return EncodeText(text, Encodings::Unicode, false);
    // UTF-8, and the default: UTF-16 without its mark would be a file that
    // no reader, this program's included, can tell from UTF-8.
    return text.toUtf8();
}
