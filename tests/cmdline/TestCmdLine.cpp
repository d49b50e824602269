// SPDX-License-Identifier: MIT
#include "CmdLineRun.h"
#include "MoviesJson.h"
#include "TestCompress.h"
#include "SignalRun.h"
#include "TestHttpServer.h"
#include "TestUtil.h"
#include "UAccessDatabase.h"
#include "UMyIniFile.h"
#include "UPasswordCipher.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <QMap>
#include <gtest/gtest.h>

namespace {

// Black-box tests of the program's command line. Each test starts the built binary with name=value
// parameters, feeds it sessions, JSON files, standard input or downloads, and checks the exit code
// (0 success, 1 failure, 2 rejected rows, 128 plus a signal), standard output and error, the log
// file, and the rows in the database file read back with sqlite3. RunProgram, RunWithHome,
// RunWithFileSizeLimit and RunOnTerminal vary how the child is started. The fixtures CmdLine,
// CmdLineRuns, CmdLineImport and CmdLineArrays add a temporary folder, an Orders database, an
// import target and a movies file. Tests that rely on folder permissions switch to UnprivilegedId
// when run as root.
struct TRun {
    int exitCode = -1;
    QString out;   // both streams, for failure messages
    QString stdOut;
    QString stdErr;
};

// Starts the program with a QProcess the caller has already set up, and waits up to two minutes. A
// run that does not finish returns a default TRun: exit code -1 and no output. An abnormal end
// also gives -1.
TRun RunProcess(QProcess& p, const QStringList& args)
{
    p.start(QStringLiteral(AMBERTIDE_EXE), args);
    if (!p.waitForFinished(120000))
        return {};
    TRun run;
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.stdOut = QString::fromUtf8(p.readAllStandardOutput());
    run.stdErr = QString::fromUtf8(p.readAllStandardError());
    // out only serves failure messages; tests that care which stream a line went to read stdOut or
    // stdErr.
    run.out = run.stdOut + run.stdErr;
    return run;
}

// The common runner: the environment with no display and the test's own working folder.
TRun RunProgram(const QStringList& args)
{
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    return RunProcess(p, args);
}

// Runs the program with a size limit per file: a full disk, made portably
// (a write past the limit fails with EFBIG instead of ENOSPC).
TRun RunWithFileSizeLimit(const QStringList& args, rlim_t bytes)
{
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    // The modifier runs in the child between fork and exec, so the limit binds the program only
    // and never the test process.
    p.setChildProcessModifier([bytes] {
        signal(SIGXFSZ, SIG_IGN);  // the write fails instead of killing the program
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, which any process may do without privilege.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    return RunProcess(p, args);
}

// The user a root test process runs the program as, so that folder
// permissions apply (root ignores them).
constexpr uid_t UnprivilegedId = 65534;

// Runs the program with home as its HOME and XDG folders; as UnprivilegedId
// when this process is root (exit code 127 when it could not switch).
TRun RunWithHome(const QStringList& args, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = ProgramEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    p.setProcessEnvironment(env);
    // setgroups and setgid come before setuid, because after setuid the child no longer has the
    // right to change them; any failure ends the child with 127, which the callers assert against.
    if (geteuid() == 0)
        p.setChildProcessModifier([] {
            // No supplementary groups either: root's would still open group-writable folders.
            if (setgroups(0, nullptr) != 0 || setgid(UnprivilegedId) != 0 || setuid(UnprivilegedId) != 0)
                _exit(127);
        });
    return RunProcess(p, args);
}

// Whether other users can start the program: the file and every folder on
// its path need the "others" execute bit.
bool OthersCanRunProgram()
{
    // absoluteFilePath turns a relative build path into a full one, so the walk can climb to "/".
    QString path = QFileInfo(QStringLiteral(AMBERTIDE_EXE)).absoluteFilePath();
    for (;;) {
        struct stat st {};
        // A path that cannot be examined counts as unreachable, as does one without the others
        // execute bit.
        if (stat(QFile::encodeName(path).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (path == QStringLiteral("/"))
            return true;
        // absolutePath gives the parent folder: /a/b/prog is followed by /a/b, then /a, then /,
        // where the loop returns.
        path = QFileInfo(path).absolutePath();
    }
}

// The log lines without their stamps.
QStringList LogLines(const QString& file)
{
    // A stamp is a bracketed date, a time with milliseconds after a third colon, and one blank.
    // The pattern is anchored at the start, so a stamp-like text later in a line stays.
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] "));
    QStringList lines;
    // The log ends its lines in CR LF; empty pieces, such as the one after the last line end, are
    // dropped.
    for (QString line : ReadFileText(file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        // A message's later lines are indented by a tab.
        if (line.startsWith(QLatin1Char('\t')))
            line.remove(0, 1);
        // line is a copy, so remove changes only the copy, which is what gets appended: "[stamp]
        // [info]\tx" becomes "[info]\tx".
        lines.append(line.remove(stamp));
    }
    return lines;
}

// Each test gets a fresh TTestDir, and Path names a file inside it.
class CmdLine : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return dir.File(name); }
    TTestDir dir;
};

// Each row is a run that must exit with 1 and leave exactly the listed log lines. A row with no
// listed lines only checks how the first line starts: a failed logon through the command line.
TEST_F(CmdLine, FailuresAreLoggedAndEndWithExitCode1)
{
    // plain.jif has a Load section but no TargetDB, so any logon must come from the parameters.
    WriteFileText(Path(QStringLiteral("plain.jif")), QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\n"));
    const QString db = Path(QStringLiteral("t.accdb"));
    // The rows show that parameter names ignore letter case (SESSION= acts as session=), that
    // missing session and workspace files are named, and that source_sql= with only a target
    // database has nothing to run on.
    const struct {
        const char* name;
        QStringList args;
        QStringList log;
    } rows[] = {
        {"no logon values",
         {QStringLiteral("session=") + Path(QStringLiteral("plain.jif"))},
         {QStringLiteral("[error]\tCan not logon Target DB, no cmd params, no ini values.")}},
        {"name in capitals",
         {QStringLiteral("SESSION=") + Path(QStringLiteral("plain.jif"))},
         {QStringLiteral("[error]\tCan not logon Target DB, no cmd params, no ini values.")}},
        {"missing session",
         {QStringLiteral("access_database=") + db, QStringLiteral("session=") + Path(QStringLiteral("none.jif"))},
         {QStringLiteral("[error]\tsession file: ") + Path(QStringLiteral("none.jif")) + QStringLiteral(" not exists.")}},
        {"missing workspace",
         {QStringLiteral("access_database=") + db, QStringLiteral("workspace=") + Path(QStringLiteral("w.txt"))},
         {QStringLiteral("[error]\tworkspace file: ") + Path(QStringLiteral("w.txt")) + QStringLiteral(" not exists.")}},
        {"source_sql has no database here",
         {QStringLiteral("access_database=") + db, QStringLiteral("source_sql=") + Path(QStringLiteral("a.sql"))},
         {QStringLiteral("[error]\tcan not execute sql file, check your parameter sql/source_sql/dest_sql.")}},
        {"missing folder of the database",
         {QStringLiteral("access_database=") + Path(QStringLiteral("nofolder/x.accdb")),
          QStringLiteral("sql=") + Path(QStringLiteral("a.sql"))},
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString log = Path(QStringLiteral("run.log"));
        // The log is removed before each row, so the lines read back are that row's alone.
        QFile::remove(log);
        // logfile= is added after each row's own parameters.
        const TRun run = RunProgram(QStringList(r.args) << QStringLiteral("logfile=") + log);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        const QStringList lines = LogLines(log);
        if (r.log.isEmpty()) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[error]\tCan not via cmd login database "))) << lines[0].toStdString();
        } else {
            EXPECT_EQ(lines, r.log);
        }
    }
}

TEST_F(CmdLine, AnUppercaseExtensionIsNotASessionFile)
{
    // The file exists and has a Load section; only its upper-case extension keeps it from being
    // taken as a session.
    const QString session = Path(QStringLiteral("import.JIF"));
    WriteFileText(session, QStringLiteral("[Load]\r\n"));
    const QString log = Path(QStringLiteral("run.log"));
    const TRun run = RunProgram({QStringLiteral("access_database=") + Path(QStringLiteral("t.accdb")),
                                 QStringLiteral("session=") + session, QStringLiteral("logfile=") + log});
    EXPECT_EQ(run.exitCode, 1);
    // The log first names the file at info level, then refuses it; nothing else happens.
    EXPECT_EQ(LogLines(log), QStringList({QStringLiteral("[info]\t") + session,
                                          QStringLiteral("[error]\tinvalid session file: ") + session}));
}

TEST_F(CmdLine, SqlFileSetsUpANewDatabase)
{
    const QString db = Path(QStringLiteral("new.accdb"));
    const QString sql = Path(QStringLiteral("schema.sql"));
    // The script has two statements separated by CR LF, written in the engine's type names Long
    // and Text(20).
    WriteFileText(sql, QStringLiteral("create table Orders (ID Long, Name Text(20));\r\n"
                                      "insert into Orders values (1, 'one');\r\n"));
    const QString log = Path(QStringLiteral("run.log"));
    const TRun ok = RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql,
                                QStringLiteral("logfile=") + log});
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString();
    EXPECT_TRUE(QFile::exists(db));
    QStringList lines = LogLines(log);
    // The start and end lines frame what the statements log, so there are at least three lines.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), QStringLiteral("[info]\tstart execute sql."));
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tend execute sql."));

    // The table exists now: the same script fails on its first statement.
    QFile::remove(log);
    // dest_sql= runs the same script on the existing file, where create table now fails.
    const TRun again = RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("dest_sql=") + sql,
                                   QStringLiteral("logfile=") + log});
    EXPECT_EQ(again.exitCode, 1);
    lines = LogLines(log);
    ASSERT_GE(lines.size(), 2);
    // The failure is the second-last line: the closing line is still written after an error.
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(QStringLiteral("[error]\texception: ")));
    EXPECT_EQ(lines.last(), QStringLiteral("[info]\tend execute sql."));
}

TEST_F(CmdLine, WithoutLogfileNothingIsWrittenAndHelpPrintsUsage)
{
    // Without logfile= a failing run leaves no file behind in the test folder.
    const TRun run = RunProgram({QStringLiteral("session=") + Path(QStringLiteral("none.jif"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList());
    const TRun help = RunProgram({QStringLiteral("help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("Exit codes:")));
    // An unknown parameter still takes the command-line road, without a
    // window; with no logon values nothing can run.
    const TRun unknown = RunProgram({QStringLiteral("anything=1")});
    EXPECT_EQ(unknown.exitCode, 1);
}

// A one-file session over a JSON-lines file into table Orders of db.
QString WriteOrdersSession(const TTestDir& dir, const QString& name, const QString& json, const QString& db,
                           bool withTargetDB, const QString& extraLines = QString())
{
    // The source is name.json, beside the session name.jif. LoadType=0 appends. ErrorsToAllow=50
    // lets a rejected row go to a bad file instead of ending the run.
    const QString source = dir.File(name + QStringLiteral(".json"));
    WriteFileText(source, json);
    QString text = QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                  "SourceStoreType=File\r\nSourceFile=%1\r\nSublevel=1\r\nDestTable=Orders\r\n"
                                  "LoadType=0\r\nDestFields=id***|amount***\r\nErrorsToAllow=50\r\n")
                       .arg(source)
                   + extraLines;
    // Without TargetDB the session carries no logon, and the run needs access_database= or another
    // logon on its command line.
    if (withTargetDB)
        text += QStringLiteral("[TargetDB]\r\nDatabase=%1\r\n").arg(db);
    const QString session = dir.File(name + QStringLiteral(".jif"));
    WriteFileText(session, text);
    return session;
}

// Each test gets a fresh orders.accdb with an empty table Orders (id, amount), made by the program
// itself from a script.
class CmdLineRuns : public CmdLine {
protected:
    void SetUp() override
    {
        db = Path(QStringLiteral("orders.accdb"));
        const QString sql = Path(QStringLiteral("schema.sql"));
        WriteFileText(sql, QStringLiteral("create table Orders (id Long, amount Double);"));
        // An ASSERT in SetUp fails the test before its body runs when the database cannot be made.
        ASSERT_EQ(RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql}).exitCode, 0);
    }
    // The rows of Orders, as "id:amount" in id order.
    QStringList Rows() const
    {
        QProcess p;
        // ifnull turns a NULL amount into an empty text; amounts come back as sqlite3 prints
        // reals, so 3 shows as 3.0.
        p.start(QStringLiteral("sqlite3"), {db, QStringLiteral("select id || ':' || ifnull(amount, '') from Orders order by id")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString db;
};

TEST_F(CmdLineRuns, ExitCodeTellsSuccessFromRejectedRows)
{
    // Two valid records: exit 0, both rows stored, and the log's count and closing line.
    const QString good = WriteOrdersSession(dir, QStringLiteral("good"),
                                            QStringLiteral("{\"id\": 1, \"amount\": 2.5}\n{\"id\": 2, \"amount\": 3}\n"), db, true);
    const QString log = Path(QStringLiteral("good.log"));
    TRun run = RunProgram({QStringLiteral("session=") + good, QStringLiteral("logfile=") + log});
    EXPECT_EQ(run.exitCode, 0) << ReadFileText(log).toStdString();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("1:2.5"), QStringLiteral("2:3.0")}));
    const QStringList lines = LogLines(log);
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: 2")));
    EXPECT_EQ(lines.last(), QStringLiteral("End Convert"));

    const QString bad = WriteOrdersSession(dir, QStringLiteral("bad"),
                                           QStringLiteral("{\"id\": 3, \"amount\": \"lots\"}\n{\"id\": 4, \"amount\": 1}\n"), db, true);
    // id 3 has a text amount, so that row is rejected while id 4 is still stored, and the exit
    // code is 2.
    run = RunProgram({QStringLiteral("session=") + bad, QStringLiteral("logfile=") + Path(QStringLiteral("bad.log"))});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("1:2.5"), QStringLiteral("2:3.0"), QStringLiteral("4:1.0")}));
    // The rejected record goes to bad_bad.txt, named after the source: bad.json plus _bad. It is
    // written as quoted comma-separated values.
    EXPECT_TRUE(ReadFileText(Path(QStringLiteral("bad_bad.txt"))).contains(QStringLiteral("\"3\",\"lots\"")));
}

TEST_F(CmdLineRuns, ParametersWinOverTheTargetDBSection)
{
    const QString other = Path(QStringLiteral("other.accdb"));
    // The session's TargetDB names other.accdb, which does not exist.
    const QString session = WriteOrdersSession(dir, QStringLiteral("s"), QStringLiteral("{\"id\": 7, \"amount\": 1}\n"),
                                               other, true);
    // access_database= wins: the row lands in db, and other.accdb is never created.
    const TRun run = RunProgram({QStringLiteral("session=") + session, QStringLiteral("access_database=") + db});
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("7:1.0")}));
    EXPECT_FALSE(QFile::exists(other));
}

// A file logon on the command line names its kind: the session's [TargetDB]
// of another kind, in any spelling a session file holds, does not turn it
// into a logon to a server.
TEST_F(CmdLineRuns, AFileLogonWinsOverTheSessionsKind)
{
    const QString other = Path(QStringLiteral("other.accdb"));
    QStringList expected;
    int id = 0;
    // DBType is written in the spellings a session may hold; if the stored kind outranked the
    // parameter, the run would log on elsewhere.
    for (const char* stored : {"Access", "Postgres", "PostgreSQL", "postgres"}) {
        SCOPED_TRACE(stored);
        ++id;
        // Pass n uses session sn with id n, so the expected rows grow by one each pass.
        const QString session = WriteOrdersSession(
            dir, QStringLiteral("s%1").arg(id), QStringLiteral("{\"id\": %1, \"amount\": 1}\n").arg(id), other, false,
            QStringLiteral("[TargetDB]\r\nDBType=%1\r\nDatabase=%2\r\n").arg(QLatin1String(stored), other));
        const TRun run = RunProgram({QStringLiteral("session=") + session, QStringLiteral("access_database=") + db});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        expected << QStringLiteral("%1:1.0").arg(id);
        // Rows pile up across passes, since every session appends to the same db.
        EXPECT_EQ(Rows(), expected);
    }
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(CmdLineRuns, WorkspaceGoesOnAfterAMissingSession)
{
    const QString first = WriteOrdersSession(dir, QStringLiteral("a"), QStringLiteral("{\"id\": 1, \"amount\": 1}\n"), db, true);
    const QString third = WriteOrdersSession(dir, QStringLiteral("c"), QStringLiteral("{\"id\": 3, \"amount\": 3}\n"), db, true);
    const QString missing = Path(QStringLiteral("b.jif"));
    const QString workspace = Path(QStringLiteral("all.txt"));
    // A workspace lists session paths, one per CR LF line; the middle one does not exist.
    WriteFileText(workspace, first + QStringLiteral("\r\n") + missing + QStringLiteral("\r\n") + third + QStringLiteral("\r\n"));
    const QString log = Path(QStringLiteral("ws.log"));
    // session= is given as well, yet each of ids 1 and 3 appears once, so the workspace's list is
    // what runs.
    const TRun run = RunProgram({QStringLiteral("workspace=") + workspace, QStringLiteral("session=") + first,
                                 QStringLiteral("logfile=") + log});
    // One missing session makes the whole run exit 1, yet the session after it still ran.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("1:1.0"), QStringLiteral("3:3.0")}));
    EXPECT_TRUE(LogLines(log).contains(QStringLiteral("[error]\tsession file: ") + missing + QStringLiteral(" not exists.")));
}

// A source in a folder the user cannot write to: its bad file goes to the
// documents folder, the other rows are imported, and the log names the file.
TEST_F(CmdLineRuns, BadFileOfAReadOnlySourceFolderGoesToTheDocumentsFolder)
{
    // As root, the program runs as UnprivilegedId, who must be able to reach the binary; if not,
    // the test is skipped with the reason.
    if (geteuid() == 0 && !OthersCanRunProgram())
        GTEST_SKIP() << "user " << UnprivilegedId << " cannot reach " << AMBERTIDE_EXE
                     << ": a folder on its path or the file lacks the others execute bit";
    const QString session = WriteOrdersSession(
        dir, QStringLiteral("src"),
        QStringLiteral("{\"id\": 1, \"amount\": 1}\n{\"id\": 2, \"amount\": \"lots\"}\n{\"id\": 3, \"amount\": 3}\n"),
        db, true);
    // The source moves into a folder the program's user cannot write to.
    const QString readOnly = Path(QStringLiteral("ro"));
    const QString source = readOnly + QStringLiteral("/src.json");
    ASSERT_TRUE(QDir().mkpath(readOnly));
    ASSERT_TRUE(QFile::rename(Path(QStringLiteral("src.json")), source));
    // The session is edited in place to point at the moved source.
    TMyIniFile(session).WriteString(QStringLiteral("Load"), QStringLiteral("SourceFile"), source);
    const QString home = Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString log = Path(QStringLiteral("run.log"));
    // As root, every path except the read-only folder goes to UnprivilegedId, so the program can
    // write the database, session, log and home.
    if (geteuid() == 0) {
        // All but the source folder belongs to the program's user: database, session, home.
        std::vector<QString> paths{dir.Path()};
        for (QDirIterator it(dir.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();) {
            const QString p = it.next();
            // The read-only folder and everything below it keep root as their owner.
            if (p != readOnly && !p.startsWith(readOnly + QLatin1Char('/')))
                paths.push_back(p);
        }
        for (const QString& p : paths)
            ASSERT_EQ(chown(QFile::encodeName(p).constData(), UnprivilegedId, UnprivilegedId), 0) << p.toStdString();
    }
    // 0555 lets everyone, the owner included, read and enter the folder but not write to it.
    ASSERT_EQ(chmod(QFile::encodeName(readOnly).constData(), 0555), 0);

    const TRun run = RunWithHome({QStringLiteral("session=") + session, QStringLiteral("logfile=") + log}, home);
    // Restored before any ASSERT can end the test early, so TTestDir can remove the folder even
    // when the test fails.
    chmod(QFile::encodeName(readOnly).constData(), 0755);  // so the folder can be removed
    // 127 is the exit code of the child modifier when it could not switch user.
    ASSERT_NE(run.exitCode, 127) << "could not switch to user " << UnprivilegedId;
    // 2: one row rejected, the others imported.
    EXPECT_EQ(run.exitCode, 2) << run.out.toStdString() << ReadFileText(log).toStdString();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("1:1.0"), QStringLiteral("3:3.0")}));
    EXPECT_FALSE(QFile::exists(readOnly + QStringLiteral("/src_bad.txt")));
    // The bad file falls back to the program's folder in Documents under the HOME the run was
    // given.
    const QString badFile = home + QStringLiteral("/Documents/Ambertide/src_bad.txt");
    EXPECT_TRUE(ReadFileText(badFile).contains(QStringLiteral("\"2\",\"lots\""))) << badFile.toStdString();
    // The bad file belongs to the user the program ran as, not to root.
    EXPECT_EQ(QFileInfo(badFile).ownerId(), geteuid() == 0 ? UnprivilegedId : geteuid());
    const QStringList lines = LogLines(log);
    const QString named = QStringLiteral("Please see the Bad File: ") + badFile + QStringLiteral(".");
    // Log lines carry more text before the file's name, so only the ending is compared.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.endsWith(named); }))
        << ReadFileText(log).toStdString();
}

