// SPDX-License-Identifier: MIT
// Black-box tests of the command line on a PostgreSQL target: they start the
// real program against the test server.
#include "PgTestSchema.h"
#include "SignalRun.h"
#include "TestUtil.h"
#include "UMyIniFile.h"
#include "UPasswordCipher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TRun {
    int exitCode = -1;
    QString err;
    QString out;
};

// Runs the program, in the time zone zone when one is given.
TRun RunProgram(const QStringList& args, const QString& zone = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!zone.isEmpty())
        env.insert(QStringLiteral("TZ"), zone);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(AMBERTIDE_EXE), args);
    if (!p.waitForFinished(120000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError()),
            QString::fromUtf8(p.readAllStandardOutput())};
}

class CmdLinePostgres : public ::testing::Test {
protected:
    QString Path(const QString& name) const { return FDir.File(name); }
    QString Write(const QString& name, const QString& text)
    {
        WriteFileText(Path(name), text);
        return Path(name);
    }
    // The logon as a libpq URI; the password comes from the environment of the test.
    QStringList Logon() const
    {
        return {QStringLiteral("pg_host=") + QStringLiteral(AMBERTIDE_PG_DIR), QStringLiteral("pg_database=postgres"),
                QStringLiteral("pg_username=ambertide"), QStringLiteral("pg_password=ambertide")};
    }
    QStringList Import(const QString& source, const QStringList& more, const QString& log = QStringLiteral("run.log")) const
    {
        return QStringList{QStringLiteral("import=") + source, QStringLiteral("schema=") + FSchema.Name(),
                           QStringLiteral("logfile=") + Path(log)}
               + Logon() + more;
    }
    QString Table(const QString& name) const { return QStringLiteral("\"%1\".\"%2\"").arg(FSchema.Name(), name); }
    // Rows of a query, values joined by "|".
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        for (const QStringList& row : FSchema.Db().Rows(sql))
            rows.append(row.join(QLatin1Char('|')));
        return rows;
    }

    TTestDir FDir;
    TPgTestSchema FSchema{QStringLiteral("cmd_") + QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower()};
};

const char* const ItemsJson = R"([
 {"id": 1, "title": "Crash on start", "score": 1.5, "open": true, "created_at": "2024-01-31 10:00:00", "user": {"login": "ann"}},
 {"id": 2, "title": "Typo", "score": 2.25, "open": false, "created_at": "2024-02-01 11:30:00", "user": {"login": "bob"}},
 {"id": 3, "title": "It's \"quoted\"\tand\\slashed", "score": 3, "open": true, "created_at": "2024-02-02 08:15:00", "user": {"login": "cy"}}
])";

TEST_F(CmdLinePostgres, ImportMakesTheTableWithInferredTypesInTheSchema)
{
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    const TRun run = RunProgram(Import(items, {QStringLiteral("sublevel=2"), QStringLiteral("table=Issue List")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select attname || ' ' || format_type(atttypid, atttypmod) from pg_attribute "
                                  "where attrelid = '%1'::regclass and attnum > 0 order by attnum")
                       .arg(Table(QStringLiteral("Issue_List")))),
              QStringList({QStringLiteral("id integer"), QStringLiteral("title character varying(255)"),
                           QStringLiteral("score double precision"), QStringLiteral("open boolean"),
                           QStringLiteral("created_at timestamp without time zone"),
                           QStringLiteral("user_login character varying(255)")}));
    EXPECT_EQ(Rows(QStringLiteral("select * from %1 order by id").arg(Table(QStringLiteral("Issue_List")))),
              QStringList({QStringLiteral("1|Crash on start|1.5|t|2024-01-31 10:00:00|ann"),
                           QStringLiteral("2|Typo|2.25|f|2024-02-01 11:30:00|bob"),
                           QStringLiteral("3|It's \"quoted\"\tand\\slashed|3|t|2024-02-02 08:15:00|cy")}));
}

