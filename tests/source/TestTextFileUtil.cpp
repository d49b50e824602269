// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UException.h"
#include "UTextCodec.h"
#include "UTextEncoding.h"
#include "UTextFileUtil.h"
#include "UUserLocale.h"

#include <gtest/gtest.h>

namespace {

// Fixture whose Write puts bytes into a named file of a test folder; the default name is reused,
// so each call replaces the previous file.
class TextFileUtilTest : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes, const QString& name = QStringLiteral("file.txt"))
    {
        const QString path = FDir.File(name);
        WriteFileBytes(path, bytes);
        return path;
    }
    TTestDir FDir;
};

// ReadBom returns just the mark bytes, or none when the file is shorter than a whole mark;
// DetectEncodingName also guesses UTF-16 from the first four bytes and otherwise answers UTF-8.
TEST_F(TextFileUtilTest, MarksAndEncodingNames)
{
    struct TRow {
        const char* Name;
        QByteArray Bytes;
        QByteArray Bom;
        QString Detected;
    };
    // The row of three zero bytes shows that fewer than four bytes give no UTF-16 guess, even when
    // all of them are zero.
    const TRow rows[] = {
        {"UTF-8 mark", "\xEF\xBB\xBF{}", "\xEF\xBB\xBF", Encodings::Utf8},
        {"UTF-16LE mark", "\xFF\xFE{\0", "\xFF\xFE", Encodings::Unicode},
        {"UTF-16BE mark", QByteArray("\xFE\xFF\0{", 4), "\xFE\xFF", Encodings::UnicodeBigEndian},
        {"mark alone", "\xFF\xFE", "\xFF\xFE", Encodings::Unicode},
        {"one byte", "\xFF", "", Encodings::Utf8},
        {"cut UTF-8 mark", "\xEF\xBB", "", Encodings::Utf8},
        {"guessed LE", QByteArray("{\0\r\0", 4), "", Encodings::Unicode},
        {"guessed BE", QByteArray("\0{\0\r", 4), "", Encodings::UnicodeBigEndian},
        {"plain text", "{\"a\":1}", "", Encodings::Utf8},
        {"three zero bytes are too short to guess", QByteArray(3, '\0'), "", Encodings::Utf8},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString path = Write(row.Bytes);
        EXPECT_EQ(ReadBom(path), row.Bom);
        EXPECT_EQ(DetectEncodingName(path), row.Detected);
    }
    // Without a mark EncodingNameOfBom answers Ansi, while DetectEncodingName answers UTF-8 for an
    // unmarked file.
    EXPECT_EQ(EncodingNameOfBom(QByteArray()), Encodings::Ansi);
    EXPECT_EQ(EncodingNameOfBom("\xEF\xBB\xBF"), Encodings::Utf8);
    EXPECT_EQ(EncodingNameOfBom("\xFE\xFF"), Encodings::UnicodeBigEndian);
    // A missing file gives an empty mark, not an exception.
    EXPECT_EQ(ReadBom(QStringLiteral("/nonexistent/a")), QByteArray());
}

TEST_F(TextFileUtilTest, FirstLineIsDecodedByTheMarkOnly)
{
    // Guessed as UTF-16 for counting, but without a mark it is read as Ansi.
    const QString path = Write(QByteArray("{\0\r\0\n\0}\0", 8));
    // Read one byte per character, the bytes give '{' and then a zero character, and the line ends
    // at the CR that follows.
    EXPECT_EQ(ReadFirstLine(path), QString(QStringLiteral("{")) + QChar(0));
    // With a UTF-16LE mark the text is decoded as such and the CR LF is dropped from the line.
    EXPECT_EQ(ReadFirstLine(Write(EncodeText(QStringLiteral("\u00e9t\u00e9\r\nx"), Encodings::Unicode, true))),
              QStringLiteral("\u00e9t\u00e9"));
    // An empty file gives a null QString.
    EXPECT_EQ(ReadFirstLine(Write("")), QString());
}

