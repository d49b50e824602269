// SPDX-License-Identifier: MIT
#include "UTextEncoding.h"

#include "UException.h"
#include "USourceFile.h"
#include "UTextCodec.h"

namespace {

constexpr qint64 TextCheckBytes = 4096;
// Fewer control characters than this are a damaged text, not binary data.
constexpr qsizetype MinBinaryControls = 8;

}  // namespace

QByteArray ReadFileHead(const QString& fileName, qint64 count)
{
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (!file->isOpen())
        return QByteArray();
    return file->read(count);
}

QByteArray ReadBom(const QString& fileName)
{
    return BomOf(EncodingFromBom(ReadFileHead(fileName, 3)));
}

QString EncodingNameOfBom(const QByteArray& bom)
{
    const QString encoding = EncodingFromBom(bom);
    return encoding.isEmpty() ? Encodings::Ansi : encoding;
}

QString GuessEncodingName(const QString& fileName)
{
    return GuessEncodingNameOfHead(ReadFileHead(fileName, 4));
}

QString GuessEncodingNameOfHead(const QByteArray& head)
{
    if (head.size() < 4)
        return Encodings::Utf8;
    if (head[0] == 0 && head[2] == 0)
        return Encodings::UnicodeBigEndian;
    if (head[1] == 0 && head[3] == 0)
        return Encodings::Unicode;
    return Encodings::Utf8;
}

QString DetectEncodingName(const QString& fileName)
{
    const QByteArray bom = ReadBom(fileName);
    return bom.isEmpty() ? GuessEncodingName(fileName) : EncodingNameOfBom(bom);
}

TTextUnit TextUnitOf(const QString& encodingName)
{
    if (encodingName == Encodings::Unicode)
        return TTextUnit::Utf16LE;
    if (encodingName == Encodings::UnicodeBigEndian)
        return TTextUnit::Utf16BE;
    return TTextUnit::Byte;
}

QStringDecoder DecoderOf(const QString& encodingName)
{
    QStringConverter::Encoding encoding = QStringConverter::System;
    switch (TextUnitOf(encodingName)) {
    case TTextUnit::Utf16LE: encoding = QStringConverter::Utf16LE; break;
    case TTextUnit::Utf16BE: encoding = QStringConverter::Utf16BE; break;
    case TTextUnit::Byte:
        if (encodingName == Encodings::Utf8)
            encoding = QStringConverter::Utf8;
        break;
    }
    // Every block is decoded on its own (it ends on a character boundary), and
    // a mark is kept as U+FEFF so that only the file's first line loses it.
    return QStringDecoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

QString DecodeBytes(QByteArrayView bytes, const QString& encodingName)
{
    QStringDecoder decoder = DecoderOf(encodingName);
    return decoder.decode(bytes);
}

void CheckIsTextFile(const QString& fileName)
{
    const std::unique_ptr<QIODevice> device = OpenSourceFile(fileName);
    if (!device->isOpen())
        return;  // the reader says why it cannot be opened
    const QByteArray head = device->read(TextCheckBytes);
    const QString bomEncoding = EncodingFromBom(head);
    const QString text = DecodeBytes(head, bomEncoding.isEmpty() ? GuessEncodingNameOfHead(head) : bomEncoding);
    // JSON has no control characters but blanks. A damaged record with a
    // stray one, even a zero byte, is refused on its own further on, and some
    // tools end a file with zero bytes; binary data (archives, pictures,
    // databases, unknown compressions) have them all through, about one
    // character in ten. Zero bytes alone (a decompression bomb of them) are
    // no JSON either.
    QStringView view(text);
    while (!view.isEmpty() && view.back().unicode() == 0)
        view.chop(1);
    qsizetype controls = 0;
    for (const QChar ch : view) {
        const char16_t c = ch.unicode();
        controls += c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A;
    }
    const bool onlyZeros = view.isEmpty() && !text.isEmpty();
    if (!onlyZeros && (controls < MinBinaryControls || controls * 20 <= view.size()))
        return;
    const QString compression = CompressionOf(*device);
    if (compression.isEmpty())
        throw EInOutError(QStringLiteral("File \"%1\" is not JSON: it starts like binary data, and it is no %2 compressed file.")
                              .arg(fileName, TCompressionFormats::Instance().NamesText()));
    throw EInOutError(QStringLiteral("File \"%1\" is %2 compressed, but what it holds is binary data, not JSON text.")
                          .arg(fileName, compression));
}
