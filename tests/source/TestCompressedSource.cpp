// SPDX-License-Identifier: MIT
#include "TestCompress.h"
#include "TestUtil.h"
#include "UBlockTextReader.h"
#include "UJsonObjectReader.h"
#include "UJsonTree.h"
#include "USourceFile.h"
#include "UTextFileUtil.h"
#include "UTxtFileLineCounter.h"

#include <gtest/gtest.h>

namespace {

// JSON lines past one 4 MiB block of the line reader and past several input
// chunks of the decompressor, with text that does not compress to nothing.
QByteArray ManyJsonLines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("{\"id\": %1, \"name\": \"name %2\", \"code\": \"%3\"}\n")
                    .arg(i)
                    .arg(i * 7919 % 100003)
                    .arg(QString::number(quint64(i) * 2654435761u % 4294967291u, 36))
                    .toUtf8();
    return text;
}

QStringList ObjectTexts(TJsonObjectReader& reader)
{
    QStringList texts;
    reader.Rewind();
    while (reader.HasMoreObjects()) {
        reader.ReadNextObject();
        texts << reader.ObjectText();
    }
    return texts;
}

QStringList Lines(const QString& fileName)
{
    QStringList lines;
    TBlockTextReader reader;
    reader.OpenTextFile(fileName);
    while (reader.HasMoreLines()) {
        reader.ReadLine();
        lines << reader.CurrentLine();
    }
    return lines;
}

TEST(CompressedSource, EveryFormatReadsLikeThePlainFile)
{
    TTestDir dir;
    const QByteArray text = ManyJsonLines(90000);
    ASSERT_GT(text.size(), TBlockTextReader::BlockSize);
    const QString plain = dir.File(QStringLiteral("plain.json"));
    WriteFileBytes(plain, text);
    auto plainReader = TJsonObjectReader::CreateForFile(plain);
    const QStringList objects = ObjectTexts(*plainReader);
    ASSERT_EQ(objects.size(), 90000);
    const QStringList lines = Lines(plain);
    const QString preview = FilePreviewText(plain, 90000);

    for (const QString& format : CompressionNames()) {
        SCOPED_TRACE(format.toStdString());
        // No telling extension: the first bytes decide.
        const QString path = dir.File(format + QStringLiteral(".json"));
        WriteFileBytes(path, Compress(format, text));
        EXPECT_EQ(CompressionOf(*OpenSourceFile(path)), format);
        auto reader = TJsonObjectReader::CreateForFile(path);
        EXPECT_TRUE(dynamic_cast<TOneLineJsonObjectReader*>(reader.get()));
        EXPECT_EQ(reader->ObjectCount(), 90000);
        EXPECT_EQ(reader->FirstValue()->ToString(), plainReader->FirstValue()->ToString());
        // Twice: the second pass decompresses the file again from its start.
        EXPECT_EQ(ObjectTexts(*reader), objects);
        EXPECT_EQ(ObjectTexts(*reader), objects);
        EXPECT_EQ(Lines(path), lines);
        EXPECT_EQ(TTxtFileLineCounter::CountLines(path), 90000);
        EXPECT_EQ(FilePreviewText(path, 90000), preview);
        EXPECT_EQ(LoadTextFile(path), LoadTextFile(plain));
    }
}

// A document that is one array is read an element at a time, at offsets into
// the decompressed text; going back to an element starts the stream again.
TEST(CompressedSource, ArrayDocumentElementsInOrderAndBack)
{
    TTestDir dir;
    QByteArray text = "[\n";
    for (int i = 0; i < 30000; ++i)
        text += QStringLiteral("%1{\"n\": %2, \"pad\": \"%3\"}\n").arg(i ? "," : "").arg(i).arg(QString(40, QChar(u'a' + i % 26))).toUtf8();
    text += "]\n";
    const QString path = dir.File(QStringLiteral("array.json.gz"));
    WriteFileBytes(path, Compress(QStringLiteral("gzip"), text));
    auto reader = TJsonObjectReader::CreateForFile(path);
    TJsonValue* root = reader->FirstValue();
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ElementCount(), 30000);
    for (int i : {0, 1, 17000, 29999, 5, 29998}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(root->GetElement(i)->GetItem(u"n")->ToString(), QString::number(i));
    }
}

TEST(CompressedSource, ConcatenatedStreamsAreOneText)
{
    TTestDir dir;
    for (const QString& format : CompressionNames()) {
        SCOPED_TRACE(format.toStdString());
        const QString path = dir.File(format);
        WriteFileBytes(path, Compress(format, "{\"a\": 1}\n{\"a\": 2}\n") + Compress(format, "{\"a\": 3}\n"));
        auto reader = TJsonObjectReader::CreateForFile(path);
        EXPECT_EQ(ObjectTexts(*reader), QStringList({"{\"a\": 1}", "{\"a\": 2}", "{\"a\": 3}"}));
    }
}

