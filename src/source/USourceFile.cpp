// SPDX-License-Identifier: MIT
#include "USourceFile.h"

#include "UException.h"

#include <algorithm>
#include <cstring>

namespace {

// Compressed bytes read from the file at a time; also the largest piece a forward seek decodes and
// drops in one step.
constexpr qint64 InputChunk = 1 << 18;
// Small reads (a line, a file head) are served from a decoded block of this
// size; larger ones are decoded straight into the reader's buffer.
constexpr qint64 LookAheadSize = 1 << 16;

// The compression that the first bytes of an open file name; none for a plain file.
const TCompressionFormat* FormatOfHead(QFile& file)
{
    const TCompressionFormats& formats = TCompressionFormats::Instance();
    return formats.Find(file.read(formats.MagicSize()));
}

}  // namespace

TDecompressingFile::TDecompressingFile(const QString& fileName, const TCompressionFormat& format)
    : FFileName(fileName), FFormat(format), FFile(fileName)
{
}

TDecompressingFile::~TDecompressingFile() = default;

bool TDecompressingFile::open(OpenMode mode)
{
    if (mode & WriteOnly) {
        setErrorString(QStringLiteral("A compressed source file is read only"));
        return false;
    }
    // The inner file is read unbuffered because FIn already holds the compressed chunk.
    if (!FFile.open(ReadOnly | Unbuffered)) {
        setErrorString(FFile.errorString());
        return false;
    }
    try {
        // Create may throw when the decoder cannot start; the file is closed again so a failed
        // open leaves nothing open.
        FDecoder = FFormat.Create();
    } catch (const EDecodeError& e) {
        FFile.close();
        setErrorString(e.Message());
        return false;
    }
    // Restart needs FDecoder, so it comes after Create; it puts every position and flag back at
    // the file's start.
    Restart();
    // Decoded bytes are kept ahead in FOut; a second buffer in QIODevice would copy them again.
    return QIODevice::open(ReadOnly | Unbuffered);
}

void TDecompressingFile::close()
{
    QIODevice::close();
    FFile.close();
    FIn = QByteArray();
    FOut = QByteArray();
}

// Used by open and by a backward seek: decoding only goes forward, so reaching an earlier byte
// means decoding from the file's start again.
void TDecompressingFile::Restart()
{
    if (!FFile.seek(0))
        Fail(QStringLiteral("cannot be read again. ") + FFile.errorString());
    FDecoder->Reset();
    FIn.clear();
    FInPos = 0;
    FInputEnded = false;
    FBetweenStreams = false;
    FOut.clear();
    FOutPos = 0;
    FDecodedPos = 0;
    FEnded = false;
}

void TDecompressingFile::Fail(const QString& what) const
{
    throw EInOutError(QStringLiteral("File \"%1\" %2").arg(FFileName, what));
}

void TDecompressingFile::ReadInput()
{
    FIn.resize(InputChunk);
    const qint64 got = FFile.read(FIn.data(), InputChunk);
    if (got < 0)
        Fail(QStringLiteral("cannot be read. ") + FFile.errorString());
    FIn.resize(got);
    FInPos = 0;
    // A read of zero bytes is the end of the compressed input; Decode still calls the decoder,
    // which may yet produce output.
    FInputEnded = got == 0;
}

// Loops until size bytes are produced or the data end. It reads input whenever the decoder has
// used all it has, and reports damage or a cut stream with the offset into the decompressed text.
qint64 TDecompressingFile::Decode(char* out, qint64 size)
{
    qint64 produced = 0;
    while (produced < size && !FEnded) {
        const char* in = FIn.constData() + FInPos;
        const size_t inSize = size_t(FIn.size() - FInPos);
        if (FBetweenStreams) {
            // Concatenated streams (as "cat a.gz b.gz" or parallel compressors
            // write them) are one file; the data end only where the file does.
            if (inSize == 0) {
                if (FInputEnded)
                    FEnded = true;
                else
                    ReadInput();
                continue;
            }
            // The decoder is reset only once a byte of a next stream is at hand, so input that
            // ends right after a stream ends cleanly instead of as a cut stream.
            FDecoder->Reset();
            FBetweenStreams = false;
        }
        TDecodeStep step;
        try {
            step = FDecoder->Decode(in, inSize, out + produced, size_t(size - produced));
        } catch (const EDecodeError& e) {
            Fail(QStringLiteral("is damaged: its %1 data cannot be decompressed (%2), %3 bytes into the decompressed text.")
                     .arg(FFormat.Name, e.Message())
                     .arg(FDecodedPos + produced));
        }
        FInPos += qsizetype(step.Consumed);
        produced += qint64(step.Produced);
        if (step.StreamEnd) {
            FBetweenStreams = true;
        } else if (step.Consumed == 0 && step.Produced == 0) {
            // With room for output the decoder always gets on while it has input.
            if (inSize > 0)
                Fail(QStringLiteral("is damaged: its %1 data make no progress.").arg(FFormat.Name));
            // No input is left and the stream has not ended, so the file stops inside a stream.
            if (FInputEnded)
                Fail(QStringLiteral("is cut short: its %1 data end before the end of the compressed stream, %2 bytes into "
                                    "the decompressed text.")
                         .arg(FFormat.Name)
                         .arg(FDecodedPos + produced));
            ReadInput();
        }
    }
    return produced;
}

