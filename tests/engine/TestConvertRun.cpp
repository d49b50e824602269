// SPDX-License-Identifier: MIT
#include "EngineFixture.h"

#include "UAppFolders.h"
#include "UBatchOutputer.h"
#include "UDataConvertItem.h"
#include "UStopSignal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

class TConvertRunTest : public TEngineFixture {
protected:
    QStringList Ids(const QString& table = QStringLiteral("people"))
    {
        // The result is text in numeric order of the Integer column, so "11" comes after "3".
        return Rows(QStringLiteral("select [id] from [") + table + QStringLiteral("] order by [id]"));
    }
};

QStringList Range(int first, int last)
{
    // Both ends are included, so Range(18, 20) gives "18", "19", "20". When first > last, the list
    // is empty.
    QStringList ids;
    for (int i = first; i <= last; ++i)
        ids.append(QString::number(i));
    return ids;
}

int IndexOfPrefix(const QStringList& lines, const QString& prefix)
{
    // Returns the first match and -1 when none is found. Tests compare these indexes to check the
    // order of log lines.
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(prefix))
            return i;
    return -1;
}

TEST_F(TConvertRunTest, SingleFileReportsStartTotalsAndEndWithoutSummary)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("people.json"), JsonLines(5)));
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    EXPECT_EQ(Ids(), Range(1, 5));
    // The log needs at least a start line, a total line and an end line.
    ASSERT_GE(out.Lines.size(), 3);
    EXPECT_EQ(out.Lines.first(), QStringLiteral("Start Convert"));
    EXPECT_EQ(out.Lines.mid(out.Lines.size() - 2),
              (QStringList{QStringLiteral("Total Convert Records: 5"), QStringLiteral("End Convert")}));
    // A one-file run logs no per-file summary such as "Total 1 files".
    EXPECT_EQ(IndexOfPrefix(out.Lines, QStringLiteral("Total 1")), -1);
    // With no rejected rows, no bad file appears beside the source.
    EXPECT_FALSE(QFileInfo::exists(FDir.File(QStringLiteral("people_bad.txt"))));
}

TEST_F(TConvertRunTest, RejectedRowsGoToTheBadFileBesideTheSource)
{
    CreateTable();
    // Rows 2 and 4 carry text ids that the Integer column refuses. Row 2's name holds CR LF and
    // quotes, and row 4's holds a comma, to exercise the bad file's quoting.
    const QString source = WriteJson(QStringLiteral("orders.json"),
                                     "{\"id\":1,\"name\":\"a\"}\n"
                                     "{\"id\":\"x\",\"name\":\"\\r\\n\\\"hi\\\"\"}\n"
                                     "{\"id\":3,\"name\":\"c\"}\n"
                                     "{\"id\":\"y\",\"name\":\"d,e\"}\n");
    auto session = FileSession(source);
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));

    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    const QString badFile = FDir.File(QStringLiteral("orders_bad.txt"));
    // Every field is quoted and inner quotes are doubled. The CR LF in row 2's name comes out as
    // one space, so \r\n"hi" becomes " ""hi""".
    EXPECT_EQ(ReadFileBytes(badFile), QByteArray("\xEF\xBB\xBF"
                                                 "\"id\",\"name\"\r\n"
                                                 "\"x\",\" \"\"hi\"\"\"\r\n"
                                                 "\"y\",\"d,e\"\r\n"));
    // The error line gives the 1-based row, the 0-based column and the refused value. Row 4's
    // error must come no earlier than row 2's.
    const int first = IndexOfPrefix(out.Lines, QStringLiteral("Set Value Error, at  Row 2, Col: 0 [id], Value: x\r\n"));
    EXPECT_GE(first, 0) << out.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(IndexOfPrefix(out.Lines, QStringLiteral("Set Value Error, at  Row 4, Col: 0 [id], Value: y\r\n")), first);
    // After the last record the reader stands past it.
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("On record index 5, Please see the Bad File: ") + badFile
                                   + QStringLiteral(".")))
        << out.Lines.join(QLatin1Char('\n')).toStdString();
    // Of four rows, two are converted and two are rejected.
    EXPECT_EQ(FExecutor->Converter().Status().ConvertedRows, 2);
    EXPECT_EQ(FExecutor->Converter().Status().ErrorCount, 2);
}

