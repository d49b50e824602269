// SPDX-License-Identifier: MIT
#pragma once
// The one place where the readers of source files open them. A file whose
// first bytes are those of a known compression is decompressed as it is read;
// any other file is the plain QFile, read as fast as before.

#include "UStreamDecoder.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>

// A compressed file read as its decompressed bytes, as a stream: no copy of
// the decompressed data is made. Seeking forward decodes and drops the bytes
// in between; seeking backward starts again from the file's start, so readers
// that go back should do it rarely (each pass over the file, not each record).
//
// Damaged or cut data raise EInOutError naming the file from every read.
class TDecompressingFile final : public QIODevice {
public:
    TDecompressingFile(const QString& fileName, const TCompressionFormat& format);
    ~TDecompressingFile() override;

    bool open(OpenMode mode) override;
    void close() override;
    bool isSequential() const override { return false; }
    // The decompressed size once the end has been read, else 0 (unknown).
    qint64 size() const override { return FEnded ? FDecodedPos + (FOut.size() - FOutPos) : 0; }
    bool seek(qint64 pos) override;
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

    const QString& FormatName() const { return FFormat.Name; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    void Restart();
    void ReadInput();
    // Decodes into out; fewer than size bytes only at the end of the data.
    qint64 Decode(char* out, qint64 size);
    // Decodes ahead into FOut when it is empty; false at the end of the data.
    bool LookAhead();
    [[noreturn]] void Fail(const QString& what) const;

    QString FFileName;
    const TCompressionFormat& FFormat;
    QFile FFile;
    std::unique_ptr<TStreamDecoder> FDecoder;
    QByteArray FIn;
    qsizetype FInPos = 0;
    bool FInputEnded = false;
    bool FBetweenStreams = false;  // the last stream ended and no byte of another was decoded
    QByteArray FOut;               // decoded ahead of the reader
    qsizetype FOutPos = 0;
    qint64 FDecodedPos = 0;        // decoded bytes handed out, which is pos()
    bool FEnded = false;
};

// The file opened for reading (mode adds to ReadOnly, e.g. Unbuffered): a
// TDecompressingFile when its first bytes name a compression, else a QFile.
// A file that cannot be opened gives a device that is not open, with the
// system's message as its errorString().
std::unique_ptr<QIODevice> OpenSourceFile(const QString& fileName, QIODevice::OpenMode mode = QIODevice::ReadOnly);
// The compression's name of a device from OpenSourceFile, "" for a plain file.
QString CompressionOf(const QIODevice& device);
// The compression's name that the file's first bytes give, "" for a plain file.
QString CompressionOfFile(const QString& fileName);