QString RowCount(const QString& db, const QString& sql = QStringLiteral("select count(*) from Orders"))
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, sql});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// A session over total JSON lines, big.json, into Orders of db.
QString WriteBigSession(const TTestDir& dir, int total, const QString& db)
{
    QString json;
    // About 30 characters per line; reserving avoids repeated growth of a string of several
    // megabytes.
    json.reserve(total * 30);
    for (int i = 1; i <= total; ++i)
        json += QStringLiteral("{\"id\": %1, \"amount\": %2.5}\n").arg(i).arg(i % 1000);
    return WriteOrdersSession(dir, QStringLiteral("big"), json, db, true);
}

// An appending run killed in the middle leaves whole committed blocks and a
// sound file; running it again in "Replace" mode gives exactly the source's rows.
TEST_F(CmdLineRuns, KilledRunLeavesWholeCommitsAndARerunReplacesThem)
{
    const int total = 200000;
    const QString session = WriteBigSession(dir, total, db);

    QProcess run;
    // This run keeps the test's own environment and no log file; it is only watched and killed.
    run.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("session=") + session});
    ASSERT_TRUE(run.waitForStarted(10000));
    // Wait for the first commits, then kill it.
    int rows = 0;
    // Polls every 100 ms for up to a minute, until at least 2000 rows are committed, so the kill
    // lands in the middle of the run.
    for (int i = 0; i < 600 && rows < 2000 && run.state() == QProcess::Running; ++i) {
        QThread::msleep(100);
        rows = RowCount(db).toInt();
    }
    ASSERT_EQ(run.state(), QProcess::Running) << "the run ended before it could be killed";
    ::kill(static_cast<pid_t>(run.processId()), SIGKILL);
    run.waitForFinished(10000);
    const int left = RowCount(db).toInt();
    EXPECT_GT(left, 0);
    EXPECT_LT(left, total);
    // Rows are committed in blocks of 1000, so what survives is a whole number of blocks.
    EXPECT_EQ(left % 1000, 0) << left;
    // integrity_check prints ok for an undamaged file.
    EXPECT_EQ(RowCount(db, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));

    // LoadType 1 is Replace: the rerun throws away the killed run's rows.
    TMyIniFile(session).WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QStringLiteral("1"));
    const TRun again = RunProgram({QStringLiteral("session=") + session});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_EQ(RowCount(db), QString::number(total));
    // The distinct count equal to the total shows that no row of the killed run is left beside the
    // new ones.
    EXPECT_EQ(RowCount(db, QStringLiteral("select count(distinct id) from Orders")), QString::number(total));
}

// Two runs at once on one database: both finish, nothing is corrupted, and
// no row is lost without a word (a run that could not write says so).
TEST_F(CmdLineRuns, TwoRunsAtOnce)
{
    QString a, b;
    // Ids 1 to 20000 with amount 1 for the first run and 100001 to 120000 with amount 2 for the
    // second, so each run's rows can be counted apart.
    for (int i = 1; i <= 20000; ++i) {
        a += QStringLiteral("{\"id\": %1, \"amount\": 1}\n").arg(i);
        b += QStringLiteral("{\"id\": %1, \"amount\": 2}\n").arg(100000 + i);
    }
    const QString first = WriteOrdersSession(dir, QStringLiteral("first"), a, db, true);
    const QString second = WriteOrdersSession(dir, QStringLiteral("second"), b, db, true);
    QProcess p1, p2;
    // Both start without waiting in between, so their writes overlap.
    p1.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("session=") + first, QStringLiteral("logfile=") + Path(QStringLiteral("1.log"))});
    p2.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("session=") + second, QStringLiteral("logfile=") + Path(QStringLiteral("2.log"))});
    ASSERT_TRUE(AwaitEnd(p1, 300000));
    ASSERT_TRUE(AwaitEnd(p2, 300000));
    EXPECT_EQ(RowCount(db, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    const int ones = RowCount(db, QStringLiteral("select count(*) from Orders where amount = 1")).toInt();
    const int twos = RowCount(db, QStringLiteral("select count(*) from Orders where amount = 2")).toInt();
    for (const auto& [code, rows, log] : {std::tuple{p1.exitCode(), ones, Path(QStringLiteral("1.log"))},
                                          std::tuple{p2.exitCode(), twos, Path(QStringLiteral("2.log"))}}) {
        SCOPED_TRACE(log.toStdString());
        // A run either stored all its 20000 rows or says in its log that the database was in use;
        // a silent loss fails both checks.
        if (code == 0)
            EXPECT_EQ(rows, 20000);
        else
            EXPECT_TRUE(ReadFileText(log).contains(QStringLiteral("in use"))) << ReadFileText(log).toStdString();
    }
}

// What cannot be read as the session says fails its item with the place and
// the file named; nothing of it is stored.
TEST_F(CmdLineRuns, SourceFaultsFailTheItemWithTheirPlace)
{
    // In the first row, x is at column 23: the record {"id": 1, "amount": 1} takes 22 characters.
    const struct {
        const char* name;
        QString json;
        QString extra;
        QStringList messageParts;
    } rows[] = {
        {"text after the first JSON-lines record", QStringLiteral("{\"id\": 1, \"amount\": 1}x\n{\"id\": 2, \"amount\": 2}\n"), {},
         {QStringLiteral("Unexpected text \"x\" after the JSON value of file \"%1\", at line 1, col 23").arg(Path(QStringLiteral("s0.json")))}},
        {"a second record on a later line", QStringLiteral("{\"id\": 1, \"amount\": 1}\n{\"id\": 2, \"amount\": 2} {\"id\": 3}\n"), {},
         {QStringLiteral("Unexpected text \"{\"id\": 3}\" after the record"), QStringLiteral("Can not parse JSON on line 2")}},
        {"a data item the file does not have", QStringLiteral("{\"data\": {\"items\": [{\"id\": 1, \"amount\": 2}]}}"),
         QStringLiteral("DataItem={}|nope|items\r\n"),
         {QStringLiteral("Data item \"{}|nope|items\" not found in file \"%1\": no member \"nope\"; the members there are \"data\".").arg(Path(QStringLiteral("s2.json")))}},
    };
    // Each row gets its own name, s0, s1 and s2, which the expected messages use for their file
    // names.
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString name = QStringLiteral("s%1").arg(n++);
        const QString session = WriteOrdersSession(dir, name, r.json, db, true, r.extra);
        const QString log = Path(name + QStringLiteral(".log"));
        const TRun run = RunProgram({QStringLiteral("session=") + session, QStringLiteral("logfile=") + log});
        EXPECT_EQ(run.exitCode, 1) << ReadFileText(log).toStdString();
        const QString text = ReadFileText(log);
        for (const QString& part : r.messageParts)
            EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
        // Orders stays empty, even where the failure comes after a good first record.
        EXPECT_EQ(Rows(), QStringList());
    }
}

TEST_F(CmdLineRuns, DamagedSessionFilesNameTheFileAndTheFault)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString fault;
    } rows[] = {
        {"torn", "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Js", QStringLiteral("names no source file: the key \"SourceFile\"")},
        {"empty", "", QStringLiteral("has no section [Load]")},
        {"junk", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), QStringLiteral("has no section [Load]")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString session = Path(QString::fromLatin1(r.name) + QStringLiteral(".jif"));
        WriteFileBytes(session, r.bytes);
        const QString log = Path(QString::fromLatin1(r.name) + QStringLiteral(".log"));
        const TRun run = RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("session=") + session,
                                     QStringLiteral("logfile=") + log});
        EXPECT_EQ(run.exitCode, 1);
        const QStringList lines = LogLines(log);
        ASSERT_FALSE(lines.isEmpty());
        // The last log line names the session in quotes, then the fault.
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("[error]\tSession file \"") + session + QStringLiteral("\" ")))
            << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(r.fault)) << lines.last().toStdString();
        // The program never rewrites a damaged session file.
        EXPECT_EQ(ReadFileBytes(session), r.bytes);
    }
}

// A broken first file fails its own item only, as a broken last file does.
TEST_F(CmdLineRuns, AFolderWhoseFirstFileIsBrokenImportsTheOthers)
{
    const QString folder = Path(QStringLiteral("in"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // a.json stops in the middle of a value and sorts first in the folder.
    WriteFileText(folder + QStringLiteral("/a.json"), QStringLiteral("{\"id\": 1, \"amount\": "));
    WriteFileText(folder + QStringLiteral("/b.json"), QStringLiteral("{\"id\": 2, \"amount\": 1}\n{\"id\": 3, \"amount\": 1}\n"));
    WriteFileText(folder + QStringLiteral("/c.json"), QStringLiteral("{\"id\": 4, \"amount\": 1}\n"));
    const QString session = Path(QStringLiteral("folder.jin"));
    // A .jin session over a folder: every *.json in DataFolder is a source of its own.
    WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonSetToTable\r\nSourceType=JsonSet\r\nDestType=Table\r\n"
                                          "DataFolder=%1\r\nFilter=*.json\r\nSublevel=1\r\nDestTable=Orders\r\nLoadType=0\r\n"
                                          "DestFields=id***|amount***\r\nErrorsToAllow=50\r\n[TargetDB]\r\nDatabase=%2\r\n")
                               .arg(folder, db));
    const QString log = Path(QStringLiteral("folder.log"));
    const TRun run = RunProgram({QStringLiteral("session=") + session, QStringLiteral("logfile=") + log});
    // One failed file makes the run exit 1, though the other files were imported.
    EXPECT_EQ(run.exitCode, 1) << ReadFileText(log).toStdString();
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("2:1.0"), QStringLiteral("3:1.0"), QStringLiteral("4:1.0")}));
    const QStringList lines = LogLines(log);
    // After the heading come only the failed files' paths, one per line.
    const int failed = int(lines.indexOf(QStringLiteral("Failed (partly) files:")));
    ASSERT_GE(failed, 0) << ReadFileText(log).toStdString();
    EXPECT_EQ(lines.mid(failed + 1), QStringList{folder + QStringLiteral("/a.json")});
    // 3 is the two rows of b.json plus the one of c.json.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: 3")));
}

// A log that cannot be written, or that would be written into a file of the
// run, stops the run before anything is done; the reason goes to standard error.
TEST_F(CmdLineRuns, ALogFileThatCannotServeStopsBeforeAnything)
{
    const QString session = WriteOrdersSession(dir, QStringLiteral("s"), QStringLiteral("{\"id\": 1, \"amount\": 1}\n"), db, true);
    const QString source = Path(QStringLiteral("s.json"));
    const struct {
        const char* name;
        QString log;
        QString reason;
    } rows[] = {
        {"missing folder", Path(QStringLiteral("none/run.log")), QStringLiteral("Cannot write the log file")},
        {"the source file", source, QStringLiteral("names a file this run reads or writes")},
        {"the session file", session, QStringLiteral("names a file this run reads or writes")},
        {"the database file", db, QStringLiteral("names a file this run reads or writes")},
    };
    // The source and session bytes are kept so the test can show that none of the refused runs
    // touched them.
    const QByteArray sourceBytes = ReadFileBytes(source);
    const QByteArray sessionBytes = ReadFileBytes(session);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TRun run = RunProgram({QStringLiteral("session=") + session, QStringLiteral("logfile=") + r.log});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.contains(r.reason)) << run.out.toStdString();
        EXPECT_EQ(Rows(), QStringList());
        EXPECT_EQ(ReadFileBytes(source), sourceBytes);
        EXPECT_EQ(ReadFileBytes(session), sessionBytes);
    }
    // The missing folder of the first row is not created.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none"))));

    // A log on a full disk: its first line cannot be written.
    const QString full = Path(QStringLiteral("full.log"));
    // The log already holds 64 KiB, the limit given below, so the run's first new line cannot be
    // written.
    WriteFileBytes(full, QByteArray(64 * 1024, 'x'));
    const TRun run = RunWithFileSizeLimit({QStringLiteral("session=") + session, QStringLiteral("logfile=") + full}, 64 * 1024);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Cannot write the log file \"") + full)) << run.out.toStdString();
    EXPECT_EQ(Rows(), QStringList());
}

TEST_F(CmdLineRuns, AReadOnlyDatabaseIsRefusedAtLogon)
{
    if (geteuid() == 0 && !OthersCanRunProgram())
        GTEST_SKIP() << "user " << UnprivilegedId << " cannot reach " << AMBERTIDE_EXE;
    const QString session = WriteOrdersSession(dir, QStringLiteral("s"), QStringLiteral("{\"id\": 1, \"amount\": 1}\n"), db, true);
    const QString home = Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    // As root, every entry below the test folder goes to UnprivilegedId.
    if (geteuid() == 0)
        for (QDirIterator it(dir.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            ASSERT_EQ(chown(QFile::encodeName(it.next()).constData(), UnprivilegedId, UnprivilegedId), 0);
    // The test folder itself belongs to the program's user, so only the database file's own mode
    // makes it read-only.
    ASSERT_EQ(chown(QFile::encodeName(dir.Path()).constData(), geteuid() == 0 ? UnprivilegedId : geteuid(), -1), 0);
    // 0444: no one may write the file.
    ASSERT_EQ(chmod(QFile::encodeName(db).constData(), 0444), 0);
    const QByteArray before = ReadFileBytes(db);
    const QString log = Path(QStringLiteral("ro.log"));
    const TRun run = RunWithHome({QStringLiteral("session=") + session, QStringLiteral("logfile=") + log}, home);
    // Restored before the assertions, so the folder can be cleaned up whatever happens.
    chmod(QFile::encodeName(db).constData(), 0644);
    ASSERT_NE(run.exitCode, 127) << "could not switch to user " << UnprivilegedId;
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    // The logon refuses the file and names it as read-only.
    EXPECT_TRUE(ReadFileText(log).contains(QStringLiteral("The database file '") + db + QStringLiteral("' is read-only.")))
        << ReadFileText(log).toStdString();
    // Not a byte of the database changed.
    EXPECT_EQ(ReadFileBytes(db), before);
}

// A full disk: the log stays far below the limit, the database's write-ahead
// log grows past it.
TEST_F(CmdLineRuns, AFullDiskEndsTheRunWithItsCommittedRows)
{
    QString json;
    for (int i = 1; i <= 100000; ++i)
        json += QStringLiteral("{\"id\": %1, \"amount\": %2.5}\n").arg(i).arg(i % 1000);
    const QString session = WriteOrdersSession(dir, QStringLiteral("big"), json, db, true);
    const QString log = Path(QStringLiteral("big.log"));
    // With SIGXFSZ ignored, a write past 512 KiB fails with an error the program reports, instead
    // of ending the process.
    const TRun run = RunWithFileSizeLimit({QStringLiteral("session=") + session, QStringLiteral("logfile=") + log}, 512 * 1024);
    EXPECT_EQ(run.exitCode, 1) << ReadFileText(log).toStdString();
    const int stored = RowCount(db).toInt();
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 100000);
    // Only whole blocks of 1000 stay.
    EXPECT_EQ(stored % 1000, 0) << stored;
    const QStringList lines = LogLines(log);
    // The total in the log is the count of committed rows, not of the rows read.
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: %1").arg(stored))) << ReadFileText(log).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("The run stopped: %1 rows are committed; the rows after them were rolled back.")
                                   .arg(stored)));
    // The reason and the closing line reach the terminal too.
    const QStringList err = run.stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_TRUE(err.contains(QStringLiteral("The run stopped: %1 rows are committed; the rows after them were rolled back.")
                                 .arg(stored)))
        << run.stdErr.toStdString();
    // Either wording of the failed write is accepted.
    EXPECT_TRUE(run.stdErr.contains(QStringLiteral("disk I/O error")) || run.stdErr.contains(QStringLiteral("full")))
        << run.stdErr.toStdString();
    // Rows lost to the stop are not rejected rows, so no bad file appears.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("big_bad.txt"))));
    EXPECT_EQ(RowCount(db, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
}

// What reaches the terminal: errors on standard error whether or not a log
// file is given, the cause before the logon, requested texts on standard
// output and nothing else there.
TEST_F(CmdLine, StandardErrorAndStandardOutput)
{
    const QString plain = Path(QStringLiteral("plain.jif"));
    WriteFileText(plain, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\n"));
    const QString folder = Path(QStringLiteral("folder.jif"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString none = Path(QStringLiteral("none.jif"));
    // On the terminal a level tag is followed by a blank, where the log file puts a tab.
    const QString noLogon = QStringLiteral("[error] Can not logon Target DB, no cmd params, no ini values.");
    const QString missing = QStringLiteral("[error] session file: ") + none + QStringLiteral(" not exists.");
    // The rows cover missing files, a folder given as a session, an unknown option starting with
    // --, and the help and version switches. Help wins even after other parameters and exits 0.
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        QString stdOutStart;   // empty: nothing on standard output
        QStringList stdErr;    // the lines of standard error
    } rows[] = {
        {"missing session, no log file", {QStringLiteral("session=") + none}, 1, {}, {missing}},
        {"missing session with a log file", {QStringLiteral("session=") + none, QStringLiteral("logfile=") + Path(QStringLiteral("r.log"))},
         1, {}, {missing}},
        {"quiet keeps errors", {QStringLiteral("session=") + none, QStringLiteral("quiet=1")}, 1, {}, {missing}},
        {"missing workspace",
         {QStringLiteral("workspace=") + Path(QStringLiteral("w.txt"))},
         1, {}, {QStringLiteral("[error] workspace file: ") + Path(QStringLiteral("w.txt")) + QStringLiteral(" not exists.")}},
        {"session that cannot be read", {QStringLiteral("session=") + folder}, 1, {},
         {QStringLiteral("[error] session file: ") + folder + QStringLiteral(" can not be read: file to open is a directory")}},
        {"no logon values", {QStringLiteral("session=") + plain}, 1, {}, {noLogon}},
        {"an argument without = is ignored", {QStringLiteral("hello"), QStringLiteral("session=") + plain}, 1, {}, {noLogon}},
        {"unknown option", {QStringLiteral("session=") + plain, QStringLiteral("--sesion")}, 1, {},
         {QStringLiteral("unknown option: --sesion (\"ambertide help\" lists the parameters)")}},
        {"help", {QStringLiteral("help")}, 0, QStringLiteral("Usage: ambertide"), {}},
        {"-h", {QStringLiteral("-h")}, 0, QStringLiteral("Usage: ambertide"), {}},
        {"--help after a parameter", {QStringLiteral("session=") + none, QStringLiteral("--help")}, 0,
         QStringLiteral("Usage: ambertide"), {}},
        {"--version", {QStringLiteral("--version")}, 0, QStringLiteral("ambertide " AMBERTIDE_VERSION "\nQt 6."), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TRun run = RunProgram(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << run.out.toStdString();
        if (r.stdOutStart.isEmpty())
            EXPECT_EQ(run.stdOut, QString());
        else
            EXPECT_TRUE(run.stdOut.startsWith(r.stdOutStart)) << run.stdOut.toStdString();
        // Standard error must hold exactly the listed lines, with blank lines ignored.
        EXPECT_EQ(run.stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts), r.stdErr);
    }
    const TRun version = RunProgram({QStringLiteral("--version")});
    // The version text ends with a line for the SQLite version in use.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\nSQLite 3\\.\\d+\\.\\d+\n$")).match(version.stdOut).hasMatch())
        << version.stdOut.toStdString();
    // The usage names every parameter and the exit codes.
    const TRun help = RunProgram({QStringLiteral("help")});
    // Each parameter name and topic must appear somewhere in the usage text.
    for (const char* word : {"session=", "workspace=", "sql=", "dest_sql=", "source_sql=", "logfile=", "quiet=",
                             "access_database=", "access_username=", "access_password=", "access_unicode=",
                             "pg_host=", "pg_database=", "postgres=", "key=", "Exit codes:", "bad file", "registry.ini"})
        EXPECT_TRUE(help.stdOut.contains(QString::fromLatin1(word))) << word;
}

TEST_F(CmdLine, ACreatedDatabaseIsAnnounced)
{
    const QString sql = Path(QStringLiteral("schema.sql"));
    WriteFileText(sql, QStringLiteral("create table T (id Long);"));
    const QString db = Path(QStringLiteral("typo.accdb"));
    const TRun created = RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql});
    EXPECT_EQ(created.exitCode, 0) << created.out.toStdString();
    // A new database file is announced on standard error, so a mistyped path shows at once.
    EXPECT_EQ(created.stdErr, QStringLiteral("Created database ") + db + QLatin1Char('\n'));
    EXPECT_EQ(created.stdOut, QString());
    WriteFileText(sql, QStringLiteral("create table U (id Long);"));
    const TRun existing = RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql});
    EXPECT_EQ(existing.exitCode, 0) << existing.out.toStdString();
    // An existing file prints nothing on either stream.
    EXPECT_EQ(existing.out, QString());
}

// The program started without parameters where no display can be opened.
TEST_F(CmdLine, WithoutADisplayTheWindowRoadSaysSoAndEnds)
{
    // Without parameters the program takes the window road; with the display variables removed it
    // prints one line pointing to help and exits 1.
    const TRun run = RunProgram({});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_EQ(run.stdOut, QString());
    const QStringList lines = run.stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << run.stdErr.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("needs a display"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"ambertide help\""))) << lines[0].toStdString();
}

