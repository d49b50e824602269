// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UBatchOutputer.h"
#include "UConvertStatus.h"
#include "UFileWriter.h"
#include "ULogConvertOutputer.h"
#include "UProgressConvertOutputer.h"
#include "UTxtWriter.h"

#include <gtest/gtest.h>

namespace {

// Tests the status reporting of a conversion: the elapsed-time text, the progress outputer and
// monitor driven by a TConvertStatus, the estimate of an unknown total, the end texts of the
// progress and log outputers, the text writer for rejected rows, date macros in file names, and
// the grid and progress batch outputers. Recording controls implement the bar, label, memo and
// grid interfaces and keep every value they are given. Each test drives the engine through its
// public calls, then reads those kept values back. In the status tests the outputer is set up and
// attached and TotalRows is set before Reset; rows are then changed and FireProgress or Finish is
// called.
struct TElapsedCase {
    double ms;
    const char* text;
};

// Milliseconds become hours:minutes:seconds, with the seconds rounded half to even. For example,
// 3725400 ms is 3725.4 s, which is 1 h 2 min 5.4 s and gives "01:02:05". 1500 and 2500 ms both
// give 2 s. 59999 ms rounds to 60 s and carries into "00:01:00". Hours do not wrap at 24, so 100
// hours print as "100".
TEST(ElapsedTimeText, HoursMinutesAndRoundedSeconds)
{
    const TElapsedCase cases[] = {
        {0, "00:00:00"},
        {3725400, "01:02:05"},
        {100.0 * 3600000, "100:00:00"},
        {1500, "00:00:02"},   // ties to even
        {2500, "00:00:02"},
        {2501, "00:00:03"},
        {59999, "00:01:00"},
    };
    for (const TElapsedCase& c : cases) {
        // Puts the input in the failure message, so a failing row of the table can be told apart.
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(ElapsedTimeText(c.ms), QString::fromLatin1(c.text));
    }
}

// SetPosition also counts its calls in Updates, so a test can see how often progress reached the
// bar. Maximum and Position return whatever was last set.
class TRecordingBar : public TProgressBarControl {
public:
    int Maximum() const override { return FMax; }
    void SetMaximum(int v) override { FMax = v; }
    int Position() const override { return FPos; }
    void SetPosition(int v) override { FPos = v; ++Updates; }
    void Repaint() override {}
    int FMax = 0;
    int FPos = 0;
    int Updates = 0;
};

// Keeps the text, the hint and the font colour, so tests can check the colour that Setup gives to
// the notice label.
class TRecordingLabel : public TLabelControl {
public:
    QString Text() const override { return FText; }
    void SetText(const QString& t) override { FText = t; }
    void SetHint(const QString& h) override { Hint = h; }
    void SetShowHint(bool) override {}
    void SetFontColor(TColorRgb c) override { Color = c; }
    void Repaint() override {}
    QString FText;
    QString Hint;
    TColorRgb Color = 0;
};

// Keeps the lines in the order they were added, so the last one is the final status line.
class TRecordingMemo : public TMemoControl {
public:
    void Clear() override { Lines.clear(); }
    void AddLine(const QString& line) override { Lines.append(line); }
    QStringList Lines;
};

struct TIntervalCase {
    int total;
    int interval;
};

// The expected interval grows with the total: 99 rows give 1, 250 give 3, 10000 and above give
// 100, and an unknown total (-1) gives 100. The bar is then updated only on multiples of the
// interval. For example, 250 rows with interval 3 give 250 / 3 = 83 updates.
TEST(ProgressConvertOutputer, ProgressIsShownOnMultiplesOfTheInterval)
{
    // An unknown total is a source read to its end, most often a large one.
    const TIntervalCase cases[] = {{99, 1}, {250, 3}, {10000, 100}, {10001, 100}, {50000, 100}, {-1, 100}};
    for (const TIntervalCase& c : cases) {
        SCOPED_TRACE(c.total);
        TRecordingBar bar;
        TRecordingLabel status, percent, notice;
        TProgressConvertOutputer out;
        // No memo is passed here, so progress must work without one.
        out.Setup(&bar, &status, nullptr, &percent, &notice);
        TConvertStatus s;
        out.Attach(&s);
        s.TotalRows = c.total;
        s.Reset();
        EXPECT_EQ(out.Monitor().Interval(), c.interval);
        // An unknown total has no row count of its own, so 250 rows are fed in. With interval 100
        // this gives 2 updates.
        const int rows = c.total > 0 ? c.total : 250;
        // Zeroed after Reset so that only the updates made by the loop below are counted.
        bar.Updates = 0;
        for (int i = 1; i <= rows; ++i) {
            s.ConvertedRows = i;
            s.FireProgress();
        }
        EXPECT_EQ(bar.Updates, rows / c.interval);
    }
}

// Drives TGUIProgressMonitor directly. With a total of 200, 50 rows give 50 / 200 = "25 %" and put
// the bar at 50.
TEST(ProgressConvertOutputer, ProgressTextsOfAKnownAndAnUnknownTotal)
{
    TRecordingBar bar;
    TRecordingLabel status, percent, notice;
    TGUIProgressMonitor monitor;
    monitor.Setup(&bar, &status, &percent, &notice);
    EXPECT_EQ(notice.Color, 0x0000FFu);
    // Starting the clock now keeps the elapsed part at 00:00:00.
    monitor.StartTime = TConvertStatus::Now();
    monitor.SetTotal(200);
    monitor.Progress(50);
    EXPECT_EQ(percent.Text(), QStringLiteral("25 %"));
    EXPECT_TRUE(status.Text().startsWith(QStringLiteral("50 records / 200 records    Elapsed: 00:00:00    Remaining: ")))
        << status.Text().toStdString();
    EXPECT_EQ(bar.Position(), 50);

    // With an unknown total, the bar's maximum stays one past the rows done (70 gives 71), so the
    // bar never shows full, and the status reads "> 70". Finish then sets both the maximum and the
    // position to the final count of 80.
    monitor.SetTotal(-1);
    monitor.Progress(70);
    EXPECT_EQ(bar.Maximum(), 71);
    EXPECT_TRUE(status.Text().startsWith(QStringLiteral("70 records / > 70 records"))) << status.Text().toStdString();
    monitor.Finish(80);
    EXPECT_EQ(bar.Maximum(), 80);
    EXPECT_EQ(bar.Position(), 80);
}

// While the total is unknown, it is estimated from the share of the source
// read: rows done / share, never below the rows done; without a share, none.
TEST(ConvertStatus, AnUnknownTotalIsEstimatedFromTheShareRead)
{
    const struct {
        const char* label;
        int total;
        // Only the "-2" marker is explained in the existing comment; here, -1 is a share function
        // that returns -1.
        double share;  // -2: no share function
        int rows;
        int estimate;
    } cases[] = {
        {"known total", 500, 0.5, 100, 500},
        {"a quarter read", -1, 0.25, 100, 400},
        {"share behind the rows", -1, 1.0, 100, 100},
        {"nothing read yet", -1, 0.0, 0, -1},
        {"no share", -1, -1, 100, -1},
        {"no share function", -1, -2, 100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TConvertStatus s;
        s.TotalRows = c.total;
        // ReadFraction is left unset only in the "-2" case. The lambda holds c by reference, which
        // stays valid because c is an element of the array that outlives the loop.
        if (c.share > -2)
            s.ReadFraction = [&c] { return c.share; };
        s.ConvertedRows = c.rows;
        EXPECT_EQ(s.EstimatedTotal(), c.estimate);
    }
    // A run that read its source to the end knows its total: the rows read.
    TConvertStatus s;
    s.TotalRows = -1;
    s.ConvertedRows = 7;
    s.ErrorCount = 2;
    // Once the whole source has been read, the total is the converted rows plus the errors: 7 + 2
    // = 9.
    s.SettleTotal();
    EXPECT_EQ(s.TotalRows, 9);
}

TEST(ProgressConvertOutputer, AnUnknownTotalShowsTheEstimate)
{
    TRecordingBar bar;
    TRecordingLabel status, percent, notice;
    TProgressConvertOutputer out;
    out.Setup(&bar, &status, nullptr, &percent, &notice);
    TConvertStatus s;
    out.Attach(&s);
    double share = 0.25;
    s.TotalRows = -1;
    // The lambda holds share by reference, so changing share below changes what the next
    // FireProgress reads.
    s.ReadFraction = [&share] { return share; };
    s.Reset();
    s.ConvertedRows = 100;
    s.FireProgress();
    // The percent follows the share: 0.25 shows "25 %", and the estimate is 100 / 0.25 = 400
    // records.
    EXPECT_EQ(percent.Text(), QStringLiteral("25 %"));
    EXPECT_TRUE(status.Text().startsWith(QStringLiteral("100 records / 400 records    Elapsed: "))) << status.Text().toStdString();
    // A share of -1 gives no estimate, so the status falls back to "> 200 records".
    share = -1;
    s.ConvertedRows = 200;
    s.FireProgress();
    EXPECT_TRUE(status.Text().startsWith(QStringLiteral("200 records / > 200 records"))) << status.Text().toStdString();
}

struct TEndCase {
    const char* label;
    int converted;
    int errors;
    QString source;
    QString target;
    QString errorMessage;
    QString stopReason;
    QString progressStatus;   // after "<converted> records,    Elapsed: 00:00:00"
    QString notice;
    QStringList logLines;     // the log outputer's lines
};

// Four endings are checked against both outputers. The progress status is a fixed head plus the
// case's tail, and the memo's last line must equal it. The log lines must match after their prefix
// is removed. In the case without a target, the expected log has only the records line and no
// "From" line.
TEST(ConvertOutputers, HandleEndTexts)
{
    const QString from = QStringLiteral("From File: /d/a.json");
    const QString to = QStringLiteral("To Table: [people]");
    const QString limit = QStringLiteral("Maxinum error count (3) exceeded. ");
    const TEndCase cases[] = {
        {"rejected rows with both descriptions", 8, 2, from, to, QStringLiteral("Set Value Error"), QString(),
         QStringLiteral(".    ") + from + QStringLiteral(",    ") + to + QStringLiteral(".    2 rows can not convert."),
         QStringLiteral("Error, please see log.    "),
         {from, to, QStringLiteral("8 records    Elapsed: 00:00:00.  2 rows can not convert.")}},
        {"clean run", 10, 0, from, to, QString(), QString(),
         QStringLiteral(".    ") + from + QStringLiteral(",    ") + to + QStringLiteral(".    "), QString(),
         {from, to, QStringLiteral("10 records    Elapsed: 00:00:00")}},
        {"no target description", 5, 0, from, QString(), QString(), QString(), QStringLiteral(".    "), QString(),
         {QStringLiteral("5 records    Elapsed: 00:00:00")}},
        {"stopped at the error limit", 4, 4, from, to, QStringLiteral("x"), limit,
         QStringLiteral(".    ") + from + QStringLiteral(",    ") + to + QStringLiteral(".    4 rows can not convert."),
         QStringLiteral("Error, please see log.    ") + limit,
         {from, to, QStringLiteral("4 records    Elapsed: 00:00:00.  4 rows can not convert.")}},
    };
    for (const TEndCase& c : cases) {
        SCOPED_TRACE(c.label);
        TConvertStatus s;
        s.SourceDesc = c.source;
        s.TargetDesc = c.target;
        TRecordingBar bar;
        TRecordingLabel status, percent, notice;
        TRecordingMemo memo;
        TProgressConvertOutputer progress;
        progress.Setup(&bar, &status, &memo, &percent, &notice);
        progress.Attach(&s);
        // TotalRows is converted plus errors, so a run whose rows were all handled ends with the
        // bar at the total.
        s.TotalRows = c.converted + c.errors;
        s.Reset();
        s.ConvertedRows = c.converted;
        s.ErrorCount = c.errors;
        s.ErrorMessage = c.errorMessage;
        s.StopReason = c.stopReason;
        s.Finish();
        const QString expected = QString::number(c.converted) + QStringLiteral(" records,    Elapsed: 00:00:00") + c.progressStatus;
        EXPECT_EQ(status.Text(), expected);
        // Rejected rows are done rows: the bar ends full.
        EXPECT_EQ(percent.Text(), QStringLiteral("100 %"));
        EXPECT_EQ(bar.Position(), c.converted + c.errors);
        EXPECT_EQ(memo.Lines.value(memo.Lines.size() - 1), expected);
        EXPECT_EQ(notice.Text(), c.notice);

        // The same finished status is finished again, this time with a log outputer attached that
        // writes to a fresh file.
        TTestDir dir;
        TLogConvertOutputer log;
        log.SetLogFile(dir.File(QStringLiteral("run.log")));
        log.Attach(&s);
        s.Finish();
        // Log lines end in CR LF; empty pieces are dropped.
        QStringList lines = ReadFileText(dir.File(QStringLiteral("run.log"))).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.mid(line.indexOf(QStringLiteral("] ")) + 2);
        EXPECT_EQ(lines, c.logLines);
    }
}

struct TFieldCase {
    const char* label;
    QString value;
    QString field;
};

// Every field is quoted, and inner quotes are doubled. A CR LF pair becomes one blank, a lone LF
// is removed and a lone CR becomes a blank. For example, "\r\n\"hi\"" becomes " \"hi\"" and then
// "\" \"\"hi\"\"\"". A comma needs no special handling inside the quotes.
TEST(TxtWriter, FieldsAreQuotedWithLineBreaksFlattened)
{
    const TFieldCase cases[] = {
        {"plain", QStringLiteral("abc"), QStringLiteral("\"abc\"")},
        {"empty", QString(), QStringLiteral("\"\"")},
        {"quotes doubled", QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {"CR LF then quoted word", QStringLiteral("\r\n\"hi\""), QStringLiteral("\" \"\"hi\"\"\"")},
        {"lone LF removed", QStringLiteral("a\nb"), QStringLiteral("\"ab\"")},
        {"lone CR becomes a blank", QStringLiteral("a\rb"), QStringLiteral("\"a b\"")},
        {"delimiter kept inside quotes", QStringLiteral("a,b"), QStringLiteral("\"a,b\"")},
    };
    TTxtWriter writer;
    for (const TFieldCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(writer.EncodeField(c.value), c.field);
    }
}

// The writer opens a file in a subfolder of the test directory, writes one row and closes it.
// Opening again moves the earlier file to "<name>.bak" and starts the file anew with the BOM and
// the header.
TEST(TxtWriter, OpeningKeepsTheEarlierFileAsBakAndWritesMarkAndHeader)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("sub/x_bad.txt"));
    TTxtWriter writer(QStringLiteral("UTF-8 + BOM"));
    writer.OutputColumnNames.Add(QStringLiteral("id"));
    writer.OutputColumnNames.Add(QStringLiteral("na\"me"));
    writer.WriteHeaderLine = true;
    writer.SetFileName(path);
    writer.OpenFile();
    writer.NewLine();
    writer.AddField(QStringLiteral("1"));
    writer.AddField(QStringLiteral("é"));
    writer.WriteLine();
    writer.CloseFile();
    const QByteArray first = ReadFileBytes(path);
    // The bytes EF BB BF are the UTF-8 byte order mark, and C3 A9 is "é" in UTF-8. Lines end in CR
    // LF. The expected header keeps the quote inside "na\"me" as it is, while field values have
    // their quotes doubled.
    EXPECT_EQ(first, QByteArray("\xEF\xBB\xBF\"id\",\"na\"me\"\r\n\"1\",\"\xC3\xA9\"\r\n"));

    writer.OpenFile();
    writer.CloseFile();
    EXPECT_EQ(ReadFileBytes(path + QStringLiteral(".bak")), first);
    EXPECT_EQ(ReadFileBytes(path), QByteArray("\xEF\xBB\xBF\"id\",\"na\"me\"\r\n"));
}

struct TMacroCase {
    const char* name;
    const char* path;
};

TEST(FileWriter, DateMacrosOfFileNames)
{
    // Single-digit fields show the zero padding, for example 9:05:04 becomes "09-05-04".
    const QDateTime time(QDate(2026, 3, 7), QTime(9, 5, 4));
    const TMacroCase cases[] = {
        {"/out/data_#yyyy##mm##dd#.sql", "/out/data_20260307.sql"},
        {"/out/#HH#-#MI#-#SS#.sql", "/out/09-05-04.sql"},
        {"/out/#Yyyy#/#dd#.txt", "/out/2026/07.txt"},
        {"/out/plain.sql", "/out/plain.sql"},
        {"/out/#x#.sql", "/out/#x#.sql"},
        {"/out/#mm##mm#.sql", "/out/0303.sql"},
    };
    for (const TMacroCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ApplyFileNameDateMacros(QString::fromLatin1(c.name), time), QString::fromLatin1(c.path));
    }
}

