// SPDX-License-Identifier: MIT
// Black-box tests of the command line on a PostgreSQL target: they start the
// real program against the test server.
#include "CmdLineRun.h"
#include "MoviesJson.h"
#include "PgTestSchema.h"
#include "SignalRun.h"
#include "TestUtil.h"
#include "UMyIniFile.h"
#include "UPasswordCipher.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using TRun = TSplitRun;

// Runs the program with the environment changed: NAME=VALUE sets a variable,
// NAME= takes it away.
TRun RunProgram(const QStringList& args, const QStringList& moreEnv = {})
{
    return RunSplit(args, QByteArray(), [&moreEnv](QProcessEnvironment& env) {
        for (const QString& pair : moreEnv) {
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            const QString value = pair.section(QLatin1Char('='), 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
    });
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

// An empty postgres= selects PostgreSQL and leaves the whole logon to libpq:
// the PG* environment and the password file, as psql takes them.
TEST_F(CmdLinePostgres, AnEmptyPostgresLogsOnFromTheEnvironment)
{
    const QString passFile = Write(QStringLiteral("pgpass"), QStringLiteral("*:*:*:ambertide:ambertide\n"));
    QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QStringList env{QStringLiteral("PGHOST=") + QStringLiteral(AMBERTIDE_PG_DIR), QStringLiteral("PGDATABASE=postgres"),
                          QStringLiteral("PGUSER=ambertide"), QStringLiteral("PGPASSFILE=") + passFile,
                          QStringLiteral("PGPASSWORD="), QStringLiteral("PGSERVICE=")};
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    const TRun run = RunProgram({QStringLiteral("import=") + items, QStringLiteral("postgres="),
                                 QStringLiteral("schema=") + FSchema.Name()},
                                env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1").arg(Table(QStringLiteral("items")))), QStringList{QStringLiteral("3")});
    // Without it the environment alone selects nothing.
    const TRun none = RunProgram({QStringLiteral("import=") + items, QStringLiteral("schema=") + FSchema.Name()}, env);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("postgres="))) << none.err.toStdString();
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

// A record past the first ones that needs a wider type widens the new table
// in place, in its schema, and every row goes in.
TEST_F(CmdLinePostgres, ALaterRecordThatNeedsAWiderTypeWidensTheTable)
{
    QString lines;
    for (int i = 1; i <= 17000; ++i)
        lines += QStringLiteral("{\"id\": %1, \"name\": \"n%2\"}\n").arg(i == 16900 ? 9000000000LL : i).arg(i);
    const TRun run = RunProgram(Import(Write(QStringLiteral("late.json"), lines), {QStringLiteral("table=late")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << ReadFileText(Path(QStringLiteral("run.log"))).toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Widened in place"))) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select count(*), max(id), pg_typeof(max(id))::text from %1").arg(Table(QStringLiteral("late")))),
              QStringList{QStringLiteral("17000|9000000000|bigint")});
}

// Two imports into one new table: the one that made it meets a record that
// needs wider types after the other stored its rows there. The table is
// widened in place in that run's transaction; nothing either run stored is
// lost or changed.
TEST_F(CmdLinePostgres, TwoImportsIntoOneNewTableKeepBothRunsRows)
{
    constexpr int Records = 150100;
    constexpr int LateRecord = 150000;
    constexpr int OtherRecords = 2000;
    QString text;
    for (int i = 1; i <= Records; ++i)
        text += QStringLiteral("{\"id\": %1, \"run\": \"a\", \"name\": \"%2\"}\n")
                    .arg(i == LateRecord ? 9000000000LL : i)
                    .arg(i == LateRecord ? QString(300, QLatin1Char('w')) : QStringLiteral("a%1").arg(i));
    const QString a = Write(QStringLiteral("a.jsonl"), text);
    text.clear();
    for (int i = 1; i <= OtherRecords; ++i)
        text += QStringLiteral("{\"id\": %1, \"run\": \"b\", \"name\": \"b%1\"}\n").arg(200000 + i);
    const QString b = Write(QStringLiteral("b.jsonl"), text);

    QProcess pa;
    pa.start(QStringLiteral(AMBERTIDE_EXE), Import(a, {QStringLiteral("table=shared")}, QStringLiteral("a.log")));
    ASSERT_TRUE(pa.waitForStarted(10000));
    // The other run starts once the table holds rows of the first.
    const QString exists = QStringLiteral("select count(*) from pg_tables where schemaname = '%1' and tablename = 'shared'")
                               .arg(FSchema.Name());
    for (int i = 0; i < 1200 && pa.state() == QProcess::Running; ++i) {
        if (FSchema.Value(exists) == QStringLiteral("1")
            && FSchema.Value(QStringLiteral("select count(*) from %1").arg(Table(QStringLiteral("shared")))).toInt() > 0)
            break;
        QThread::msleep(50);
    }
    const TRun other = RunProgram(Import(b, {QStringLiteral("table=shared")}, QStringLiteral("b.log")));
    ASSERT_TRUE(AwaitEnd(pa, 300000));
    const QString err = QString::fromUtf8(pa.readAllStandardError());
    EXPECT_EQ(other.exitCode, 0) << other.err.toStdString();
    EXPECT_EQ(pa.exitCode(), 0) << err.toStdString();
    const QString shared = Table(QStringLiteral("shared"));
    // Every row of each run, each value as its source wrote it.
    EXPECT_EQ(Rows(QStringLiteral("select run, count(*), sum(id), count(distinct name), min(name), max(length(name)) "
                                  "from %1 group by run order by run").arg(shared)),
              QStringList({QStringLiteral("a|150100|%1|150100|a1|300").arg(qint64(Records) * (Records + 1) / 2 - LateRecord + 9000000000LL),
                           QStringLiteral("b|2000|%1|2000|b200001|7").arg(200000LL * OtherRecords + OtherRecords * (OtherRecords + 1) / 2)}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1 where name <> case run when 'a' then 'a' || id else 'b' || id end "
                                  "and id <> 9000000000").arg(shared)),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Rows(QStringLiteral("select column_name, data_type from information_schema.columns where table_schema = '%1' "
                                  "and table_name = 'shared' and column_name in ('id', 'name') order by 1").arg(FSchema.Name())),
              QStringList({QStringLiteral("id|bigint"), QStringLiteral("name|text")}));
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
         "nested", "select (o->>'ko') || ' ' || (o->>'url') from %1 where o::text like '%안도라%'", {"안도라 a/b"}},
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
        const TRun run = RunProgram(Import(source, c.more), *c.zone ? QStringList{QStringLiteral("TZ=") + QString::fromUtf8(c.zone)} : QStringList{});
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

// --- child tables, keys, jsonb ---------------------------------------------

class CmdLinePostgresArrays : public CmdLinePostgres {
protected:
    QString movies = Write(QStringLiteral("movies.json"), QString::fromUtf8(MoviesJson));
    QStringList Arrays(const QString& source, const QStringList& more, const QString& log = QStringLiteral("run.log")) const
    {
        return Import(source, QStringList{QStringLiteral("arrays=tables"), QStringLiteral("table=movies")} + more, log);
    }
    // Each movie's title with its cast, genres and credits (with their jobs), as a user joins them.
    QStringList Joined(const QString& key)
    {
        return Rows(QStringLiteral(
            "select m.title, (select string_agg(value, '+' order by _pos) from %2 c where c.movies_id = m.%1), "
            "(select string_agg(value, '+' order by _pos) from %3 g where g.movies_id = m.%1), "
            "(select string_agg(name || ':' || coalesce((select string_agg(value, '+' order by _pos) from %5 j "
            "where j.movies_credits_id = c._row), ''), ' ' order by _pos) from %4 c where c.movies_id = m.%1) "
            "from %6 m order by m.%1")
                        .arg(key, Table(QStringLiteral("movies_cast")), Table(QStringLiteral("movies_genres")),
                             Table(QStringLiteral("movies_credits")), Table(QStringLiteral("movies_credits_jobs")),
                             Table(QStringLiteral("movies"))));
    }
    // The constraints of a table as the catalog shows them.
    QStringList Constraints(const QString& table)
    {
        return Rows(QStringLiteral("select contype::text || ' ' || regexp_replace(pg_get_constraintdef(oid), '\\w+\\.', '') "
                                   "from pg_constraint where conrelid = '%1'::regclass order by contype")
                        .arg(Table(table)));
    }
};

// Every write mode on a table and its child tables keyed by the records' id:
// a record goes whole or not at all, and an update replaces only the arrays a
// record carries.
TEST_F(CmdLinePostgresArrays, ChildTablesInEveryWriteMode)
{
    const QStringList first = {QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                               QStringLiteral("Gamma|Dee||Ed: Flo:")};
    const QString longName(300, QLatin1Char('x'));
    const struct {
        const char* name;
        QString source;
        QString loadType;
        int exitCode;
        QStringList joined;
        QString refusal;  // in the log: why a record went to the bad file
    } steps[] = {
        {"a new table", movies, QStringLiteral("Append"), 0, first, {}},
        {"the same records again", movies, QStringLiteral("Append"), 2, first, QStringLiteral("duplicate key value")},
        {"an element the server refuses",
         Write(QStringLiteral("long.json"), QStringLiteral("{\"id\": 40, \"title\": \"Delta\", \"cast\": [\"Gil\", \"%1\"]}\n")
                                                .arg(longName)),
         QStringLiteral("Append"), 2, first, QStringLiteral("Element 2 of array \"cast\" (table movies_cast): ")},
        {"replace",
         Write(QStringLiteral("replace.json"), QStringLiteral("{\"id\": 30, \"title\": \"Gamma\", \"cast\": [\"Dee\", \"Eve\"]}\n"
                                                              "{\"id\": 10, \"title\": \"Alpha\", \"genres\": [\"Noir\"]}\n")),
         QStringLiteral("Replace"), 0, {QStringLiteral("Alpha||Noir|"), QStringLiteral("Gamma|Dee+Eve||")}, {}},
        {"update",
         Write(QStringLiteral("update.json"),
               QStringLiteral("{\"id\": 10, \"cast\": [\"Zed\"], \"credits\": [{\"name\": \"Hal\", \"jobs\": [\"cut\"]}]}\n"
                              "{\"id\": 99, \"cast\": [\"Nobody\"]}\n{\"id\": 30, \"genres\": []}\n")),
         QStringLiteral("Update"), 2, {QStringLiteral("Alpha|Zed|Noir|Hal:cut"), QStringLiteral("Gamma|Dee+Eve||")},
         QStringLiteral("has this value of the update key")},
        {"upsert",
         Write(QStringLiteral("upsert.json"), QStringLiteral("{\"id\": 30, \"cast\": []}\n"
                                                             "{\"id\": 50, \"title\": \"Echo\", \"cast\": [\"Ivy\"], "
                                                             "\"credits\": [{\"name\": \"Jo\", \"jobs\": [\"a\", \"b\"]}]}\n")),
         QStringLiteral("Upsert"), 0,
         {QStringLiteral("Alpha|Zed|Noir|Hal:cut"), QStringLiteral("Gamma|||"), QStringLiteral("Echo|Ivy||Jo:a+b")}, {}},
    };
    int n = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const QString log = QStringLiteral("step%1.log").arg(++n);
        const TRun run = RunProgram(Arrays(step.source, {QStringLiteral("key=id"), QStringLiteral("loadtype=") + step.loadType,
                                                         QStringLiteral("errors=9")},
                                           log));
        const QString logText = ReadFileText(Path(log));
        EXPECT_EQ(run.exitCode, step.exitCode) << run.err.toStdString() << logText.toStdString();
        EXPECT_EQ(Joined(QStringLiteral("id")), step.joined);
        if (!step.refusal.isEmpty()) {
            EXPECT_TRUE(logText.contains(step.refusal)) << logText.toStdString();
        }
        // No row of a child table without its parent.
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1 c left join %2 m on m.id = c.movies_id where m.id is null")
                           .arg(Table(QStringLiteral("movies_cast")), Table(QStringLiteral("movies")))),
                  QStringList{QStringLiteral("0")});
    }
}