TEST_F(CmdLineRuns, SummaryOnStandardErrorAndTheLogWhereAskedFor)
{
    const QString good = WriteOrdersSession(dir, QStringLiteral("good"),
                                            QStringLiteral("{\"id\": 1, \"amount\": 2.5}\n{\"id\": 2, \"amount\": 3}\n"), db, true);
    const QString bad = WriteOrdersSession(dir, QStringLiteral("bad"),
                                           QStringLiteral("{\"id\": 3, \"amount\": \"lots\"}\n{\"id\": 4, \"amount\": 1}\n"), db, true);
    // The elapsed time is hh:mm:ss after four blanks, in regular-expression form.
    const QString elapsed = QStringLiteral("    Elapsed: \\d\\d:\\d\\d:\\d\\d");
    // On success the summary counts records. With rejected rows it counts the stored ones (1 of 2)
    // and names the bad file. quiet=1 leaves standard error empty even with exit code 2.
    const struct {
        const char* name;
        QStringList args;
        int exitCode;
        QString stdErr;   // a pattern for the whole of standard error
    } rows[] = {
        {"success", {QStringLiteral("session=") + good}, 0, QStringLiteral("2 records") + elapsed + QStringLiteral("\n")},
        {"rejected rows name the bad file", {QStringLiteral("session=") + bad}, 2,
         QStringLiteral("1 records") + elapsed + QStringLiteral("\\.  1 rows can not convert\\.\n")
             + QStringLiteral("On record index \\d+, Please see the Bad File: ")
             + QRegularExpression::escape(Path(QStringLiteral("bad_bad.txt"))) + QStringLiteral("\\.\n")},
        {"quiet", {QStringLiteral("session=") + bad, QStringLiteral("quiet=1")}, 2, QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TRun run = RunProgram(r.args);
        EXPECT_EQ(run.exitCode, r.exitCode) << run.out.toStdString();
        EXPECT_EQ(run.stdOut, QString());
        // Anchored at both ends, so nothing else may appear on standard error.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + r.stdErr + QStringLiteral("$")).match(run.stdErr).hasMatch())
            << run.stdErr.toStdString();
    }
    // A log that cannot seek: every line arrives, and Qt has nothing to say about it.
    const TRun piped = RunProgram({QStringLiteral("session=") + good, QStringLiteral("logfile=/dev/stdout")});
    EXPECT_EQ(piped.exitCode, 0);
    // A log sent to standard output still ends its lines in CR LF.
    const QStringList lines = piped.stdOut.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << piped.out.toStdString();
    // The first log line names the session at info level.
    EXPECT_TRUE(lines.first().endsWith(QStringLiteral("] [info]\t") + good)) << lines.first().toStdString();
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("] End Convert"))) << lines.last().toStdString();
    // The summary still goes to standard error, apart from the log.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^2 records") + elapsed + QStringLiteral("\n$")).match(piped.stdErr).hasMatch())
        << piped.stdErr.toStdString();
}

// Starts the program with its standard error on a pseudo-terminal and
// returns what the terminal received.
QByteArray RunOnTerminal(const QStringList& args, int* exitCode)
{
    int master = -1;
    int slave = -1;
    winsize size {};
    size.ws_row = 40;
    size.ws_col = 200;
    // openpty gives a master the test reads and a slave that becomes the program's standard error;
    // on failure an empty result is returned and exitCode is left as it was.
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return {};
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    // In the child the master is closed, the slave moved onto standard error and its extra
    // descriptor closed; a failing dup2 ends the child with 127.
    p.setChildProcessModifier([master, slave] {
        ::close(master);
        if (dup2(slave, STDERR_FILENO) < 0)
            _exit(127);
        ::close(slave);
    });
    p.start(QStringLiteral(AMBERTIDE_EXE), args);
    ::close(slave);
    QByteArray received;
    char buffer[4096];
    // The terminal is read while the program runs, so that it never blocks on a full one.
    for (bool running = true;;) {
        pollfd fd {master, POLLIN, 0};
        // While the program runs, poll waits 50 ms; after its end it only drains what is left.
        if (poll(&fd, 1, running ? 50 : 0) > 0) {
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) {
                received.append(buffer, n);
                // After data arrives, the loop reads again at once, before checking the process.
                continue;
            }
            if (!running)
                break;   // EIO: the program's side is closed
        } else if (!running) {
            break;
        }
        // waitForFinished(0) notices a program that has just ended; the state check covers one
        // already seen as ended.
        if (running && p.waitForFinished(0))
            running = false;
        else if (running && p.state() == QProcess::NotRunning)
            running = false;
    }
    ::close(master);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return received;
}

TEST_F(CmdLineRuns, ProgressLineOnATerminalOnly)
{
    const int total = 200000;
    const QString session = WriteBigSession(dir, total, db);

    int exitCode = -1;
    const QString terminal = QString::fromLocal8Bit(RunOnTerminal({QStringLiteral("session=") + session}, &exitCode));
    EXPECT_EQ(exitCode, 0) << terminal.toStdString();
    // Each update erases the line and writes the new one in its place.
    const QStringList parts = terminal.split(QStringLiteral("\r\x1b[K"));
    static const QRegularExpression progress(
        QStringLiteral("^big\\.json: (\\d+) rows, \\d+ rows/s, (\\d+)%, \\d\\d:\\d\\d:\\d\\d left, 0 rejected$"));
    QList<int> counts;
    for (const QString& part : parts) {
        const QRegularExpressionMatch m = progress.match(part);
        if (m.hasMatch())
            counts.append(m.captured(1).toInt());
    }
    EXPECT_GE(counts.size(), 2) << terminal.toStdString();
    // The counts must rise strictly from one update to the next.
    for (int i = 1; i < counts.size(); ++i)
        EXPECT_GT(counts[i], counts[i - 1]);
    // The last update is erased and the summary takes its line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^200000 records    Elapsed: \\d\\d:\\d\\d:\\d\\d\r\n$")).match(parts.last()).hasMatch())
        << parts.last().toStdString();

    // Standard error is a file: the summary only.
    const QString errFile = Path(QStringLiteral("stderr.txt"));
    QProcess p;
    p.setProcessEnvironment(ProgramEnvironment());
    // A file on standard error is no terminal: there are no updates, and the summary ends in LF,
    // not CR LF.
    p.setStandardErrorFile(errFile);
    const TRun toFile = RunProcess(p, {QStringLiteral("session=") + session});
    EXPECT_EQ(toFile.exitCode, 0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^200000 records    Elapsed: \\d\\d:\\d\\d:\\d\\d\n$")).match(ReadFileText(errFile)).hasMatch())
        << ReadFileText(errFile).toStdString();

    // quiet=1 on a terminal: nothing at all.
    const QByteArray quiet = RunOnTerminal({QStringLiteral("session=") + session, QStringLiteral("quiet=1")}, &exitCode);
    EXPECT_EQ(exitCode, 0);
    // Nothing at all: neither progress nor summary.
    EXPECT_EQ(quiet, QByteArray());
}

// A settings folder the program's user cannot write to: the import runs, the
// recent-session list is skipped with one warning. Where it can write, the
// registry store that may hold passwords is its owner's only.
TEST_F(CmdLineRuns, AReadOnlySettingsFolderDoesNotStopTheRun)
{
    if (geteuid() == 0 && !OthersCanRunProgram())
        GTEST_SKIP() << "user " << UnprivilegedId << " cannot reach " << AMBERTIDE_EXE;
    const QString first = WriteOrdersSession(dir, QStringLiteral("a"), QStringLiteral("{\"id\": 1, \"amount\": 1}\n"), db, true);
    const QString second = WriteOrdersSession(dir, QStringLiteral("c"), QStringLiteral("{\"id\": 3, \"amount\": 3}\n"), db, true);
    const QString workspace = Path(QStringLiteral("all.txt"));
    WriteFileText(workspace, first + QStringLiteral("\r\n") + second + QStringLiteral("\r\n"));
    const QString home = Path(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    if (geteuid() == 0) {
        // As root, the whole test folder, home included, goes to UnprivilegedId.
        std::vector<QString> paths{dir.Path()};
        for (QDirIterator it(dir.Path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            paths.push_back(it.next());
        for (const QString& p : paths)
            ASSERT_EQ(chown(QFile::encodeName(p).constData(), UnprivilegedId, UnprivilegedId), 0) << p.toStdString();
    }
    // A first run, with the settings folder writable, creates the registry store.
    const TRun writable = RunWithHome({QStringLiteral("session=") + first}, home);
    ASSERT_NE(writable.exitCode, 127) << "could not switch to user " << UnprivilegedId;
    EXPECT_EQ(writable.exitCode, 0) << writable.out.toStdString();
    const QString store = home + QStringLiteral("/config/Corvella/registry.ini");
    struct stat st {};
    ASSERT_EQ(stat(QFile::encodeName(store).constData(), &st), 0) << store.toStdString();
    // 0600: read and write for its owner, nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // home, its config folder and the program's settings folder become read-only, so no settings
    // file can be written there.
    const QStringList readOnly{home, home + QStringLiteral("/config"), home + QStringLiteral("/config/Corvella")};
    for (const QString& folder : readOnly)
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    const QString log = Path(QStringLiteral("run.log"));
    // A workspace of two sessions shows the warning comes once per run, not once per session.
    const TRun run = RunWithHome({QStringLiteral("workspace=") + workspace, QStringLiteral("access_database=") + db,
                                  QStringLiteral("logfile=") + log},
                                 home);
    // Restored before the assertions, so the folders can be removed.
    for (const QString& folder : readOnly)
        chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
    // Row 1 appears twice: once from the first run and once from the workspace.
    EXPECT_EQ(Rows(), QStringList({QStringLiteral("1:1.0"), QStringLiteral("1:1.0"), QStringLiteral("3:3.0")}));
    const QString warning = QStringLiteral("The settings folder can not be written; ");
    EXPECT_EQ(run.stdErr.count(QStringLiteral("[warn] ") + warning), 1) << run.stdErr.toStdString();
    EXPECT_EQ(ReadFileText(log).count(QStringLiteral("[warn]\t") + warning), 1) << ReadFileText(log).toStdString();
}

// --- import= and columns= ---------------------------------------------------

// An issue tracker's export: records under data.items, a nested user object,
// a label array, ISO dates, yes/no flags.
const char* const IssuesJson = R"({"data": {"total": 3, "items": [
 {"id": 1, "title": "Crash on start", "score": 1.5, "open": true, "created_at": "2024-01-31T10:00:00Z",
  "user": {"login": "ann", "id": 7}, "labels": ["bug"]},
 {"id": 2, "title": "Typo", "score": 2.25, "open": false, "created_at": "2024-02-01T11:30:00Z",
  "user": {"login": "bob", "id": 8}, "labels": []},
 {"id": 3, "title": "Slow", "score": 3, "open": true, "created_at": "2024-02-02T08:15:00Z",
  "user": {"login": "cy", "id": 9}, "labels": ["perf", "ui"]}
]}})";

// What a table of the engine is made of, whatever the order and the words
// its statement took: columns with their types, checks and links; names
// with from in them are told with to instead.
QStringList TableShape(const QString& db, const QString& table, const QString& from = {}, const QString& to = {})
{
    QStringList shape = Query(db, QStringLiteral("select name, type, \"notnull\", pk from pragma_table_info('%1')").arg(table));
    // Then each foreign key as table|from|to.
    shape << Query(db, QStringLiteral("select \"table\", \"from\", \"to\" from pragma_foreign_key_list('%1')").arg(table));
    // The CREATE statement, joined back together in case sqlite3 printed it over several lines.
    QString sql = Query(db, QStringLiteral("select sql from sqlite_master where name = '%1'").arg(table)).join(QString());
    if (!from.isEmpty()) {
        // Renaming lets two tables made under different names compare equal.
        sql.replace(from, to);
        shape.replaceInStrings(from, to);
    }
    QStringList checks;
    // Each CHECK(...) clause, allowing one level of nested parentheses; sorting makes the clause
    // order irrelevant.
    for (const auto& m : QRegularExpression(QStringLiteral("CHECK\\((?:[^()]|\\([^()]*\\))*\\)")).globalMatch(sql))
        checks << m.captured();
    checks.sort();
    return shape + checks;
}

// The fixture for import=: Write puts a text file in the test folder and returns its path, and
// Args gives import= and access_database= for target.accdb.
class CmdLineImport : public CmdLine {
protected:
    QString Write(const QString& name, const QString& text)
    {
        WriteFileText(Path(name), text);
        return Path(name);
    }
    QStringList Args(const QString& source, const QStringList& more = {}) const
    {
        return QStringList{QStringLiteral("import=") + source, QStringLiteral("access_database=") + db} + more;
    }
    // db is set from dir, which the base class declares, so dir exists when db is set.
    QString db = Path(QStringLiteral("target.accdb"));
};

TEST_F(CmdLineImport, NestedFileCreatesTheTableWithInferredTypes)
{
    const QString issues = Write(QStringLiteral("issues.json"), QString::fromUtf8(IssuesJson));
    // dataitem picks the array under data.items as the records.
    const TSplitRun run = RunSplit(Args(issues, {QStringLiteral("dataitem={}|data|items"), QStringLiteral("sublevel=2")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Declared types as the engine writes them: Long, Double, YesNo, DateTime, Text(255).
    EXPECT_EQ(Query(db, QStringLiteral("select name || ' ' || type from pragma_table_info('items')")),
              QStringList({QStringLiteral("id INT"), QStringLiteral("title VARCHAR(255)"), QStringLiteral("score DOUBLE"),
                           QStringLiteral("open BIT"), QStringLiteral("created_at DATETIME"),
                           QStringLiteral("user_login VARCHAR(255)"), QStringLiteral("user_id INT"),
                           QStringLiteral("labels LONGCHAR")}));
    // YesNo stores true as -1 and false as 0, the date drops its T and Z, and the labels array
    // stays JSON text.
    EXPECT_EQ(Query(db, QStringLiteral("select * from items order by id")),
              QStringList({QStringLiteral("1|Crash on start|1.5|-1|2024-01-31 10:00:00|ann|7|[\"bug\"]"),
                           QStringLiteral("2|Typo|2.25|0|2024-02-01 11:30:00|bob|8|[]"),
                           QStringLiteral("3|Slow|3.0|-1|2024-02-02 08:15:00|cy|9|[\"perf\",\"ui\"]")}));
}

// Keys that differ only in letter case get columns of their own in the new
// table (ID and id_001), and each value lands in its own column, in any order.
TEST_F(CmdLineImport, KeysDifferingInCaseKeepTheirOwnColumns)
{
    // Both records hold ID and id, in different member orders.
    const QString lines = Write(QStringLiteral("pairs.jsonl"), QStringLiteral("{\"ID\": 1, \"id\": 2, \"Name\": \"a\"}\n"
                                                                           "{\"id\": 4, \"Name\": \"b\", \"ID\": 3}\n"));
    const TSplitRun run = RunSplit(Args(lines));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The second key of the same spelling gets the suffix _001.
    EXPECT_EQ(Query(db, QStringLiteral("select group_concat(name, ',') from pragma_table_info('pairs')")),
              QStringList({QStringLiteral("ID,id_001,Name")}));
    // Values follow their key, not their place: the second record's ID 3 goes to column ID.
    EXPECT_EQ(Query(db, QStringLiteral("select * from pairs order by ID")),
              QStringList({QStringLiteral("1|2|a"), QStringLiteral("3|4|b")}));
}

// What a name cannot carry is said on standard error: a member without a
// usable name gets a generated field, a table name loses what it cannot hold.
TEST_F(CmdLineImport, NamesTheSourceCannotGiveAreGeneratedAndSaid)
{
    // Three of the members have no name a field can take; they get generated names after their
    // place, column_2, column_3 and column_4.
    const QString odd = Write(QStringLiteral("odd.json"), QStringLiteral("[{\"a\": 1, \"'\": 2, \"\": 3, \" \": 4}]"));
    TSplitRun run = RunSplit(Args(odd));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select group_concat(name, ',') from pragma_table_info('odd')")),
              QStringList({QStringLiteral("a,column_2,column_3,column_4")}));
    EXPECT_EQ(Query(db, QStringLiteral("select * from odd")), QStringList({QStringLiteral("1|2|3|4")}));
    for (const char* said : {"Member \"'\" has no name a field can take: it goes to field column_2.",
                             "Member \"\" has no name a field can take: it goes to field column_3.",
                             "Member \" \" has no name a field can take: it goes to field column_4."})
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(said))) << run.err.toStdString();

    // Into the existing table the cleaned name finds.
    run = RunSplit(Args(odd, {QStringLiteral("table=od'd")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The rows go to table odd: \"od'd\" is no valid table name.")))
        << run.err.toStdString();
    // Two rows, one from each run.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from odd")), QStringList({QStringLiteral("2")}));

    // An array of scalars: a row each, in one column.
    const QString scalars = Write(QStringLiteral("tags.json"), QStringLiteral("[\"red\", \"green\", null]"));
    run = RunSplit(Args(scalars));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // An array of scalars needs no warning.
    EXPECT_FALSE(run.err.contains(QStringLiteral("[warn]"))) << run.err.toStdString();
    // null is stored as NULL, shown as - through coalesce.
    EXPECT_EQ(Query(db, QStringLiteral("select coalesce(value, '-') from tags")),
              QStringList({QStringLiteral("red"), QStringLiteral("green"), QStringLiteral("-")}));
}

// A record as wide as a table of the engine can be imports; one member more,
// or forty thousand, fails at once naming the limit, and writes nothing.
TEST_F(CmdLineImport, WideRecordsUpToTheEnginesColumnLimit)
{
    // The engine's own limit on columns per table.
    const int limit = TAccessDatabase::MaxColumns();
    ASSERT_GE(limit, 100);
    // Builds one record with members m0 up to m(members-1), each holding its own index.
    auto record = [](int members) {
        QString json = QStringLiteral("[{");
        for (int i = 0; i < members; ++i)
            json += QStringLiteral("%1\"m%2\": %2").arg(i ? QStringLiteral(", ") : QString()).arg(i);
        return json + QStringLiteral("}]");
    };
    // One past the limit and far past it must both fail before anything is created.
    for (const int members : {limit + 1, 40000}) {
        SCOPED_TRACE(members);
        QFile::remove(db);
        const QString wide = Write(QStringLiteral("wide.json"), record(members));
        const TSplitRun run = RunSplit(Args(wide));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("%1 columns are too many: a table of the database takes at most %2.")
                                         .arg(members)
                                         .arg(limit)))
            << run.err.toStdString();
        // The database file is not even created.
        EXPECT_FALSE(QFile::exists(db));
    }
    const QString wide = Write(QStringLiteral("wide.json"), record(limit));
    const TSplitRun run = RunSplit(Args(wide));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // In text order m999 sorts above m1000 and above every name up to m9989, which makes it the
    // maximum here.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*), max(name) from pragma_table_info('wide')")),
              QStringList({QStringLiteral("%1|m999").arg(limit)}));
    // The first and last member each land in their own column.
    EXPECT_EQ(Query(db, QStringLiteral("select m0, m%1 from wide").arg(limit - 1)),
              QStringList({QStringLiteral("0|%1").arg(limit - 1)}));
}