// Rejected rows that no file can keep would be lost: the run stops at the
// first one, and its open block is rolled back.
TEST_F(TConvertRunTest, ABadFileThatCannotBeWrittenAnywhereEndsTheRun)
{
    CreateTable();
    // A folder in the way beside the source, a file in place of the documents folder.
    ASSERT_TRUE(QDir().mkpath(FDir.File(QStringLiteral("q_bad.txt"))));
    const QString documents = QDir::cleanPath(GetDocumentsFolder());
    ASSERT_TRUE(QDir(documents).removeRecursively());
    WriteFileBytes(documents, "in the way");
    // Row 2 is the first reject. Because the run stops there, row 3 is never read, ErrorCount is
    // 1, and row 1's open block is rolled back, leaving the table empty.
    auto session = FileSession(WriteJson(QStringLiteral("q.json"), JsonLines(4, {2, 3})));
    TRecordingOutputer out;
    // Execute still returns true; the failure shows only in RunResult.
    ASSERT_TRUE(Run(*session, out));
    // The blocking file is removed right after the run, before the checks.
    QFile::remove(documents);

    EXPECT_EQ(Ids(), QStringList());
    EXPECT_GE(IndexOfPrefix(out.Lines, QStringLiteral("The rejected rows could not be kept in the Bad File: ")), 0)
        << out.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("The run stopped: 0 rows are committed; the rows after them were rolled back.")));
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: 0")));
    EXPECT_EQ(FExecutor->RunResult(), TSessionExecutor::TRunResult::Failed);
    EXPECT_EQ(FExecutor->Converter().Status().ErrorCount, 1);
}

TEST_F(TConvertRunTest, ARunWithoutRejectsRemovesTheOldBadFileAndARunWithRejectsKeepsItAsBak)
{
    CreateTable();
    const QString badFile = FDir.File(QStringLiteral("p_bad.txt"));
    WriteFileBytes(badFile, "old");
    const QString source = WriteJson(QStringLiteral("p.json"), JsonLines(3, {2}));
    auto session = FileSession(source);
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    // A run with rejects first renames the old bad file to .bak, then writes a new one that ends
    // with the refused row.
    EXPECT_EQ(ReadFileBytes(badFile + QStringLiteral(".bak")), QByteArray("old"));
    EXPECT_TRUE(ReadFileBytes(badFile).endsWith("\"bad\",\"n2\"\r\n"));

    // The same session runs again over three good rows. With no rejects, the bad file is deleted.
    WriteFileBytes(source, JsonLines(3));
    ASSERT_TRUE(Run(*session, out));
    EXPECT_FALSE(QFileInfo::exists(badFile));
}

struct TErrorLimitCase {
    const char* label;
    int rows;
    QList<int> failing;
    int errorsToAllow;
    int convertedRows;
    int errorCount;
    // Whether the run must stop on the limit and log the limit message.
    bool stoppedByLimit;
};

TEST_F(TConvertRunTest, TheErrorLimitEndsTheRunBeforeTheNextRecord)
{
    // First case: with 3 allowed, the fourth error on row 8 exceeds the limit, so rows 1, 3, 5 and
    // 7 are converted and rows 9 and 10 are never read. A limit of 0 means no limit. In the third
    // case the fourth error falls on the last row, so no record is left to stop before and no stop
    // reason is set.
    const TErrorLimitCase cases[] = {
        {"rows 2,4,6,8 of 10 fail, 3 allowed", 10, {2, 4, 6, 8}, 3, 4, 4, true},
        {"no limit reads every failing row", 6, {1, 2, 3, 4, 5, 6}, 0, 0, 6, false},
        {"the fourth error is the last row", 4, {1, 2, 3, 4}, 3, 0, 4, false},
        {"errors within the limit", 5, {1, 3}, 3, 3, 2, false},
    };
    int n = 0;
    for (const TErrorLimitCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets its own table, so counts from earlier cases do not mix in.
        const QString table = QStringLiteral("t%1").arg(n);
        CreateTable(table);
        auto session = FileSession(WriteJson(QStringLiteral("e%1.json").arg(n++), JsonLines(c.rows, c.failing)), table);
        session->MiscOptions().SetErrorsToAllow(c.errorsToAllow);
        TRecordingOutputer out;
        ASSERT_TRUE(Run(*session, out));
        const TConvertStatus& status = FExecutor->Converter().Status();
        EXPECT_EQ(status.ConvertedRows, c.convertedRows);
        EXPECT_EQ(status.ErrorCount, c.errorCount);
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from [") + table + QStringLiteral("]")).value(0),
                  QString::number(c.convertedRows));
        const QString reason = QStringLiteral("Maxinum error count (") + QString::number(c.errorsToAllow)
            + QStringLiteral(") exceeded. ");
        // StopReason stays empty unless the limit ended the run.
        EXPECT_EQ(status.StopReason, c.stoppedByLimit ? reason : QString());
        EXPECT_EQ(out.Lines.contains(reason), c.stoppedByLimit);
    }
}