// query= logs on to the server as the other roads do, and prints its rows
// with their kinds; the server's message says why a statement failed.
TEST_F(CmdLinePostgres, QueryPrintsTheServersRows)
{
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, name text, ok boolean, price numeric(12,2), at timestamp)")
                          .arg(Table(QStringLiteral("Q"))));
    FSchema.Db().Exec(QStringLiteral("insert into %1 values (1, 'a,b', true, 12.50, '2024-01-31 10:00:00'), "
                                     "(2, null, false, null, null)")
                          .arg(Table(QStringLiteral("Q"))));
    const QString select = QStringLiteral("query=select * from %1 order by id").arg(Table(QStringLiteral("Q")));
    const TRun json = RunProgram(QStringList{select, QStringLiteral("format=jsonl")} + Logon());
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    EXPECT_EQ(json.out, QStringLiteral("{\"id\":1,\"name\":\"a,b\",\"ok\":true,\"price\":12.5,\"at\":\"2024-01-31 10:00:00\"}\n"
                                       "{\"id\":2,\"name\":null,\"ok\":false,\"price\":null,\"at\":null}\n"));
    const TRun csv = RunProgram(QStringList{select} + Logon());
    EXPECT_EQ(csv.out, QStringLiteral("id,name,ok,price,at\n1,\"a,b\",true,12.5,2024-01-31 10:00:00\n2,,false,,\n"));
    const TRun update = RunProgram(
        QStringList{QStringLiteral("query=update %1 set ok = true").arg(Table(QStringLiteral("Q")))} + Logon());
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
    EXPECT_EQ(update.err, QStringLiteral("2 Affected\n"));
    const TRun missing = RunProgram(QStringList{QStringLiteral("query=select * from nowhere")} + Logon());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, QString());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("relation \"nowhere\" does not exist"))) << missing.err.toStdString();
}

// Numbers in JSON's forms reach each kind of number column with their value.
TEST_F(CmdLinePostgres, NumbersKeepTheirValueInEachKindOfColumn)
{
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, big bigint, d double precision, r real)").arg(Table(QStringLiteral("N"))));
    const struct {
        const char* json;
        const char* stored;
    } rows[] = {
        {R"({"id": 1, "big": 1e3, "d": 0.1, "r": 3.25})", "1|1000|0.1|3.25"},
        {R"({"id": 2, "big": -9007199254740993, "d": 2.5E-3, "r": -1e-2})", "2|-9007199254740993|0.0025|-0.01"},
        {R"({"id": 3, "big": 12.0, "d": 123456789012345678, "r": 0})", "3|12|1.2345678901234568e+17|0"},
        // Many digits, with and without an exponent, below and above 64 characters.
        {R"({"id": 4, "big": 0, "d": 0.1000000000000000055511151231257827021181583404541015625, "r": -0.50})",
         "4|0|0.1|-0.5"},
        {R"({"id": 5, "big": 0, "d": 1234567890.1234567890123456789012345678901234567890123456789012345678, "r": 25e-1})",
         "5|0|1234567890.1234567|2.5"},
        {R"({"id": 6, "big": 0, "d": 100000000000000000000000000000000000000000000000000000000000000000000, "r": 1E+2})",
         "6|0|1e+68|100"},
    };
    QString lines;
    QStringList expected;
    for (const auto& row : rows) {
        lines += QLatin1String(row.json) + QLatin1Char('\n');
        expected.append(QLatin1String(row.stored));
    }
    const TRun run = RunProgram(Import(Write(QStringLiteral("n.json"), lines), {QStringLiteral("table=N")}));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString() << ReadFileText(Path(QStringLiteral("run.log"))).toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, big, d, r from %1 order by id").arg(Table(QStringLiteral("N")))), expected);
}

// A record past the first ones that needs a wider type makes the new table
// again, in its schema, and every row goes in.
TEST_F(CmdLinePostgres, ALaterRecordThatNeedsAWiderTypeMakesTheTableAgain)
{
    QString lines;
    for (int i = 1; i <= 17000; ++i)
        lines += QStringLiteral("{\"id\": %1, \"name\": \"n%2\"}\n").arg(i == 16900 ? 9000000000LL : i).arg(i);
    const TRun run = RunProgram(Import(Write(QStringLiteral("late.json"), lines), {QStringLiteral("table=late")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << ReadFileText(Path(QStringLiteral("run.log"))).toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("made again from every record"))) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*), max(id), pg_typeof(max(id))::text from %1").arg(Table(QStringLiteral("late")))),
              QStringList{QStringLiteral("17000|9000000000|bigint")});
}