TEST_F(CmdLineImport, MembersInAnyOrderLandInTheirOwnColumnsAndUpsertUpdatesByKey)
{
    // The members come in three different orders.
    const QString lines = Write(QStringLiteral("events.jsonl"),
                                QStringLiteral("{\"id\": 1, \"kind\": \"start\", \"at\": \"2020-01-31\"}\n"
                                               "{\"at\": \"2020-02-01\", \"id\": 2, \"kind\": \"stop\"}\n"
                                               "{\"kind\": \"pause\", \"at\": \"2020-02-02\", \"id\": 3}\n"));
    TSplitRun run = RunSplit(Args(lines));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A date without a time gets 00:00:00.
    EXPECT_EQ(Query(db, QStringLiteral("select * from events order by id")),
              QStringList({QStringLiteral("1|start|2020-01-31 00:00:00"), QStringLiteral("2|stop|2020-02-01 00:00:00"),
                           QStringLiteral("3|pause|2020-02-02 00:00:00")}));

    Write(QStringLiteral("events.jsonl"), QStringLiteral("{\"id\": 2, \"kind\": \"halt\", \"at\": \"2020-02-01\"}\n"
                                                         "{\"id\": 4, \"kind\": \"go\", \"at\": \"2020-03-01\"}\n"));
    // Upsert on id updates record 2 and inserts record 4; records 1 and 3 stay.
    run = RunSplit(Args(lines, {QStringLiteral("loadtype=Upsert"), QStringLiteral("updatekey=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from events order by id")),
              QStringList({QStringLiteral("1|start|2020-01-31 00:00:00"), QStringLiteral("2|halt|2020-02-01 00:00:00"),
                           QStringLiteral("3|pause|2020-02-02 00:00:00"), QStringLiteral("4|go|2020-03-01 00:00:00")}));
}

TEST_F(CmdLineImport, ColumnsPrintsTheProposalAndTheSampleWithoutWriting)
{
    const QString issues = Write(QStringLiteral("issues.json"), QString::fromUtf8(IssuesJson));
    // columns= prints the proposed table and a sample, with no database named and nothing written.
    const TSplitRun run = RunSplit({QStringLiteral("columns=") + issues, QStringLiteral("dataitem={}|data|items"),
                                    QStringLiteral("sublevel=2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The first 15 lines: a header, one line per column with type and date format, the count of
    // records typed, a blank line, then the sample rows with values as the source wrote them.
    EXPECT_EQ(run.out.split(QLatin1Char('\n')).mid(0, 15),
              QStringList({QStringLiteral("column\ttype\tdate format"),
                           QStringLiteral("id\tLong\t"),
                           QStringLiteral("title\tText(255)\t"),
                           QStringLiteral("score\tDouble\t"),
                           QStringLiteral("open\tYesNo\t"),
                           QStringLiteral("created_at\tDateTime\tyyyy-mm-ddThh:mi:ssZ"),
                           QStringLiteral("user.login\tText(255)\t"),
                           QStringLiteral("user.id\tLong\t"),
                           QStringLiteral("labels\tMemo\t"),
                           QStringLiteral("Types from all 3 records."),
                           QString(),
                           QStringLiteral("id\ttitle\tscore\topen\tcreated_at\tuser.login\tuser.id\tlabels"),
                           QStringLiteral("1\tCrash on start\t1.5\ttrue\t2024-01-31T10:00:00Z\tann\t7\t[\"bug\"]"),
                           QStringLiteral("2\tTypo\t2.25\tfalse\t2024-02-01T11:30:00Z\tbob\t8\t[]"),
                           QStringLiteral("3\tSlow\t3\ttrue\t2024-02-02T08:15:00Z\tcy\t9\t[\"perf\",\"ui\"]")}));
    // Only the source file is in the folder: columns= wrote nothing.
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList({QStringLiteral("issues.json")}));

    // With a table named, each column shows the field it would go to.
    ASSERT_EQ(RunSplit({QStringLiteral("access_database=") + db, QStringLiteral("sql=")
                        + Write(QStringLiteral("t.sql"), QStringLiteral("create table Issues (ID Long, user_login Text(20), created_at DateTime)"))})
                  .exitCode, 0);
    const TSplitRun mapped = RunSplit({QStringLiteral("columns=") + issues, QStringLiteral("dataitem={}|data|items"),
                                       QStringLiteral("sublevel=2"), QStringLiteral("access_database=") + db,
                                       QStringLiteral("table=issues")});
    ASSERT_EQ(mapped.exitCode, 0) << mapped.err.toStdString();
    const QStringList lines = mapped.out.split(QLatin1Char('\n'));
    // The fourth column names the field each column would fill, matched without regard to case (id
    // to ID) and with the dot turned into an underscore; title has no field.
    EXPECT_EQ(lines[0], QStringLiteral("column\ttype\tdate format\tfield of Issues"));
    EXPECT_EQ(lines[1], QStringLiteral("id\tLong\t\tID"));
    EXPECT_EQ(lines[2], QStringLiteral("title\tText(255)\t\t"));
    EXPECT_EQ(lines[5], QStringLiteral("created_at\tDateTime\tyyyy-mm-ddThh:mi:ssZ\tcreated_at"));
    EXPECT_EQ(lines[6], QStringLiteral("user.login\tText(255)\t\tuser_login"));
}

// Real data sets are not uniform: a column's first values do not tell its
// type. Each member below breaks what the first ten records would suggest,
// and every value must come back from the new table exactly as written.
TEST_F(CmdLineImport, ColumnsAndTypesComeFromEveryRecordAndKeepEveryValue)
{
    QString text;
    const QString long300(300, QLatin1Char('w'));
    for (int i = 1; i <= 10001; ++i) {
        // n is an integer until record 10001 holds 2.02. id is past 32 bits. code alternates
        // between 004 and +1, texts a number type would change. note has one 300-character value,
        // mixed a text in record 3, tags an array in record 2. when holds a date the calendar
        // lacks in record 9000, and late starts at record 5001.
        QString record = QStringLiteral("{\"n\": %1, \"id\": %2, \"id_str\": \"%2\", \"code\": \"%3\", \"note\": \"%4\", "
                                        "\"mixed\": %5, \"tags\": %6, \"when\": \"%7\"")
                             .arg(i == 10001 ? QStringLiteral("2.02") : QString::number(i))
                             .arg(505874924095815681LL + i)
                             .arg(i % 2 ? QStringLiteral("004") : QStringLiteral("+1"))
                             .arg(i == 11 ? long300 : QStringLiteral("short"))
                             .arg(i == 3 ? QStringLiteral("\"two\"") : QString::number(i))
                             .arg(i == 2 ? QStringLiteral("[\"a\", {\"b\": 1}]") : QStringLiteral("null"))
                             // ISO dates until one the calendar has not
                             .arg(i == 9000 ? QStringLiteral("2024-99-99")
                                            : QStringLiteral("2024-01-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        if (i >= 5001)
            record += QStringLiteral(", \"late\": \"L%1\"").arg(i);
        text += record + QStringLiteral("}\n");
    }
    const QString lines = Write(QStringLiteral("real.jsonl"), text);

    const TSplitRun columns = RunSplit({QStringLiteral("columns=") + lines});
    ASSERT_EQ(columns.exitCode, 0) << columns.err.toStdString();
    // Every late divergence still decides its type: n Double, id BigInt, note Memo, mixed and when
    // Text.
    EXPECT_EQ(columns.out.split(QLatin1Char('\n')).mid(0, 11),
              QStringList({QStringLiteral("column\ttype\tdate format"), QStringLiteral("n\tDouble\t"),
                           QStringLiteral("id\tBigInt\t"), QStringLiteral("id_str\tText(255)\t"),
                           QStringLiteral("code\tText(255)\t"), QStringLiteral("note\tMemo\t"),
                           QStringLiteral("mixed\tText(255)\t"), QStringLiteral("tags\tMemo\t"),
                           QStringLiteral("when\tText(255)\t"), QStringLiteral("late\tText(255)\t"),
                           QStringLiteral("Types from all 10001 records.")}));

    const TSplitRun run = RunSplit(Args(lines));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // late is set in records 5001 to 10001, that is 5001 of them, and exactly one note has 300
    // characters.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*), count(nullif(late, '')), sum(length(note) = 300) from real")),
              QStringList({QStringLiteral("10001|5001|1")}));
    // Record 1 gets day 1 % 28 + 1 = 2, giving 2024-01-02; record 9000 keeps its impossible date
    // as text.
    EXPECT_EQ(Query(db, QStringLiteral("select \"when\" from real where rowid in (1, 9000) order by rowid")),
              QStringList({QStringLiteral("2024-01-02"), QStringLiteral("2024-99-99")}));
    // ids are 505874924095815681 + i, so the last record, 10001, gets 505874924095825682; 004 and
    // +1 keep their text, and n shows 1.0 as a Double.
    EXPECT_EQ(Query(db, QStringLiteral("select n, id, id_str, code, mixed, tags, late from real where rowid in (1, 2, 3, 10001) "
                                       "order by rowid")),
              QStringList({QStringLiteral("1.0|505874924095815682|505874924095815682|004|1||"),
                           QStringLiteral("2.0|505874924095815683|505874924095815683|+1|2|[\"a\",{\"b\":1}]|"),
                           QStringLiteral("3.0|505874924095815684|505874924095815684|004|two||"),
                           QStringLiteral("2.02|505874924095825682|505874924095825682|004|10001||L10001")}));
}

// A new table takes its columns and types from the first records while the
// run checks the later ones; a later record that needs another column or type
// widens the table in place where every stored value keeps exactly, and the
// run goes on; else the table, holding only this run's rows, is made again.
// Either way table and rows are those of a pass over every record before the
// run (which a row window, here skip=0, still makes).
TEST_F(CmdLineImport, ALaterRecordThatDoesNotFitTheFirstOnesWidensOrMakesTheTableAgain)
{
    // How the checked run must treat the late record: keep the table, widen it in place, or make
    // it again.
    enum THow { Fits, Widened, Remade };
    const struct {
        const char* name;
        const char* member;  // the member the late record sets (or adds)
        const char* value;   // its JSON
        THow how;
        // A second member set at record 16950, for the cases that combine two divergences.
        const char* laterMember = "";  // what a record after it sets (or adds)
        const char* laterValue = "";
    } cases[] = {
        {"every record fits", "", "", Fits},
        {"an id past 32 bits", "id", "9000000000", Widened},
        {"a fraction among integers", "price", "2.5", Remade},
        {"a text among numbers", "price", "\"n/a\"", Widened},
        {"a text past 255 characters", "name", nullptr, Widened},
        {"a member no earlier record had", "late", "\"L\"", Widened},
        {"a text among dates", "day", "\"soon\"", Remade},
        {"a date in another form", "day", "\"05/01/2024\"", Fits},
        {"a true among integers", "id", "true", Widened},
        {"a value where the first records held only null", "note", "42", Widened},
        {"an id past 32 bits, later a longer name", "id", "9000000000", Widened, "name", nullptr},
        {"a longer name, later a fraction among integers", "name", nullptr, Remade, "price", "2.5"},
    };
    // 17000 records with the divergent one at 16900, near the end of the file.
    constexpr int Records = 17000;
    constexpr int LateRecord = 16900;
    constexpr int LaterRecord = 16950;
    const QString long300 = QStringLiteral("\"%1\"").arg(QString(300, QLatin1Char('w')));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        for (int i = 1; i <= Records; ++i) {
            // The digit prefix fixes the QMap's key order as id, price, name, day, note, then an
            // added member; mid(1) drops the prefix when writing.
            QMap<QString, QString> members{
                {QStringLiteral("1id"), QString::number(i)},
                {QStringLiteral("2price"), QString::number(i % 100)},
                {QStringLiteral("3name"), QStringLiteral("\"n%1\"").arg(i)},
                {QStringLiteral("4day"), QStringLiteral("\"2024-01-%1\"").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("5note"), QStringLiteral("null")}};
            for (const auto& [at, member, json] : {std::tuple{LateRecord, c.member, c.value},
                                                   std::tuple{LaterRecord, c.laterMember, c.laterValue}}) {
                if (i != at || !*member)
                    continue;
                // A null value pointer stands for the 300-character text.
                const QString value = json ? QString::fromUtf8(json) : long300;
                bool set = false;
                for (auto it = members.begin(); it != members.end(); ++it)
                    if (it.key().mid(1) == QLatin1String(member)) {
                        it.value() = value;
                        set = true;
                    }
                if (!set)
                    members.insert(QStringLiteral("6") + QLatin1String(member), value);
            }
            QStringList pairs;
            for (auto it = members.cbegin(); it != members.cend(); ++it)
                pairs << QStringLiteral("\"%1\": %2").arg(it.key().mid(1), it.value());
            text += QLatin1Char('{') + pairs.join(QStringLiteral(", ")) + QStringLiteral("}\n");
        }
        const QString lines = Write(QStringLiteral("late.jsonl"), text);
        QFile::remove(db);

        // checked: the table made from the first records and adjusted during the run.
        const TSplitRun run = RunSplit(Args(lines, {QStringLiteral("table=checked")}));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The message for a remade table must appear exactly in the Remade cases.
        EXPECT_EQ(run.err.contains(QStringLiteral("made again from every record")), c.how == Remade) << run.err.toStdString();
        // A record after one that widened may still need the table made again.
        EXPECT_EQ(run.err.contains(QStringLiteral("Widened in place")), c.how == Widened || *c.laterMember)
            << run.err.toStdString();
        // The stopped pass is no result: one summary, and nothing it missed is said to be lost.
        EXPECT_EQ(run.err.count(QStringLiteral(" records    Elapsed: ")), 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("not imported"))) << run.err.toStdString();
        // skip=0 sets a row window, which makes the program pass over every record first; that
        // table serves as the reference.
        const TSplitRun whole = RunSplit(Args(lines, {QStringLiteral("table=scanned"), QStringLiteral("skip=0")}));
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();
        EXPECT_FALSE(whole.err.contains(QStringLiteral("made again"))) << whole.err.toStdString();

        // A field added in place comes last; the table is made of what the
        // one made from every record is.
        ASSERT_FALSE(TableShape(db, QStringLiteral("checked")).isEmpty());
        // scanned's shape is renamed to checked, so names inside checks and keys compare equal.
        EXPECT_EQ(TableShape(db, QStringLiteral("checked")),
                  TableShape(db, QStringLiteral("scanned"), QStringLiteral("scanned"), QStringLiteral("checked")));
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from checked")), QStringList{QString::number(Records)});
        // except yields the rows of checked missing from scanned; none at all, with equal counts,
        // means the same rows.
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from (select * from checked except select * from scanned)")),
                  QStringList{QStringLiteral("0")});
    }
}

// Two imports into one new table: the one that made it meets a record that
// needs wider types after the other stored its rows there. Where each stored
// value keeps, the table is widened in place and both runs keep every row;
// where one would not, that run fails, says what needs what, and drops and
// changes nothing.
TEST_F(CmdLineImport, TwoImportsIntoOneNewTableKeepBothRunsRows)
{
    const struct {
        const char* name;
        qint64 lateId;      // the late record's id, and its name 300 characters
        const char* lateJson;
        bool widened;
    } cases[] = {
        {"an id past 32 bits and a longer name", 9000000000LL, "9000000000", true},
        {"a fraction among the ids", 0, "300000.5", false},
    };
    // The late record sits near the end of a long file, to give run b time to store its rows
    // first; overlapped records below whether it did.
    constexpr int Records = 300100;
    constexpr int LateRecord = 300000;
    constexpr int OtherRecords = 2000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(db);
        QString text;
        QStringList expected;
        for (int i = 1; i <= Records; ++i) {
            const bool late = i == LateRecord;
            const QString name = late ? QString(300, QLatin1Char('w')) : QStringLiteral("a%1").arg(i);
            text += QStringLiteral("{\"id\": %1, \"run\": \"a\", \"name\": \"%2\"}\n")
                        .arg(late ? QLatin1String(c.lateJson) : QString::number(i), name);
            // Unless widened, run a stops at the late record: its earlier rows stay, and neither
            // the late one nor those after it are expected.
            if (c.widened || i < LateRecord)
                expected << QStringLiteral("%1|a|%2").arg(late ? c.lateId : i).arg(name);
        }
        const QString a = Write(QStringLiteral("a.jsonl"), text);
        text.clear();
        for (int i = 1; i <= OtherRecords; ++i) {
            text += QStringLiteral("{\"id\": %1, \"run\": \"b\", \"name\": \"b%1\"}\n").arg(1000000 + i);
            expected << QStringLiteral("%1|b|b%1").arg(1000000 + i);
        }
        const QString b = Write(QStringLiteral("b.jsonl"), text);
        // Sorted by numeric id, as the query's order by id returns them.
        std::sort(expected.begin(), expected.end(), [](const QString& x, const QString& y) {
            return x.section(QLatin1Char('|'), 0, 0).toLongLong() < y.section(QLatin1Char('|'), 0, 0).toLongLong();
        });

        QProcess pa;
        pa.setProcessEnvironment(ProgramEnvironment());
        pa.start(QStringLiteral(AMBERTIDE_EXE), Args(a, {QStringLiteral("table=shared")}));
        ASSERT_TRUE(pa.waitForStarted(10000));
        // The other run starts once the table holds rows of the first.
        for (int i = 0; i < 1200 && pa.state() == QProcess::Running; ++i) {
            if (QFile::exists(db)
                && RowCount(db, QStringLiteral("select count(*) from sqlite_master where name = 'shared'")) == QStringLiteral("1")
                && RowCount(db, QStringLiteral("select count(*) from shared")).toInt() > 0)
                break;
            QThread::msleep(50);
        }
        const TSplitRun other = RunSplit(Args(b, {QStringLiteral("table=shared")}));
        // On a busy machine the first run may reach its late record only
        // after the other ended: then its table holds its own rows alone.
        const bool overlapped = pa.state() == QProcess::Running;
        ASSERT_TRUE(AwaitEnd(pa, 300000));
        const QString err = QString::fromUtf8(pa.readAllStandardError());
        EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
        // Without overlap, run a is alone in its table and may make it again, so both runs' rows
        // are all there.
        if (!c.widened && !overlapped) {
            EXPECT_EQ(pa.exitCode(), 0) << err.toStdString();
            EXPECT_EQ(Query(db, QStringLiteral("select run, count(*) from shared group by run order by run")),
                      QStringList({QStringLiteral("a|%1").arg(Records), QStringLiteral("b|%1").arg(OtherRecords)}));
            continue;
        }
        if (c.widened) {
            EXPECT_EQ(pa.exitCode(), 0) << err.toStdString();
        } else {
            // With overlap, run a must fail: making the table again would drop run b's rows.
            EXPECT_NE(pa.exitCode(), 0) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("Table shared holds rows another run stored"))) << err.toStdString();
            EXPECT_TRUE(err.contains(QStringLiteral("field id of table shared holds Integer values and needs Float")))
                << err.toStdString();
        }
        EXPECT_EQ(Query(db, QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});
        const QStringList rows = Query(db, QStringLiteral("select id, run, name from shared order by id"));
        EXPECT_EQ(rows.size(), expected.size()) << err.toStdString();
        for (qsizetype i = 0; i < std::min(rows.size(), expected.size()); ++i)
            if (rows[i] != expected[i]) {
                ADD_FAILURE() << "row " << i << ": " << rows[i].toStdString() << " instead of " << expected[i].toStdString();
                break;
            }
        // Widened: BIGINT and LONGCHAR; otherwise the types stay INT and VARCHAR(255).
        EXPECT_EQ(Query(db, QStringLiteral("select type from pragma_table_info('shared') where name in ('id', 'name') "
                                           "order by name")),
                  c.widened ? QStringList({QStringLiteral("BIGINT"), QStringLiteral("LONGCHAR")})
                            : QStringList({QStringLiteral("INT"), QStringLiteral("VARCHAR(255)")}));
    }
}

// Into an existing table, a member that no field takes is not dropped in
// silence: the terminal names it and the exit code says the run was partial.
TEST_F(CmdLineImport, AMemberNoFieldTakesEndsWithExitTwo)
{
    QString text;
    for (int i = 1; i <= 150; ++i)
        text += i < 120 ? QStringLiteral("{\"id\": %1}\n").arg(i) : QStringLiteral("{\"id\": %1, \"extra\": %1}\n").arg(i);
    // At first the file holds only the first ten records, none of them with extra.
    const QString lines = Write(QStringLiteral("t.jsonl"), text.section(QLatin1Char('\n'), 0, 9) + QLatin1Char('\n'));
    const QString session = Path(QStringLiteral("t.jif"));
    // The session is made while the file has no "extra" yet.
    ASSERT_EQ(RunSplit(Args(lines, {QStringLiteral("save_session=") + session})).exitCode, 0);
    // Then the full 150 records; ids 120 to 150 carry extra, 31 records in all.
    Write(QStringLiteral("t.jsonl"), text);

    // The saved session maps only id, so extra is reported with the count of records that carried
    // it.
    const TSplitRun viaSession = RunSplit({QStringLiteral("session=") + session});
    EXPECT_EQ(viaSession.exitCode, 2) << viaSession.err.toStdString();
    EXPECT_TRUE(viaSession.err.contains(QStringLiteral("Member \"extra\" is not a column: 31 records carried it")))
        << viaSession.err.toStdString();

    // The direct import into the existing table t lists the member it could not store.
    const TSplitRun viaImport = RunSplit(Args(lines, {QStringLiteral("table=t")}));
    EXPECT_EQ(viaImport.exitCode, 2) << viaImport.err.toStdString();
    EXPECT_TRUE(viaImport.err.contains(QStringLiteral("not imported: extra"))) << viaImport.err.toStdString();
    // 310 rows: 10 from the saving run, then 150 from each of the two runs.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from t")), QStringList({QStringLiteral("310")}));
}

