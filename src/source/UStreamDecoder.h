// SPDX-License-Identifier: MIT
#pragma once
// Decoders of compressed data streams, one small class per format, found by
// the first bytes of a file rather than by its name: users rename files, and a
// download or standard input has no telling name at all.

#include "UException.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

// What one Decode call did.
struct TDecodeStep {
    size_t Consumed = 0;
    size_t Produced = 0;
    bool StreamEnd = false;  // the stream's end marker (and trailer) was read
};

// Thrown for damaged compressed data, with the library's own words.
class EDecodeError : public Exception {
public:
    using Exception::Exception;
};

class TStreamDecoder {
public:
    virtual ~TStreamDecoder() = default;
    // Decodes from in into out as far as both allow. A call with no input
    // flushes what the decoder holds. Raises EDecodeError on damaged data.
    virtual TDecodeStep Decode(const char* in, size_t inSize, char* out, size_t outSize) = 0;
    // Ready for the next stream of a file of concatenated streams.
    virtual void Reset() = 0;
};

struct TCompressionFormat {
    QString Name;      // "gzip"
    QString Suffix;    // ".gz": how such a file's name usually ends, after its own extension
    QByteArray Magic;  // the first bytes of every stream of the format
    std::function<std::unique_ptr<TStreamDecoder>()> Create;
};

class TCompressionFormats {
public:
    static const TCompressionFormats& Instance();

    // The format whose magic bytes head starts with; none for any other text.
    const TCompressionFormat* Find(QByteArrayView head) const;
    // The longest magic: the bytes Find needs to decide.
    int MagicSize() const;
    // "gzip, zstd, bzip2 or xz", for messages.
    QString NamesText() const;
    // The name without a compression's suffix ("a.json.gz" gives "a.json").
    QString WithoutSuffix(const QString& fileName) const;
    const std::vector<TCompressionFormat>& Formats() const { return FFormats; }

private:
    TCompressionFormats();
    std::vector<TCompressionFormat> FFormats;
};