// Every write mode keeps the rows before and after a row the server refuses,
// which goes to the bad file, its reason in the server's words in the log.
TEST_F(CmdLinePostgres, EachWriteModeRejectsOnlyTheRefusedRows)
{
    const struct {
        const char* mode;
        const char* lines;
        QStringList table;  // after the run, by id
    } rows[] = {
        {"Append", "{\"id\": 3, \"name\": \"c\"}\n{\"id\": 4, \"name\": \"far too long\"}\n{\"id\": 5, \"name\": \"e\"}\n",
         {"1|a", "2|b", "3|c", "5|e"}},
        {"Replace", "{\"id\": 3, \"name\": \"c\"}\n{\"id\": 4, \"name\": \"far too long\"}\n{\"id\": 5, \"name\": \"e\"}\n",
         {"3|c", "5|e"}},
        {"Update", "{\"id\": 2, \"name\": \"B\"}\n{\"id\": 1, \"name\": \"far too long\"}\n{\"id\": 1, \"name\": \"A\"}\n",
         {"1|A", "2|B"}},
        {"Upsert", "{\"id\": 1, \"name\": \"A\"}\n{\"id\": 5, \"name\": \"far too long\"}\n{\"id\": 6, \"name\": \"f\"}\n",
         {"1|A", "2|b", "6|f"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        const QString table = QStringLiteral("T_") + QLatin1String(r.mode);
        FSchema.Db().Exec(QStringLiteral("create table %1 (id integer primary key, name varchar(5))").arg(Table(table)));
        FSchema.Db().Exec(QStringLiteral("insert into %1 values (1, 'a'), (2, 'b')").arg(Table(table)));
        const QString source = Write(table + QStringLiteral(".json"), QString::fromLatin1(r.lines));
        const QString log = table + QStringLiteral(".log");
        const TRun run = RunProgram(Import(source, {QStringLiteral("table=") + table, QStringLiteral("loadtype=") + QLatin1String(r.mode),
                                                    QStringLiteral("updatekey=id"), QStringLiteral("errors=5")}, log));
        EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
        EXPECT_EQ(Rows(QStringLiteral("select * from %1 order by id").arg(Table(table))), r.table);
        // The row goes to the bad file as the source has it, the server's words to the log.
        const QString bad = ReadFileText(Path(table + QStringLiteral("_bad.txt")));
        EXPECT_TRUE(bad.contains(QStringLiteral("\"far too long\""))) << bad.toStdString();
        EXPECT_EQ(bad.count(QLatin1Char('\n')), 2) << bad.toStdString();
        const QString logText = ReadFileText(Path(log));
        EXPECT_TRUE(logText.contains(QStringLiteral("value too long for type character varying(5)"))) << logText.toStdString();
    }
}

TEST_F(CmdLinePostgres, UpsertWithoutAUniqueKeyStopsBeforeWriting)
{
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, name varchar(5))").arg(Table(QStringLiteral("Plain"))));
    const QString source = Write(QStringLiteral("plain.json"), QStringLiteral("{\"id\": 1, \"name\": \"a\"}\n"));
    const TRun run = RunProgram(Import(source, {QStringLiteral("table=Plain"), QStringLiteral("loadtype=Upsert"),
                                                QStringLiteral("updatekey=id")}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("needs a unique index or primary key on (id)"))) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1").arg(Table(QStringLiteral("Plain")))), QStringList{QStringLiteral("0")});
}

// Replace empties the table in the run's own transaction: a run that fails
// half way keeps the rows the table had.
TEST_F(CmdLinePostgres, ReplaceAfterAFailedRunKeepsTheOldRows)
{
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, amount double precision)").arg(Table(QStringLiteral("Orders"))));
    FSchema.Db().Exec(QStringLiteral("insert into %1 values (-1, 1), (-2, 2)").arg(Table(QStringLiteral("Orders"))));
    QString lines;
    for (int i = 1; i < 15000; ++i)
        lines += QStringLiteral("{\"id\": %1, \"amount\": %1.5}\n").arg(i);
    lines += QStringLiteral("{\"id\": 15000, \"amount\": }\n");
    const QString source = Write(QStringLiteral("orders.json"), lines);
    const TRun run = RunProgram(Import(source, {QStringLiteral("table=Orders"), QStringLiteral("loadtype=Replace")}));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("line 15000"))) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id from %1 order by id").arg(Table(QStringLiteral("Orders")))),
              QStringList({QStringLiteral("-2"), QStringLiteral("-1")}));
}

