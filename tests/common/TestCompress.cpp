// SPDX-License-Identifier: MIT
#include "TestCompress.h"

#include <QStringList>
#include <bzlib.h>
#include <lzma.h>
#include <stdexcept>
#include <zlib.h>
#include <zstd.h>

namespace {

// Passing 16 + MAX_WBITS as the window bits makes zlib write a gzip header and trailer instead of
// a zlib wrapper; compression level 6, memory level 8.
QByteArray Gzip(const QByteArray& bytes)
{
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    // The buffer is deflateBound plus 32 spare bytes, so one deflate call with Z_FINISH can finish
    // the stream; if it cannot, rc is not Z_STREAM_END and the function throws.
    QByteArray out(int(deflateBound(&z, uLong(bytes.size()))) + 32, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    const int rc = deflate(&z, Z_FINISH);
    // total_out is the count of bytes written. deflateEnd runs before the check, so the stream
    // state is released even when deflate failed.
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate");
    return out;
}

QByteArray Zstd(const QByteArray& bytes)
{
    // ZSTD_compressBound is the worst-case size, so a single call at level 3 always fits.
    QByteArray out(qsizetype(ZSTD_compressBound(size_t(bytes.size()))), Qt::Uninitialized);
    const size_t n = ZSTD_compress(out.data(), size_t(out.size()), bytes.constData(), size_t(bytes.size()), 3);
    if (ZSTD_isError(n))
        throw std::runtime_error("ZSTD_compress");
    out.resize(qsizetype(n));
    return out;
}

QByteArray Bzip2(const QByteArray& bytes)
{
    // size is both input and output: the buffer's capacity on entry, and the length written on
    // return. For example, 1,000 input bytes give 1,000 + 10 + 600 = 1,610.
    unsigned size = unsigned(bytes.size() + bytes.size() / 100 + 600);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(bytes.constData()), unsigned(bytes.size()), 9, 0, 0)
        != BZ_OK)
        throw std::runtime_error("BZ2_bzBuffToBuffCompress");
    out.resize(qsizetype(size));
    return out;
}

QByteArray Xz(const QByteArray& bytes)
{
    // lzma_stream_buffer_bound sizes the buffer for preset 6 with a CRC64 check; pos advances to
    // the number of bytes written.
    QByteArray out(qsizetype(lzma_stream_buffer_bound(size_t(bytes.size()))), Qt::Uninitialized);
    size_t pos = 0;
    if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(bytes.constData()),
                                size_t(bytes.size()), reinterpret_cast<uint8_t*>(out.data()), &pos, size_t(out.size()))
        != LZMA_OK)
        throw std::runtime_error("lzma_easy_buffer_encode");
    out.resize(qsizetype(pos));
    return out;
}

}  // namespace

// The name must match exactly, so "GZIP" is unknown and throws invalid_argument.
QByteArray Compress(const QString& format, const QByteArray& bytes)
{
    if (format == QLatin1String("gzip"))
        return Gzip(bytes);
    if (format == QLatin1String("zstd"))
        return Zstd(bytes);
    if (format == QLatin1String("bzip2"))
        return Bzip2(bytes);
    if (format == QLatin1String("xz"))
        return Xz(bytes);
    throw std::invalid_argument("unknown compression");
}

// The list is built once on the first call and keeps the order the tests iterate in.
const QStringList& CompressionNames()
{
    static const QStringList names{QStringLiteral("gzip"), QStringLiteral("zstd"), QStringLiteral("bzip2"),
                                   QStringLiteral("xz")};
    return names;
}