TEST_F(TextFileUtilTest, FirstLinesAreTrimmedAtTheRight)
{
    // UTF-16BE without a mark, so the encoding is passed in; trailing blanks and the tab go, the
    // leading blanks of "  a" stay, and the empty line counts.
    const QString path = Write(EncodeText(QStringLiteral("  a  \r\nb\t\n\nc\nd"), Encodings::UnicodeBigEndian, false));
    EXPECT_EQ(ReadFirstLines(path, 4, Encodings::UnicodeBigEndian), QStringList({"  a", "b", "", "c"}));
    // Asking for 10 lines returns the 5 the text has.
    EXPECT_EQ(ReadFirstLines(path, 10, Encodings::UnicodeBigEndian).size(), 5);
}

TEST_F(TextFileUtilTest, LastLines)
{
    const QString path = Write("1\n2\r\n3\n4");
    // LF and CR LF both end lines, and "4" counts though no break follows it.
    EXPECT_EQ(ReadLastLines(path, 2), QStringList({"3", "4"}));
    EXPECT_EQ(ReadLastLines(path, 10), QStringList({"1", "2", "3", "4"}));
    // The 8-bit text ends at its first zero byte.
    EXPECT_EQ(ReadLastLines(Write(QByteArray("1\n2\n\0" "3\n4", 8)), 5), QStringList({"1", "2"}));
    // Only the last MiB is read: its first line is cut.
    QByteArray big = QByteArray("first\n") + QByteArray(1048576, 'x');
    // The file is 6 + 1,048,576 + 5 bytes; its last 1,048,576 bytes are the last 1,048,571 x's
    // plus "\nend\n", so the first tail line is that cut run and "first" is never read.
    big.append("\nend\n");
    const QStringList tail = ReadLastLines(Write(big), 5);
    ASSERT_EQ(tail.size(), 2);
    EXPECT_EQ(tail[0], QString(1048576 - 5, QLatin1Char('x')));
    EXPECT_EQ(tail[1], QStringLiteral("end"));
}

TEST_F(TextFileUtilTest, PreviewText)
{
    // 150 lines of "line i" with two trailing spaces, more than the 80 head lines and 20 tail
    // lines the expected text keeps.
    QByteArray many;
    for (int i = 1; i <= 150; ++i)
        many += "line " + QByteArray::number(i) + "  \n";
    QString expected;
    for (int i = 1; i <= 80; ++i)
        expected += QStringLiteral("line %1\r\n").arg(i);
    expected += QStringLiteral("\r\n\r\n...\r\n\r\n\r\n");
    for (int i = 131; i <= 150; ++i)
        expected += QStringLiteral("line %1  \r\n").arg(i);
    EXPECT_EQ(FilePreviewText(Write(many), 150), expected);

    // Three lines fit whole: each ends in CR LF, the last gets one though the file has none, and
    // no separator is added.
    EXPECT_EQ(FilePreviewText(Write("a\nb\nc"), 3), QStringLiteral("a\r\nb\r\nc\r\n"));

    // Few long lines: the first 100,000 characters.
    const QString longLine = QString(60000, QChar(0x20AC)) + QString(60000, QLatin1Char('y'));
    const QString path = Write(EncodeText(longLine + QStringLiteral("\n{}"), Encodings::Utf8, true));
    EXPECT_EQ(FilePreviewText(path, 2), longLine.left(100000) + QStringLiteral("\r\n\r\n...\r\n\r\n\r\n"));
}

