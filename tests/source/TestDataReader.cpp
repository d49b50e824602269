// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UDebugHelper.h"
#include "UException.h"
#include "UFileLineCountCache.h"
#include "UFileReader.h"
#include "ULog.h"
#include "UMemoryLogAppender.h"
#include "UPartColumnDataReader.h"
#include "UPartRowDataReader.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Rows of "r<row>c<column>" values under the columns "A", "B", "C"; a reader
// that keeps its own 1-based cursor, like the JSON reader.
class TTableReader : public TDataReader {
    AMBERTIDE_CLASS(TTableReader)
public:
    // With countUnknown set, RowCountUnknown reports true while RowCount still returns the real
    // number of rows. Each case can then run once with the count hidden from the loop.
    explicit TTableReader(int rows, bool countUnknown = false) : FRows(rows), FCountUnknown(countUnknown)
    {
        FHasColumnNames = true;
    }
    // Open resets the 1-based cursor to row 1 and counts its calls, so a test can check how many
    // paths through a wrapper reach it.
    void Open() override { FRowIndex = 1; ++OpenCount; }
    void Close() override {}
    void GotoIndex(int index) override { FRowIndex = index; }
    // True while the cursor is within FRows. With 0 rows it is false right after Open.
    bool HasNext() override { return FRowIndex <= FRows; }
    void Next() override { ++FRowIndex; }
    // Column 0 becomes "A", 1 becomes "B" and 2 becomes "C" by offsetting the character code.
    QString ColumnName(int index) const override { return QString(QLatin1Char(char('A' + index))); }
    // The value names the current row and the 0-based column: row 11, column 2 gives "r11c2". A
    // test can tell from it which inner row a wrapper reached.
    QString ColumnValue(int index) const override { return QStringLiteral("r%1c%2").arg(FRowIndex).arg(index); }
    // The trailing "!" shows whether a wrapper went through FilteredValue or ColumnValue of the
    // inner reader.
    QString FilteredValue(int index) const override { return ColumnValue(index) + QLatin1Char('!'); }
    int RowCount() const override { return FRows; }
    bool RowCountUnknown() const override { return FCountUnknown; }
    int ColumnCount() const override { return 3; }
    QString SourceText() const override { return QStringLiteral("table"); }
    QString BadFileName() const override { return QStringLiteral("table_bad.txt"); }

    // Read by RowIndexCountsFromTheFirstRow to count the Open calls that got through the filter.
    int OpenCount = 0;

private:
    int FRows;
    bool FCountUnknown;
};

// The engine's loop: GotoIndex(1), then rows until HasNext is false or
// RowIndex passes RowCount, which is not asked for while it is unknown.
// Returns the first column's values.
QStringList ConvertLoop(TDataReader& reader)
{
    QStringList values;
    reader.Open();
    const bool unknown = reader.RowCountUnknown();
    // With an unknown count, RowCount is never asked and rowCount stays 0. The unknown flag alone
    // then lets the loop run.
    const int rowCount = unknown ? 0 : reader.RowCount();
    // A known count of zero skips GotoIndex, so a reader without rows is never positioned.
    if (unknown || rowCount > 0)
        reader.GotoIndex(1);
    // Stops at whichever comes first, HasNext turning false or RowIndex passing the count. A
    // window that skips 95 of 100 rows with a limit of 50 reports a RowCount of 5, so the loop
    // takes at most 5 rows.
    while (reader.HasNext() && (unknown || reader.RowIndex() <= rowCount)) {
        // FilteredValue is collected rather than ColumnValue, so the expected values carry the "!"
        // of the filtered path.
        values.append(reader.FilteredValue(0));
        reader.Next();
    }
    reader.Close();
    return values;
}