TEST_F(TConvertRunTest, TheErrorLimitCase_ConvertsTheGoodRowsBeforeTheFourthError)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("e.json"), JsonLines(10, {2, 4, 6, 8})));
    session->MiscOptions().SetErrorsToAllow(3);
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    // The even rows were refused, and rows 9 and 10 were never reached after the limit.
    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7")}));
}

struct TRowSelectCase {
    const char* label;
    QString loadRowsType;
    int skipRows;
    int loadRows;
    QStringList ids;
};

TEST_F(TConvertRunTest, SkipAndLoadRowsOverJsonLinesAndALocatedArray)
{
    // The array sits under "data" after a "meta" object; the layout's DataItem "{}|data" points
    // the reader at it.
    QByteArray array = "{\"meta\":{\"n\":20},\"data\":[";
    for (int i = 1; i <= 20; ++i)
        array += (i > 1 ? "," : "") + QByteArray("{\"id\":") + QByteArray::number(i) + ",\"name\":\"n\"}";
    array += "]}";
    struct TLayout {
        const char* label;
        QByteArray text;
        QString dataItem;
    };
    const TLayout layouts[] = {{"json lines", JsonLines(20), QString()}, {"located array", array, QStringLiteral("{}|data")}};
    // Part skips and then loads. Skip 10, load 5 gives ids 11 to 15, and skip 17, load 10 gives
    // only 18 to 20. The type is matched in any letter case. An empty type or All loads every row
    // whatever the numbers.
    const TRowSelectCase cases[] = {
        {"part", QStringLiteral("Part"), 10, 5, Range(11, 15)},
        {"any letter case", QStringLiteral("pART"), 0, 3, Range(1, 3)},
        {"window past the end", QStringLiteral("Part"), 17, 10, Range(18, 20)},
        {"all rows whatever the numbers", QString(), 10, 5, Range(1, 20)},
        {"All", QStringLiteral("All"), 10, 5, Range(1, 20)},
    };
    int n = 0;
    for (const TLayout& layout : layouts)
        for (const TRowSelectCase& c : cases) {
            SCOPED_TRACE(std::string(layout.label) + ": " + c.label);
            const QString table = QStringLiteral("t%1").arg(n);
            CreateTable(table);
            auto session = FileSession(WriteJson(QStringLiteral("r%1.json").arg(n++), layout.text), table);
            Source(*session).DataItem = layout.dataItem;
            session->RowsSelectOptions().SetLoadRowsType(c.loadRowsType);
            session->RowsSelectOptions().SetSkipRows(c.skipRows);
            session->RowsSelectOptions().SetLoadRows(c.loadRows);
            TRecordingOutputer out;
            ASSERT_TRUE(Run(*session, out));
            EXPECT_EQ(Ids(table), c.ids) << out.Lines.join(QLatin1Char('\n')).toStdString();
            // TotalRecords counts only the rows that reached the table.
            EXPECT_EQ(FExecutor->TotalRecords(), c.ids.size());
        }
}