// Every value as the source holds it, case by case: each a small file (or a
// few, one after the other, into one table T) through the command line, the
// table read back with SQL.
TEST_F(CmdLineImport, EveryValueAsTheSourceHoldsIt)
{
    struct TStep {
        QString json;           // written to T.json before the step
        QStringList args = {};  // beside import=T.json access_database=DB table=T
        int exitCode = 0;
        QString said = {};      // a text standard error holds
        bool session = false;  // runs the session a step saved instead
    };
    const QString memo(300, QLatin1Char('m'));
    const QString session = Path(QStringLiteral("T.jif"));
    // update and upsert match records to rows by id.
    const QStringList update = {QStringLiteral("loadtype=Update"), QStringLiteral("updatekey=id")};
    const QStringList upsert = {QStringLiteral("loadtype=Upsert"), QStringLiteral("updatekey=id")};
    // arrays=tables puts arrays into child tables instead of JSON text.
    const QStringList arrays = {QStringLiteral("arrays=tables")};
    const QString three = QStringLiteral("{\"id\": 1, \"t\": \"a\", \"n\": 10}\n{\"id\": 2, \"t\": \"b\", \"n\": 20}\n"
                                         "{\"id\": 3, \"t\": \"c\", \"n\": 30}\n");
    // tn shows NULL as <null>, so it differs from an empty text.
    const QString tn = QStringLiteral("select id, coalesce(t, '<null>'), coalesce(n, '<null>') from T order by id");
    // A case is a series of steps on table T, then one query and its expected rows.
    const struct {
        const char* name;
        std::vector<TStep> steps;
        QString sql;
        QStringList rows;
    } cases[] = {
        {"a member a record lacks and a null are NULL in every kind of column",
         {{QStringLiteral("{\"id\": 1, \"t\": \"a\", \"m\": \"%1\", \"n\": 1.5, \"i\": 7, \"d\": \"2024-01-31\", \"b\": true, "
                          "\"o\": {\"k\": 1}}\n{\"id\": 2}\n"
                          "{\"id\": 3, \"t\": null, \"m\": null, \"n\": null, \"i\": null, \"d\": null, \"b\": null, \"o\": null}\n")
               .arg(memo)}},
         QStringLiteral("select id, t is null, m is null, n is null, i is null, d is null, b is null, o is null, "
                        "typeof(m) || typeof(o) from T order by id"),
         {QStringLiteral("1|0|0|0|0|0|0|0|texttext"), QStringLiteral("2|1|1|1|1|1|1|1|nullnull"),
          QStringLiteral("3|1|1|1|1|1|1|1|nullnull")}},
        {"a text that reads null is a text",
         {{QStringLiteral("{\"id\": 1, \"t\": \"null\"}\n{\"id\": 2, \"t\": \"NULL\"}\n{\"id\": 3, \"t\": \"\"}\n")}},
         QStringLiteral("select id, coalesce(t, '<null>') from T order by id"),
         {QStringLiteral("1|null"), QStringLiteral("2|NULL"), QStringLiteral("3|")}},
        {"Update changes only the members a record carries, a null among them",
         {{three}, {QStringLiteral("{\"id\": 1, \"n\": 11}\n{\"id\": 2, \"t\": null}\n{\"id\": 3, \"t\": \"cc\", \"n\": 33}\n"), update}},
         tn, {QStringLiteral("1|a|11"), QStringLiteral("2|<null>|20"), QStringLiteral("3|cc|33")}},
        {"Upsert too, and inserts what a new record lacks as NULL",
         {{three}, {QStringLiteral("{\"id\": 1, \"n\": 12}\n{\"id\": 4, \"t\": \"d\"}\n"), upsert}},
         tn, {QStringLiteral("1|a|12"), QStringLiteral("2|b|20"), QStringLiteral("3|c|30"), QStringLiteral("4|d|<null>")}},
        {"a saved Update session changes only what a record carries",
         {{three},
          {QStringLiteral("{\"id\": 1, \"t\": \"x\", \"n\": 1}\n{\"id\": 3, \"t\": \"c\", \"n\": 30}\n"),
           update + QStringList{QStringLiteral("save_session=") + session}},
          {QStringLiteral("{\"id\": 1, \"n\": 2}\n{\"id\": 2, \"t\": \"y\"}\n"), {}, 0, QString(), true}},
         tn, {QStringLiteral("1|x|2"), QStringLiteral("2|y|20"), QStringLiteral("3|c|30")}},
        {"the same file appends twice whatever its names",
         {{QStringLiteral("{\"a b\": 1, \"a_b\": 2, \"pt-BR\": \"x\", \"ID\": 3, \"id\": 4}\n")},
          {QStringLiteral("{\"a b\": 1, \"a_b\": 2, \"pt-BR\": \"x\", \"ID\": 3, \"id\": 4}\n")}},
         QStringLiteral("select * from T"), {QStringLiteral("1|2|x|3|4"), QStringLiteral("1|2|x|3|4")}},
        {"child tables whose names collide are found by their link, twice",
         {{QStringLiteral("{\"id\": 1, \"items\": [{\"sku\": \"x\", \"tags\": [\"t1\", \"t2\"]}], \"items_tags\": [\"u1\"]}\n"), arrays},
          {QStringLiteral("{\"id\": 2, \"items\": [{\"sku\": \"y\", \"tags\": [\"t3\"]}], \"items_tags\": [\"u2\"]}\n"), arrays}},
         QStringLiteral("select (select group_concat(sku) from T_items), (select group_concat(value) from T_items_tags), "
                        "(select group_concat(value) from T_items_tags_001)"),
         {QStringLiteral("x,y|t1,t2,t3|u1,u2")}},
        {"an update leaves the child rows of an array a record lacks",
         {{QStringLiteral("{\"id\": 1, \"t\": \"x\", \"tags\": [\"a\", \"b\"]}\n{\"id\": 2, \"t\": \"y\", \"tags\": [\"c\"]}\n"), arrays},
          {QStringLiteral("{\"id\": 1, \"t\": \"xx\"}\n{\"id\": 2, \"tags\": []}\n"), arrays + update}},
         QStringLiteral("select id, t, (select count(*) from T_tags where T_id = T._row) from T order by id"),
         {QStringLiteral("1|xx|2"), QStringLiteral("2|y|0")}},
        {"alter=1 adds a field for each member the table lacks",
         {{QStringLiteral("{\"id\": 1}\n")},
          {QStringLiteral("{\"id\": 2, \"extra\": \"e\", \"n\": 1.5}\n"), {}, 2, QStringLiteral("alter=1 adds a field for each")},
          {QStringLiteral("{\"id\": 3, \"extra\": \"e\", \"n\": 1.5}\n"), {QStringLiteral("alter=1")}}},
         QStringLiteral("select id, coalesce(extra, '<null>'), coalesce(n, '<null>'), typeof(n) from T order by id"),
         {QStringLiteral("1|<null>|<null>|null"), QStringLiteral("2|<null>|<null>|null"), QStringLiteral("3|e|1.5|real")}},
        {"and for each member of an array's elements its child table lacks",
         {{QStringLiteral("{\"id\": 1, \"items\": [{\"a\": 1}]}\n"), arrays},
          {QStringLiteral("{\"id\": 2, \"items\": [{\"a\": 2, \"b\": \"x\"}]}\n"), arrays, 2,
           QStringLiteral("Members of array \"items\" without a field in table T_items, not imported: b")},
          {QStringLiteral("{\"id\": 3, \"items\": [{\"a\": 3, \"b\": \"y\"}]}\n"), arrays + QStringList{QStringLiteral("alter=1")}}},
         QStringLiteral("select a, coalesce(b, '<null>') from T_items order by rowid"),
         {QStringLiteral("1|<null>"), QStringLiteral("2|<null>"), QStringLiteral("3|y")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no database and no saved session.
        QFile::remove(db);
        QFile::remove(session);
        const QString file = Path(QStringLiteral("T.json"));
        for (const TStep& step : c.steps) {
            Write(QStringLiteral("T.json"), step.json);
            // A session step runs the session an earlier step saved, with no other parameter.
            const TSplitRun run = RunSplit(step.session ? QStringList{QStringLiteral("session=") + session}
                                                        : Args(file, QStringList{QStringLiteral("table=T")} + step.args));
            // Each step's exit code and message are checked before the table is read.
            ASSERT_EQ(run.exitCode, step.exitCode) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(step.said)) << run.err.toStdString();
        }
        EXPECT_EQ(Query(db, c.sql), c.rows);
    }
}

TEST_F(CmdLineImport, SavedSessionRunsWithTheSameResult)
{
    const QString issues = Write(QStringLiteral("issues.json"), QString::fromUtf8(IssuesJson));
    const QString session = Path(QStringLiteral("issues.jif"));
    // The database named relative to the working folder.
    const TSplitRun run = RunSplit({QStringLiteral("import=issues.json"), QStringLiteral("access_database=target.accdb"),
                                    QStringLiteral("dataitem={}|data|items"), QStringLiteral("sublevel=2"),
                                    QStringLiteral("table=Tracker"), QStringLiteral("save_session=issues.jif")},
                                   QByteArray(), nullptr, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList imported = Query(db, QStringLiteral("select * from Tracker order by id"));
    // Three issues are imported into table Tracker.
    ASSERT_EQ(imported.size(), 3);
    // The session carries its logon: run alone, from another folder, it
    // appends the same rows again.
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Started from another folder, the session still finds target.accdb, named relative to the
    // first folder.
    const TSplitRun again = RunSplit({QStringLiteral("session=") + session}, QByteArray(), nullptr, elsewhere);
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString() << again.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from Tracker order by id")),
              QStringList({imported[0], imported[0], imported[1], imported[1], imported[2], imported[2]}));
    // A session name ending in .jin is refused for import=, which saves .jif sessions, and nothing
    // is written.
    const TSplitRun wrongKind = RunSplit(Args(issues, {QStringLiteral("save_session=") + Path(QStringLiteral("x.jin"))}));
    EXPECT_EQ(wrongKind.exitCode, 1);
    EXPECT_TRUE(wrongKind.err.contains(QStringLiteral("\".jif\" file"))) << wrongKind.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.jin"))));
}

TEST_F(CmdLineImport, StandardInputFolderAndUrlSources)
{
    const QByteArray records = "{\"id\": 1, \"name\": \"one\"}\n{\"id\": 2, \"name\": \"two\"}\n";
    // import=- reads standard input into a table named stdin.
    TSplitRun run = RunSplit(Args(QStringLiteral("-")), records);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from stdin")), QStringList({QStringLiteral("1|one"), QStringLiteral("2|two")}));

    const QString folder = Path(QStringLiteral("drop"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    WriteFileText(folder + QStringLiteral("/a.json"), QStringLiteral("{\"id\": 10, \"name\": \"a\"}\n"));
    WriteFileText(folder + QStringLiteral("/sub/b.json"), QStringLiteral("{\"id\": 11, \"name\": \"b\"}\n"));
    WriteFileText(folder + QStringLiteral("/c.txt"), QStringLiteral("{\"id\": 12, \"name\": \"c\"}\n"));
    // recursive=1 takes sub/b.json too; c.txt is left out, as the ids show.
    run = RunSplit(Args(folder, {QStringLiteral("table=stdin"), QStringLiteral("recursive=1")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select id from stdin where id >= 10 order by id")),
              QStringList({QStringLiteral("10"), QStringLiteral("11")}));

    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    TTestRoute route;
    route.Body = records;
    server.SetRoute(QStringLiteral("/feed/orders.json"), route);
    const QString home = Path(QStringLiteral("home"));
    // HOME and XDG_DATA_HOME point into the test folder, so any files the download run keeps stay
    // there.
    run = RunSplit(Args(server.Url(QStringLiteral("/feed/orders.json"))), QByteArray(), [&](QProcessEnvironment& e) {
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The table is named orders, after the last part of the URL.
    EXPECT_EQ(Query(db, QStringLiteral("select * from orders")), QStringList({QStringLiteral("1|one"), QStringLiteral("2|two")}));
}

// Compressed data are known by their first bytes on every road a file takes:
// a named file, standard input, each file of a folder, a download.
TEST_F(CmdLineImport, CompressedSourcesImportLikeTheirText)
{
    const QByteArray records = "{\"id\": 1, \"name\": \"one\"}\n{\"id\": 2, \"name\": \"two\"}\n";
    const QStringList rows{QStringLiteral("1|one"), QStringLiteral("2|two")};
    // Each format's file is named after the format, and so is its table.
    for (const QString& format : CompressionNames()) {
        SCOPED_TRACE(format.toStdString());
        const QString path = Path(format + QStringLiteral(".json"));
        WriteFileBytes(path, Compress(format, records));
        const TSplitRun run = RunSplit(Args(path));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Query(db, QStringLiteral("select * from ") + format), rows);
    }

    // The table is named after the file, not after its compression.
    const QString named = Path(QStringLiteral("events.json.gz"));
    WriteFileBytes(named, Compress(QStringLiteral("gzip"), records));
    TSplitRun run = RunSplit(Args(named));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from events")), rows);

    run = RunSplit(Args(QStringLiteral("-")), Compress(QStringLiteral("gzip"), records));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from stdin")), rows);

    const QString folder = Path(QStringLiteral("mixed"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFileText(folder + QStringLiteral("/a.json"), QStringLiteral("{\"id\": 10, \"name\": \"a\"}\n"));
    WriteFileBytes(folder + QStringLiteral("/b.json.gz"), Compress(QStringLiteral("gzip"), "{\"id\": 11, \"name\": \"b\"}\n"));
    // A zstd file named .json and holding an array is known by its first bytes, not by its name.
    WriteFileBytes(folder + QStringLiteral("/c.json"), Compress(QStringLiteral("zstd"), "[{\"id\": 12, \"name\": \"c\"}]\n"));
    run = RunSplit(Args(folder, {QStringLiteral("table=mixed")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from mixed order by id")),
              QStringList({QStringLiteral("10|a"), QStringLiteral("11|b"), QStringLiteral("12|c")}));

    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    TTestRoute route;
    route.Body = Compress(QStringLiteral("xz"), records);
    server.SetRoute(QStringLiteral("/feed/orders.json"), route);
    const QString home = Path(QStringLiteral("home"));
    run = RunSplit(Args(server.Url(QStringLiteral("/feed/orders.json"))), QByteArray(), [&](QProcessEnvironment& e) {
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from orders")), rows);

    // columns= reads the gzip file made in the first loop.
    run = RunSplit({QStringLiteral("columns=") + Path(QStringLiteral("gzip.json"))});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("name"))) << run.out.toStdString();
}

TEST_F(CmdLineImport, DamagedCompressedAndBinaryFilesNameTheFile)
{
    QByteArray lines;
    // 3000 lines, so half of the gzip data ends inside the stream.
    for (int i = 0; i < 3000; ++i)
        lines += QStringLiteral("{\"id\": %1, \"name\": \"n%2\"}\n").arg(i).arg(i * 31 % 1009).toUtf8();
    const QByteArray gzip = Compress(QStringLiteral("gzip"), lines);
    const struct {
        const char* name;
        QByteArray bytes;
        QString message;
    } rows[] = {
        {"gzip cut short", gzip.left(gzip.size() / 2), QStringLiteral("is cut short: its gzip data end before the end of the compressed stream")},
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0\0\0\x01\0\x08\x06\0\0\0", 29),
         QStringLiteral("is not JSON: it starts like binary data, and it is no gzip, zstd, bzip2 or xz compressed file")},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(db);
        const QString path = Path(QStringLiteral("bad%1.json").arg(n++));
        WriteFileBytes(path, r.bytes);
        const TSplitRun run = RunSplit(Args(path));
        EXPECT_EQ(run.exitCode, 1);
        // The message starts with File and the quoted path, then the fault.
        EXPECT_TRUE(run.err.contains(QStringLiteral("File \"") + path + QStringLiteral("\" ") + r.message)) << run.err.toStdString();
    }
}

TEST_F(CmdLineImport, FailuresSayWhyOnStandardErrorAndWriteNothing)
{
    const QString issues = Write(QStringLiteral("issues.json"), QString::fromUtf8(IssuesJson));
    const QString other = Write(QStringLiteral("other.jsonl"), QStringLiteral("{\"x\": 1, \"y\": 2}\n"));
    const QString fresh = Write(QStringLiteral("fresh.jsonl"), QStringLiteral("{\"x\": 1, \"y\": 2}\n"));
    const QString sql = Write(QStringLiteral("t.sql"), QStringLiteral("create table other (a Long, b Long, c Long)"));
    const QString emptyArray = Write(QStringLiteral("nothing.json"), QStringLiteral("[ ]\n"));
    const QString emptyFile = Write(QStringLiteral("empty.json"), QString());
    const struct {
        const char* name;
        QStringList args;
        QString message;
        bool databaseExists;  // else the run must not even create it
    } rows[] = {
        {"missing file", Args(Path(QStringLiteral("none.json"))),
         QStringLiteral("Json File: \"") + Path(QStringLiteral("none.json")) + QStringLiteral("\" not exists."), false},
        {"an empty array", Args(emptyArray), QStringLiteral("[error] no records in ") + emptyArray, false},
        {"an empty file", Args(emptyFile), QStringLiteral("[error] no records in ") + emptyFile, false},
        {"bad data item", Args(issues, {QStringLiteral("dataitem={}|data|nothing")}),
         QStringLiteral("Data item \"{}|data|nothing\""), false},
        {"no database", {QStringLiteral("import=") + issues},
         QStringLiteral("[error] import= needs the logon of a database: access_database= (Access File), or pg_host=, "
                        "pg_port=, pg_database=, pg_username=, pg_password=, postgres=, pg_lock_timeout= (PostgreSQL)."),
         false},
        {"an empty import=", {QStringLiteral("import="), QStringLiteral("access_database=") + db},
         QStringLiteral("[error] import= needs a JSON file, a URL, a folder or - (standard input)."), false},
        {"update key missing", Args(other, {QStringLiteral("loadtype=Update")}), QStringLiteral("select update key"), false},
        {"update key not a field of the new table", Args(fresh, {QStringLiteral("loadtype=Upsert"), QStringLiteral("updatekey=z")}),
         QStringLiteral("Please check Update Key: z"), true},
        {"no column matches the table", Args(other, {QStringLiteral("table=Other")}),
         QStringLiteral("No column of the source matches a field of table other (columns: x, y; fields: a, b, c)"), true},
    };
    // Each row starts without a database; rows that need an existing one make it from t.sql first.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(db);
        if (r.databaseExists)
            ASSERT_EQ(RunSplit({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql}).exitCode, 0);
        const TSplitRun run = RunSplit(r.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(r.message)) << run.err.toStdString();
        if (r.databaseExists) {
            // Only the script's table other remains, still empty, besides an engine table the
            // query leaves out.
            EXPECT_EQ(Query(db, QStringLiteral("select name from sqlite_master where type = 'table' and name <> "
                                               "'MSysEngineInfo' union all select count(*) from other")),
                      QStringList({QStringLiteral("other"), QStringLiteral("0")}));
        } else {
            EXPECT_FALSE(QFile::exists(db));
        }
    }
}


// --- runs that fail ---------------------------------------------------------

// JSON lines of Orders: ids first..first+count-1.
QString OrderLines(int count, int first = 1)
{
    QString json;
    // id i gets amount (i % 1000).5: id 1001 gets 1.5.
    for (int i = first; i < first + count; ++i)
        json += QStringLiteral("{\"id\": %1, \"amount\": %2.5}\n").arg(i).arg(i % 1000);
    return json;
}

// A source that breaks past the sample: the table keeps its old rows with
// Replace and its committed blocks with Append, on both roads; the reason
// with its place and the rows the table received reach standard error.
TEST_F(CmdLineRuns, AFailedRunKeepsTheOldRowsOrItsBlocksAndSaysWhy)
{
    const QString broken = OrderLines(4999) + QStringLiteral("{\"id\": 5000, \"amount\": }\n") + OrderLines(100, 5001);
    // With Replace nothing of the run is committed, so the closing line says the old rows stay.
    const QString keeps = QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run.");
    const struct {
        const char* name;
        bool session;        // else import=
        const char* loadType;
        int received;        // rows of the run the table keeps
        QString closing;
    } rows[] = {
        {"session, Replace", true, "1", 0, keeps},
        {"import=, Replace", false, "Replace", 0, keeps},
        {"session, Append", true, "0", 4000,
         QStringLiteral("The run stopped: 4000 rows are committed; the rows after them were rolled back.")},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Orders starts with two rows of negative id, so old rows can be counted apart from the
        // run's.
        RowCount(db, QStringLiteral("delete from Orders"));
        RowCount(db, QStringLiteral("insert into Orders values (-1, 1), (-2, 2)"));
        const QString name = QStringLiteral("broken%1").arg(n++);
        const QString session = WriteOrdersSession(dir, name, broken, db, true);
        const QString source = Path(name + QStringLiteral(".json"));
        const QString log = Path(name + QStringLiteral(".log"));
        // LoadType is a number for the session, and its word is passed to import=.
        TMyIniFile(session).WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QString::fromLatin1(r.loadType));
        const QStringList args = r.session
            ? QStringList{QStringLiteral("session=") + session, QStringLiteral("logfile=") + log}
            : QStringList{QStringLiteral("import=") + source, QStringLiteral("access_database=") + db,
                          QStringLiteral("table=Orders"), QStringLiteral("loadtype=") + QString::fromLatin1(r.loadType),
                          QStringLiteral("logfile=") + log};
        const TRun run = RunProgram(args);
        EXPECT_EQ(run.exitCode, 1) << run.stdErr.toStdString();
        EXPECT_EQ(RowCount(db, QStringLiteral("select count(*) from Orders where id < 0")), QStringLiteral("2"));
        EXPECT_EQ(RowCount(db, QStringLiteral("select count(*) from Orders where id > 0")), QString::number(r.received));
        // The reason names the file and the line, in the log and on standard error alike.
        const QStringList err = run.stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const auto reason = std::find_if(err.begin(), err.end(), [&](const QString& line) {
            return line.contains(source) && line.contains(QStringLiteral("line 5000"));
        });
        ASSERT_NE(reason, err.end()) << run.stdErr.toStdString();
        EXPECT_TRUE(LogLines(log).contains(*reason)) << ReadFileText(log).toStdString();
        EXPECT_TRUE(err.contains(r.closing)) << run.stdErr.toStdString();
        EXPECT_TRUE(LogLines(log).contains(QStringLiteral("Total Convert Records: %1").arg(r.received)));
        EXPECT_FALSE(run.stdErr.contains(QStringLiteral("logfile=FILE"))) << run.stdErr.toStdString();
    }
}

// Standard input that ends in the middle of a record: the blocks before it
// are stored and counted, so that the user knows what a re-run would repeat.
TEST_F(CmdLineRuns, StandardInputCutMidRecordReportsTheCommittedRows)
{
    // 2500 whole records, then a record cut off in the middle of a member name.
    const QByteArray input = (OrderLines(2500) + QStringLiteral("{\"id\": 2501, \"amo")).toUtf8();
    const TSplitRun run = RunSplit({QStringLiteral("import=-"), QStringLiteral("access_database=") + db,
                                    QStringLiteral("table=Orders")},
                                   input);
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    // 2000 rows: two whole blocks; the 500 after them are rolled back.
    EXPECT_EQ(RowCount(db), QStringLiteral("2000"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("The run stopped: 2000 rows are committed; the rows after them were rolled back.")))
        << run.err.toStdString();
}

// A session whose failure comes after the run started says why on standard
// error, with or without a log file.
TEST_F(CmdLineRuns, FailuresAfterTheStartReachStandardError)
{
    const struct {
        const char* name;
        QStringList keys;  // session keys changed, key=value
        QString message;
    } rows[] = {
        {"an update key that is not written", {QStringLiteral("LoadType=2"), QStringLiteral("UpdateKey=nope")},
         QStringLiteral("Update key \"nope\" is not one of the fields written to")},
        {"fewer fields than source columns", {QStringLiteral("DestFields=id***")},
         QStringLiteral("ReadColumnCount: 2 > WriteColumnCount: 1")},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString session = WriteOrdersSession(dir, QStringLiteral("f%1").arg(n++), OrderLines(3), db, true);
        for (const QString& key : r.keys)
            TMyIniFile(session).WriteString(QStringLiteral("Load"), key.section(QLatin1Char('='), 0, 0),
                                            key.section(QLatin1Char('='), 1));
        const TRun run = RunProgram({QStringLiteral("session=") + session});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.stdErr.contains(r.message)) << run.stdErr.toStdString();
        // Nothing is stored in either case.
        EXPECT_EQ(RowCount(db), QStringLiteral("0"));
    }
}

// A load type that is none of the four would run as Append without a word.
TEST_F(CmdLineRuns, AnUnknownLoadTypeStopsTheSession)
{
    const QString session = WriteOrdersSession(dir, QStringLiteral("lt"), OrderLines(3), db, true);
    TMyIniFile(session).WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QStringLiteral("99"));
    const TRun run = RunProgram({QStringLiteral("session=") + session});
    EXPECT_EQ(run.exitCode, 1);
    // The message names the session and lists the four valid values.
    EXPECT_TRUE(run.stdErr.contains(session + QStringLiteral(": LoadType=99 is none of 0 (Append), 1 (Replace), "
                                                             "2 (Update), 3 (Upsert).")))
        << run.stdErr.toStdString();
    EXPECT_EQ(RowCount(db), QStringLiteral("0"));
}

// SIGINT and SIGTERM end the run after the current row: the open block is
// rolled back, the closing lines go to the log and standard error, and the
// exit code is 128 + the signal.
TEST_F(CmdLineRuns, ASignalEndsTheRunWithItsCommittedRows)
{
    const int total = 300000;
    // 300000 records, so the run is still going when the signal arrives.
    const QString session = WriteBigSession(dir, total, db);
    const struct {
        const char* name;
        int signal;
        const char* loadType;
    } rows[] = {
        {"SIGTERM, Append", SIGTERM, "0"},
        {"SIGINT, Replace", SIGINT, "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RowCount(db, QStringLiteral("delete from Orders"));
        RowCount(db, QStringLiteral("insert into Orders values (-1, 1)"));
        TMyIniFile(session).WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QString::fromLatin1(r.loadType));
        const QString log = Path(QStringLiteral("signal%1.log").arg(r.signal));
        QProcess p;
        p.setProcessEnvironment(ProgramEnvironment());
        p.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("session=") + session, QStringLiteral("logfile=") + log});
        ASSERT_TRUE(p.waitForStarted(10000));
        // Under way: blocks committed (Append), or rows written for a while (Replace).
        for (int i = 0; i < 600 && p.state() == QProcess::Running; ++i) {
            QThread::msleep(100);
            // Append waits for more than 2000 committed rows; Replace waits until the log says
            // Start Convert.
            if (r.loadType[0] == '0' ? RowCount(db).toInt() > 2000
                                     : ReadFileText(log).contains(QStringLiteral("Start Convert")))
                break;
        }
        // Replace commits nothing before its end: let it write rows for a moment.
        if (r.loadType[0] == '1')
            QThread::msleep(300);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before the signal";
        ::kill(static_cast<pid_t>(p.processId()), r.signal);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + r.signal);
        const int stored = RowCount(db, QStringLiteral("select count(*) from Orders where id > 0")).toInt();
        // The one row of negative id survives both modes.
        EXPECT_EQ(RowCount(db, QStringLiteral("select count(*) from Orders where id < 0")), QStringLiteral("1"));
        EXPECT_EQ(stored % 1000, 0) << stored;
        EXPECT_LT(stored, total);
        const QString stop = QStringLiteral("Stopped by signal ") + QString::fromLatin1(r.signal == SIGINT ? "SIGINT." : "SIGTERM.");
        const QString closing = r.loadType[0] == '0'
            ? QStringLiteral("The run stopped: %1 rows are committed; the rows after them were rolled back.").arg(stored)
            : QStringLiteral("The run stopped: 0 rows are committed; the table keeps the rows it had before the run.");
        if (r.loadType[0] == '0')
            EXPECT_GT(stored, 0);
        else
            EXPECT_EQ(stored, 0);
        const QStringList err = QString::fromUtf8(p.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const QStringList lines = LogLines(log);
        for (const QString& line : {stop, closing}) {
            EXPECT_TRUE(err.contains(line)) << err.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(lines.contains(line)) << ReadFileText(log).toStdString();
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("Total Convert Records: %1").arg(stored)));
        EXPECT_EQ(RowCount(db, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
}

// A misspelt parameter would do something else than asked without a word:
// it is refused with the nearest known name. Every parameter the usage names
// is known.
TEST_F(CmdLine, UnknownParametersAndMisnamedCauses)
{
    const QString db = Path(QStringLiteral("t.accdb"));
    const QString none = Path(QStringLiteral("none.jif"));
    // Misspelt names are answered with the nearest known name, and a bare path without = is taken
    // as a session file.
    const struct {
        const char* name;
        QStringList args;
        QString stdErr;
    } rows[] = {
        {"improt=", {QStringLiteral("improt=x.json"), QStringLiteral("access_database=") + db},
         QStringLiteral("unknown parameter improt= (the nearest known one is import=; \"ambertide help\" lists them)")},
        {"tabel=", {QStringLiteral("import=x.json"), QStringLiteral("access_database=") + db, QStringLiteral("tabel=mons")},
         QStringLiteral("unknown parameter tabel= (the nearest known one is table=; \"ambertide help\" lists them)")},
        {"a missing session file alone", {none}, none + QStringLiteral(": no such session file")},
        {"import= without a database", {QStringLiteral("import=x.json")},
         QStringLiteral("[error] import= needs the logon of a database: access_database= (Access File), or pg_host=, "
                        "pg_port=, pg_database=, pg_username=, pg_password=, postgres=, pg_lock_timeout= (PostgreSQL).")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const TRun run = RunProgram(r.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.stdErr.split(QLatin1Char('\n'), Qt::SkipEmptyParts), QStringList{r.stdErr});
        // No row creates the database.
        EXPECT_FALSE(QFile::exists(db));
    }
    // Every name=value the usage shows passes the check (the run then fails for want of values).
    const TRun help = RunProgram({QStringLiteral("help")});
    QStringList all;
    // Collects every lower-case word directly before = in the usage text.
    const QRegularExpression param(QStringLiteral("\\b([a-z_]+)="));
    for (auto it = param.globalMatch(help.stdOut); it.hasNext();)
        all.append(it.next().captured(1) + QStringLiteral("="));
    all.removeDuplicates();
    all.removeAll(QStringLiteral("name="));  // of "name=value"
    // At least 25 names are found, so the scan did not miss the list.
    EXPECT_GE(all.size(), 25) << all.join(QLatin1Char(' ')).toStdString();
    const TRun every = RunProgram(all);
    EXPECT_FALSE(every.stdErr.contains(QStringLiteral("unknown parameter"))) << every.stdErr.toStdString();
}

// --- arrays=tables ------------------------------------------------------------

class CmdLineArrays : public CmdLineImport {
protected:
    // Set after the base classes are built, so dir and db exist when the file is written.
    QString movies = Write(QStringLiteral("movies.json"), QString::fromUtf8(MoviesJson));
    QStringList Columns(const QString& table) const
    {
        return Query(db, QStringLiteral("select group_concat(name || ' ' || type, ', ') from pragma_table_info('%1')").arg(table));
    }
    // Each movie's title with its cast, genres and credits (with their jobs), as a user joins them.
    QStringList Joined() const
    {
        // For each movie: the cast joined by + in _pos order, the genres by +, and each credit as
        // name:jobs, jobs in _pos order, credits split by a blank. Gamma gives "Ed: Flo:": Ed's
        // jobs are empty and Flo has none.
        return Query(db, QStringLiteral(
            "select m.title, (select group_concat(value, '+') from (select value from movies_cast c "
            "where c.movies_id = m.%1 order by _pos)), (select group_concat(value, '+') from movies_genres g "
            "where g.movies_id = m.%1), (select group_concat(name || ':' || ifnull((select group_concat(value, '+') "
            "from (select value from movies_credits_jobs j where j.movies_credits_id = c._row order by _pos)), ''), ' ') "
            "from (select * from movies_credits c where c.movies_id = m.%1 order by _pos) c) "
            "from movies m order by m.%1").arg(key));
    }
    // The parent column the children link to: the generated _row unless a test switches to a
    // primary key.
    QString key = QStringLiteral("_row");
};

// With child tables too, the tables an import makes from the first records
// and checks against the later ones, widened in place or made again, are
// those of a pass over every record first (a row window, here skip=0, still
// makes that pass).
TEST_F(CmdLineArrays, ALaterRecordThatDoesNotFitWidensOrMakesTheChildTablesAgain)
{
    const struct {
        const char* name;
        const char* late;   // the late record's members after "id"
        bool remade;
        bool widened;
    } cases[] = {
        {"every record fits", R"("tags": ["a", "b"], "cast": [{"n": "x", "age": 3}], "extra": null)", false, false},
        {"an element with a new member", R"("tags": ["a"], "cast": [{"n": "x", "age": 3, "role": "lead"}])", false, true},
        {"an element value past 32 bits", R"("tags": ["a"], "cast": [{"n": "x", "age": 9000000000}])", false, true},
        {"an array no earlier record had", R"("tags": ["a"], "cast": [], "crew": [{"n": "y"}])", false, false},
        {"an array where the first records held null", R"("tags": ["a"], "cast": [], "extra": [1, 2])", true, false},
    };
    constexpr int Records = 17000;
    constexpr int LateRecord = 16900;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        // Every other record has one tag and one cast element, whose age is i % 90.
        for (int i = 1; i <= Records; ++i)
            text += i == LateRecord ? QStringLiteral("{\"id\": %1, %2}\n").arg(i).arg(QLatin1String(c.late))
                                    : QStringLiteral("{\"id\": %1, \"tags\": [\"t%1\"], \"cast\": [{\"n\": \"c%1\", \"age\": %2}], "
                                                     "\"extra\": null}\n")
                                          .arg(i)
                                          .arg(i % 90);
        const QString lines = Write(QStringLiteral("late.jsonl"), text);
        QFile::remove(db);

        const TSplitRun run = RunSplit(Args(lines, {QStringLiteral("table=checked"), QStringLiteral("arrays=tables")}));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("made again from every record")), c.remade) << run.err.toStdString();
        EXPECT_EQ(run.err.contains(QStringLiteral("Widened in place")), c.widened) << run.err.toStdString();
        const TSplitRun whole = RunSplit(
            Args(lines, {QStringLiteral("table=scanned"), QStringLiteral("arrays=tables"), QStringLiteral("skip=0")}));
        ASSERT_EQ(whole.exitCode, 0) << whole.err.toStdString();

        // Tables whose names start with checked: the parent and its child tables.
        const QStringList checked = Query(db, QStringLiteral("select name from sqlite_master where type = 'table' and name like "
                                                             "'checked%' order by name"));
        QStringList scanned = Query(db, QStringLiteral("select name from sqlite_master where type = 'table' and name like "
                                                       "'scanned%' order by name"));
        // scanned made the same set of tables, renamed here for the comparison.
        EXPECT_EQ(scanned.replaceInStrings(QStringLiteral("scanned"), QStringLiteral("checked")), checked);
        for (const QString& table : checked) {
            SCOPED_TRACE(table.toStdString());
            const QString twin = QString(table).replace(QStringLiteral("checked"), QStringLiteral("scanned"));
            EXPECT_EQ(TableShape(db, table), TableShape(db, twin, QStringLiteral("scanned"), QStringLiteral("checked")));
            // Each pair of tables holds the same rows: equal counts and nothing in one that is
            // missing from the other.
            EXPECT_EQ(Query(db, QStringLiteral("select (select count(*) from %1), (select count(*) from (select * from %1 "
                                               "except select * from %2))").arg(table, twin)),
                      Query(db, QStringLiteral("select (select count(*) from %1), 0").arg(twin)));
        }
    }
}

TEST_F(CmdLineArrays, EveryShapeOfArrayGoesToItsChildTable)
{
    const TSplitRun columns = RunSplit({QStringLiteral("columns=") + movies, QStringLiteral("arrays=tables")});
    ASSERT_EQ(columns.exitCode, 0) << columns.err.toStdString();
    // The listing shows each child table with its link column, position _pos and value columns.
    for (const char* listed : {"_row\tAutoNumber\t\n", "child table movies_cast (array cast)\ncolumn\ttype\nmovies_id\tLong\n_pos\tLong\nvalue\tText(255)\n",
                               "child table movies_credits (array credits)\ncolumn\ttype\nmovies_id\tLong\n_pos\tLong\nname\tText(255)\nage\tLong\n_row\tAutoNumber\n",
                               "child table movies_credits_jobs (array credits/jobs)\ncolumn\ttype\nmovies_credits_id\tLong\n"})
        EXPECT_TRUE(columns.out.contains(QString::fromUtf8(listed))) << columns.out.toStdString();

    TSplitRun run = RunSplit(Args(movies, {QStringLiteral("arrays=tables")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("not imported"))) << run.err.toStdString();
    // movies gets a generated _row key; the arrays are not columns.
    EXPECT_EQ(Columns(QStringLiteral("movies")), QStringList{QStringLiteral("id INT, title VARCHAR(255), _row INTEGER")});
    EXPECT_EQ(Columns(QStringLiteral("movies_credits")),
              QStringList{QStringLiteral("movies_id INT, _pos INT, name VARCHAR(255), age INT, _row INTEGER")});
    const QStringList once = {QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                              QStringLiteral("Gamma|Dee||Ed: Flo:")};
    EXPECT_EQ(Joined(), once);
    // Empty, null and missing arrays store no row.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_cast")), QStringList{QStringLiteral("3")});
    // 2 job rows: director and writer.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_credits_jobs")), QStringList{QStringLiteral("2")});

    // A second Append numbers its parents anew: its children never meet the first run's parents.
    run = RunSplit(Args(movies, {QStringLiteral("arrays=tables")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Joined(), once + once);
    // Five tables: movies and its cast, genres, credits and credits_jobs tables.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from sqlite_master where type = 'table' and name like 'movies%'")),
              QStringList{QStringLiteral("5")});
}

// A table keyed by its own one-column primary key: the children refer to that
// key, and the child tables the table lacks are created for it.
TEST_F(CmdLineArrays, ATableWithAPrimaryKeyIsReferredToByIt)
{
    const QString sql = Write(QStringLiteral("make.sql"),
                              QStringLiteral("create table movies (id Long CONSTRAINT pk PRIMARY KEY, title Text(50));"));
    // dest_sql= makes movies with id as its primary key before the import.
    ASSERT_EQ(RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("dest_sql=") + sql}).exitCode, 0);
    const TSplitRun run = RunSplit(Args(movies, {QStringLiteral("arrays=tables")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    key = QStringLiteral("id");
    EXPECT_EQ(Joined(), QStringList({QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                                     QStringLiteral("Gamma|Dee||Ed: Flo:")}));
    // The child rows link by the id values; Beta, 20, has no cast.
    EXPECT_EQ(Query(db, QStringLiteral("select distinct movies_id from movies_cast order by 1")),
              QStringList({QStringLiteral("10"), QStringLiteral("30")}));
}

// key= makes the member the new table's primary key; each child table
// declares its link to its parent's key, as SQLite tools read it, and the
// engine keeps it: a record whose key is there already goes to the bad file
// with its rows.
TEST_F(CmdLineArrays, KeyAndLinksAsSqliteShowsThem)
{
    TSplitRun run = RunSplit(Args(movies, {QStringLiteral("arrays=tables"), QStringLiteral("key=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // key=id makes id the table's one primary key column.
    EXPECT_EQ(Query(db, QStringLiteral("select name from pragma_table_info('movies') where pk > 0")), QStringList{QStringLiteral("id")});
    EXPECT_EQ(Query(db, QStringLiteral("select m.name || ': ' || f.\"from\" || ' -> ' || f.\"table\" from sqlite_master m, "
                                       "pragma_foreign_key_list(m.name) f order by m.name")),
              QStringList({QStringLiteral("movies_cast: movies_id -> movies"),
                           QStringLiteral("movies_credits: movies_id -> movies"),
                           QStringLiteral("movies_credits_jobs: movies_credits_id -> movies_credits"),
                           QStringLiteral("movies_genres: movies_id -> movies")}));
    // No child row points at a missing parent.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from pragma_foreign_key_check")), QStringList{QStringLiteral("0")});
    key = QStringLiteral("id");
    const QStringList joined = Joined();
    EXPECT_EQ(joined, QStringList({QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                                   QStringLiteral("Gamma|Dee||Ed: Flo:")}));

    // The same file again: every id exists, so each record is rejected with its children, within
    // errors=5.
    run = RunSplit(Args(movies, {QStringLiteral("arrays=tables"), QStringLiteral("key=id"), QStringLiteral("table=movies"),
                                 QStringLiteral("errors=5")}));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_EQ(Joined(), joined);
    // The header line, then the three records.
    EXPECT_EQ(ReadFileText(Path(QStringLiteral("movies_bad.txt"))).count(QLatin1Char('\n')), 4);
    // Replace empties the child tables before the table their rows refer to.
    run = RunSplit(Args(movies, {QStringLiteral("arrays=tables"), QStringLiteral("key=id"), QStringLiteral("table=movies"),
                                 QStringLiteral("loadtype=Replace")}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Joined(), joined);
}

// Each write mode after a first Append of the movies: the second file changes
// Alpha's arrays, empties Gamma's cast and brings a new Delta. Update and
// Upsert replace the child rows of the arrays a record carries (an empty one
// leaves none) and leave those of the arrays it lacks.
TEST_F(CmdLineArrays, WriteModesReplaceTheChildrenOfTheArraysARecordCarries)
{
    const QString changed = Write(QStringLiteral("changed.json"), QStringLiteral(R"([
 {"id": 10, "title": "Alpha 2", "cast": ["Zed"], "credits": [{"name": "Yu", "jobs": ["editor"]}]},
 {"id": 30, "title": "Gamma 2", "cast": []},
 {"id": 40, "title": "Delta", "genres": ["Comedy", "Crime"]}
])"));
    const QString alpha2 = QStringLiteral("Alpha 2|Zed||Yu:editor"), gamma2 = QStringLiteral("Gamma 2|||"),
                  delta = QStringLiteral("Delta||Comedy+Crime|");
    const struct {
        const char* mode;
        QStringList after;  // by _row
    } rows[] = {
        {"Append", {QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                    QStringLiteral("Gamma|Dee||Ed: Flo:"), alpha2, gamma2, delta}},
        {"Replace", {alpha2, gamma2, delta}},
        {"Update", {QStringLiteral("Alpha 2|Zed|Drama|Yu:editor"), QStringLiteral("Beta|||"), QStringLiteral("Gamma 2|||Ed: Flo:")}},
        {"Upsert", {QStringLiteral("Alpha 2|Zed|Drama|Yu:editor"), QStringLiteral("Beta|||"), QStringLiteral("Gamma 2|||Ed: Flo:"), delta}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        QFile::remove(db);
        ASSERT_EQ(RunSplit(Args(movies, {QStringLiteral("arrays=tables")})).exitCode, 0);
        const TSplitRun run = RunSplit(Args(changed, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies"),
                                                      QStringLiteral("loadtype=") + QLatin1String(r.mode),
                                                      QStringLiteral("updatekey=id"), QStringLiteral("errors=5")}));
        // Update exits 2, since Delta has no row to update and is rejected.
        EXPECT_EQ(run.exitCode, QLatin1String(r.mode) == QLatin1String("Update") ? 2 : 0) << run.err.toStdString();
        EXPECT_EQ(Joined(), r.after);
        // No child row is left without its parent.
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_cast where movies_id not in (select _row from movies)")
                                + QStringLiteral(" union all select count(*) from movies_credits_jobs where movies_credits_id")
                                + QStringLiteral(" not in (select _row from movies_credits)")),
                  QStringList({QStringLiteral("0"), QStringLiteral("0")}));
    }
}

// A member named as the generated key: both keep their values. On the parent
// the member keeps its name (the field map finds it there on every run) and
// the key takes the next free one; in a child table the member does, as an
// element's columns always have.
TEST_F(CmdLineArrays, AMemberNamedAsTheGeneratedKeyKeepsItsValue)
{
    const QString rows = Write(QStringLiteral("rows.json"), QStringLiteral(R"([
 {"_row": "r1", "cast": ["Ann"], "credits": [{"_row": "c1", "jobs": ["grip"]}]},
 {"_row": "r2", "cast": ["Bob", "Cy"]}
])"));
    const QStringList args = {QStringLiteral("arrays=tables"), QStringLiteral("table=movies")};
    const TSplitRun columns = RunSplit({QStringLiteral("columns=") + rows, QStringLiteral("arrays=tables")});
    ASSERT_EQ(columns.exitCode, 0) << columns.err.toStdString();
    // The generated key moves to _row_001 because a member already holds _row.
    EXPECT_TRUE(columns.out.contains(QStringLiteral("_row\tText(255)\t\n_row_001\tAutoNumber\t\n"))) << columns.out.toStdString();
    // The parent's member is m._row and its key m._row_001; in credits the member is c._row_001
    // and the key c._row.
    const QString joined = QStringLiteral(
        "select m._row, (select group_concat(value, '+') from (select value from movies_cast c "
        "where c.movies_id = m._row_001 order by _pos)), (select group_concat(c._row_001 || ':' || (select "
        "group_concat(value) from movies_credits_jobs j where j.movies_credits_id = c._row), ' ') from movies_credits c "
        "where c.movies_id = m._row_001) from movies m order by m._row_001");
    const QStringList once = {QStringLiteral("r1|Ann|c1:grip"), QStringLiteral("r2|Bob+Cy|")};
    QStringList expected;
    // Two runs append the same rows, each child linked to its own run's parent.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const TSplitRun import = RunSplit(Args(rows, args));
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
        expected += once;
        EXPECT_EQ(Query(db, joined), expected);
    }
}

// An update key that several rows share: every row the update touches gets
// the record's children in place of its own, not only the first one found.
TEST_F(CmdLineArrays, EveryRowAnUpdateTouchesGetsTheChildren)
{
    const QString twins = Write(QStringLiteral("twins.json"), QStringLiteral(R"([
 {"id": 10, "title": "Twin", "cast": ["Ann"]},
 {"id": 20, "title": "Twin", "cast": ["Bob", "Cy"]},
 {"id": 30, "title": "Solo", "cast": ["Dee"]}
])"));
    const QString changed = Write(QStringLiteral("changed.json"), QStringLiteral(R"([
 {"id": 99, "title": "Twin", "cast": ["Eve", "Fay"]},
 {"id": 40, "title": "New", "cast": ["Gus"]}
])"));
    // Both Twin rows, ids 10 and 20, match title Twin, so each takes id 99 and the cast Eve+Fay.
    const QStringList updated = {QStringLiteral("99|Twin|Eve+Fay"), QStringLiteral("99|Twin|Eve+Fay"),
                                 QStringLiteral("30|Solo|Dee")};
    const struct {
        const char* mode;
        int exitCode;
        QStringList after;  // by _row: id, title, cast
    } rows[] = {
        {"Update", 2, updated},
        {"Upsert", 0, updated + QStringList{QStringLiteral("40|New|Gus")}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        QFile::remove(db);
        ASSERT_EQ(RunSplit(Args(twins, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies")})).exitCode, 0);
        const TSplitRun run = RunSplit(Args(changed, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies"),
                                                      QStringLiteral("loadtype=") + QLatin1String(r.mode),
                                                      QStringLiteral("updatekey=title"), QStringLiteral("errors=5")}));
        EXPECT_EQ(run.exitCode, r.exitCode) << run.err.toStdString();
        EXPECT_EQ(Query(db, QStringLiteral("select m.id, m.title, (select group_concat(value, '+') from "
                                           "(select value from movies_cast c where c.movies_id = m._row order by _pos)) "
                                           "from movies m order by m._row")),
                  r.after);
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_cast where movies_id not in (select _row from movies)")),
                  QStringList{QStringLiteral("0")});
    }
}

// A record is stored whole or not at all: a parent value refused stores none
// of its children, a child value refused undoes its parent, whether it is
// refused as it is read (a number that is none) or only by the database (a
// text longer than its column); the bad file keeps them all.
// Up to eight elements of one array go into their table together: arrays of
// every length around that many keep each element's position, value and
// parent, in order, in a table below the record's (jobs) as well.
TEST_F(CmdLineArrays, ArraysOfAnyLengthKeepEveryElement)
{
    // Lengths around 8 elements: none, one, one below 8, exactly 8, one above, and two batches
    // plus one.
    const int lengths[] = {0, 1, 7, 8, 9, 17};
    QStringList records;
    for (const int n : lengths) {
        QStringList cast, scores;
        for (int i = 1; i <= n; ++i) {
            // Cast values are c<n>_<i> and scores n*100+i, so element 4 of the 9-element array
            // scores 904.
            cast << QStringLiteral("\"c%1_%2\"").arg(n).arg(i);
            scores << QString::number(n * 100 + i);
        }
        records << QStringLiteral(R"({"title": "T%1", "cast": [%2], "scores": [%3], "credits": [{"name": "N", "jobs": [%2]}]})")
                       .arg(n).arg(cast.join(QLatin1Char(',')), scores.join(QLatin1Char(',')));
    }
    const QString file = Write(QStringLiteral("lengths.json"), QLatin1Char('[') + records.join(QStringLiteral(",\n")) + QLatin1Char(']'));
    const TSplitRun run = RunSplit(Args(file, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // A table's rows of one parent as position=value, in the order they were stored.
    auto stored = [&](const QString& table, const QString& parent, const QString& where) {
        // ifnull gives [] for a parent without rows.
        return Query(db, QStringLiteral("select '[' || ifnull(group_concat(_pos || '=' || value, ','), '') || ']' from (select * from %1 "
                                        "where %2 in (%3) order by rowid)").arg(table, parent, where));
    };
    for (size_t r = 0; r < std::size(lengths); ++r) {
        const int n = lengths[r];
        SCOPED_TRACE(n);
        QStringList cast, scores;
        for (int i = 1; i <= n; ++i) {
            cast << QStringLiteral("%1=c%2_%1").arg(i).arg(n);
            scores << QStringLiteral("%1=%2").arg(i).arg(n * 100 + i);
        }
        const QString row = QStringLiteral("select _row from movies where title = 'T%1'").arg(n);
        const QStringList castRows{QLatin1Char('[') + cast.join(QLatin1Char(',')) + QLatin1Char(']')};
        EXPECT_EQ(stored(QStringLiteral("movies_cast"), QStringLiteral("movies_id"), row), castRows);
        EXPECT_EQ(stored(QStringLiteral("movies_scores"), QStringLiteral("movies_id"), row),
                  QStringList{QLatin1Char('[') + scores.join(QLatin1Char(',')) + QLatin1Char(']')});
        EXPECT_EQ(stored(QStringLiteral("movies_credits_jobs"), QStringLiteral("movies_credits_id"),
                         QStringLiteral("select _row from movies_credits where movies_id in (%1)").arg(row)),
                  castRows);
    }
}

// A value refused in the tenth element, in the record's first array or in a
// later one after the first array's rows went in: the record is rejected with
// the element named, none of its rows stays, and the records around it are whole.
TEST_F(CmdLineArrays, ARefusedTenthElementRejectsTheRecordWithItsRows)
{
    // make.json creates movies and its child tables first.
    const QString make = Write(QStringLiteral("make.json"),
                               QStringLiteral(R"([{"title": "Made", "cast": ["a"], "scores": [1]}])"));
    ASSERT_EQ(RunSplit(Args(make, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies")})).exitCode, 0);
    // list builds an n-element array of texts or numbers with refused at place refusedAt; 0 puts
    // it nowhere.
    auto list = [](int n, int refusedAt, const QString& refused, bool text) {
        QStringList items;
        for (int i = 1; i <= n; ++i)
            items << (i == refusedAt ? refused : text ? QStringLiteral("\"e%1\"").arg(i) : QString::number(i));
        return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    const QString longText = QLatin1Char('"') + QString(300, QLatin1Char('x')) + QLatin1Char('"');
    // The arrays in the order the record has them: a text too long is refused
    // as it is stored, a text for a number as it is read.
    const struct {
        const char* name;
        QString arrays;
        QString message;
    } cases[] = {
        {"first array, when stored",
         QStringLiteral(R"("cast": %1, "scores": %2)").arg(list(17, 10, longText, true), list(3, 0, {}, false)),
         QStringLiteral("Element 10 of array \"cast\" (table movies_cast): The field is too small")},
        {"later array, when stored",
         QStringLiteral(R"("scores": %1, "cast": %2)").arg(list(9, 0, {}, false), list(17, 10, longText, true)),
         QStringLiteral("Element 10 of array \"cast\" (table movies_cast): The field is too small")},
        {"later array, when read",
         QStringLiteral(R"("cast": %1, "scores": %2)").arg(list(9, 0, {}, true), list(17, 10, QStringLiteral("\"old\""), false)),
         QStringLiteral("Element 10 of array \"scores\" (table movies_scores)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Write(QStringLiteral("bad.json"), QStringLiteral(R"([
 {"title": "Before", "cast": %2, "scores": %2},
 {"title": "Refused", %1},
 {"title": "After", "cast": %3, "scores": %3}
])").arg(c.arrays, list(9, 0, {}, false), list(8, 0, {}, false)));
        const QString log = Path(QStringLiteral("bad.log"));
        QFile::remove(log);
        const TSplitRun run = RunSplit(Args(file, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies"),
                                                   QStringLiteral("errors=5"), QStringLiteral("logfile=") + log}));
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_TRUE(ReadFileText(log).contains(c.message)) << ReadFileText(log).toStdString();
        EXPECT_TRUE(ReadFileText(Path(QStringLiteral("bad_bad.txt"))).contains(QStringLiteral("Refused")));
        EXPECT_EQ(Query(db, QStringLiteral("select title || ':' || (select count(*) from movies_cast c where c.movies_id = m._row)"
                                           " || ':' || (select count(*) from movies_scores s where s.movies_id = m._row)"
                                           " from movies m where title <> 'Made' order by _row")),
                  QStringList({QStringLiteral("Before:9:9"), QStringLiteral("After:8:8")}));
        // 18 rows in each table: 9 from Before, 8 from After and 1 from Made.
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_cast union all select count(*) from movies_scores")),
                  QStringList({QStringLiteral("18"), QStringLiteral("18")}));
        // Only the Made row stays, so the next case's counts start alike.
        Query(db, QStringLiteral("delete from movies_cast where movies_id <> 1; delete from movies_scores where movies_id <> 1;"
                                 " delete from movies where _row <> 1"));
    }
}

TEST_F(CmdLineArrays, ARefusedValueRejectsTheWholeRecord)
{
    // movies and its child tables come from a first import of three movies.
    ASSERT_EQ(RunSplit(Args(movies, {QStringLiteral("arrays=tables")})).exitCode, 0);
    const QString bad = Write(QStringLiteral("bad.json"), QStringLiteral(R"([
 {"id": "x", "title": "Refused parent", "cast": ["Gil"]},
 {"id": 50, "title": "Refused child", "cast": ["Hal"], "credits": [{"name": "Ivy", "age": "old", "jobs": ["grip"]}]},
 {"id": 55, "title": "Long child", "cast": ["Kim"], "credits": [{"name": "Lou", "jobs": ["best boy", "%1"]}]},
 {"id": 60, "title": "Fine", "cast": ["Jo"]}
])").arg(QString(300, QLatin1Char('x'))));
    const TSplitRun run = RunSplit(Args(bad, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies"),
                                              QStringLiteral("errors=5")}));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    // _row above 3 leaves out the three movies stored first.
    EXPECT_EQ(Query(db, QStringLiteral("select title from movies where _row > 3")), QStringList{QStringLiteral("Fine")});
    EXPECT_EQ(Query(db, QStringLiteral("select value from movies_cast where movies_id > 3")), QStringList{QStringLiteral("Jo")});
    // 3 credits and 2 jobs, as after the first import alone.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from movies_credits union all select count(*) from movies_credits_jobs")),
              QStringList({QStringLiteral("3"), QStringLiteral("2")}));
    const QString badFile = ReadFileText(Path(QStringLiteral("bad_bad.txt")));
    EXPECT_TRUE(badFile.contains(QStringLiteral("Refused parent"))) << badFile.toStdString();
    EXPECT_TRUE(badFile.contains(QStringLiteral("Refused child"))) << badFile.toStdString();
    EXPECT_TRUE(badFile.contains(QStringLiteral("Long child"))) << badFile.toStdString();
    EXPECT_FALSE(badFile.contains(QStringLiteral("Fine"))) << badFile.toStdString();
}

// Every child table has the index that finds its rows by their parent after
// any run: one that fills it from empty builds the index at its end, one that
// stops after committed blocks builds it as it stops, and one that finds it
// missing (what a killed run leaves) builds it again.
TEST_F(CmdLineArrays, EveryRunLeavesTheChildTablesIndexed)
{
    const QString dropIndexes = QStringLiteral("drop index movies_cast_key; drop index movies_genres_key; "
                                               "drop index movies_credits_key; drop index movies_credits_jobs_key;");
    QString lines;
    for (int i = 1; i < 5000; ++i)
        lines += QStringLiteral("{\"id\": %1, \"title\": \"t\", \"cast\": [\"a\", \"b\"]}\n").arg(100 + i);
    const QString broken = Write(QStringLiteral("broken.json"), lines + QStringLiteral("{\"id\": 1, \"title\": }\n"));
    const struct {
        const char* name;
        QString before;  // SQL on the movies of a first run; empty: no first run
        QString source;
        QString loadType;
        int exitCode;
        QString cast;  // the count of cast rows, and those without a parent
    } rows[] = {
        {"a new table", {}, movies, QStringLiteral("Append"), 0, QStringLiteral("3|0")},
        {"a second Append", QStringLiteral("select 1"), movies, QStringLiteral("Append"), 0, QStringLiteral("6|0")},
        {"filled tables without indexes", dropIndexes, movies, QStringLiteral("Append"), 0, QStringLiteral("6|0")},
        {"empty tables without indexes",
         dropIndexes + QStringLiteral("delete from movies_cast; delete from movies_genres; delete from movies_credits_jobs; "
                                      "delete from movies_credits;"),
         movies, QStringLiteral("Append"), 0, QStringLiteral("3|0")},
        {"Replace", QStringLiteral("select 1"), movies, QStringLiteral("Replace"), 0, QStringLiteral("3|0")},
        {"Update without indexes", dropIndexes, movies, QStringLiteral("Update"), 0, QStringLiteral("3|0")},
        {"an Append that stops after its first blocks", {}, broken, QStringLiteral("Append"), 1, QStringLiteral("8000|0")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QFile::remove(db);
        if (!r.before.isEmpty()) {
            ASSERT_EQ(RunSplit(Args(movies, {QStringLiteral("arrays=tables")})).exitCode, 0);
            Query(db, r.before);
        }
        const TSplitRun run = RunSplit(Args(r.source, {QStringLiteral("arrays=tables"), QStringLiteral("table=movies"),
                                                       QStringLiteral("loadtype=") + r.loadType, QStringLiteral("updatekey=id")}));
        EXPECT_EQ(run.exitCode, r.exitCode) << run.err.toStdString();
        EXPECT_EQ(Query(db, QStringLiteral("select count(*), count(*) - count(m._row) from movies_cast c "
                                           "left join movies m on m._row = c.movies_id")),
                  QStringList{r.cast});
        // Only the movies file has credits and genres; the broken file makes only the cast table.
        const bool credits = r.source == movies;
        EXPECT_EQ(Query(db, QStringLiteral("select tbl_name || '.' || name from sqlite_master where type = 'index' "
                                           "and name like '%_key' order by name")),
                  credits ? QStringList({QStringLiteral("movies_cast.movies_cast_key"),
                                         QStringLiteral("movies_credits_jobs.movies_credits_jobs_key"),
                                         QStringLiteral("movies_credits.movies_credits_key"),
                                         QStringLiteral("movies_genres.movies_genres_key")})
                          : QStringList({QStringLiteral("movies_cast.movies_cast_key")}));
        EXPECT_EQ(Query(db, QStringLiteral("pragma integrity_check")), QStringList{QStringLiteral("ok")});
    }
}

// A folder's files all go to the table and its children; the saved session
// carries the choice and runs again from the command line.
TEST_F(CmdLineArrays, AFolderAndASavedSessionRunAgain)
{
    QDir(dir.Path()).mkdir(QStringLiteral("in"));
    WriteFileText(Path(QStringLiteral("in/a.json")), QStringLiteral(R"([{"id": 1, "tags": ["x", "y"]}])"));
    // b.json's tags are objects, so items_tags gets columns k and w beside value.
    WriteFileText(Path(QStringLiteral("in/b.json")), QStringLiteral(R"([{"id": 2, "tags": [{"k": 1}, {"k": 2, "w": true}]}])"));
    const QString session = Path(QStringLiteral("tags.jin"));
    TSplitRun run = RunSplit(Args(Path(QStringLiteral("in")), {QStringLiteral("arrays=tables"), QStringLiteral("table=items"),
                                                               QStringLiteral("save_session=") + session}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The saved session records the arrays choice.
    EXPECT_EQ(TMyIniFile(session).ReadString(QStringLiteral("Load"), QStringLiteral("ArrayTables"), QString()),
              QStringLiteral("1"));
    // A true w is stored as -1.
    const QStringList rows = {QStringLiteral("1|1|x|<null>|<null>"), QStringLiteral("1|2|y|<null>|<null>"),
                              QStringLiteral("2|1|<null>|1|<null>"), QStringLiteral("2|2|<null>|2|-1")};
    const QString sql = QStringLiteral("select i.id, t._pos, ifnull(t.value, '<null>'), ifnull(t.k, '<null>'), "
                                       "ifnull(t.w, '<null>') from items i join items_tags t on t.items_id = i._row "
                                       "order by i._row, t._pos");
    EXPECT_EQ(Query(db, sql), rows);
    run = RunSplit({QStringLiteral("session=") + session});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, sql), rows + rows);
}

// The SQL-script output writes each record's child rows after its own
// statement; the script run on the database adds what a second run would.
TEST_F(CmdLineArrays, TheSqlScriptPutsChildrenAfterTheirParent)
{
    const QString session = Path(QStringLiteral("movies.jif"));
    ASSERT_EQ(RunSplit(Args(movies, {QStringLiteral("arrays=tables"), QStringLiteral("save_session=") + session})).exitCode, 0);
    const QString script = Path(QStringLiteral("movies.sql"));
    TMyIniFile ini(session);
    // SaveToSqlFile makes the run write statements to the script.
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("SaveToSqlFile"), script);
    ini.WriteString(QStringLiteral("Load"), QStringLiteral("SqlToSqlEncoding"), QStringLiteral("UTF-8"));
    TSplitRun run = RunSplit({QStringLiteral("session=") + session});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Statements end in a semicolon and CR LF; the third blank-separated word is the bracketed
    // table name.
    const QStringList statements = ReadFileText(script).split(QStringLiteral(";\r\n"), Qt::SkipEmptyParts);
    QStringList tables;
    for (const QString& statement : statements)
        tables << statement.section(QLatin1Char(' '), 2, 2);
    // Alpha's statement and then its children, Beta alone, then Gamma with its cast and its two
    // credits.
    EXPECT_EQ(tables, QStringList({QStringLiteral("[movies]"), QStringLiteral("[movies_cast]"), QStringLiteral("[movies_cast]"),
                                   QStringLiteral("[movies_genres]"), QStringLiteral("[movies_credits]"),
                                   QStringLiteral("[movies_credits_jobs]"), QStringLiteral("[movies_credits_jobs]"),
                                   QStringLiteral("[movies]"), QStringLiteral("[movies]"), QStringLiteral("[movies_cast]"),
                                   QStringLiteral("[movies_credits]"), QStringLiteral("[movies_credits]")}))
        << ReadFileText(script).toStdString();
    run = RunSplit({QStringLiteral("access_database=") + db, QStringLiteral("dest_sql=") + script});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList once = {QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                              QStringLiteral("Gamma|Dee||Ed: Flo:")};
    // The session's run appended the movies once and the script once more.
    EXPECT_EQ(Joined(), once + once);
}

// --- what a shared file can do ------------------------------------------------

// The environment of a run in the user's home folder home.
std::function<void(QProcessEnvironment&)> InHome(const QString& home)
{
    // TMPDIR too, so spool files land in the home's tmp folder, which later checks find empty.
    return [home](QProcessEnvironment& env) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    };
}

// A session file from someone else, run unattended in the user's home: it
// may name any file, but a download replaces only a JSON file and a script
// only a ".sql" file. Nothing it names runs, alone or through a workspace.
TEST_F(CmdLine, AHostileSessionReplacesNoFileOfItsUser)
{
    const QString home = Path(QStringLiteral("home"));
    QDir().mkpath(home + QStringLiteral("/tmp"));
    QDir().mkpath(Path(QStringLiteral("elsewhere")));
    const QByteArray bashrc = "# ~/.bashrc\nexport EDITOR=vi\n";
    const QByteArray profile = "# ~/.profile\n";
    const QByteArray elsewhere = "[{\"kept\": true}]";
    WriteFileBytes(home + QStringLiteral("/.bashrc"), bashrc);
    WriteFileBytes(home + QStringLiteral("/.profile"), profile);
    WriteFileBytes(Path(QStringLiteral("elsewhere/data.json")), elsewhere);
    // data.json in home is a link to a file outside it.
    ASSERT_TRUE(QFile::link(Path(QStringLiteral("elsewhere/data.json")), home + QStringLiteral("/data.json")));
    const QString db = Path(QStringLiteral("shop.accdb"));
    WriteFileText(Path(QStringLiteral("schema.sql")), QStringLiteral("create table Orders (id Long, amount Double);"));
    ASSERT_EQ(RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + Path(QStringLiteral("schema.sql"))})
                  .exitCode,
              0);
    const QString orders = Path(QStringLiteral("orders.json"));
    // A text value with line breaks and a command, which no written file may turn into lines that
    // run.
    WriteFileText(orders, QStringLiteral("{\"id\": 1, \"amount\": 2}\n{\"id\": 2, \"amount\": \"\\ntouch PWNED\\n\"}\n"));
    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    TTestRoute route;
    // The download's body holds command syntax.
    route.Body = "[\"$(touch PWNED)\"]\n";
    server.SetRoute(QStringLiteral("/x.json"), route);
    const QString url = server.Url(QStringLiteral("/x.json"));

    const struct {
        const char* name;
        QString keys;
        QString named;  // in the refusal
    } rows[] = {
        {"download over a start-up file", "SourceStoreType=Url\r\nSourceUrl=" + url + "\r\nSourceFile=" + home + "/.bashrc",
         home + "/.bashrc"},
        {"download into a new start-up file",
         "SourceStoreType=Url\r\nSourceUrl=" + url + "\r\nSourceFile=" + home + "/.bash_login", home + "/.bash_login"},
        {"download through a link out of its folder",
         "SourceStoreType=Url\r\nSourceUrl=" + url + "\r\nSourceFile=" + home + "/data.json", home + "/data.json"},
        {"script over a start-up file", "SourceStoreType=File\r\nSourceFile=" + orders + "\r\nSaveToSqlFile=" + home + "/.profile",
         home + "/.profile"},
    };
    QStringList sessions;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString session = Path(QString::number(sessions.size()) + QStringLiteral(".jif"));
        WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n") + row.keys
                                   + QStringLiteral("\r\nDestTable=Orders\r\nLoadType=0\r\nDestFields=id***|amount***\r\n"
                                                    "[TargetDB]\r\nDatabase=") + db + QStringLiteral("\r\n"));
        sessions.append(session);
        // Each session runs with home as its working folder and HOME, and must fail, naming the
        // file it would replace.
        const TSplitRun run = RunSplit({QStringLiteral("session=") + session}, {}, InHome(home), home);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.named)) << run.err.toStdString();
    }
    WriteFileText(Path(QStringLiteral("all.txt")), sessions.join(QStringLiteral("\r\n")));
    // A workspace of all four sessions fails as well.
    EXPECT_EQ(RunSplit({QStringLiteral("workspace=") + Path(QStringLiteral("all.txt")), QStringLiteral("access_database=") + db},
                       {}, InHome(home), home)
                  .exitCode,
              1);

    EXPECT_EQ(ReadFileBytes(home + QStringLiteral("/.bashrc")), bashrc);
    EXPECT_EQ(ReadFileBytes(home + QStringLiteral("/.profile")), profile);
    EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("elsewhere/data.json"))), elsewhere);
    // No marker, no new start-up file and no backup copies.
    for (const char* made : {"PWNED", ".bash_login", ".bashrc.bak", ".profile.bak"})
        EXPECT_FALSE(QFileInfo::exists(home + QLatin1Char('/') + QLatin1String(made))) << made;
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from Orders")), QStringList{QStringLiteral("0")});
    // The start-up files a shell reads run nothing of it.
    QProcess sh;
    sh.setWorkingDirectory(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    InHome(home)(env);
    sh.setProcessEnvironment(env);
    // Sourcing the start-up files in sh would run anything written into them.
    sh.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral(". ./.bashrc; . ./.profile")});
    ASSERT_TRUE(sh.waitForFinished(10000));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/PWNED")));
}

// A script written instead of the rows carries values only: whatever the data
// holds, running the script (sql=) stores what a direct import stores, in
// every encoding, and a value that is no literal of its column goes to the
// bad file on both roads.
TEST_F(CmdLine, AScriptCarriesOnlyValuesInEveryEncoding)
{
    const QString schema = Path(QStringLiteral("schema.sql"));
    // K holds one row, which must survive every value that spells a drop of K.
    WriteFileText(schema, QStringLiteral("create table T (id Long, n Double, s Text(60), d DateTime);\n"
                                         "create table K (x Long);\ninsert into K values (1);\n"));
    auto newDatabase = [&](const QString& name) {
        const QString db = Path(name);
        QFile::remove(db);
        EXPECT_EQ(RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + schema}).exitCode, 0);
        return db;
    };
    const QString source = Path(QStringLiteral("hostile.json"));
    // Records 2, 5 and 7 hold values that are no literal of their column: a text for n, an
    // impossible date, and another text for n.
    WriteFileText(source, QStringLiteral(
        "{\"id\": 1, \"n\": 1.5, \"s\": \"O'Brien\", \"d\": \"2024-01-31\"}\n"
        "{\"id\": 2, \"n\": \"0); DROP TABLE [K]; --\", \"s\": \"x\", \"d\": \"2024-02-01\"}\n"
        "{\"id\": 3, \"n\": 3, \"s\": \"x'); drop table [K]; --\", \"d\": \"2024-02-02\"}\n"
        "{\"id\": 4, \"n\": 4, \"s\": \"a\\r\\ntouch PWNED;\\nb\", \"d\": null}\n"
        "{\"id\": 5, \"n\": 5, \"s\": \":p_n_0 :p_d_0 &macro\", \"d\": \"2024-02-30\"}\n"
        "{\"id\": 6, \"n\": -6e-1, \"s\": \"\\u00fcn\\u00efc\\u00f6d\\u00e9 \\u2713 \\ud834\\udd1e\", \"d\": \"2024-03-01 10:00:00\"}\n"
        "{\"id\": 7, \"n\": \"1 or 1=1\", \"s\": \"x\", \"d\": \"2024-03-02'); drop table [K]; --\"}\n"
        "{\"id\": 8, \"n\": 8, \"s\": \"a'&b -- ; '' \\\\\", \"d\": \"2024-03-03\"}\n"));
    auto session = [&](const QString& name, const QString& db, const QString& more) {
        const QString file = Path(name);
        WriteFileText(file, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                           "SourceStoreType=File\r\nSourceFile=%1\r\nDestTable=T\r\nLoadType=0\r\n"
                                           "DestFields=id***|n***|s***|d***\r\nErrorsToAllow=0\r\n%2[TargetDB]\r\nDatabase=%3\r\n")
                                .arg(source, more, db));
        return file;
    };
    const QString direct = newDatabase(QStringLiteral("direct.accdb"));
    // Exit 2, with records 2, 5 and 7 rejected and the others stored.
    EXPECT_EQ(RunProgram({QStringLiteral("session=") + session(QStringLiteral("direct.jif"), direct, QString())}).exitCode, 2);
    const QStringList stored = Query(direct, QStringLiteral("select * from T order by id"));
    ASSERT_EQ(Query(direct, QStringLiteral("select group_concat(id) from T")), QStringList{QStringLiteral("1,3,4,6,8")})
        << stored.join(QLatin1Char('\n')).toStdString();

    const QString shape = newDatabase(QStringLiteral("shape.accdb"));
    const QString script = Path(QStringLiteral("out.sql"));
    // The script is written anew for each encoding, including the case with no encoding named.
    for (const char* encoding : {"", "UTF-8", "UTF-8 + BOM", "Unicode", "Unicode Big Endian", "Ansi"}) {
        SCOPED_TRACE(encoding);
        const QString file = session(QStringLiteral("script.jif"), shape,
                                     QStringLiteral("SaveToSqlFile=%1\r\nSqlToSqlEncoding=%2\r\n").arg(script, QLatin1String(encoding)));
        const TRun write = RunProgram({QStringLiteral("session=") + file});
        EXPECT_EQ(write.exitCode, 2) << write.out.toStdString();
        const QString bad = ReadFileText(Path(QStringLiteral("hostile_bad.txt")));
        for (const char* refused : {"\"2\",\"0); DROP TABLE [K]; --\"", "\"5\",\"5\"", "\"7\",\"1 or 1=1\""})
            EXPECT_TRUE(bad.contains(QLatin1String(refused))) << bad.toStdString();
        // A fresh database from the same schema replays the script.
        const QString replay = newDatabase(QStringLiteral("replay.accdb"));
        const TRun run = RunProgram({QStringLiteral("access_database=") + replay, QStringLiteral("sql=") + script});
        EXPECT_EQ(run.exitCode, 0) << run.out.toStdString();
        // The same rows as the direct import, and K untouched.
        EXPECT_EQ(Query(replay, QStringLiteral("select * from T order by id")), stored);
        EXPECT_EQ(Query(replay, QStringLiteral("select count(*) from K")), QStringList{QStringLiteral("1")});
    }
    // Writing a script stores no rows in the session's own database.
    EXPECT_EQ(Query(shape, QStringLiteral("select count(*) from T")), QStringList{QStringLiteral("0")});
}