TEST(PartRowDataReaderTest, SkipAndLimit)
{
    struct TRow {
        const char* Name;
        int InnerRows, FirstRow, MaxRows, RowCount;
        const char* FirstValue;
    };
    // Each row gives the inner row count, the 1-based first row, the maximum rows, the expected
    // RowCount and the expected first value. First row 96 of 100 with a limit of 50 leaves rows 96
    // to 100, so RowCount is 5. First row 150 leaves nothing, and neither does a limit of 0.
    const TRow rows[] = {
        {"skip 10, load 50", 100, 11, 50, 50, "r11c0!"},
        {"skip 95, load 50", 100, 96, 50, 5, "r96c0!"},
        {"skip 0, load all", 100, 1, 1000, 100, "r1c0!"},
        {"first row beyond the rows", 100, 150, 50, 0, nullptr},
        {"max rows 0", 100, 1, 0, 0, nullptr},
    };
    for (const TRow& row : rows)
        for (const bool countUnknown : {false, true}) {
            SCOPED_TRACE(std::string(row.Name) + (countUnknown ? ", count unknown" : ""));
            TTableReader inner(row.InnerRows, countUnknown);
            TPartRowDataReader filter(&inner, row.FirstRow, row.MaxRows);
            filter.Open();
            EXPECT_EQ(filter.RowCountUnknown(), countUnknown);
            EXPECT_EQ(filter.RowCount(), row.RowCount);
            const QStringList values = ConvertLoop(filter);
            EXPECT_EQ(values.size(), row.RowCount);
            // A null FirstValue marks the cases that yield no rows, where values.value(0) would
            // only be an empty string.
            if (row.FirstValue) {
                EXPECT_EQ(values.value(0), QString::fromLatin1(row.FirstValue));
            }
        }
}

TEST(PartRowDataReaderTest, RowIndexCountsFromTheFirstRow)
{
    TTableReader inner(100);
    TPartRowDataReader filter(&inner, 11, 50);
    filter.Open();
    // Index 1 of the filter lands on inner row 11, the first row of the window, while the filter's
    // own RowIndex stays 1.
    filter.GotoIndex(1);
    EXPECT_EQ(filter.RowIndex(), 1);
    EXPECT_EQ(inner.RowIndex(), 11);
    // ColumnValue comes straight from the inner reader at row 11, without the "!" of the filtered
    // path.
    EXPECT_EQ(filter.ColumnValue(2), QStringLiteral("r11c2"));
    // Open, Reopen and OpenFirst all reach the inner Open.
    filter.Reopen();
    filter.OpenFirst(10);
    // Open, Reopen and OpenFirst(10) each reached the inner Open once, giving 3.
    EXPECT_EQ(inner.OpenCount, 3);
    EXPECT_FALSE(filter.RowCountUnknown());
    EXPECT_EQ(filter.SourceText(), QStringLiteral("table"));
}