// The source page's text view takes the preview from the file's head and
// end alone: the same text as with the file's line count, without a pass
// over the file; a head of few long lines is shown as one.
TEST_F(TextFileUtilTest, PreviewTextWithoutALineCount)
{
    // Each row checks that the preview made without a count equals the one made with the given
    // count, e.g. 2 for "a\nb\n", whose final break ends the second line.
    QByteArray many;
    for (int i = 1; i <= 150; ++i)
        many += "line " + QByteArray::number(i) + "\n";
    QByteArray longLines;
    // Five lines of 150,000 letters each, 750,005 bytes in all; the count-free preview must match
    // the preview made with a count of 2.
    for (int i = 0; i < 5; ++i)
        longLines += QByteArray(150000, 'a' + char(i)) + '\n';
    const struct {
        const char* name;
        QByteArray text;
        int lines;  // the count the preview is the same as with
    } rows[] = {
        {"three lines", "a\nb\nc", 3},
        {"a last line break", "a\nb\n", 2},
        {"150 lines", many, 150},
        {"one long line", QByteArray(300000, 'x'), 1},
        {"few long lines past the head", longLines, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Write(r.text);
        EXPECT_EQ(FilePreviewText(path), FilePreviewText(path, r.lines));
    }
}

// Below 1024 the size is shown in bytes; up to 1,048,575 in KB with three decimals (1536 / 1024 =
// 1.500); from 1,048,576 in MB padded to width 7, e.g. "   1.000 MB".
TEST(FileSizeTextTest, Sizes)
{
    struct TRow {
        qint64 Size;
        QString Text;
    };
    const TRow rows[] = {
        {0, "0 Bytes"}, {512, "512 Bytes"}, {1023, "1023 Bytes"}, {1024, "1.000 KB"}, {1536, "1.500 KB"},
        {1048575, "1023.999 KB"}, {1048576, "   1.000 MB"}, {2147483648LL * 3, "6144.000 MB"},
    };
    // 2147483648 * 3 = 6,442,450,944 bytes does not fit a 32-bit int and must still show as
    // 6144.000 MB.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Size);
        EXPECT_EQ(FileSizeTextOf(row.Size), row.Text);
    }
    // The decimal separator follows the user locale set through the static TUserLocale::Set, so
    // the English default is put back afterwards for the tests that follow.
    TUserLocaleData comma = TUserLocaleData::English();
    comma.DecimalSeparator = QLatin1Char(',');
    TUserLocale::Set(comma);
    EXPECT_EQ(FileSizeTextOf(1536), QStringLiteral("1,500 KB"));
    TUserLocale::Set(TUserLocaleData::English());
}

TEST_F(TextFileUtilTest, LoadTextFileEndsEveryLineWithCrLf)
{
    // LF, CR LF and a lone CR each become CR LF, and the last line gets one too.
    EXPECT_EQ(LoadTextFile(Write(EncodeText(QStringLiteral("a\nb\r\nc\rd"), Encodings::Unicode, true))),
              QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    // The UTF-8 mark is not part of the loaded text.
    EXPECT_EQ(LoadTextFile(Write("\xEF\xBB\xBF[1]\n")), QStringLiteral("[1]\r\n"));
    EXPECT_EQ(LoadTextFile(Write("")), QString());
    // A missing file raises EInOutError rather than returning empty text.
    EXPECT_THROW(LoadTextFile(QStringLiteral("/nonexistent/a.json")), EInOutError);
}

TEST_F(TextFileUtilTest, NamesAndTimes)
{
    // Only the last extension goes: "a.b.json" gives "a.b", and a dot in a folder name such as
    // "data.d" is not taken for one.
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/data/orders.json")), QStringLiteral("orders"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/data/a.b.json")), QStringLiteral("a.b"));
    EXPECT_EQ(FileNameWithoutExt(QStringLiteral("/data.d/noext")), QStringLiteral("noext"));
    // A missing file gives an invalid QDateTime; a file just written must be dated within 60
    // seconds of now.
    EXPECT_FALSE(FileModifiedTime(QStringLiteral("/nonexistent/a")).isValid());
    const QDateTime time = FileModifiedTime(Write("x"));
    EXPECT_TRUE(time.isValid());
    EXPECT_LE(qAbs(time.secsTo(QDateTime::currentDateTime())), 60);
}

}  // namespace