// JSON lines beyond the column sample are not counted before the run: the
// window and the skip check come from the run's own read.
TEST_F(TConvertRunTest, RowWindowsOverJsonLinesThatAreNotCountedFirst)
{
    // Worked over 250 lines: skip 240 and load 50 gives 241 to 250. Load 0 loads nothing without
    // failing. A skip count at or above the total fails the item with a message naming both
    // counts.
    const struct {
        const char* label;
        int skipRows, loadRows;
        QStringList ids;
        QString failure;
    } cases[] = {
        {"window in the middle", 130, 5, Range(131, 135), {}},
        {"window past the end", 240, 50, Range(241, 250), {}},
        {"the last row alone", 249, 5, Range(250, 250), {}},
        {"no row loaded", 10, 0, {}, {}},
        {"every row skipped", 250, 5, {}, QStringLiteral("Error: Skip rows (250) >= Total rows (250)")},
        {"more skipped than there are", 400, 5, {}, QStringLiteral("Error: Skip rows (400) >= Total rows (250)")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QStringLiteral("w%1").arg(n);
        CreateTable(table);
        auto session = FileSession(WriteJson(QStringLiteral("w%1.json").arg(n++), JsonLines(250)), table);
        session->RowsSelectOptions().SetLoadRowsType(QStringLiteral("Part"));
        session->RowsSelectOptions().SetSkipRows(c.skipRows);
        session->RowsSelectOptions().SetLoadRows(c.loadRows);
        TRecordingOutputer out;
        ASSERT_TRUE(Run(*session, out));
        EXPECT_EQ(Ids(table), c.ids) << out.Lines.join(QLatin1Char('\n')).toStdString();
        const int failed = out.Lines.indexOf(QStringLiteral("Convert Failed"));
        // The error message sits two lines after "Convert Failed"; an empty failure means that
        // line must not appear at all.
        EXPECT_EQ(failed >= 0 ? out.Lines.value(failed + 2) : QString(), c.failure);
    }
}

TEST_F(TConvertRunTest, SkippingEveryRowFailsTheItem)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("s.json"), JsonLines(20)));
    session->RowsSelectOptions().SetLoadRowsType(QStringLiteral("Part"));
    session->RowsSelectOptions().SetSkipRows(20);
    session->RowsSelectOptions().SetLoadRows(5);
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    EXPECT_TRUE(Ids().isEmpty());
    const int failed = out.Lines.indexOf(QStringLiteral("Convert Failed"));
    ASSERT_GE(failed, 0) << out.Lines.join(QLatin1Char('\n')).toStdString();
    // The line after "Convert Failed" names where the exception came from, and the next one gives
    // its message.
    EXPECT_EQ(out.Lines.value(failed + 1), QStringLiteral("ConvertSessionExecutor.Convert GridDataConverter.Execute Exception"));
    EXPECT_EQ(out.Lines.value(failed + 2), QStringLiteral("Error: Skip rows (20) >= Total rows (20)"));
}

TEST_F(TConvertRunTest, AReaderWithMoreColumnsThanTheWriterFailsBeforeAnyRow)
{
    // The table has only id while each JSON line has id and name, so there are two read columns
    // against one write column.
    Exec(QStringLiteral("create table [people] ([id] Integer)"));
    auto session = FileSession(WriteJson(QStringLiteral("c.json"), JsonLines(3)));
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    EXPECT_TRUE(Ids().isEmpty());
    // The column-count message is the error line, two lines after "Convert Failed".
    EXPECT_EQ(IndexOfPrefix(out.Lines, QStringLiteral("ReadColumnCount: 2 > WriteColumnCount: 1, "
                                                      "SourceOptions.SelectedColumnCount: 2, "
                                                      "SourceOptions.OriginColumnCount: 2. ")),
              out.Lines.indexOf(QStringLiteral("Convert Failed")) + 2);
}

// Records each call as "kind value" in call order, so a test can compare whole sequences.
class TRecordingBatchOutputer : public TBatchOutputer {
public:
    void SetSource(const QString& s) override { Calls.append(QStringLiteral("source ") + s); }
    void SetStatus(const QString& s) override { Calls.append(QStringLiteral("status ") + s); }
    void SetRows(int n) override { Calls.append(QStringLiteral("rows %1").arg(n)); }
    void SetTarget(const QString& t) override { Calls.append(QStringLiteral("target ") + t); }
    void Clear() override { Calls.append(QStringLiteral("clear")); }
    void SetItemCount(int n) override { Calls.append(QStringLiteral("items %1").arg(n)); }
    void SetTotalRecords(int n) override { Calls.append(QStringLiteral("total %1").arg(n)); }
    void ShowMessage(const QString& t) override { Calls.append(QStringLiteral("message ") + t); }
    QStringList Calls;
};

