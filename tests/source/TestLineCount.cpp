// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UFileLineCountCache.h"
#include "UTextCodec.h"
#include "UTxtFileLineCounter.h"

#include <QDateTime>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Each row gives bytes and the expected count: a line feed ends a line, any rest after the last
// one is one more line, and a zero byte ends the text, so "a\nb" and "a\nb\n" both count 2 while
// "a\n" plus a zero byte counts 1.
TEST(LineCounterTest, Counts)
{
    struct TRow {
        const char* Name;
        QByteArray Bytes;
        qint64 Lines;
    };
    // In the UTF-16 rows lines are counted in 16-bit units, so a 0A byte that is half of a
    // character is no break, and the odd byte 'x' after "ab\n" still counts as a last line, giving
    // 2.
    const TRow rows[] = {
        {"last line without break", "a\nb", 2},
        {"last line with break", "a\nb\n", 2},
        {"empty", "", 0},
        {"one byte", "a", 1},
        {"lone zero byte", QByteArray(1, '\0'), 0},
        {"zero byte after the last break", QByteArray("a\n\0", 3), 1},
        {"zero byte inside the last line", QByteArray("a\nb\0", 4), 2},
        {"CR LF", "a\r\nb\r\n", 2},
        {"CR alone is no break", "a\rb\rc", 1},
        {"UTF-8 mark", "\xEF\xBB\xBF" "a\nb", 2},
        {"UTF-16LE mark, last line without break", EncodeText(QStringLiteral("a\r\nb"), Encodings::Unicode, true), 2},
        {"UTF-16LE mark, last line with break", EncodeText(QStringLiteral("a\nb\n"), Encodings::Unicode, true), 2},
        {"UTF-16BE mark", EncodeText(QStringLiteral("a\nb\nc"), Encodings::UnicodeBigEndian, true), 3},
        // U+0A41 holds a byte 0A that is no line feed in UTF-16.
        {"UTF-16LE guessed from 7B 00 0D 00", EncodeText(QStringLiteral("{\r\n\u0A41}"), Encodings::Unicode, false), 2},
        {"UTF-16BE guessed", EncodeText(QStringLiteral("a\n\u410A"), Encodings::UnicodeBigEndian, false), 2},
        {"UTF-16LE odd trailing byte", EncodeText(QStringLiteral("ab\n"), Encodings::Unicode, true) + 'x', 2},
    };
    TTestDir dir;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        // Every row writes the same path, so each row replaces the file of the one before.
        const QString path = dir.File(QStringLiteral("count.txt"));
        WriteFileBytes(path, row.Bytes);
        // The static count uses the class's own chunk size; the loop after it repeats the count
        // with chunks of 2, 3, 4 and 6 bytes, which can split marks, CR LF pairs and UTF-16 units
        // across reads.
        EXPECT_EQ(TTxtFileLineCounter::CountLines(path), row.Lines);
        // Every chunk size gives the same count.
        for (const qint64 chunk : {2, 3, 4, 6})
            EXPECT_EQ(TTxtFileLineCounter(path, chunk).CountLines(), row.Lines) << "chunk " << chunk;
    }
}

TEST(LineCounterTest, MissingFileHasNoLines)
{
    // A path that cannot be opened yields 0 and raises nothing.
    EXPECT_EQ(TTxtFileLineCounter::CountLines(QStringLiteral("/nonexistent/x.json")), 0);
}

// Long random files, so that the vector scan and its periodic sums run over
// many rounds, against a plain count.
TEST(LineCounterTest, LongFilesMatchAPlainCount)
{
    TTestDir dir;
    // Seed 42 makes the text the same on every run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (const QString& encoding : {Encodings::Utf8, Encodings::Unicode, Encodings::UnicodeBigEndian}) {
        SCOPED_TRACE(encoding.toStdString());
        QString text;
        qint64 expected = 0;
        while (text.size() < 300000) {
            // r runs from 0 to 19: 0 adds a line feed and is counted, 1 to 9 add 'b' to 'j', and
            // 10 to 19 add U+0A0A to U+0A13.
            const quint32 r = random.bounded(20);
            if (r == 0) {
                text += QLatin1Char('\n');
                ++expected;
            } else {
                text += QChar(char16_t(r < 10 ? u'a' + r : 0x0A00 + r));  // 0A bytes inside characters
            }
        }
        // The final 'x' leaves a last line without a break, which is why both checks expect
        // expected + 1.
        text += QLatin1Char('x');
        const QString path = dir.File(QStringLiteral("long.txt"));
        WriteFileBytes(path, EncodeText(text, encoding, true));
        EXPECT_EQ(TTxtFileLineCounter::CountLines(path), expected + 1);
        // A chunk of 4098 bytes must give the same count as the default chunk.
        EXPECT_EQ(TTxtFileLineCounter(path, 4096 + 2).CountLines(), expected + 1);
    }
}

// The cache counts again only when the size or last-write time differs; the lines below date the
// file 100 seconds back so that later checks can restore that exact time.
TEST(FileLineCountCacheTest, CountsAgainOnlyWhenTheFileChanged)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("cached.json"));
    WriteFileBytes(path, "1\n2\n3\n");
    QFile file(path);
    const QDateTime written = QDateTime::currentDateTime().addSecs(-100);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    TFileLineCountCache& cache = TFileLineCountCache::Instance();
    // The static GetLineCount fills the same cache the instance reads, as the next check shows by
    // still getting 3.
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 3);

    // Same size, same time: the cached count stands although the content differs.
    WriteFileBytes(path, "123456");
    // Writing moved the last-write time, so it is set back; "123456" has the same 6 bytes as
    // "1\n2\n3\n", so nothing the cache compares has changed.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(cache.LineCount(path), 3);

    // A new last-write time makes the next call count again.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(written.addSecs(1), QFileDevice::FileModificationTime));
    file.close();
    // "123456" has no line feed and counts as one line.
    EXPECT_EQ(cache.LineCount(path), 1);
    // Four lines make 8 bytes instead of 6, so the size alone forces a new count of 4.
    WriteFileBytes(path, "1\n2\n3\n4\n");
    EXPECT_EQ(cache.LineCount(path), 4);

    // Linux paths differ by letter case, and so do the entries.
    const QString upper = dir.File(QStringLiteral("CACHED.json"));
    // An entry for the upper-case name neither replaces nor answers for the lower-case one.
    WriteFileBytes(upper, "1\n");
    EXPECT_EQ(cache.LineCount(upper), 1);
    EXPECT_EQ(cache.LineCount(path), 4);
}

TEST(FileLineCountCacheTest, MissingFileCountsZeroUntilItAppears)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("later.json"));
    // The 0 for a missing file is not kept: once the file exists, "a\nb" counts 2.
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 0);
    WriteFileBytes(path, "a\nb");
    EXPECT_EQ(TFileLineCountCache::GetLineCount(path), 2);
}

}  // namespace
