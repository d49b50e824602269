// SPDX-License-Identifier: MIT
#include "UBlockTextReader.h"

#include "UException.h"
#include "ULog.h"
#include "USourceFile.h"
#include "UTextCodec.h"
#include "UTextEncoding.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The character a byte-order mark decodes to; it is removed from the first line of a pass that
// starts at offset 0.
constexpr char16_t ByteOrderMark = 0xFEFF;

// Where the sequence of UTF-8 lead byte b ends, counted from b.
int Utf8SequenceLength(unsigned char b)
{
    // Bytes 0xF0 and up lead four-byte sequences, 0xE0 three and 0xC0 two; anything lower, ASCII
    // or a continuation byte, counts as one.
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
}

bool IsHighSurrogate(unsigned char highByte)
{
    // A high byte from 0xD8 to 0xDB marks the first unit of a surrogate pair, which must stay in
    // the same block as its second unit.
    return highByte >= 0xD8 && highByte <= 0xDB;
}

// The next CR or LF at or after i, or n. Eight characters per compare: the
// character-by-character loop took a quarter of the reading time.
qsizetype FindLineBreak(const char16_t* p, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi16('\n');
    const __m128i cr = _mm_set1_epi16('\r');
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)));
        // Each 16-bit lane equal to LF or CR sets two mask bits, so the lowest set bit halved is
        // the lane; e.g. a CR in lane 3 sets bits 6 and 7, ctz gives 6, shifted gives 3.
        if (mask != 0)
            return i + (__builtin_ctz(static_cast<unsigned>(mask)) >> 1);
    }
#endif
    // The tail shorter than eight characters, or all of it without SSE2, is scanned one character
    // at a time.
    for (; i < n; ++i)
        if (p[i] == u'\n' || p[i] == u'\r')
            return i;
    return n;
}

// The same over bytes: the next CR or LF at or after i, or n.
qsizetype FindByteLineBreak(const char* p, qsizetype i, qsizetype n)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)));
        // One mask bit per byte here, so the lowest set bit is the offset itself.
        if (mask != 0)
            return i + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (; i < n; ++i)
        if (p[i] == '\n' || p[i] == '\r')
            return i;
    return n;
}

// Whether a decoder of the encoding reads UTF-8 (the system's encoding may).
bool DecodesUtf8(QStringDecoder decoder)
{
    // A decoder reads UTF-8 only if a two-byte and a three-byte sequence come out as the two
    // characters written beside them; a single-byte encoding gives other characters.
    return decoder.isValid() && QString(decoder.decode(QByteArrayView("\xC3\xA9\xE2\x82\xAC"))) == QStringView(u"\u00E9\u20AC");
}

}  // namespace

QStringList SplitTextLines(QStringView text)
{
    QStringList lines;
    const auto* data = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    qsizetype start = 0;
    // Example: "a\r\nb\n" (size 5) gives "a" ending at 1, start skips CR LF to 3, "b" ends at 4,
    // start becomes 5 and the loop stops: ["a","b"]. Empty text gives an empty list.
    while (start < size) {
        const qsizetype end = FindLineBreak(data, start, size);
        lines.append(QString(text.data() + start, end - start));
        if (end == size)
            break;
        start = end + 1;
        // CR LF is one break; a lone CR or LF is one each, so "a\n\nb" keeps an empty line between
        // "a" and "b".
        if (data[end] == u'\r' && start < size && data[start] == u'\n')
            ++start;
    }
    return lines;
}

TBlockTextReader::~TBlockTextReader()
{
    CloseTextFile();
}

void TBlockTextReader::OpenTextFile(const QString& fileName)
{
    // Closing first drops any previous file and its buffers, so one reader can open files one
    // after another.
    CloseTextFile();
    FFileName = fileName;
    FBom = ReadBom(fileName);
    FFile = OpenSourceFile(fileName, QIODevice::Unbuffered);
    if (!FFile->isOpen())
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, FFile->errorString()));
    FOpen = true;
    // A compressed file's size is known once it has been read to its end.
    const bool compressed = !CompressionOf(*FFile).isEmpty();
    // A compressed device already at its end has size 0; otherwise the size stays UnknownSize
    // until FillBuffer meets the end.
    FFileSize = compressed ? (FFile->atEnd() ? 0 : UnknownSize) : FFile->size();
    // Compressed files are never kept whole, as their size is not known up front.
    FInMemory = !compressed && FFileSize < FMemoryLimit;
    if (FInMemory)
        FBuffer.reserve(FFileSize);
    SetEncodingName(Encodings::AutoDetect);
    FStartPosition = 0;
    ResetReading();
}