// A folder into one table through one writer: a broken file fails its own
// item and an Append run goes on with the next; a Replace run stops there and
// leaves the table as it was, with no file moved.
TEST_F(TConvertRunTest, AFolderOfThreeFilesIntoOneTable)
{
    // These are the batch calls expected per file. A failed file gets no rows call.
    const QStringList a = {QStringLiteral("source a.json"), QStringLiteral("status Success"), QStringLiteral("rows 3"),
                           QStringLiteral("target people")};
    const QStringList b = {QStringLiteral("source b.json"), QStringLiteral("status Failed"), QStringLiteral("target people")};
    const QStringList c = {QStringLiteral("source c.json"), QStringLiteral("status Success"), QStringLiteral("rows 2"),
                           QStringLiteral("target people")};
    // Append: b fails alone, a and c are written beside row 99, the total is 5, AfterWork runs
    // once, and only the good files move. Replace: b's failure stops the run, a is reported Failed
    // with 0 rows, the table keeps only 99, AfterWork never runs, and nothing moves.
    const struct {
        const char* loadType;
        QStringList ids;
        int total;
        int afterWork;
        QStringList summary;   // after "End Convert"; the failed files' names follow
        QStringList failed;
        QStringList batch;
        QStringList moved;
    } cases[] = {
        {"Append", {"1", "2", "3", "7", "8", "99"}, 5, 1,
         {"Total 3 files", "Converted 3 files", "Succeeded 2 files", "Failed (partly) 1 files", "Failed (partly) files:"},
         {"b.json"}, a + b + c, {"a.json", "c.json"}},
        {"Replace", {"99"}, 0, 0,
         {"Total 3 files", "Converted 2 files", "Succeeded 0 files", "Failed (partly) 2 files", "Failed (partly) files:"},
         {"a.json", "b.json"}, a + b + QStringList{"source a.json", "status Failed", "rows 0"}, {}},
    };
    int n = 0;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.loadType);
        // Both cases run in one test, so the shared counters are reset each time.
        TCountingAccessWriter::BeforeWorkCount = TCountingAccessWriter::AfterWorkCount = 0;
        const QString table = QStringLiteral("people%1").arg(n);
        CreateTable(table);
        // This old row shows whether a run kept or cleared the table's previous rows.
        Exec(QStringLiteral("insert into [%1] ([id],[name]) values (99, 'old')").arg(table));
        const QString folder = FDir.File(QStringLiteral("in%1").arg(n));
        const QString done = FDir.File(QStringLiteral("done%1").arg(n++));
        QDir().mkpath(folder);
        WriteFileBytes(folder + QStringLiteral("/a.json"), JsonLines(3, {}, 1));
        // b.json is cut off mid-object, so reading it fails.
        WriteFileBytes(folder + QStringLiteral("/b.json"), "{\"id\":4,\"name\":");
        WriteFileBytes(folder + QStringLiteral("/c.json"), JsonLines(2, {}, 7));
        auto session = FolderSession(folder, table);
        Dest(*session).LoadType = QString::fromLatin1(k.loadType);
        auto& choice = dynamic_cast<TEngineFolderChoiceOptions&>(
            dynamic_cast<TNItemSourceSetOptions&>(session->SourceSetOptions()).ChoiceOptions());
        choice.MoveToFolder = done;
        TRecordingOutputer out;
        TRecordingBatchOutputer batch;
        ASSERT_TRUE(Run(*session, out, &batch));

        EXPECT_EQ(Rows(QStringLiteral("select [id] from [%1] order by [id]").arg(table)), k.ids);
        // One prepare and one BeforeWork cover all three files, so a single writer serves the
        // whole folder.
        EXPECT_EQ(Dest(*session).PrepareCount, 1);
        EXPECT_EQ(TCountingAccessWriter::BeforeWorkCount, 1);
        EXPECT_EQ(TCountingAccessWriter::AfterWorkCount, k.afterWork);

        const QString totalLine = QStringLiteral("Total Convert Records: %1").arg(k.total);
        const int total = out.Lines.indexOf(totalLine);
        ASSERT_GE(total, 0) << out.Lines.join(QLatin1Char('\n')).toStdString();
        // The log must end with the total line, "End Convert", the summary, and then the failed
        // files' full paths.
        QStringList summary = QStringList{totalLine, QStringLiteral("End Convert")} + k.summary;
        for (const QString& file : k.failed)
            summary.append(folder + QLatin1Char('/') + file);
        EXPECT_EQ(out.Lines.mid(total), summary);
        const int failed = out.Lines.indexOf(QStringLiteral("Convert Failed"));
        ASSERT_GE(failed, 0);
        // Item 1 is b.json, the second file in name order.
        EXPECT_EQ(out.Lines.value(failed + 1),
                  QStringLiteral("ConvertSessionExecutor.Convert ConvertSession.ConfigOne(1) Exception"));
        // Expected order: clear, the item count, the per-file calls, then the total.
        QStringList calls = QStringList{QStringLiteral("clear"), QStringLiteral("items 3")} + k.batch
            + QStringList{QStringLiteral("total %1").arg(k.total)};
        // The expected lists name "people", while each case writes to its own table.
        calls.replaceInStrings(QStringLiteral("target people"), QStringLiteral("target ") + table);
        EXPECT_EQ(batch.Calls, calls);
        for (const QString& file : {QStringLiteral("a.json"), QStringLiteral("c.json")})
            EXPECT_EQ(QFileInfo::exists(done + QLatin1Char('/') + file), k.moved.contains(file)) << file.toStdString();
        // The broken file is never moved, whatever the load type.
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/b.json")));
    }
}