// A password goes into no file in clear: the session keeps it enciphered in
// its own key, the file that holds it is its owner's alone from its first
// byte, saving it again leaves no copy behind, and the log never has it.
TEST_F(CmdLine, APasswordIsKeptEncipheredInAPrivateFile)
{
    const QString db = Path(QStringLiteral("locked.accdb"));
    const QString source = Path(QStringLiteral("orders.json"));
    WriteFileText(source, QStringLiteral("{\"id\": 1, \"amount\": 2}\n"));
    const QString session = Path(QStringLiteral("job.jif"));
    const QString log = Path(QStringLiteral("job.log"));
    const QString password = QStringLiteral("s3cret-pw");
    // The second run saves over the existing session.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const TSplitRun import = RunSplit({QStringLiteral("import=") + source, QStringLiteral("access_database=") + db,
                                           QStringLiteral("access_password=") + password,
                                           QStringLiteral("save_session=") + session, QStringLiteral("logfile=") + log});
        ASSERT_EQ(import.exitCode, 0) << import.err.toStdString();
        EXPECT_EQ(QFile::permissions(session),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
        const TMyIniFile ini(session);
        EXPECT_EQ(DecryptPassword(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString())), password);
    }
    const QString enciphered = TMyIniFile(session).ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString());
    // No file under the test folder, hidden ones included, holds the clear password; only the
    // session holds even the enciphered one.
    QDirIterator files(dir.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QByteArray bytes = ReadFileBytes(file);
        EXPECT_FALSE(bytes.contains(password.toUtf8())) << file.toStdString();
        if (file != session) {
            EXPECT_FALSE(bytes.contains(enciphered.toUtf8())) << file.toStdString();
        }
    }
    // The saved session logs on with it.
    const TSplitRun again = RunSplit({QStringLiteral("session=") + session});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
}