// A session saved by an import carries its PostgreSQL logon in [TargetDB]:
// run alone it logs on to the server and appends the same rows again.
TEST_F(CmdLinePostgres, ASessionWithAPostgresTargetRunsFromTheCommandLine)
{
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    const QString session = Path(QStringLiteral("items.jif"));
    const TRun first = RunProgram(Import(items, {QStringLiteral("sublevel=2"), QStringLiteral("save_session=") + session}));
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    TMyIniFile ini(session);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QString()), QStringLiteral("Postgres"));
    const TRun again = RunProgram({QStringLiteral("session=") + session});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id from %1 order by id").arg(Table(QStringLiteral("items")))),
              QStringList({"1", "1", "2", "2", "3", "3"}));
}

TEST_F(CmdLinePostgres, ColumnsShowsTheServersTypesWithoutWriting)
{
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    QProcess p;
    p.start(QStringLiteral(AMBERTIDE_EXE), QStringList{QStringLiteral("columns=") + items, QStringLiteral("sublevel=2"),
                                                       QStringLiteral("schema=") + FSchema.Name()}
                                              + Logon());
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("double precision"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("timestamp"))) << out.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from pg_tables where schemaname = '%1'").arg(FSchema.Name())),
              QStringList{QStringLiteral("0")});
}

// sql= runs a script on the server as on Access: dollar-quoted bodies stay
// whole, the statements before a refused one stay done, and the run fails
// with the server's message in the log.
TEST_F(CmdLinePostgres, SqlRunsAScriptUpToItsFirstFailingStatement)
{
    const QString notes = Table(QStringLiteral("Notes"));
    const QString script = Write(QStringLiteral("notes.sql"), QStringLiteral(
        "create table %1 (id serial primary key, body text);\n"
        "create function \"%2\".mark() returns trigger language plpgsql as $$\n"
        "begin new.body := new.body || ';'; return new; end $$;\n"
        "create trigger mark before insert on %1 for each row execute function \"%2\".mark();\n"
        "insert into %1 (body) values ('a;b');\n"
        "insert into %1 (id, body) values (1, 'twice');\n"
        "insert into %1 (body) values ('never');\n").arg(notes, FSchema.Name()));
    const TRun run = RunProgram(QStringList{QStringLiteral("sql=") + script, QStringLiteral("logfile=") + Path(QStringLiteral("run.log"))}
                                + Logon());
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, body from %1 order by id").arg(notes)), QStringList({QStringLiteral("1|a;b;")}));
    QFile log(Path(QStringLiteral("run.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("[error]\texception: duplicate key value violates unique constraint \"Notes_pkey\"")))
        << text.toStdString();
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("[info]\tend execute sql."))) << text.toStdString();
}