void TBlockTextReader::CloseTextFile()
{
    // Releasing the device closes the file; the buffers are replaced by empty ones so their memory
    // is freed, not only cleared.
    FFile.reset();
    FOpen = false;
    FBuffer = QByteArray();
    FDecoded = QString();
    FBufferPos = 0;
    FFilePos = 0;
    FLines.clear();
    FLineIndex = 0;
    FPartial = false;
}

void TBlockTextReader::SetEncodingName(const QString& name)
{
    // The unit decides how BlockCut finds breaks and character boundaries; assigning a new decoder
    // also drops any state the old one held.
    FEncodingName = name.isEmpty() || name == Encodings::AutoDetect ? EncodingNameOfBom(FBom) : name;
    FUnit = TextUnitOf(FEncodingName);
    FDecoder = DecoderOf(FEncodingName);
    // A fresh decoder is used for the test so FDecoder's state is untouched; a system encoding
    // that decodes UTF-8 lets ReadLineBytes hand out raw bytes.
    FUtf8 = FUnit == TTextUnit::Byte && DecodesUtf8(DecoderOf(FEncodingName));
    TLog::Global().Debug(QStringLiteral("BlockTextReader EncodingName ") + FEncodingName);
}

void TBlockTextReader::SetStartPosition(qint64 position)
{
    // Example: with a 1000-byte file, -5 becomes 0 and 2000 becomes 1000; while the size is
    // UnknownSize any non-negative position passes.
    FStartPosition = std::clamp<qint64>(position, 0, FFileSize);
    ResetReading();
}

void TBlockTextReader::ResetReading()
{
    FLines.clear();
    FLineIndex = 0;
    FPartial = false;
    FPendingCR = false;
    FCurrentLine.clear();
    FCurrentBytes = QByteArrayView();
    FLineNumber = 0;
    FBlockStart = FStartPosition;
    // Only a pass from offset 0 looks for the byte-order mark; a later start is already past it.
    FFirstBlock = FStartPosition == 0;
    if (!FOpen)
        return;
    if (FInMemory) {
        // The copy in memory grows from offset 0 and is kept for the next pass.
        FBufferPos = FStartPosition;
    } else {
        // Buffered bytes belong to an earlier position, so they are dropped and the device is
        // sought to the start position.
        FBuffer.clear();
        FBufferPos = 0;
        FFilePos = FStartPosition;
        if (!FFile->seek(FStartPosition))
            throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FFileName, FFile->errorString()));
    }
}

bool TBlockTextReader::HasUnreadBytes() const
{
    // In memory, FFilePos counts the bytes copied so far, so both cases mean bytes not yet turned
    // into lines.
    return FOpen && (FBufferPos < FBuffer.size() || FFilePos < FFileSize);
}

bool TBlockTextReader::HasMoreLines() const
{
    // Held lines count even with no bytes left, so the last block's lines are still handed out.
    return FLineIndex < FLines.size() || HasUnreadBytes();
}

void TBlockTextReader::FillBuffer(qint64 atLeast)
{
    // The shortfall of atLeast bytes past FBufferPos; e.g. position 100, atLeast 4 MiB and a 1 MiB
    // buffer give 3 MiB + 100 bytes.
    const qint64 wanted = std::max<qint64>(FBufferPos + atLeast - FBuffer.size(), 0);
    if (wanted == 0 || FFilePos >= FFileSize)
        return;
    // From disk, consumed bytes are dropped so the buffer holds only undecoded ones; in memory
    // they stay, as the copy is indexed by file offset.
    if (!FInMemory && FBufferPos > 0) {
        FBuffer.remove(0, FBufferPos);
        FBufferPos = 0;
    }
    // Never more than the file has left; with UnknownSize this is simply wanted.
    const qint64 count = std::min(wanted, FFileSize - FFilePos);
    const qsizetype old = FBuffer.size();
    FBuffer.resize(old + count);
    qint64 got = 0;
    // read may return fewer bytes than asked, so it is repeated until the count is met or it
    // returns 0 at the end.
    while (got < count) {
        const qint64 n = FFile->read(FBuffer.data() + old + got, count - got);
        if (n < 0)
            throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(FFileName, FFile->errorString()));
        if (n == 0)
            break;
        got += n;
    }
    // Shrinks to what was read, so a short read leaves no unread zero bytes in the buffer.
    FBuffer.resize(old + got);
    FFilePos += got;
    // A plain file was cut short while we read it; a compressed one ended.
    if (got < count || (FFileSize == UnknownSize && FFile->atEnd()))
        FFileSize = FFilePos;
}

