// SPDX-License-Identifier: MIT
#include "TestCrontab.h"
#include "TestUtil.h"
#include "UBatchOptions.h"
#include "UException.h"
#include "UTaskScheduler.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tests TTaskScheduler, which keeps scheduled tasks as lines of the user's crontab, each ending in
// a comment that carries the task name. The fixture points the static crontab program setting at a
// program written into the test folder, which keeps the table in crontab.txt. TearDown restores
// that setting. The tests cover creating, listing, replacing and deleting tasks; escaping for both
// cron and sh; keeping foreign lines byte for byte; RunNow; refusing bad input before any write;
// naming a missing crontab program; and batch files whose names hold shell syntax.
class TaskSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every test has its own folder, so store starts out absent and each test sees only its
        // own table.
        store = dir.File(QStringLiteral("crontab.txt"));
        TTaskScheduler::SetCrontabProgram(WriteCrontabStandIn(dir.Path()));
    }
    // The program setting is static and outlives the fixture; without this reset a later test
    // would still use the folder's program, after the folder is gone.
    void TearDown() override { TTaskScheduler::SetCrontabProgram(QStringLiteral("crontab")); }

    TTestDir dir;
    QString store;
};

TEST_F(TaskSchedulerTest, CreateListReplaceDeleteKeepsForeignLines)
{
    TTaskScheduler scheduler;
    // Before anything is written the table is empty, and List returns no tasks rather than
    // failing.
    EXPECT_TRUE(scheduler.List().isEmpty());
    WriteFileText(store, QStringLiteral("MAILTO=me\n0 1 * * * backup.sh\n"));
    // The batch path holds a single quote and a percent sign, which the written line must escape
    // for sh and for cron.
    scheduler.CreateTask({QStringLiteral("daily import"), QStringLiteral("30 6 * * 1-5"),
                          QStringLiteral("/jobs/it's 100%.bat")});
    auto tasks = scheduler.List();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].Name, QStringLiteral("daily import"));
    EXPECT_EQ(tasks[0].Schedule, QStringLiteral("30 6 * * 1-5"));
    EXPECT_EQ(tasks[0].BatchFile, QStringLiteral("/jobs/it's 100%.bat"));
    // The foreign lines stay first and untouched. The task line is the schedule, then sh with the
    // single-quoted path: the quote is closed, escaped and reopened as '\'' and the percent is
    // backslashed. The name comment comes last.
    EXPECT_EQ(ReadFileText(store),
              QStringLiteral("MAILTO=me\n0 1 * * * backup.sh\n"
                             "30 6 * * 1-5 sh '/jobs/it'\\''s 100\\%.bat' # Ambertide task: daily import\n"));

    // The same name again replaces the task's line, so List still finds one task, now with the new
    // batch file.
    scheduler.CreateTask({QStringLiteral("daily import"), QStringLiteral("@daily"), QStringLiteral("/jobs/b.bat")});
    tasks = scheduler.List();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].BatchFile, QStringLiteral("/jobs/b.bat"));

    EXPECT_TRUE(scheduler.DeleteTask(QStringLiteral("daily import")));
    // Deleting a name that is gone returns false instead of throwing, and the foreign lines are
    // left as they were.
    EXPECT_FALSE(scheduler.DeleteTask(QStringLiteral("daily import")));
    EXPECT_EQ(ReadFileText(store), QStringLiteral("MAILTO=me\n0 1 * * * backup.sh\n"));
}

// The command cron hands to sh: the line up to its first unescaped "%", with
// "\%" turned into "%" (a backslash escapes the next character and stays
// unless that character is "%").
QString CronCommand(const QString& line)
{
    QString command;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash at the very end has no next character; it falls through to the last branch
        // and is copied as it is.
        if (line[i] == QLatin1Char('\\') && i + 1 < line.size()) {
            // For example \% gives %, while \a gives \a: only the backslash in front of a percent
            // is removed.
            if (line[i + 1] != QLatin1Char('%'))
                command += line[i];
            command += line[++i];
        } else if (line[i] == QLatin1Char('%')) {
            // Cron turns the first unescaped % into a line break and passes what follows on
            // standard input, so the command ends here.
            break;
        } else {
            command += line[i];
        }
    }
    return command;
}