TEST(PartColumnDataReaderTest, SelectsAndReordersColumns)
{
    TTableReader inner(2);
    // "2" picks inner column C, "-1" gives an empty column and "0" picks A. The output has one
    // column per list entry, in list order.
    const QStringList indexes = {"2", "-1", "0"};
    TPartColumnDataReaderAdapter adapter;
    TDataReader* reader = adapter.Wrap(&inner, &indexes);
    reader->Open();
    EXPECT_EQ(reader->ColumnCount(), 3);
    EXPECT_EQ(reader->ColumnName(0), QStringLiteral("C"));
    // A -1 entry has an empty name, and both its plain and filtered values are empty.
    EXPECT_EQ(reader->ColumnName(1), QString());
    EXPECT_EQ(reader->ColumnName(2), QStringLiteral("A"));
    reader->GotoIndex(2);
    // GotoIndex passes through to the inner reader, so at row 2 output column 0 reads inner column
    // 2.
    EXPECT_EQ(reader->ColumnValue(0), QStringLiteral("r2c2"));
    EXPECT_EQ(reader->ColumnValue(1), QString());
    EXPECT_EQ(reader->FilteredValue(1), QString());
    // Output column 2 maps to inner column 0, so the filtered value is the inner "r2c0" plus "!".
    EXPECT_EQ(reader->FilteredValue(2), QStringLiteral("r2c0!"));
    EXPECT_EQ(reader->RowCount(), 2);

    // The filter follows the list as it changes, entry by entry.
    QStringList changing = {"0", "1"};
    // The filter holds a pointer to the list and reads the entry on every call, so edits after
    // construction take effect without reopening.
    TPartColumnDataReader follower(&inner, &changing);
    follower.Open();
    follower.GotoIndex(1);
    EXPECT_EQ(follower.ColumnValue(1), QStringLiteral("r1c1"));
    changing[1] = QStringLiteral("2");
    EXPECT_EQ(follower.ColumnValue(1), QStringLiteral("r1c2"));
    // With a leading space the entry still reads as 2.
    changing[1].prepend(u' ');  // the same number, written otherwise
    EXPECT_EQ(follower.ColumnValue(1), QStringLiteral("r1c2"));
    // A non-number entry throws when the column is read, not when the list is changed.
    changing[1] = QStringLiteral("x");
    EXPECT_THROW(follower.ColumnValue(1), Exception);
    // Shrinking the list to one entry puts output column 1 out of range, which throws.
    changing = QStringList{QStringLiteral("1")};
    EXPECT_EQ(follower.ColumnValue(0), QStringLiteral("r1c1"));
    EXPECT_THROW(follower.ColumnValue(1), Exception);

    // A new Wrap replaces the filter.
    const QStringList one = {"1"};
    // The adapter now hands out the new filter, with one column.
    TDataReader* second = adapter.Wrap(&inner, &one);
    EXPECT_EQ(second->ColumnCount(), 1);
    EXPECT_EQ(adapter.Reader(), second);
}

TEST(PartColumnDataReaderTest, BadEntriesFailWithAMessage)
{
    TTableReader inner(1);
    // "x" is no number, "3" is past the inner columns 0 to 2, and "-2" is below -1, the only
    // negative entry that means an empty column. Each one throws on ColumnValue.
    const QStringList indexes = {"x", "3", "-2"};
    TPartColumnDataReader reader(&inner, &indexes);
    reader.Open();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_THROW(reader.ColumnValue(i), Exception);
    }
    // Index 3 is past the three list entries, so ColumnName throws as well.
    EXPECT_THROW(reader.ColumnName(3), Exception);
}

// A file reader over the lines of its file: one data column per
// comma-separated field of the first line.
class TLineFileReader : public TFileReader {
    AMBERTIDE_CLASS(TLineFileReader)
public:
    // LogFileInfo comes first, and per LogFileInfoOncePerFile it logs a given path only once. The
    // three names are then set whatever the file holds.
    void Open() override
    {
        LogFileInfo();
        FColumnNames = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
        FRowIndex = 1;
    }
    void Close() override {}
    void GotoIndex(int index) override { FRowIndex = index; }
    // The reader has exactly one row: HasNext is true only at row 1.
    bool HasNext() override { return FRowIndex <= 1; }
    void Next() override { ++FRowIndex; }
    int RowCount() const override { return 1; }

protected:
    // Data columns answer with their own index as text. The extra file-name column is answered by
    // the base reader, as FileNameColumn shows for index 3.
    QString ColumnValueNoFileName(int index) const override { return QString::number(index); }
};

class FileReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FPath = FDir.File(QStringLiteral("orders.json"));
        // Two LF-terminated lines of 12 bytes in all. LineCount and the log checks in
        // LogFileInfoOncePerFile rely on these numbers.
        WriteFileBytes(FPath, "1,2,3\n4,5,6\n");
    }
    TTestDir FDir;
    QString FPath;
};