// A grid of four columns: the source name, then three empty cells. Only column 3 is a list column.
// The list choices and the colour handler are kept in public fields so tests can inspect them.
class TRecordingGrid : public TItemGridControl {
public:
    explicit TRecordingGrid(QStringList sources) : FSources(std::move(sources))
    {
        for (int i = 0; i < FSources.size(); ++i)
            FCells.append(QStringList{FSources[i], QString(), QString(), QString()});
    }
    int RowCount() const override { return FCells.size(); }
    QString Cell(int column, int row) const override { return FCells[row][column]; }
    void SetCell(int column, int row, const QString& text) override { FCells[row][column] = text; }
    TColumnKind ColumnKind(int column) const override { return column == 3 ? TColumnKind::List : TColumnKind::Text; }
    QStringList ListChoices(int) const override { return Choices; }
    void AddListChoice(int, const QString& choice) override { Choices.append(choice); }
    void SetCellColorHandler(TCellColorHandler handler) override { Handler = std::move(handler); }
    QStringList Choices;
    TCellColorHandler Handler;

private:
    QStringList FSources;
    QList<QStringList> FCells;
};

TEST(GridBatchOutputer, CellsAndStatusColours)
{
    TRecordingGrid grid({QStringLiteral("a.json"), QStringLiteral("B.json"), QStringLiteral("c.json")});
    {
        // The four numbers are the column indexes passed to the outputer. Constructing it must
        // install a cell colour handler, and destroying it at the end of the block must clear that
        // handler again.
        TGridBatchOutputer out(&grid, 0, 1, 2, 3);
        ASSERT_TRUE(grid.Handler);
        // "b.json" finds the row of "B.json", making row 1 the current row for the following
        // setters.
        out.SetSource(QStringLiteral("b.json"));   // found ignoring letter case
        out.SetStatus(QStringLiteral("Partly"));
        out.SetRows(7);
        out.SetTarget(QStringLiteral("people"));
        // Setting the same target twice adds it to the list choices only once.
        out.SetTarget(QStringLiteral("people"));
        EXPECT_EQ(out.CurrentRow(), 1);
        EXPECT_EQ(grid.Cell(1, 1), QStringLiteral("Partly"));
        EXPECT_EQ(grid.Cell(2, 1), QStringLiteral("7"));
        EXPECT_EQ(grid.Cell(3, 1), QStringLiteral("people"));
        EXPECT_EQ(grid.Choices, QStringList{QStringLiteral("people")});
        out.SetSource(QStringLiteral("missing.json"));   // keeps the current row
        EXPECT_EQ(out.CurrentRow(), 1);

        TColorRgb color = 0;
        // The handler fills color and returns true for some cells and false for others. 0x800080
        // goes with the "Partly" status.
        ASSERT_TRUE(grid.Handler(1, 1, color));
        EXPECT_EQ(color, 0x800080u);
        ASSERT_TRUE(grid.Handler(1, 0, color));
        EXPECT_EQ(color, 0x808000u);
        EXPECT_FALSE(grid.Handler(0, 1, color));
        EXPECT_FALSE(grid.Handler(1, 5, color));
        EXPECT_EQ(TGridBatchOutputer::StatusColor(QStringLiteral("Failed")), 0xFF0000u);
        EXPECT_EQ(TGridBatchOutputer::StatusColor(QStringLiteral("Success")), 0x008000u);

        // Clear empties the status and rows cells of the row that was filled.
        out.Clear();
        EXPECT_EQ(grid.Cell(1, 1), QString());
        EXPECT_EQ(grid.Cell(2, 1), QString());
    }
    // The handler was removed when the outputer left its scope.
    EXPECT_FALSE(grid.Handler);
}

