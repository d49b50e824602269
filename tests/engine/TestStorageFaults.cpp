// SPDX-License-Identifier: MIT
// Faults of the files a run writes to (the database file, the bad file) end
// the run at once: the open block is rolled back, the log says how many rows
// were committed, and the total is what the table holds.

#include "EngineFixture.h"

#include "UAccessDatabase.h"

#include <QDir>
#include <QRegularExpression>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

class TStorageFaultTest : public TEngineFixture {
protected:
    int TableRows(const QString& table = QStringLiteral("people"))
    {
        return Rows(QStringLiteral("select count(*) from [") + table + QStringLiteral("]")).value(0).toInt();
    }

    // A one-number answer of SQLite itself, beside the engine's dialect.
    int NativeInt(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        int value = -1;
        if (sqlite3_prepare_v2(FConnection.Engine()->Handle(), sql, -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            value = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        return value;
    }

    // JSON lines {"id":i,"name":"<40 characters>"} for ids first..first+count-1.
    static QByteArray WideLines(int count, int first = 1)
    {
        QByteArray text;
        for (int i = first; i < first + count; ++i)
            text += "{\"id\":" + QByteArray::number(i) + ",\"name\":\"" + QByteArray(40, 'x') + "\"}\n";
        return text;
    }

    // Runs with a size limit per file (what a full file system answers, as
    // EFBIG instead of ENOSPC); false when the machine's limit is lower.
    bool RunWithFileSizeLimit(TConvertSession& session, TRecordingOutputer& out, rlim_t limit)
    {
        rlimit saved{};
        if (getrlimit(RLIMIT_FSIZE, &saved) != 0 || (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < limit))
            return false;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const bool ran = Run(session, out);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_TRUE(ran);
        return true;
    }

    // The stop is logged with the committed count, and the total says the same.
    void ExpectStoppedWith(const TRecordingOutputer& out, int committed, const QString& reason)
    {
        const QString lines = out.Lines.join(QLatin1Char('\n'));
        EXPECT_TRUE(lines.contains(reason)) << lines.toStdString();
        EXPECT_TRUE(out.Lines.contains(QStringLiteral("The run stopped: %1 rows are committed; the rows after them were "
                                                      "rolled back.").arg(committed)))
            << lines.toStdString();
        EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: %1").arg(committed))) << lines.toStdString();
        EXPECT_EQ(FExecutor->RunResult(), TSessionExecutor::TRunResult::Failed);
    }
};

TEST_F(TStorageFaultTest, AFullDatabaseEndsTheRunWithItsCommittedRows)
{
    struct TCase {
        const char* label;
        int files;         // 0: one file of rows, else a folder of that many files
        int rows;          // per file
        int spareKiB;      // room left in the database before the run
    };
    const TCase cases[] = {
        {"full in the middle of a long run", 0, 8000, 192},
        {"full in the second file of a folder", 2, 1500, 112},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QStringLiteral("f%1").arg(n);
        CreateTable(table);
        std::unique_ptr<TConvertSession> session;
        if (c.files == 0) {
            session = FileSession(WriteJson(QStringLiteral("full%1.json").arg(n), WideLines(c.rows)), table);
        } else {
            const QString folder = FDir.File(QStringLiteral("in%1").arg(n));
            ASSERT_TRUE(QDir().mkpath(folder));
            for (int f = 0; f < c.files; ++f)
                WriteFileBytes(folder + QStringLiteral("/%1.json").arg(f), WideLines(c.rows, 1 + f * c.rows));
            session = FolderSession(folder, table);
        }
        ++n;
        // SQLite's page limit makes the file full the way a full disk does.
        const int pageSize = NativeInt("PRAGMA page_size");
        const int pages = NativeInt("PRAGMA page_count") + c.spareKiB * 1024 / pageSize;
        FConnection.Engine()->ExecNative(QStringLiteral("PRAGMA max_page_count=%1").arg(pages));
        TRecordingOutputer out;
        ASSERT_TRUE(Run(*session, out));
        FConnection.Engine()->ExecNative(QStringLiteral("PRAGMA max_page_count=1073741823"));

        const int stored = TableRows(table);
        EXPECT_EQ(stored % 1000, 0) << stored;  // whole blocks only
        EXPECT_LT(stored, c.rows * std::max(c.files, 1));
        ExpectStoppedWith(out, stored, QStringLiteral("Disk or database full."));
        EXPECT_EQ(FExecutor->TotalRecords(), stored);
        // Nothing was rejected: no row went to a bad file.
        EXPECT_EQ(QDir(FDir.Path()).entryList({QStringLiteral("*_bad.txt")}, QDir::Files), QStringList());
        EXPECT_GT(stored, 0);
    }
}

// Replace empties the table in the transaction of its rows: a database that
// fills up in the middle leaves the table as it was before the run.
TEST_F(TStorageFaultTest, AFullDatabaseInAReplaceRunKeepsTheOldRows)
{
    CreateTable();
    Exec(QStringLiteral("insert into [people] values (901, 'old')"));
    Exec(QStringLiteral("insert into [people] values (902, 'old')"));
    auto session = FileSession(WriteJson(QStringLiteral("replace.json"), WideLines(4000)));
    Dest(*session).LoadType = QStringLiteral("Replace");
    const int pageSize = NativeInt("PRAGMA page_size");
    FConnection.Engine()->ExecNative(
        QStringLiteral("PRAGMA max_page_count=%1").arg(NativeInt("PRAGMA page_count") + 160 * 1024 / pageSize));
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    FConnection.Engine()->ExecNative(QStringLiteral("PRAGMA max_page_count=1073741823"));

    EXPECT_EQ(Rows(QStringLiteral("select [id] from [people] order by [id]")), (QStringList{"901", "902"}));
    const QString lines = out.Lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("Disk or database full."))) << lines.toStdString();
    EXPECT_TRUE(out.Lines.contains(
        QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run.")))
        << lines.toStdString();
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("Total Convert Records: 0"))) << lines.toStdString();
    EXPECT_EQ(FExecutor->RunResult(), TSessionExecutor::TRunResult::Failed);
}

