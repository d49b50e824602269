// SPDX-License-Identifier: MIT
#include "UStreamDecoder.h"

#include <QStringList>
#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <algorithm>
#include <climits>

namespace {

// zlib and bzip2 count in unsigned int; the device never asks for more at once.
constexpr size_t MaxStep = UINT_MAX / 2;

// Inflates gzip through zlib; the z_stream keeps its state between calls, so one member's data may
// arrive over many Decode calls.
class TGzipDecoder final : public TStreamDecoder {
public:
    TGzipDecoder()
    {
        // 16 + 15: a gzip header and trailer around a deflate stream of any window size.
        if (inflateInit2(&FStream, 16 + MAX_WBITS) != Z_OK)
            throw EDecodeError(QStringLiteral("zlib cannot start: out of memory"));
    }
    ~TGzipDecoder() override { inflateEnd(&FStream); }

    TDecodeStep Decode(const char* in, size_t inSize, char* out, size_t outSize) override
    {
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
        // The sizes are capped at MaxStep to fit zlib's unsigned int; the caller then sees a
        // partial step and calls again.
        FStream.avail_in = uInt(std::min(inSize, MaxStep));
        FStream.next_out = reinterpret_cast<Bytef*>(out);
        FStream.avail_out = uInt(std::min(outSize, MaxStep));
        const uInt availIn = FStream.avail_in, availOut = FStream.avail_out;
        const int rc = inflate(&FStream, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that no progress was possible this time.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
            throw EDecodeError(FStream.msg ? QString::fromUtf8(FStream.msg) : QStringLiteral("zlib error %1").arg(rc));
        // Consumed and produced bytes are the drop in avail_in and avail_out during this call.
        return {availIn - FStream.avail_in, availOut - FStream.avail_out, rc == Z_STREAM_END};
    }

    // inflateReset keeps the allocated state and the gzip header and trailer mode, ready for the
    // next member.
    void Reset() override { inflateReset(&FStream); }

private:
    z_stream FStream{};
};

// Decodes zstd frames with a streaming context that is created once and reused.
class TZstdDecoder final : public TStreamDecoder {
public:
    TZstdDecoder() : FStream(ZSTD_createDStream())
    {
        if (!FStream)
            throw EDecodeError(QStringLiteral("zstd cannot start: out of memory"));
    }
    ~TZstdDecoder() override { ZSTD_freeDStream(FStream); }

    TDecodeStep Decode(const char* in, size_t inSize, char* out, size_t outSize) override
    {
        ZSTD_inBuffer input{in, inSize, 0};
        ZSTD_outBuffer output{out, outSize, 0};
        // ZSTD_decompressStream advances input.pos and output.pos, which are returned as the
        // consumed and produced counts.
        const size_t rc = ZSTD_decompressStream(FStream, &output, &input);
        if (ZSTD_isError(rc))
            throw EDecodeError(QString::fromUtf8(ZSTD_getErrorName(rc)));
        // 0: a frame is complete and all of it has been handed out.
        return {input.pos, output.pos, rc == 0};
    }

    // Resetting only the session starts a new frame while keeping the context's parameters.
    void Reset() override { ZSTD_DCtx_reset(FStream, ZSTD_reset_session_only); }

private:
    ZSTD_DStream* FStream;
};

class TBzip2Decoder final : public TStreamDecoder {
public:
    TBzip2Decoder() { Start(); }
    ~TBzip2Decoder() override { BZ2_bzDecompressEnd(&FStream); }

    TDecodeStep Decode(const char* in, size_t inSize, char* out, size_t outSize) override
    {
        FStream.next_in = const_cast<char*>(in);
        FStream.avail_in = unsigned(std::min(inSize, MaxStep));
        FStream.next_out = out;
        FStream.avail_out = unsigned(std::min(outSize, MaxStep));
        const unsigned availIn = FStream.avail_in, availOut = FStream.avail_out;
        const int rc = BZ2_bzDecompress(&FStream);
        if (rc != BZ_OK && rc != BZ_STREAM_END)
            throw EDecodeError(rc == BZ_DATA_ERROR_MAGIC ? QStringLiteral("not bzip2 data")
                               : rc == BZ_MEM_ERROR      ? QStringLiteral("out of memory")
                                                         : QStringLiteral("bzip2 data error %1").arg(rc));
        return {availIn - FStream.avail_in, availOut - FStream.avail_out, rc == BZ_STREAM_END};
    }

    void Reset() override
    {
        // bzip2 has no reset call, so the stream is ended and initialised again.
        BZ2_bzDecompressEnd(&FStream);
        Start();
    }

private:
    void Start()
    {
        FStream = bz_stream{};
        // The stream is zeroed so bzalloc, bzfree and opaque are null and bzip2 uses its default
        // allocators; verbosity 0 and small 0 choose the quiet, normal-memory decoder.
        if (BZ2_bzDecompressInit(&FStream, 0, 0) != BZ_OK)
            throw EDecodeError(QStringLiteral("bzip2 cannot start: out of memory"));
    }