// A table another session holds locked: a signal cancels the statement that
// waits for it, so the run ends while the lock is still held, keeps the rows
// the table had and says so. The lock is held by a second connection of the
// test all along; a run that waited would never end.
TEST_F(CmdLinePostgres, ASignalCancelsAStatementThatWaitsForALock)
{
    const QString table = Table(QStringLiteral("Locked"));
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, amount double precision)").arg(table));
    FSchema.Db().Exec(QStringLiteral("insert into %1 values (-1, 1)").arg(table));
    const QString source = Write(QStringLiteral("locked.json"), QStringLiteral("{\"id\": 1, \"amount\": 2}\n{\"id\": 2, \"amount\": 3}\n"));
    const struct {
        const char* name;
        const char* loadType;
        const char* lockMode;  // what the other session holds
        QString stage;         // the line after which the run waits
        int signal;
    } rows[] = {
        // Reading the table's fields waits for nothing short of an exclusive access lock.
        {"reading the table before the run", "Append", "access exclusive", QStringLiteral("Scanning "), SIGTERM},
        {"emptying it for Replace", "Replace", "exclusive", QStringLiteral("Start Convert"), SIGINT},
        {"the rows of Append", "Append", "exclusive", QStringLiteral("Start Convert"), SIGINT},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TPgDatabase holder(PgTestServer());
        holder.Exec(QStringLiteral("begin; lock table %1 in %2 mode").arg(table, QLatin1String(row.lockMode)));
        // The server shows the run's statement waiting for the lock.
        const auto waiting = [&] {
            return FSchema.Value(QStringLiteral("select count(*) from pg_locks where not granted and relation = '%1'::regclass")
                                     .arg(table)) != QStringLiteral("0");
        };
        const TSignalledRun run = RunSignalledAt(
            Import(source, {QStringLiteral("table=Locked"), QStringLiteral("loadtype=") + QLatin1String(row.loadType)}),
            row.stage, row.signal, nullptr, {}, false, waiting);
        ASSERT_TRUE(run.Sent) << run.Err.toStdString();
        ASSERT_TRUE(run.Ended) << run.Err.toStdString();
        EXPECT_EQ(run.ExitCode, 128 + row.signal) << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Stopped by signal ") + (row.signal == SIGINT ? "SIGINT." : "SIGTERM.")))
            << run.Err.toStdString();
        EXPECT_TRUE(run.Err.contains(QStringLiteral(" 0 rows are committed"))) << run.Err.toStdString();
        holder.Exec(QStringLiteral("rollback"));
        EXPECT_EQ(Rows(QStringLiteral("select id from %1").arg(table)), QStringList{QStringLiteral("-1")});
    }
}

// pg_lock_timeout= sets the server's lock_timeout: a run that meets a lock
// held longer fails with a message that names the table, and keeps its rows.
TEST_F(CmdLinePostgres, ALockTimeoutNamesTheTable)
{
    const QString table = Table(QStringLiteral("Busy"));
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer, amount double precision)").arg(table));
    FSchema.Db().Exec(QStringLiteral("insert into %1 values (-1, 1)").arg(table));
    const QString source = Write(QStringLiteral("busy.json"), QStringLiteral("{\"id\": 1, \"amount\": 2}\n"));
    TPgDatabase holder(PgTestServer());
    holder.Exec(QStringLiteral("begin; lock table %1 in exclusive mode").arg(table));
    for (const char* loadType : {"Append", "Replace"}) {
        SCOPED_TRACE(loadType);
        const TRun run = RunProgram(Import(source, {QStringLiteral("table=Busy"), QStringLiteral("loadtype=") + QLatin1String(loadType),
                                                    QStringLiteral("pg_lock_timeout=1")}));
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Table %1 is locked by another session").arg(table))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("lock timeout"))) << run.err.toStdString();
        // The failed statement is named inside the message, never as a line of its own.
        for (const QString& line : run.err.split(QLatin1Char('\n')))
            EXPECT_FALSE(line.startsWith(QStringLiteral("delete from")) || line.startsWith(QStringLiteral("truncate")))
                << line.toStdString();
    }
    holder.Exec(QStringLiteral("rollback"));
    EXPECT_EQ(Rows(QStringLiteral("select id from %1").arg(table)), QStringList{QStringLiteral("-1")});
    const TRun bad = RunProgram(Import(source, {QStringLiteral("table=Busy"), QStringLiteral("pg_lock_timeout=soon")}));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("pg_lock_timeout=soon is no number of seconds."))) << bad.err.toStdString();
}