// The "Failed" item does not step the bar, so 3 items give 2 done. The status uses the unit word
// passed to Setup, "files". SetTotalRecords adds the records count at the end of that status.
TEST(ProgressBatchOutputer, StepsOncePerItemThatDidNotFail)
{
    TRecordingBar bar;
    TRecordingLabel status, percent, notice;
    TProgressBatchOutputer out;
    out.Setup(&bar, &status, QStringLiteral("files"), &percent, &notice);
    out.Clear();
    out.SetItemCount(3);
    const QString items[][2] = {{QStringLiteral("a.json"), QStringLiteral("Success")},
                                {QStringLiteral("b.json"), QStringLiteral("Failed")},
                                {QStringLiteral("c.json"), QStringLiteral("Partly")}};
    for (const auto& item : items) {
        out.SetSource(item[0]);
        out.SetStatus(item[1]);
        out.SetTarget(QStringLiteral("people"));
    }
    EXPECT_EQ(out.DoneCount(), 2);
    EXPECT_EQ(bar.Position(), 2);
    EXPECT_TRUE(status.Text().startsWith(QStringLiteral("2 files / 3 files"))) << status.Text().toStdString();
    out.SetTotalRecords(12);
    EXPECT_TRUE(status.Text().endsWith(QStringLiteral("    Total Records: 12"))) << status.Text().toStdString();
}

}  // namespace