TEST_F(FileReaderTest, FileNameColumn)
{
    TLineFileReader reader;
    reader.OpenFile(FPath);
    // The two lines are counted by OpenFile, before Open is called.
    EXPECT_EQ(reader.LineCount(), 2);
    // Turning the option on adds a fourth column after the three data columns.
    reader.SetFileNameAsColumn(true);
    reader.Open();
    EXPECT_EQ(reader.ColumnCount(), 4);
    EXPECT_EQ(reader.ColumnName(3), QStringLiteral("FileName"));
    EXPECT_EQ(reader.ColumnValue(3), QStringLiteral("orders.json"));
    EXPECT_EQ(reader.FilteredValue(1), QStringLiteral("1"));
    reader.SetFileNameWithoutExt(true);
    // The switch applies on the next ColumnValue, with no reopen.
    EXPECT_EQ(reader.ColumnValue(3), QStringLiteral("orders"));
    reader.SetFileNameAsColumn(false);
    EXPECT_EQ(reader.ColumnCount(), 3);
    // With the column off again, index 3 is out of range and throws.
    EXPECT_THROW(reader.ColumnName(3), Exception);
    EXPECT_EQ(reader.SourceText(), QStringLiteral("From File: ") + FPath);
    EXPECT_EQ(reader.DebugText(), QStringLiteral("DataReader class TLineFileReader\r\n Desc: From File: ") + FPath);
    EXPECT_EQ(reader.PositionText(), QStringLiteral(" Row 1"));
}

TEST_F(FileReaderTest, OpenFileChecks)
{
    TLineFileReader reader;
    try {
        reader.OpenFile(FDir.File(QStringLiteral("none.json")));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Can not find file: ") + FDir.File(QStringLiteral("none.json")));
    }
    try {
        // A directory gets the same message as a missing file.
        reader.OpenFile(FDir.Path());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Can not find file: ") + FDir.Path());
    }
    const QString empty = FDir.File(QStringLiteral("empty.json"));
    WriteFileBytes(empty, "");
    // The cache size is taken first, to show that an empty file fails before anything is counted
    // and stored.
    const int cached = TFileLineCountCache::Instance().Size();
    try {
        reader.OpenFile(empty);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The file is empty: ") + empty);
    }
    EXPECT_EQ(TFileLineCountCache::Instance().Size(), cached);  // failed before counting
    // No failed path is kept as the reader's file name.
    EXPECT_TRUE(reader.FileName().isEmpty());
}

TEST(BadFileNameTest, BesideTheSource)
{
    struct TRow {
        QString Source, Bad;
    };
    // The bad file sits beside the source, with "_bad" added to the stem. A .json source or a file
    // without an extension gets .txt, and .txt, .xls and .xlsx get .csv, with the extension
    // matched by case. The dot in "data.d" is not taken as an extension.
    const TRow rows[] = {
        {"/data/orders.json", "/data/orders_bad.txt"}, {"/data/a.txt", "/data/a_bad.csv"},
        {"/data/a.xls", "/data/a_bad.csv"},            {"/data/a.xlsx", "/data/a_bad.csv"},
        {"/data/a.TXT", "/data/a_bad.txt"},            {"/data.d/noext", "/data.d/noext_bad.txt"},
    };
    for (const TRow& row : rows)
        EXPECT_EQ(BadFileNameOf(row.Source), row.Bad);
}

TEST_F(FileReaderTest, LogFileInfoOncePerFile)
{
    // The appender collects what is logged during OpenFile and the two Opens. It is removed before
    // the checks, so nothing logged later changes its lines.
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    TLineFileReader reader;
    reader.OpenFile(FPath);
    reader.Open();
    // A second Open of the same path must log nothing more.
    reader.Open();
    TLog::Global().RemoveAppender(&log);
    EXPECT_TRUE(TDebugHelper::IsFileDescribed(FPath));
    const QStringList& lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(FPath); }), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("\t2 lines")).size(), 1);
    EXPECT_EQ(lines.filter(QStringLiteral("12 Bytes")).size(), 1);
    // The file's content appears in the log with CRLF breaks, although the file uses LF.
    EXPECT_EQ(lines.filter(QStringLiteral("1,2,3\r\n4,5,6\r\n")).size(), 1);
}

}  // namespace