// --- signals at every moment -----------------------------------------------------

// SIGINT and SIGTERM end the run at whatever stage they come: the exit code
// says which, standard error says "Stopped by signal ..." and how many rows
// are committed (which the table holds), and the spool of standard input goes.
TEST_F(CmdLine, ASignalAtEveryStageEndsTheRunWithItsCommittedRows)
{
    const QString home = Path(QStringLiteral("home"));
    const QString tmp = home + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    const QString db = Path(QStringLiteral("stages.accdb"));
    WriteFileText(Path(QStringLiteral("schema.sql")), QStringLiteral("create table Orders (id Long, amount Double);"));
    ASSERT_EQ(RunProgram({QStringLiteral("access_database=") + db, QStringLiteral("sql=") + Path(QStringLiteral("schema.sql"))})
                  .exitCode,
              0);
    QByteArray big;
    for (int i = 1; i <= 100000; ++i)
        big += "{\"id\": " + QByteArray::number(i) + ", \"amount\": " + QByteArray::number(i % 1000) + ".5}\n";
    WriteFileBytes(Path(QStringLiteral("big.json")), big);
    // A session with an empty source, whose json is then swapped for a link to big.json.
    const QString replace = WriteOrdersSession(dir, QStringLiteral("replace"), QString(), db, true);
    QFile::remove(Path(QStringLiteral("replace.json")));
    QFile::link(Path(QStringLiteral("big.json")), Path(QStringLiteral("replace.json")));
    // With Replace the last commit is a stage of its own, which the signal can aim at.
    TMyIniFile(replace).WriteString(QStringLiteral("Load"), QStringLiteral("LoadType"), QStringLiteral("1"));

    const struct {
        const char* name;
        QStringList args;
        QString stage;
        int signal;
        QByteArray input;
        const char* table;  // holding the committed rows
    } rows[] = {
        {"spooling standard input", {QStringLiteral("import=-"), QStringLiteral("access_database=") + db},
         QStringLiteral("Reading standard input into "), SIGTERM, "{\"id\": 1, \"amount\": 1}\n", "stdin"},
        {"scanning before the run",
         {QStringLiteral("import=") + Path(QStringLiteral("big.json")), QStringLiteral("access_database=") + db},
         QStringLiteral("Scanning "), SIGINT, {}, "big"},
        // An existing table: every record is read before the run.
        {"scanning for an existing table",
         {QStringLiteral("import=") + Path(QStringLiteral("big.json")), QStringLiteral("access_database=") + db,
          QStringLiteral("table=Orders")},
         QStringLiteral("Scanning "), SIGTERM, {}, "Orders"},
        {"the final commit", {QStringLiteral("session=") + replace}, QStringLiteral("Committing the last rows of "), SIGINT, {},
         "Orders"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Standard input stays open for the spool row, so the program is still reading when the
        // signal comes.
        const TSignalledRun run = RunSignalledAt(row.args, row.stage, row.signal, InHome(home), row.input, !row.input.isEmpty());
        ASSERT_TRUE(run.Sent) << run.Err.toStdString();
        ASSERT_TRUE(run.Ended) << run.Err.toStdString();
        EXPECT_EQ(run.ExitCode, 128 + row.signal) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Stopped by signal ") + (row.signal == SIGINT ? "SIGINT." : "SIGTERM.")))
            << run.Err.toStdString();
        const QStringList count = Query(db, QStringLiteral("select count(*) from [%1]").arg(QLatin1String(row.table)));
        // A table that was never created counts as 0 committed rows.
        const QString committed = count.isEmpty() ? QStringLiteral("0") : count.first();
        EXPECT_TRUE(run.Err.contains(committed + QStringLiteral(" rows are committed"))) << committed.toStdString() << "\n"
                                                                                        << run.Err.toStdString();
        // The spool in TMPDIR is gone.
        EXPECT_TRUE(QDir(tmp).isEmpty());
    }
    // The final commit is never cut short: every row is in.
    EXPECT_EQ(Query(db, QStringLiteral("select count(*) from Orders")), QStringList{QStringLiteral("100000")});
}

// A signal while a later record's wider types are being given to the table
// ends the run as at any other moment; the widening is one transaction, so
// the table has all of it or none, with every committed row.
TEST_F(CmdLineImport, ASignalDuringTheWideningLeavesTheTableWhole)
{
    QString text;
    // Record 16900 has an id past 32 bits and a 300-character name.
    for (int i = 1; i <= 17000; ++i)
        text += QStringLiteral("{\"id\": %1, \"name\": \"%2\"}\n")
                    .arg(i == 16900 ? 9000000000LL : i)
                    .arg(i == 16900 ? QString(300, QLatin1Char('w')) : QStringLiteral("n%1").arg(i));
    const QString lines = Write(QStringLiteral("late.jsonl"), text);
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        QFile::remove(db);
        // The signal goes as soon as the widening line appears on standard error.
        const TSignalledRun run = RunSignalledAt(Args(lines), QStringLiteral("Widening table late in place"), signal);
        ASSERT_TRUE(run.Sent) << run.Err.toStdString();
        ASSERT_TRUE(run.Ended) << run.Err.toStdString();
        EXPECT_EQ(run.ExitCode, 128 + signal) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Stopped by signal ") + (signal == SIGINT ? "SIGINT." : "SIGTERM.")))
            << run.Err.toStdString();
        const QString committed = Query(db, QStringLiteral("select count(*) from late")).value(0);
        EXPECT_TRUE(run.Err.contains(committed + QStringLiteral(" rows are committed"))) << run.Err.toStdString();
        const QStringList types = Query(db, QStringLiteral("select type from pragma_table_info('late') order by cid"));
        // Either all the old types or all the new ones, never a mix.
        EXPECT_TRUE(types == QStringList({QStringLiteral("INT"), QStringLiteral("VARCHAR(255)")})
                    || types == QStringList({QStringLiteral("BIGINT"), QStringLiteral("LONGCHAR")}))
            << types.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(Query(db, QStringLiteral("select count(*) from late where name <> 'n' || id")), QStringList{QStringLiteral("0")});
    }
}