// A signal that comes after a file is done and before the next starts ends a
// Replace run as one during a file does: the table keeps its old rows and the
// finished file is shown as rolled back. Run in a child process, because a
// received signal stays noted for the rest of the process.
TEST_F(TConvertRunTest, ASignalBetweenTwoFilesOfAReplaceKeepsTheOldRows)
{
    // Raises SIGTERM once, on the first "Success" status. That is after a.json is done and before
    // c.json starts.
    class TSignallingBatchOutputer : public TRecordingBatchOutputer {
    public:
        void SetStatus(const QString& s) override
        {
            TRecordingBatchOutputer::SetStatus(s);
            if (s == QLatin1String("Success") && !FRaised) {
                FRaised = true;
                ::raise(SIGTERM);
            }
        }

    private:
        bool FRaised = false;
    };
    CreateTable(QStringLiteral("people"));
    Exec(QStringLiteral("insert into [people] ([id],[name]) values (99, 'old')"));
    const QString folder = FDir.File(QStringLiteral("in"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/a.json"), JsonLines(3, {}, 1));
    WriteFileBytes(folder + QStringLiteral("/c.json"), JsonLines(2, {}, 7));
    auto session = FolderSession(folder, QStringLiteral("people"));
    Dest(*session).LoadType = QStringLiteral("Replace");

    // The commas of its lists would split the macro's argument.
    const auto runAndCheck = [&] {
        // Installed inside the lambda, so it takes effect in the child process that EXPECT_EXIT
        // runs.
        TStopSignal::Install();
        TRecordingOutputer out;
        TSignallingBatchOutputer batch;
        Run(*session, out, &batch);
        QStringList wrong;
        // Each mismatch is collected as text and printed to stderr, so a failing child shows all
        // of them at once.
        if (Ids() != QStringList{QStringLiteral("99")})
            wrong << QStringLiteral("ids: ") + Ids().join(QLatin1Char(','));
        for (const QString& line : {QStringLiteral("Stopped by signal SIGTERM."),
                                    QStringLiteral("The run stopped: 0 rows are committed; the table keeps the "
                                                   "rows it had before the run."),
                                    QStringLiteral("Total Convert Records: 0"), QStringLiteral("Succeeded 0 files")})
            if (!out.Lines.contains(line))
                wrong << QStringLiteral("no line: ") + line;
        const QStringList rolledBack = {QStringLiteral("source a.json"), QStringLiteral("status Failed"),
                                        QStringLiteral("rows 0")};
        // The three calls before the final total call must show a.json undone: its source, Failed,
        // and 0 rows.
        if (batch.Calls.mid(batch.Calls.size() - 4, 3) != rolledBack)
            wrong << QStringLiteral("batch: ") + batch.Calls.join(QLatin1Char('|'));
        std::fprintf(stderr, "%s\n", qUtf8Printable(wrong.join(QLatin1Char('\n'))));
        // Only a clean check exits with 0. The empty pattern accepts any stderr text.
        std::exit(wrong.isEmpty() ? 0 : 1);
    };
    EXPECT_EXIT(runAndCheck(), ::testing::ExitedWithCode(0), "");
}

TEST_F(TConvertRunTest, StopDuringTheSecondOfThreeFilesEndsItPartlyAndKeepsWhatWasWritten)
{
    CreateTable();
    const QString folder = FDir.File(QStringLiteral("in"));
    QDir().mkpath(folder);
    WriteFileBytes(folder + QStringLiteral("/a.json"), JsonLines(3, {}, 1));
    WriteFileBytes(folder + QStringLiteral("/b.json"), JsonLines(10, {}, 11));
    WriteFileBytes(folder + QStringLiteral("/c.json"), JsonLines(2, {}, 31));
    auto session = FolderSession(folder);
    TRecordingOutputer out;
    // Stopping at 4 rows of b.json keeps a's 3 rows plus ids 11 to 14, a total of 7. c.json never
    // starts, and b is counted as partly failed.
    out.OnProgress = [this](TConvertStatus& status) {
        // SourceDesc names the file being converted at the time.
        if (status.SourceDesc.contains(QLatin1String("b.json")) && status.ConvertedRows == 4)
            FExecutor->Stop();
    };
    TRecordingBatchOutputer batch;
    ASSERT_TRUE(Run(*session, out, &batch));

    EXPECT_EQ(Ids(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("11"),
                                       QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14")}));
    EXPECT_EQ(TCountingAccessWriter::AfterWorkCount, 1);
    EXPECT_TRUE(batch.Calls.contains(QStringLiteral("status Partly")));
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Stopped")));
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Converted 2 files")));
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Failed (partly) 1 files")));
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: 7")));
}

TEST_F(TConvertRunTest, StopInAOneFileSessionGivesPartly)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("s.json"), JsonLines(10)));
    TRecordingOutputer out;
    out.OnProgress = [this](TConvertStatus& status) {
        // The stop is requested when two rows are converted, so only ids 1 and 2 remain.
        if (status.ConvertedRows == 2)
            FExecutor->Stop();
    };
    TRecordingBatchOutputer batch;
    ASSERT_TRUE(Run(*session, out, &batch));
    EXPECT_EQ(Ids(), Range(1, 2));
    EXPECT_TRUE(batch.Calls.contains(QStringLiteral("status Partly")));
    EXPECT_EQ(FExecutor->Converter().Status().TotalRows, 10);   // not settled when stopped
}

// A run that ends before its source does: Replace leaves the table as it
// was; Append keeps its committed blocks; both report what the table received.
TEST_F(TConvertRunTest, ARunThatFailsReportsWhatTheTableReceivedAndReplaceKeepsTheOldRows)
{
    // 2,500 good lines, then one the reader cannot parse, then more.
    const QByteArray broken = JsonLines(2500) + "{\"id\": 2501, \"name\": }\n" + JsonLines(10, {}, 2502);
    // In the Append case, rows 2001 to 2500 were written but not committed, so the failure rolls
    // them back. In the error-limit case, 2 errors are allowed, so the third, at row 1700, exceeds
    // the limit. In every Replace case the run adds nothing.
    const struct {
        const char* label;
        const char* loadType;
        QByteArray json;
        int errorsToAllow;
        int stopAt;           // Stop after this many rows; 0: no stop
        int committed;        // rows of this run the table keeps
        QString closing;
        TSessionExecutor::TRunResult result;
    } cases[] = {
        {"Replace, source broken at line 2501", "Replace", broken, 0, 0, 0,
         QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run."),
         TSessionExecutor::TRunResult::Failed},
        {"Replace, error limit", "Replace", JsonLines(3000, {1500, 1600, 1700}), 2, 0, 0,
         QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run."),
         TSessionExecutor::TRunResult::Failed},
        {"Replace, stopped", "Replace", JsonLines(3000), 0, 2200, 0,
         QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run."),
         TSessionExecutor::TRunResult::Failed},
        {"Append, source broken at line 2501", "Append", broken, 0, 0, 2000,
         QStringLiteral("The run stopped: 2000 rows are committed; the rows after them were rolled back."),
         TSessionExecutor::TRunResult::Failed},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QStringLiteral("r%1").arg(n);
        CreateTable(table);
        // These three old rows mark what a failed run must leave untouched.
        for (int id : {901, 902, 903})
            Exec(QStringLiteral("insert into [%1] values (%2, 'old')").arg(table).arg(id));
        auto session = FileSession(WriteJson(QStringLiteral("r%1.json").arg(n++), c.json), table);
        Dest(*session).LoadType = QString::fromLatin1(c.loadType);
        session->MiscOptions().SetErrorsToAllow(c.errorsToAllow);
        TRecordingOutputer out;
        if (c.stopAt > 0)
            out.OnProgress = [this, &c](TConvertStatus& status) {
                if (status.ConvertedRows == c.stopAt)
                    FExecutor->Stop();
            };
        ASSERT_TRUE(Run(*session, out));
        const QString lines = out.Lines.join(QLatin1Char('\n'));
        // Neither road touches the old rows when the run fails.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from [%1] where [name] = 'old'").arg(table)).value(0),
                  QStringLiteral("3"));
        // Counts the rows the run added, which must equal the committed rows.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from [%1] where [name] <> 'old'").arg(table)).value(0),
                  QString::number(c.committed));
        EXPECT_TRUE(out.Lines.contains(c.closing)) << lines.toStdString();
        EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: %1").arg(c.committed))) << lines.toStdString();
        EXPECT_EQ(FExecutor->RunResult(), c.result);
        // TotalRecords reports committed rows, not every row that was written.
        EXPECT_EQ(FExecutor->TotalRecords(), c.committed);
    }
}