// The password of a postgres= address goes into no file in clear: the saved
// session keeps the address without it and the password enciphered in its
// own key, the file is its owner's alone, saving again leaves no copy, and
// the session logs on by itself afterwards.
TEST_F(CmdLinePostgres, APasswordInTheAddressIsKeptApartAndEnciphered)
{
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    const QString session = Path(QStringLiteral("job.jif"));
    const QString uri = QStringLiteral("postgresql://ambertide:ambertide@/postgres?host=") + QStringLiteral(AMBERTIDE_PG_DIR);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        const TRun saved = RunProgram({QStringLiteral("import=") + items, QStringLiteral("schema=") + FSchema.Name(),
                                       QStringLiteral("postgres=") + uri, QStringLiteral("save_session=") + session,
                                       QStringLiteral("logfile=") + Path(QStringLiteral("run.log"))});
        ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
        EXPECT_EQ(QFile::permissions(session),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    }
    const TMyIniFile ini(session);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Uri"), QString()),
              QStringLiteral("postgresql://ambertide@/postgres?host=") + QStringLiteral(AMBERTIDE_PG_DIR));
    EXPECT_EQ(DecryptPassword(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString())),
              QStringLiteral("ambertide"));
    EXPECT_EQ(QDir(FDir.Path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("items.json"), QStringLiteral("job.jif"), QStringLiteral("run.log")}));
    EXPECT_FALSE(ReadFileText(Path(QStringLiteral("run.log"))).contains(QStringLiteral(":ambertide@")));
    const TRun again = RunProgram({QStringLiteral("session=") + session});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1").arg(Table(QStringLiteral("items")))), QStringList{QStringLiteral("9")});
}

// What the source holds reaches the server as it is: nested values with
// their own characters, dates by the calendar in any zone, records laid out
// as arrays, a node written as jq writes it, a folder's name, a row window.
TEST_F(CmdLinePostgres, SourcesReachTheServerAsTheyAre)
{
    const QString folder = Path(QStringLiteral("movies"));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFileText(folder + QStringLiteral("/movies_1990s.json"), QStringLiteral("[{\"title\": \"A\"}]"));
    WriteFileText(folder + QStringLiteral("/movies_2000s.json"), QStringLiteral("[{\"title\": \"B\"}]"));
    const struct {
        const char* name;
        const char* text;  // none: the folder
        QStringList more;
        const char* zone;
        const char* table;
        const char* query;  // %1: the table
        QStringList rows;
    } cases[] = {
        {"nested values keep their characters", "{\"id\": 1, \"o\": {\"ko\": \"안도라\", \"url\": \"a/b\"}}\n", {}, "",
         "nested", "select o from %1 where o like '%안도라%'", {R"({"ko":"안도라","url":"a/b"})"}},
        {"a date where the clock skips midnight", "{\"id\": 1, \"d\": \"2024-09-08\", \"t\": \"2024-09-08T00:30:00\"}\n", {},
         "America/Santiago", "days", "select d::text || '|' || t::text from %1", {"2024-09-08 00:00:00|2024-09-08 00:30:00"}},
        {"lines of arrays after a line of names", "[\"asin\", \"brand\"]\n[\"B1\", \"Nokia\"]\n[\"B2\", \"Acme\"]\n", {}, "",
         "products", "select asin || '/' || brand from %1 order by asin", {"B1/Nokia", "B2/Acme"}},
        {"a node as jq writes it", "{\"data\": {\"items\": [{\"id\": 1}, {\"id\": 2}]}}", {QStringLiteral("dataitem=data.items")}, "",
         "items", "select id from %1 order by id", {"1", "2"}},
        {"a row window", "{\"id\": 1}\n{\"id\": 2}\n{\"id\": 3}\n{\"id\": 4, \"late\": 1}\n{oops\n",
         {QStringLiteral("skip=1"), QStringLiteral("rows=2")}, "", "window",
         "select string_agg(id::text, ',' order by id) from %1", {"2,3"}},
        {"a folder's name", nullptr, {}, "", "movies", "select title from %1 order by title", {"A", "B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString table = QString::fromUtf8(c.table);
        const QString source = c.text ? Write(table + QStringLiteral(".json"), QString::fromUtf8(c.text)) : folder;
        const TRun run = RunProgram(Import(source, c.more), QString::fromUtf8(c.zone));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << ReadFileText(Path(QStringLiteral("run.log"))).toStdString();
        EXPECT_EQ(Rows(QString::fromUtf8(c.query).arg(Table(table))), c.rows);
    }
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from information_schema.columns where table_schema = '%1' and column_name = 'late'")
                       .arg(FSchema.Name())),
              QStringList{QStringLiteral("0")});
}