qsizetype TBlockTextReader::BlockCut(qsizetype windowEnd, bool& partial) const
{
    const auto* base = reinterpret_cast<const unsigned char*>(FBuffer.constData()) + FBufferPos;
    qsizetype len = windowEnd - FBufferPos;
    partial = false;
    switch (FUnit) {
    case TTextUnit::Byte: {
        // Cut just after the last LF; a file with CR-only breaks has none, so its blocks are cut
        // at character boundaries instead.
        if (const void* p = memrchr(base, '\n', len))
            return FBufferPos + (static_cast<const unsigned char*>(p) - base) + 1;
        partial = true;
        qsizetype i = len;
        for (int k = 0; k < 3 && i > 0 && (base[i - 1] & 0xC0) == 0x80; ++k)
            --i;
        // Example: a window ending in lead byte 0xE2 and one continuation byte steps back one; 2
        // bytes remain but 3 are needed, so both go to the next block.
        if (i > 0 && len - (i - 1) < Utf8SequenceLength(base[i - 1]))
            return FBufferPos + i - 1;
        return FBufferPos + len;
    }
    case TTextUnit::Utf16LE:
    case TTextUnit::Utf16BE: {
        const bool little = FUnit == TTextUnit::Utf16LE;
        // An odd byte at the end is half a unit and waits for the next block.
        len &= ~qsizetype(1);
        qsizetype n = len;
        while (n > 0) {
            const void* p = memrchr(base, '\n', n);
            if (!p)
                break;
            const qsizetype off = static_cast<const unsigned char*>(p) - base;
            // An LF byte is a break only as a unit's low byte: even offset and 0 after it in
            // little-endian, odd offset and 0 before it in big-endian; e.g. LE bytes 0A 00 at
            // offsets 6 and 7 cut at 8.
            if (little && off % 2 == 0 && off + 1 < len && base[off + 1] == 0)
                return FBufferPos + off + 2;
            if (!little && off % 2 == 1 && base[off - 1] == 0)
                return FBufferPos + off + 1;
            // An LF byte inside another character is skipped and the search goes on before it.
            n = off;
        }
        partial = true;
        // A trailing high surrogate goes to the next block with its second unit.
        if (len >= 2 && IsHighSurrogate(little ? base[len - 1] : base[len - 2]))
            len -= 2;
        return FBufferPos + len;
    }
    }
    return windowEnd;
}

void TBlockTextReader::LoadBlock()
{
    FillBuffer();
    const qsizetype windowEnd = std::min<qsizetype>(FBufferPos + BlockSize, FBuffer.size());
    // Only the file's last bytes are taken whole; any other block goes through BlockCut so no
    // character is split between decodes.
    const bool atEnd = windowEnd == FBuffer.size() && FFilePos >= FFileSize;
    bool partialCut = false;
    const qsizetype cut = atEnd ? windowEnd : BlockCut(windowEnd, partialCut);
    const QByteArrayView bytes = QByteArrayView(FBuffer).sliced(FBufferPos, cut - FBufferPos);
    // The decode buffer only grows, so after the first block it is usually reused as is.
    const qsizetype space = FDecoder.requiredSpace(bytes.size());
    if (FDecoded.size() < space)
        FDecoded.resize(space);
    const QChar* decodedEnd = FDecoder.appendToBuffer(FDecoded.data(), bytes);
    const QStringView text(FDecoded.constData(), decodedEnd - FDecoded.constData());
    // Taken before FBufferPos moves, so it is the file offset where these bytes began.
    FBlockStart = FileOffsetOf(FBufferPos);
    FBufferPos = cut;

    // A CR LF pair split by the cut ends one line, not two.
    qsizetype from = FPendingCR && text.startsWith(QLatin1Char('\n')) ? 1 : 0;
    // Example: "a\r" then "\nb": the first ends with a break, the second gets from = 1, so "b"
    // follows "a" with no empty line between.
    const bool endsWithBreak = text.size() > from && (text.back() == u'\n' || text.back() == u'\r');
    FPendingCR = text.size() > from && text.back() == u'\r';
    QStringList lines = SplitTextLines(text.sliced(from));

    if (FFirstBlock) {
        FFirstBlock = false;
        if (!lines.isEmpty()) {
            // The first U+FEFF in the first line and everything before it are removed.
            const qsizetype mark = lines.front().indexOf(QChar(ByteOrderMark));
            if (mark >= 0)
                lines.front().remove(0, mark + 1);
        }
    }

    // The line held back from the previous block goes on here.
    if (FLineIndex < FLines.size()) {
        // Through ReadLine, only the block's last line is left; when partial it is joined to the
        // new first line, otherwise it goes before it.
        QString held = std::move(FLines.back());
        if (FPartial && !lines.isEmpty()) {
            held.append(lines.front());
            lines.front() = std::move(held);
        } else {
            lines.prepend(std::move(held));
        }
    }
    FLines = std::move(lines);
    FLineIndex = 0;
    FPartial = !endsWithBreak;
}