// Names and paths with the characters cron and sh treat specially come back
// as they were, and cron never cuts the line.
TEST_F(TaskSchedulerTest, CronSpecialCharactersSurviveTheRoundTrip)
{
    const struct {
        const char* name;
        const char* batchFile;
    } rows[] = {
        {"100% daily", "/jobs/100%.bat"},
        {"back\\%slash", "/jobs/a\\%b.bat"},
        {"trailing\\", "/jobs/tr\\"},
        {"quote's # hash", "/jobs/it's #1.bat"},
        {"a # Ambertide task: b", "/jobs/x # Ambertide task: y.bat"},
    };
    TTaskScheduler scheduler;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row's name and path mix cron's percent with sh's quote, backslash and hash, and one
        // row copies the marker text into both.
        const TScheduledTask task{QString::fromUtf8(row.name), QStringLiteral("@hourly"), QString::fromUtf8(row.batchFile)};
        scheduler.CreateTask(task);
        const QString line = ReadFileText(store).trimmed();
        const QString command = CronCommand(line);
        // The command cron keeps is as long as the line less one character for each \% pair, so no
        // bare % cut it short.
        EXPECT_EQ(command.size(), line.size() - line.count(QStringLiteral("\\%")));
        // sh, given what cron gives it, names the batch file.
        const QString word = command.mid(command.indexOf(QStringLiteral(" sh ")) + 4);
        QProcess sh;
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + word});
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(sh.readAllStandardOutput()), task.BatchFile);
        const auto tasks = scheduler.List();
        ASSERT_EQ(tasks.size(), 1);
        // List must read the name back whole, even when the name itself holds the marker text.
        EXPECT_EQ(tasks[0].Name, task.Name);
        EXPECT_EQ(tasks[0].BatchFile, task.BatchFile);
        // Each row's task is deleted, so the next row's table holds a single line and trimmed()
        // reads just that line.
        ASSERT_TRUE(scheduler.DeleteTask(task.Name));
    }
    // A line break in a name would split the crontab line, so such names are refused; the message
    // is the same one an empty name gets.
    for (const char* name : {"two\nlines", "carriage\rreturn"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf([&] { scheduler.CreateTask({QString::fromUtf8(name), QStringLiteral("@daily"), QStringLiteral("/a.bat")}); }),
                  QStringLiteral("Please enter a task name."));
    }
}

// The user's own lines are bytes of any encoding; they go back unchanged.
TEST_F(TaskSchedulerTest, ForeignLinesAreKeptByteForByte)
{
    // The foreign part holds bytes outside ASCII, an empty line, a tab, trailing blanks and a CR
    // LF line end.
    const QByteArray foreign("# caf\xe9 \xff\xfe\n\n0 1 * * *\tbackup.sh  \r\n@reboot run\n");
    WriteFileBytes(store, foreign);
    TTaskScheduler scheduler;
    scheduler.CreateTask({QStringLiteral("t"), QStringLiteral("@daily"), QStringLiteral("/a.bat")});
    // The new task goes after the foreign bytes, which come first and unchanged.
    EXPECT_TRUE(ReadFileBytes(store).startsWith(foreign));
    ASSERT_TRUE(scheduler.DeleteTask(QStringLiteral("t")));
    // After the delete the file is byte for byte what the test wrote.
    EXPECT_EQ(ReadFileBytes(store), foreign);
}

TEST_F(TaskSchedulerTest, RunNowStartsTheBatchFile)
{
    const QString marker = dir.File(QStringLiteral("ran.txt"));
    const QString batch = dir.File(QStringLiteral("job.bat"));
    // Like a real batch file the line ends in CR LF; the CR is a word of its own here.
    WriteFileText(batch, QStringLiteral("echo ran > '%1' \r\n").arg(marker));
    TTaskScheduler scheduler;
    // The yearly schedule means the file is started by RunNow here, not by a schedule firing
    // during the test.
    scheduler.CreateTask({QStringLiteral("now"), QStringLiteral("0 0 1 1 *"), batch});
    // An unknown task name gives false instead of an exception.
    EXPECT_FALSE(scheduler.RunNow(QStringLiteral("missing")));
    ASSERT_TRUE(scheduler.RunNow(QStringLiteral("now")));
    // The batch file may run after RunNow returns, so the test polls up to 100 times at 50 ms,
    // five seconds, for the marker.
    for (int i = 0; i < 100 && !QFile::exists(marker); ++i)
        QThread::msleep(50);
    EXPECT_TRUE(QFile::exists(marker));
}

TEST_F(TaskSchedulerTest, BadSchedulesAreRefusedBeforeAnythingIsWritten)
{
    TTaskScheduler scheduler;
    // Three fields, words instead of fields, and six fields are each refused with an Exception.
    for (const char* schedule : {"* * *", "every day", "1 2 3 4 5 6"}) {
        SCOPED_TRACE(schedule);
        EXPECT_THROW(scheduler.CreateTask({QStringLiteral("t"), QString::fromUtf8(schedule), QStringLiteral("/a.bat")}),
                     Exception);
    }
    // A task with no name is refused as well.
    EXPECT_THROW(scheduler.CreateTask({QString(), QStringLiteral("@daily"), QStringLiteral("/a.bat")}), Exception);
    // The table file was never created, so every check comes before the first write.
    EXPECT_FALSE(QFile::exists(store));
}