// Every value as the source holds it on the server: absent members and
// nulls are NULL in every kind of column (the COPY of Append too), a text
// that reads null is a text, Update and Upsert change only what a record
// carries, and a file of names the table cleaned appends twice.
TEST_F(CmdLinePostgres, EveryValueAsTheSourceHoldsIt)
{
    const QString memo(300, QLatin1Char('m'));
    const QString all = Write(QStringLiteral("all.json"),
                              QStringLiteral("{\"id\": 1, \"t\": \"a\", \"m\": \"%1\", \"n\": 1.5, \"i\": 7, \"d\": \"2024-01-31\", "
                                             "\"b\": true, \"o\": {\"k\": 1}, \"s\": \"null\"}\n{\"id\": 2}\n"
                                             "{\"id\": 3, \"t\": null, \"m\": null, \"n\": null, \"i\": null, \"d\": null, "
                                             "\"b\": null, \"o\": null, \"s\": \"NULL\"}\n")
                                  .arg(memo));
    TRun run = RunProgram(Import(all, {QStringLiteral("table=A")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, t is null, m is null, n is null, i is null, d is null, b is null, o is null, "
                                  "coalesce(s, '<null>') from %1 order by id")
                       .arg(Table(QStringLiteral("A")))),
              QStringList({QStringLiteral("1|f|f|f|f|f|f|f|null"), QStringLiteral("2|t|t|t|t|t|t|t|<null>"),
                           QStringLiteral("3|t|t|t|t|t|t|t|NULL")}));

    // Update and Upsert by the key of a table with one.
    const QString t = Table(QStringLiteral("T"));
    FSchema.Db().Exec(QStringLiteral("create table %1 (id integer primary key, t varchar(20), n integer)").arg(t));
    FSchema.Db().Exec(QStringLiteral("insert into %1 values (1, 'a', 10), (2, 'b', 20), (3, 'c', 30)").arg(t));
    const QString tn = QStringLiteral("select id, coalesce(t, '<null>'), coalesce(n::text, '<null>') from %1 order by id").arg(t);
    run = RunProgram(Import(Write(QStringLiteral("u.json"), QStringLiteral("{\"id\": 1, \"n\": 11}\n{\"id\": 2, \"t\": null}\n"
                                                                           "{\"id\": 3, \"t\": \"cc\", \"n\": 33}\n")),
                            {QStringLiteral("table=T"), QStringLiteral("loadtype=Update"), QStringLiteral("updatekey=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(tn), QStringList({QStringLiteral("1|a|11"), QStringLiteral("2|<null>|20"), QStringLiteral("3|cc|33")}));
    run = RunProgram(Import(Write(QStringLiteral("v.json"), QStringLiteral("{\"id\": 1, \"t\": \"aa\"}\n{\"id\": 4, \"n\": 40}\n")),
                            {QStringLiteral("table=T"), QStringLiteral("loadtype=Upsert"), QStringLiteral("updatekey=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(tn), QStringList({QStringLiteral("1|aa|11"), QStringLiteral("2|<null>|20"), QStringLiteral("3|cc|33"),
                                     QStringLiteral("4|<null>|40")}));

    const QString names = Write(QStringLiteral("names.json"),
                                QStringLiteral("{\"a b\": 1, \"a_b\": 2, \"pt-BR\": \"x\", \"ID\": 3, \"id\": 4}\n"));
    for (int i = 0; i < 2; ++i) {
        run = RunProgram(Import(names, {QStringLiteral("table=N")}));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    EXPECT_EQ(Rows(QStringLiteral("select * from %1").arg(Table(QStringLiteral("N")))),
              QStringList({QStringLiteral("1|2|x|3|4"), QStringLiteral("1|2|x|3|4")}));
}

}  // namespace