// key= makes the member the new table's primary key, which the child tables
// declare their links to; each link has an index. Without a key the table
// gets none of its own, and the child tables refer to an AutoNumber _row that
// the server numbers.
TEST_F(CmdLinePostgresArrays, KeysAndLinksAreInTheCatalog)
{
    TRun run = RunProgram(Arrays(movies, {QStringLiteral("key=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Constraints(QStringLiteral("movies")), QStringList{QStringLiteral("p PRIMARY KEY (id)")});
    EXPECT_EQ(Constraints(QStringLiteral("movies_cast")), QStringList{QStringLiteral("f FOREIGN KEY (movies_id) REFERENCES movies(id)")});
    EXPECT_EQ(Constraints(QStringLiteral("movies_credits")),
              QStringList({QStringLiteral("f FOREIGN KEY (movies_id) REFERENCES movies(id)"), QStringLiteral("p PRIMARY KEY (_row)")}));
    EXPECT_EQ(Constraints(QStringLiteral("movies_credits_jobs")),
              QStringList{QStringLiteral("f FOREIGN KEY (movies_credits_id) REFERENCES movies_credits(_row)")});
    EXPECT_EQ(Rows(QStringLiteral("select string_agg(a.attname, ',' order by t.relname) from pg_index x "
                                  "join pg_class t on t.oid = x.indrelid join pg_namespace n on n.oid = t.relnamespace "
                                  "join pg_attribute a on a.attrelid = t.oid and a.attnum = x.indkey[0] "
                                  "where n.nspname = '%1' and not x.indisprimary")
                       .arg(FSchema.Name())),
              QStringList{QStringLiteral("movies_id,movies_id,movies_credits_id,movies_id")});
    EXPECT_EQ(Rows(QStringLiteral("select format_type(atttypid, atttypmod), attidentity from pg_attribute "
                                  "where attrelid = '%1'::regclass and attname = '_row'")
                       .arg(Table(QStringLiteral("movies_credits")))),
              QStringList{QStringLiteral("bigint|a")});

    // Without a key: the AutoNumber, and records that repeat themselves are welcome.
    FSchema.Db().Exec(QStringLiteral("drop table %1, %2, %3, %4, %5")
                          .arg(Table(QStringLiteral("movies_credits_jobs")), Table(QStringLiteral("movies_credits")),
                               Table(QStringLiteral("movies_genres")), Table(QStringLiteral("movies_cast")),
                               Table(QStringLiteral("movies"))));
    for (int i = 0; i < 2; ++i) {
        run = RunProgram(Arrays(movies, {}));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    EXPECT_EQ(Constraints(QStringLiteral("movies")), QStringList{QStringLiteral("p PRIMARY KEY (_row)")});
    EXPECT_EQ(Constraints(QStringLiteral("movies_cast")), QStringList{QStringLiteral("f FOREIGN KEY (movies_id) REFERENCES movies(_row)")});
    EXPECT_EQ(Joined(QStringLiteral("_row")),
              QStringList({QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"), QStringLiteral("Beta|||"),
                           QStringLiteral("Gamma|Dee||Ed: Flo:"), QStringLiteral("Alpha|Ann+Bob|Drama|Cy:director+writer"),
                           QStringLiteral("Beta|||"), QStringLiteral("Gamma|Dee||Ed: Flo:")}));
}

// A record whose key is missing, null or repeated goes to the bad file, its
// reason in the log; the others go in.
TEST_F(CmdLinePostgres, RecordsWithoutAKeyOfTheirOwnGoToTheBadFile)
{
    const QString source = Write(QStringLiteral("keys.json"), QStringLiteral("{\"id\": 1, \"name\": \"a\"}\n{\"name\": \"no key\"}\n"
                                                                             "{\"id\": null, \"name\": \"null key\"}\n"
                                                                             "{\"id\": 1, \"name\": \"again\"}\n{\"id\": 2, \"name\": \"b\"}\n"));
    const TRun run = RunProgram(Import(source, {QStringLiteral("table=K"), QStringLiteral("key=id"), QStringLiteral("errors=9")}));
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, name from %1 order by id").arg(Table(QStringLiteral("K")))),
              QStringList({QStringLiteral("1|a"), QStringLiteral("2|b")}));
    const QString bad = ReadFileText(Path(QStringLiteral("keys_bad.txt")));
    // The header line, then the three records.
    EXPECT_EQ(bad.count(QLatin1Char('\n')), 4) << bad.toStdString();
    const QString log = ReadFileText(Path(QStringLiteral("run.log")));
    EXPECT_EQ(log.count(QStringLiteral("no value for the key id")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("duplicate key value"))) << log.toStdString();
}

// Nested values are jsonb: read back with -> and ->>, and Update writes them the same way.
TEST_F(CmdLinePostgres, NestedValuesAreJsonb)
{
    const QString items = Write(QStringLiteral("items.json"), QString::fromUtf8(ItemsJson));
    TRun run = RunProgram(Import(items, {QStringLiteral("key=id")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString table = Table(QStringLiteral("items"));
    EXPECT_EQ(Rows(QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute where attrelid = '%1'::regclass "
                                  "and attname = 'user'").arg(table)),
              QStringList{QStringLiteral("jsonb")});
    EXPECT_EQ(Rows(QStringLiteral("select \"user\"->>'login' from %1 order by id").arg(table)),
              QStringList({QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("cy")}));
    run = RunProgram(Import(Write(QStringLiteral("u.json"), QStringLiteral("{\"id\": 2, \"user\": {\"login\": \"bo\", \"roles\": [\"dev\", \"ops\"]}}\n")),
                            {QStringLiteral("table=items"), QStringLiteral("key=id"), QStringLiteral("loadtype=Upsert")}));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, \"user\"->>'login', \"user\"->'roles'->>1, title from %1 order by id").arg(table)),
              QStringList({QStringLiteral("1|ann||Crash on start"), QStringLiteral("2|bo|ops|Typo"),
                           QStringLiteral("3|cy||It's \"quoted\"\tand\\slashed")}));
}

}  // namespace