bool TDecompressingFile::LookAhead()
{
    if (FOutPos < FOut.size())
        return true;
    if (FEnded)
        return false;
    FOut.resize(LookAheadSize);
    FOutPos = 0;
    try {
        FOut.resize(Decode(FOut.data(), LookAheadSize));
    } catch (...) {
        FOut.clear();  // no undecoded bytes may pass for text on a later read
        throw;
    }
    return !FOut.isEmpty();
}

// Serves FOut's bytes first; once FOut is empty, a request of at least LookAheadSize bytes is
// decoded straight into data and a smaller one refills FOut. For example, maxSize 100 on an empty
// FOut decodes up to 65536 bytes into FOut and copies 100.
qint64 TDecompressingFile::readData(char* data, qint64 maxSize)
{
    qint64 done = 0;
    while (done < maxSize) {
        if (FOutPos < FOut.size()) {
            const qint64 n = std::min<qint64>(maxSize - done, FOut.size() - FOutPos);
            std::memcpy(data + done, FOut.constData() + FOutPos, size_t(n));
            FOutPos += qsizetype(n);
            done += n;
            continue;
        }
        if (maxSize - done >= LookAheadSize) {
            done += Decode(data + done, maxSize - done);
            // Decode returns fewer bytes only at the end of the data, so nothing more can be read.
            break;
        }
        if (!LookAhead())
            break;
    }
    FDecodedPos += done;
    return done;
}

bool TDecompressingFile::seek(qint64 pos)
{
    if (!isOpen() || pos < 0)
        return false;
    // Example: at position 100, seek(10) restarts and then decodes and drops 10 bytes; seek(300)
    // only drops 200.
    if (pos < FDecodedPos)
        Restart();
    QByteArray scratch;
    while (FDecodedPos < pos) {
        const qint64 want = std::min<qint64>(pos - FDecodedPos, InputChunk);
        if (scratch.size() < want)
            scratch.resize(want);
        if (readData(scratch.data(), want) < want) {
            // A target past the end leaves the position where the data end and reports failure.
            QIODevice::seek(FDecodedPos);
            return false;
        }
    }
    return QIODevice::seek(pos);
}

bool TDecompressingFile::atEnd() const
{
    // Whether the data end is known only by decoding ahead, so even this const query may decode a
    // block into FOut.
    return !isOpen() || !const_cast<TDecompressingFile*>(this)->LookAhead();
}

qint64 TDecompressingFile::bytesAvailable() const
{
    if (!isOpen() || !const_cast<TDecompressingFile*>(this)->LookAhead())
        return 0;
    return FOut.size() - FOutPos;
}

std::unique_ptr<QIODevice> OpenSourceFile(const QString& fileName, QIODevice::OpenMode mode)
{
    auto file = std::make_unique<QFile>(fileName);
    // An unopened file is returned so its errorString can be read; a sequential one is returned as
    // it is because the head bytes read from it could not be put back.
    if (!file->open(QIODevice::ReadOnly | mode) || file->isSequential())
        return file;
    const TCompressionFormat* format = FormatOfHead(*file);
    if (!format) {
        // The head was read to find the format, so a plain file is put back at its start.
        file->seek(0);
        return file;
    }
    // The probing QFile is closed before the decompressing device opens the file itself.
    file.reset();
    auto device = std::make_unique<TDecompressingFile>(fileName, *format);
    // If open fails, the device stays closed and its errorString holds the reason.
    device->open(QIODevice::ReadOnly);
    return device;
}

QString CompressionOf(const QIODevice& device)
{
    const auto* compressed = dynamic_cast<const TDecompressingFile*>(&device);
    return compressed ? compressed->FormatName() : QString();
}

QString CompressionOfFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const TCompressionFormat* format = FormatOfHead(file);
    return format ? format->Name : QString();
}