    bz_stream FStream{};
};

class TXzDecoder final : public TStreamDecoder {
public:
    TXzDecoder() { Start(); }
    ~TXzDecoder() override { lzma_end(&FStream); }

    TDecodeStep Decode(const char* in, size_t inSize, char* out, size_t outSize) override
    {
        FStream.next_in = reinterpret_cast<const uint8_t*>(in);
        // liblzma counts in size_t, so no cap is needed here.
        FStream.avail_in = inSize;
        FStream.next_out = reinterpret_cast<uint8_t*>(out);
        FStream.avail_out = outSize;
        const lzma_ret rc = lzma_code(&FStream, LZMA_RUN);
        // LZMA_BUF_ERROR, like zlib's, only says that no progress was possible.
        if (rc != LZMA_OK && rc != LZMA_STREAM_END && rc != LZMA_BUF_ERROR)
            throw EDecodeError(MessageOf(rc));
        return {inSize - FStream.avail_in, outSize - FStream.avail_out, rc == LZMA_STREAM_END};
    }

    void Reset() override
    {
        lzma_end(&FStream);
        Start();
    }

private:
    void Start()
    {
        FStream = LZMA_STREAM_INIT;
        // UINT64_MAX sets no memory limit; flags 0 leave out LZMA_CONCATENATED, so the decoder
        // stops at each stream's end and the device resets it for the next one.
        if (lzma_stream_decoder(&FStream, UINT64_MAX, 0) != LZMA_OK)
            throw EDecodeError(QStringLiteral("xz cannot start: out of memory"));
    }

    // Turns a failing code into the text carried by EDecodeError; codes not listed show their
    // number.
    static QString MessageOf(lzma_ret rc)
    {
        switch (rc) {
        case LZMA_MEM_ERROR: return QStringLiteral("out of memory");
        case LZMA_FORMAT_ERROR: return QStringLiteral("not xz data");
        case LZMA_OPTIONS_ERROR: return QStringLiteral("unsupported xz options");
        case LZMA_DATA_ERROR: return QStringLiteral("compressed data are corrupt");
        default: return QStringLiteral("xz error %1").arg(int(rc));
        }
    }

    lzma_stream FStream = LZMA_STREAM_INIT;
};

// Builds a decoder of type T; the format table stores one of these per format as its factory.
template <class T>
std::unique_ptr<TStreamDecoder> Make()
{
    return std::make_unique<T>();
}

}  // namespace

const TCompressionFormats& TCompressionFormats::Instance()
{
    // A function-local static is built once, on first use, even if several threads ask for it at
    // the same time.
    static const TCompressionFormats formats;
    return formats;
}

TCompressionFormats::TCompressionFormats()
{
    // Each entry gives name, file suffix, magic bytes and decoder factory. Find returns the first
    // entry whose magic starts the head, so the order decides the match if one magic began with
    // another.
    FFormats = {
        {QStringLiteral("gzip"), QStringLiteral(".gz"), QByteArray("\x1f\x8b", 2), Make<TGzipDecoder>},
        {QStringLiteral("zstd"), QStringLiteral(".zst"), QByteArray("\x28\xb5\x2f\xfd", 4), Make<TZstdDecoder>},
        {QStringLiteral("bzip2"), QStringLiteral(".bz2"), QByteArray("BZh"), Make<TBzip2Decoder>},
        {QStringLiteral("xz"), QStringLiteral(".xz"), QByteArray("\xfd" "7zXZ\x00", 6), Make<TXzDecoder>},
    };
}

// A head shorter than a magic cannot match it, so an empty or short file gives nullptr, meaning
// plain.
const TCompressionFormat* TCompressionFormats::Find(QByteArrayView head) const
{
    for (const TCompressionFormat& format : FFormats)
        if (head.startsWith(format.Magic))
            return &format;
    return nullptr;
}

// The longest magic, 6 bytes with this table, so one read of the head covers every format.
int TCompressionFormats::MagicSize() const
{
    qsizetype size = 0;
    for (const TCompressionFormat& format : FFormats)
        size = std::max(size, format.Magic.size());
    return int(size);
}

// Joins the names for messages: with this table it gives "gzip, zstd, bzip2 or xz".
QString TCompressionFormats::NamesText() const
{
    QStringList names;
    for (const TCompressionFormat& format : FFormats)
        names << format.Name;
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// The suffix is matched case-insensitively and only the first matching one is removed:
// "data.CSV.GZ" gives "data.CSV".
QString TCompressionFormats::WithoutSuffix(const QString& fileName) const
{
    for (const TCompressionFormat& format : FFormats)
        if (fileName.endsWith(format.Suffix, Qt::CaseInsensitive))
            return fileName.chopped(format.Suffix.size());
    return fileName;
}