// One row into a database whose disk takes no more: the row goes into the
// open block, and its commit (the first write of the file) fails.
TEST_F(TStorageFaultTest, OneRowOnAFullDiskIsNotReportedAsStored)
{
    CreateTable();
    auto session = FileSession(WriteJson(QStringLiteral("one.json"), WideLines(1)));
    const QString db = FConnection.Database();
    const rlim_t limit = rlim_t(std::max(QFileInfo(db).size(), QFileInfo(db + QStringLiteral("-wal")).size()));
    TRecordingOutputer out;
    if (!RunWithFileSizeLimit(*session, out, limit))
        GTEST_SKIP() << "the file size limit is below the test's";
    EXPECT_EQ(TableRows(), 0);
    ExpectStoppedWith(out, 0, QStringLiteral("disk I/O error"));
}

// A reader holds the file when the first block commits; after the lock wait
// the run stops, and no committed row is reported as rejected.
TEST_F(TStorageFaultTest, ALockAtACommitEndsTheRunAfterTheWait)
{
    CreateTable();
    Exec(QStringLiteral("insert into [people] values (0, 'before')"));
    FConnection.Engine()->ExecNative(QStringLiteral("PRAGMA journal_mode=DELETE"));
    FConnection.Close();
    FConnection.SetSpecificOption(QStringLiteral("LockTimeout"), QStringLiteral("200"));
    FConnection.Open();

    TUniConnection reader;
    reader.SetProviderName(QStringLiteral("Access"));
    reader.SetDatabase(FConnection.Database());
    reader.Open();
    TUniQuery holding(&reader);
    holding.SetSQL(QStringLiteral("select [id] from [people]"));
    holding.Open();  // a statement on its first row keeps its read lock

    auto session = FileSession(WriteJson(QStringLiteral("locked.json"), JsonLines(1500, {}, 1)));
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    holding.Close();

    EXPECT_EQ(TableRows(), 1);
    ExpectStoppedWith(out, 0, QStringLiteral("file already in use"));
    EXPECT_EQ(FExecutor->Converter().Status().ErrorCount, 0);
    EXPECT_FALSE(QFileInfo::exists(FDir.File(QStringLiteral("locked_bad.txt"))));
}

// A writer of another program holds the file when Replace would empty the
// table: the run stops before it, the table keeps its rows, and no statement
// shows on a line of its own, as if it had run.
TEST_F(TStorageFaultTest, AWriterHoldingTheFileStopsReplaceBeforeItEmptiesTheTable)
{
    CreateTable();
    Exec(QStringLiteral("insert into [people] values (0, 'before')"));
    FConnection.Close();
    FConnection.SetSpecificOption(QStringLiteral("LockTimeout"), QStringLiteral("200"));
    FConnection.Open();

    TUniConnection writer;
    writer.SetProviderName(QStringLiteral("Access"));
    writer.SetDatabase(FConnection.Database());
    writer.Open();
    writer.Engine()->ExecNative(QStringLiteral("begin immediate"));

    auto session = FileSession(WriteJson(QStringLiteral("replace.json"), WideLines(10)));
    Dest(*session).LoadType = QStringLiteral("Replace");
    TRecordingOutputer out;
    ASSERT_TRUE(Run(*session, out));
    writer.Engine()->ExecNative(QStringLiteral("rollback"));

    EXPECT_EQ(TableRows(), 1);
    const QString lines = out.Lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(QStringLiteral("file already in use"))) << lines.toStdString();
    EXPECT_TRUE(out.Lines.contains(QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it "
                                                  "had before the run.")))
        << lines.toStdString();
    for (const QString& line : lines.split(QRegularExpression(QStringLiteral("[\\r\\n]+"))))
        EXPECT_FALSE(line.startsWith(QStringLiteral("delete from"), Qt::CaseInsensitive)) << lines.toStdString();
}

// The bad file on a full disk.
TEST_F(TStorageFaultTest, ABadFileOnAFullDiskEndsTheRun)
{
    CreateTable();
    QByteArray json;
    for (int i = 1; i <= 60; ++i)
        json += i % 2 ? "{\"id\":" + QByteArray::number(i) + ",\"name\":\"ok\"}\n"
                      : "{\"id\":\"bad\",\"name\":\"" + QByteArray(4000, 'y') + "\"}\n";
    const QString source = WriteJson(QStringLiteral("wide.json"), json);
    auto session = FileSession(source);

    constexpr rlim_t Limit = 64 * 1024;
    TRecordingOutputer out;
    if (!RunWithFileSizeLimit(*session, out, Limit))
        GTEST_SKIP() << "the file size limit is below the test's";

    EXPECT_EQ(TableRows(), 0);
    ExpectStoppedWith(out, 0, QStringLiteral("The rejected rows could not be kept in the Bad File: Cannot write file"));
    const QByteArray bad = ReadFileBytes(FDir.File(QStringLiteral("wide_bad.txt")));
    EXPECT_TRUE(bad.startsWith("\xEF\xBB\xBF\"id\",\"name\"\r\n\"bad\",\"yyy"));
    EXPECT_LE(bad.size(), qsizetype(Limit));
    // The run stopped at the first record the file refused, not at the end.
    EXPECT_LT(FExecutor->Converter().Status().ErrorCount, 30);
}

}  // namespace