// The device on its own: forward and backward seeks, its end and its size.
TEST(CompressedSource, DeviceSeeksAndKnowsItsEnd)
{
    TTestDir dir;
    const QByteArray text = ManyJsonLines(20000);
    const QString path = dir.File(QStringLiteral("d.zst"));
    WriteFileBytes(path, Compress(QStringLiteral("zstd"), text));
    const std::unique_ptr<QIODevice> device = OpenSourceFile(path);
    ASSERT_TRUE(device->isOpen());
    EXPECT_EQ(device->size(), 0);  // unknown until the end has been read
    EXPECT_EQ(device->read(10), text.left(10));
    ASSERT_TRUE(device->seek(500000));
    EXPECT_EQ(device->read(100), text.mid(500000, 100));
    ASSERT_TRUE(device->seek(3));
    EXPECT_EQ(device->read(7), text.mid(3, 7));
    EXPECT_EQ(device->readLine(), text.mid(10, text.indexOf('\n') - 9));
    EXPECT_EQ(device->readAll(), text.mid(text.indexOf('\n') + 1));
    EXPECT_TRUE(device->atEnd());
    EXPECT_EQ(device->size(), text.size());
    EXPECT_FALSE(device->seek(text.size() + 1));
}

// Damaged data fail every reader with the file's name and what is wrong,
// never as a parser's complaint about some character.
TEST(CompressedSource, DamagedAndForeignFilesNameTheFile)
{
    TTestDir dir;
    const QByteArray gzip = Compress(QStringLiteral("gzip"), ManyJsonLines(2000));
    QByteArray flipped = gzip;
    for (qsizetype i = flipped.size() / 2; i < flipped.size() / 2 + 64; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);
    QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    for (int i = 0; i < 400; ++i)
        binary += char(i * 37 % 256);
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } rows[] = {
        {"cut short", gzip.left(gzip.size() - 300), QStringLiteral("is cut short: its gzip data end before the end of the compressed stream")},
        {"cut in the trailer", gzip.left(gzip.size() - 4), QStringLiteral("is cut short: its gzip data end")},
        {"damaged", flipped, QStringLiteral("is damaged: its gzip data cannot be decompressed")},
        {"zstd cut short", Compress(QStringLiteral("zstd"), ManyJsonLines(2000)).chopped(50), QStringLiteral("is cut short: its zstd data")},
        {"binary", binary, QStringLiteral("is not JSON: it starts like binary data, and it is no gzip, zstd, bzip2 or xz compressed file")},
        {"compressed binary", Compress(QStringLiteral("xz"), binary), QStringLiteral("is xz compressed, but what it holds is binary data")},
        {"zero bytes alone", QByteArray(1 << 20, '\0'), QStringLiteral("is not JSON: it starts like binary data")},
        {"a bomb of zero bytes", Compress(QStringLiteral("gzip"), QByteArray(64 << 20, '\0')),
         QStringLiteral("is gzip compressed, but what it holds is binary data")},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("f%1.json").arg(n++));
        WriteFileBytes(path, r.bytes);
        const QString error = ErrorOf([&] { TJsonObjectReader::CreateForFile(path); });
        EXPECT_TRUE(error.contains(QStringLiteral("File \"") + path + QStringLiteral("\" ") + r.message)) << error.toStdString();
    }
}

// Brackets nested deeper than the parser allows are refused where the parser
// stops, without reading on through the rest of the file.
TEST(CompressedSource, ABombOfBracketsEndsAtItsDepthLimit)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("b.json.gz"));
    WriteFileBytes(path, Compress(QStringLiteral("gzip"), QByteArray(64 << 20, '[')));
    EXPECT_EQ(ErrorOf([&] { TJsonObjectReader::CreateForFile(path); }),
              QStringLiteral("Nesting deeper than 1000 levels, at line 1, col 1001"));
}

// Text with a stray control character, even a zero byte, or with trailing
// zero bytes is still text: its damaged record is refused on its own.
TEST(CompressedSource, StrayControlsAndTrailingZerosAreText)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("t.json"));
    const QByteArray lines = ManyJsonLines(3);
    WriteFileBytes(path, lines + QByteArray("{\"a\": 1}\x1c\n{\"a\": 2}\n\x1a\0\0", 22));
    EXPECT_EQ(ErrorOf([&] { CheckIsTextFile(path); }), QString());
    WriteFileBytes(path, lines + QByteArray("{\"a\": 1}\n\0{\"a\": 2}\n", 19));
    EXPECT_EQ(ErrorOf([&] { CheckIsTextFile(path); }), QString());
    QByteArray binary;
    for (int i = 0; i < 300; ++i)
        binary += char(i * 37 % 256);
    WriteFileBytes(path, lines + binary);
    EXPECT_FALSE(ErrorOf([&] { CheckIsTextFile(path); }).isEmpty());
}

}  // namespace