// Without a crontab program (no cron package) each call says what to install,
// not the system's "execvp" text.
TEST_F(TaskSchedulerTest, AMissingCrontabProgramIsNamedWithWhatToInstall)
{
    const QString missing = dir.File(QStringLiteral("no-such-crontab"));
    // A path inside the test folder that does not exist, so starting it fails as it would with no
    // cron installed.
    TTaskScheduler::SetCrontabProgram(missing);
    TTaskScheduler scheduler;
    const QString expected = QStringLiteral("The program \"%1\" was not found. Scheduled tasks are lines of your "
                                            "crontab: install the cron package (apt-get install cron) to use them.")
                                 .arg(missing);
    const struct {
        const char* name;
        std::function<void()> call;
    } calls[] = {{"list", [&] { scheduler.List(); }},
                 {"create", [&] { scheduler.CreateTask({QStringLiteral("t"), QStringLiteral("@daily"), QStringLiteral("/a.bat")}); }},
                 {"delete", [&] { scheduler.DeleteTask(QStringLiteral("t")); }}};
    // List, CreateTask and DeleteTask each must throw, and all three give the same message naming
    // the program.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // This line is reached only when the call did not throw.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), expected);
        }
    }
}

// A session, log and batch file whose names hold what sh would expand or run:
// the batch file made for them, started by its crontab line as cron starts
// it, hands the program the names unchanged and runs nothing else.
TEST_F(TaskSchedulerTest, HostileNamesInTheBatchFileAndTheCrontabRunNothing)
{
    // Separate home and working folders let the test see afterwards that the shell created nothing
    // in either.
    const QString home = dir.File(QStringLiteral("home"));
    const QString work = dir.File(QStringLiteral("work"));
    QDir().mkpath(home);
    QDir().mkpath(work);
    const QString program = dir.File(QStringLiteral("program"));
    const QString args = dir.File(QStringLiteral("args.txt"));
    // The program prints each argument on a line of its own into args.txt, so the test can see
    // exactly what it received.
    WriteFileText(program, QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(args));
    QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeOwner);

    // Each name holds command substitution, a variable, double or single quotes around a command,
    // escaped quotes, or a percent sign. Each must reach the program as plain text.
    const char* const names[] = {
        "$(touch PWNED)", "`touch PWNED`", "$HOME", "a\"b\"; touch PWNED; \"c", "it's'; touch PWNED; '",
        "\\\"$(touch PWNED)\\\"", "100% $(touch PWNED)",
    };
    TTaskScheduler scheduler;
    for (const char* raw : names) {
        const QString name = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        // The name goes into the folder name as well as the file names, so every path on the batch
        // line carries it twice.
        const QString folder = dir.File(QStringLiteral("jobs ") + name);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::remove(args);
        TBatchOptions o;
        o.SetProgramPath(program);
        // SessionParamName renames the session= parameter, so the program must receive workspace=
        // here.
        o.SessionParamName = QStringLiteral("workspace");
        o.SessionFile = folder + QStringLiteral("/") + name + QStringLiteral(".txt");
        o.LogFile = folder + QStringLiteral("/") + name + QStringLiteral(".log");
        o.BatchFile = folder + QStringLiteral("/") + name + QStringLiteral(".bat");
        o.CreateBatchFile();
        scheduler.CreateTask({QStringLiteral("hostile"), QStringLiteral("@daily"), o.BatchFile});

        // cron runs the command after the schedule with sh, in the user's home.
        QProcess sh;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        sh.setProcessEnvironment(env);
        sh.setWorkingDirectory(work);
        // CronCommand gives what cron would hand to sh. The part from " sh " on is run, since the
        // schedule in front of it is cron's own.
        QString command = CronCommand(ReadFileText(store).trimmed());
        command = command.mid(command.indexOf(QStringLiteral(" sh ")) + 1);
        sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
        ASSERT_TRUE(sh.waitForFinished(10000));
        EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString();
        const QStringList got = ReadFileText(args).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two arguments, the session and the log, prove no name was split into several words.
        ASSERT_EQ(got.size(), 2);
        EXPECT_EQ(got[0], QStringLiteral("workspace=") + o.SessionFile);
        // The last argument ends in the CR of the batch line, hence the trim.
        EXPECT_EQ(got[1].trimmed(), QStringLiteral("logfile=") + o.LogFile);
        // Both folders empty and no marker in the job folder: no name ran anything.
        EXPECT_TRUE(QDir(work).isEmpty());
        EXPECT_TRUE(QDir(home).isEmpty());
        EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/PWNED")));
    }
}

}  // namespace