double TBlockTextReader::ReadFraction() const
{
    // -1 also for a closed or empty file, where no share can be given.
    if (!FOpen || FFileSize <= 0 || FFileSize == UnknownSize)
        return -1;
    const qint64 blockEnd = FileOffsetOf(FBufferPos);
    // Example: a block from 0 to 4 MiB of an 8 MiB file, 250 of its 1000 lines handed out: (0 + 4
    // MiB × 0.25) / 8 MiB = 0.125.
    const double inBlock = FLines.isEmpty() ? 1.0 : double(FLineIndex) / double(FLines.size());
    return std::clamp((double(FBlockStart) + double(blockEnd - FBlockStart) * inBlock) / double(FFileSize), 0.0, 1.0);
}

void TBlockTextReader::ReadLine()
{
    // The last line of a block may go on in the next one, so it is handed out
    // only once the next block is loaded or the file is at its end.
    while (FLineIndex + 1 >= FLines.size() && HasUnreadBytes())
        LoadBlock();
    // Lines are moved out, as each is handed out once; with none left the line number still counts
    // up.
    if (FLineIndex < FLines.size())
        FCurrentLine = std::move(FLines[FLineIndex++]);
    else
        FCurrentLine.clear();
    ++FLineNumber;
}

void TBlockTextReader::ReadLineBytes()
{
    ++FLineNumber;
    qsizetype scanned = 0;  // bytes after FBufferPos known to hold no line break
    for (;;) {
        const char* base = FBuffer.constData() + FBufferPos;
        const qsizetype size = FBuffer.size() - FBufferPos;
        // Bytes remain on disk or beyond the in-memory copy.
        const bool more = FFilePos < FFileSize;
        const qsizetype end = FindByteLineBreak(base, scanned, size);
        // A CR as the last byte read may be the first half of a CR LF.
        if (end < size && !(base[end] == '\r' && end + 1 == size && more)) {
            FCurrentBytes = QByteArrayView(base, end);
            // The break's length: 2 for CR LF, 1 for a lone CR or LF, so lines end where ReadLine
            // ends them.
            FBufferPos += end + (base[end] == '\r' && end + 1 < size && base[end + 1] == '\n' ? 2 : 1);
            break;
        }
        // At the end of the data the rest is the last line, empty when nothing is left.
        if (!more) {
            FCurrentBytes = QByteArrayView(base, size);
            FBufferPos += size;
            break;
        }
        // Scanning resumes where it stopped, so a long line is not searched again from its start
        // after each fill.
        scanned = end < size ? end : size;
        // From disk this first drops the bytes before FBufferPos, which is why base is taken
        // afresh each round.
        FillBuffer(size + BlockSize);
    }
    if (FFirstBlock) {
        FFirstBlock = false;
        // The byte-order mark's bytes and everything before them are cut from the first line of a
        // pass from offset 0.
        const qsizetype mark = FCurrentBytes.indexOf(QByteArrayView("\xEF\xBB\xBF"));
        if (mark >= 0)
            FCurrentBytes = FCurrentBytes.sliced(mark + 3);
    }
}
