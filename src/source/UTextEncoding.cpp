#include "UTextEncoding.h"

#include "UTextCodec.h"

#include <QFile>

QByteArray ReadFileHead(const QString& fileName, qint64 count)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.read(count);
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
    const QByteArray head = ReadFileHead(fileName, 4);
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