TEST_F(TConvertRunTest, SaveToSqlFileWritesStatementsAndLeavesTheTableAlone)
{
    CreateTable();
    Exec(QStringLiteral("insert into [people] ([id],[name]) values (99, 'old')"));
    auto session = FileSession(WriteJson(QStringLiteral("q.json"), JsonLines(2)));
    // With Replace and an SQL file, the delete goes into the script and the table keeps row 99.
    Dest(*session).LoadType = QStringLiteral("Replace");
    Dest(*session).SqlFile = FDir.File(QStringLiteral("out/script.sql"));
    Dest(*session).SqlEncoding = QStringLiteral("Unicode");
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));

    EXPECT_EQ(Ids(), QStringList{QStringLiteral("99")});
    const QByteArray bytes = ReadFileBytes(FDir.File(QStringLiteral("out/script.sql")));
    // "Unicode" gives UTF-16 text after two leading bytes. It is decoded from byte 2 as half as
    // many code units as there are remaining bytes.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Statements end in ";\r\n": first the delete, then one insert per row, giving three for two
    // rows.
    const QStringList statements = text.split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(statements.size(), 3) << text.toStdString();
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("delete from [people]"), Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_TRUE(statements[1].startsWith(QStringLiteral("insert into [people]"))) << text.toStdString();
    EXPECT_TRUE(statements[1].contains(QStringLiteral("'n1'"))) << text.toStdString();
    EXPECT_TRUE(statements[2].contains(QStringLiteral("'n2'"))) << text.toStdString();
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("To File: ") + FDir.File(QStringLiteral("out/script.sql"))))
        << out.Lines.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TConvertRunTest, AnEmptyArrayConvertsNothingAndStillEnds)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("empty.json"), "{\"data\":[]}"));
    // The array is found but holds no records; the run still ends normally with zero rows.
    Source(*session).DataItem = QStringLiteral("{}|data");
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    EXPECT_FALSE(out.Lines.contains(QStringLiteral("Convert Failed"))) << out.Lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: 0")));
    EXPECT_EQ(FExecutor->Converter().Status().ConvertedRows, 0);
}

// Derives from TOutputer rather than the convert outputer and only records lines.
class TPlainOutputer : public TOutputer {
public:
    void Attach(TConvertStatus*) override {}
    void WriteLog(const QString& message) override { Lines.append(message); }
    QStringList Lines;
};

TEST_F(TConvertRunTest, AnOutputerThatIsNoConvertOutputerEndsTheRunWithFalse)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("p.json"), JsonLines(2)));
    TPlainOutputer out;
    TConvertSessionExecutor executor;
    executor.SetSession(session.get());
    executor.SetOutputer(&out);
    // Execute returns false and logs one "Cast Error: " line, and nothing reaches the table.
    EXPECT_FALSE(executor.Execute());
    ASSERT_EQ(out.Lines.size(), 1);
    EXPECT_TRUE(out.Lines[0].startsWith(QStringLiteral("Cast Error: "))) << out.Lines[0].toStdString();
    EXPECT_TRUE(Ids().isEmpty());
}

}  // namespace