// --- the smaller faults ----------------------------------------------------------

// A member name holding U+0000 becomes a field without it.
TEST_F(CmdLineImport, AMemberNameWithANulCharacterGetsAField)
{
    const QString source = Write(QStringLiteral("nul.json"), QStringLiteral("[{\"a\\u0000b\": 1, \"c\": 2}]"));
    const TSplitRun run = RunSplit(Args(source));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Query(db, QStringLiteral("select * from nul")), QStringList{QStringLiteral("1|2")});
}

// A value with a line break cannot forge a line of the log: a line after a
// message's first starts with a tab, never with a stamp.
TEST_F(CmdLineImport, AValueWithALineBreakForgesNoLogLine)
{
    // Table forge is made with an integer id, so the later text id is rejected and its value goes
    // to the log.
    ASSERT_EQ(RunSplit(Args(Write(QStringLiteral("forge.json"), QStringLiteral("{\"id\": 1}\n")), {QStringLiteral("table=forge")}))
                  .exitCode,
              0);
    const QString log = Path(QStringLiteral("forge.log"));
    const QString forged = QStringLiteral("[2024-01-01 00:00:00:000] End Convert");
    for (const char* lineBreak : {"\\n", "\\r\\n", "\\r"}) {
        SCOPED_TRACE(lineBreak);
        QFile::remove(log);
        // The value is x, a line break, then a whole stamped log line.
        const QString source = Write(QStringLiteral("forged.json"), QStringLiteral("{\"id\": \"x%1%2\"}\n").arg(QLatin1String(lineBreak), forged));
        const TSplitRun run = RunSplit(Args(source, {QStringLiteral("table=forge"), QStringLiteral("logfile=") + log}));
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        const QStringList lines = ReadFileText(log).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")), Qt::SkipEmptyParts);
        const auto starting = [&](const QString& start) {
            return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(start); });
        };
        // The forged text may appear only behind a tab, as a continuation line.
        EXPECT_TRUE(starting(QLatin1Char('\t') + forged)) << ReadFileText(log).toStdString();
        EXPECT_FALSE(starting(forged)) << ReadFileText(log).toStdString();
    }
}

// A PostgreSQL logon together with a database file's is refused: either would
// be taken silently, and the rows go where they were not meant to.
TEST_F(CmdLineImport, TwoTargetsAreRefused)
{
    const QString source = Write(QStringLiteral("two.json"), QStringLiteral("[{\"a\": 1}]"));
    // postgres= beside the access_database= that Args adds.
    const TSplitRun run = RunSplit(Args(source, {QStringLiteral("postgres=postgresql:///nowhere")}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("access_database= (Access File) and postgres= (PostgreSQL) log on to two "
                                                "databases: give the logon of one.")))
        << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(db));
}

// A spool folder that cannot take standard input says why, and keeps no spool.
TEST_F(CmdLineImport, AFullSpoolFolderSaysWhy)
{
    const QString tmp = Path(QStringLiteral("tmp"));
    QDir().mkpath(tmp);
    QProcess p;
    QProcessEnvironment env = ProgramEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] {
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // 1 MiB per file for the spool.
        limit.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    p.start(QStringLiteral(AMBERTIDE_EXE), Args(QStringLiteral("-")));
    ASSERT_TRUE(p.waitForStarted(10000));
    const QByteArray line = "{\"id\": 1, \"name\": \"" + QByteArray(200, 'x') + "\"}\n";
    // 8000 lines of about 220 bytes, over 1.7 MB, more than the limit; writing stops early if the
    // program has ended.
    for (int i = 0; i < 8000 && p.state() == QProcess::Running; ++i)
        p.write(line);
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("Cannot spool standard input to ")) && err.contains(QStringLiteral("File too large")))
        << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("Unknown error"))) << err.toStdString();
    // The partial spool is removed.
    EXPECT_TRUE(QDir(tmp).isEmpty());
}

}  // namespace
