// SPDX-License-Identifier: MIT
// Black-box tests of what the command line prints for scripts and shells:
// query= in each format, summary=json, and the completion scripts. They start
// the real program.
#include "TestUtil.h"
#include "UAccessEngine.h"
#include "UException.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UUniScript.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Result of one run of the program. A default TRun, with exitCode -1 and both texts empty, is what
// RunProgram returns when the run times out.
struct TRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program named by AMBERTIDE_EXE with the given arguments and waits up to 120 seconds,
// reading standard output and standard error as UTF-8. The child gets the caller's environment
// minus DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM, so it starts with no display settings.
TRun RunProgram(const QStringList& args, const QString& workDir = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(QStringLiteral(AMBERTIDE_EXE), args);
    // On timeout the empty TRun goes back with exitCode -1. The QProcess destructor then kills the
    // child that is still running.
    if (!p.waitForFinished(120000))
        return {};
    // A crashed run reports -1 instead of whatever exitCode() holds, so a crash can never pass as
    // exit code 0.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Each test gets a fresh FDir, and SetUp builds shop.accdb in it from a schema script run through
// sql=. Every test therefore starts from the same three rows of table t.
class CmdLineOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Values that each format must keep apart: a quote and a comma, a tab, a
        // line break, a backslash, NULL against an empty text, a double that
        // 15 digits would round, an integer past a double's 53 bits.
        const QString schema = Write(
            QStringLiteral("schema.sql"),
            QStringLiteral("create table t (id Long, name Text(50), amount Double, paid YesNo, big BigInt, note Memo);\n"
                           "insert into t values (1, 'Ada, \"A\"', 0.30000000000000004, -1, 505874924095815681, null);\n"
                           "insert into t values (2, 'tab\there', 1.5, 0, null, 'two\nlines \\ end');\n"
                           "insert into t values (3, '', null, 0, -7, '');\n"));
        // The database is created by the program itself, so a failing SetUp shows the program's
        // own standard error.
        const TRun made = RunProgram({Db(), QStringLiteral("sql=") + schema});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }

    // Writes the text into FDir and returns the full path, ready to append to an argument such as
    // sql= or import=.
    QString Write(const QString& name, const QString& text)
    {
        WriteFileText(FDir.File(name), text);
        return FDir.File(name);
    }
    QString Db() const { return QStringLiteral("access_database=") + FDir.File(QStringLiteral("shop.accdb")); }
    // Puts query= first and the database logon second, then any extra arguments such as format= or
    // summary=.
    TRun Query(const QString& sql, const QStringList& more = {})
    {
        return RunProgram(QStringList{QStringLiteral("query=") + sql, Db()} + more);
    }

    TTestDir FDir;
};

TEST_F(CmdLineOutput, QueryPrintsRowsInEachFormat)
{
    // The order by keeps the row order fixed, so each format's output can be compared as one exact
    // string.
    const QString select = QStringLiteral("select id, name, amount, paid, big, note from t order by id");
    // Expected output per format for the same three rows. In csv, the name Ada, "A" becomes "Ada,
    // ""A""", an empty text is "" and a NULL is an empty field. In tsv, a NULL is \N and tab, line
    // break and backslash are escaped. In json, a NULL is null and big stays a plain 18-digit
    // integer. In table, numbers are right-aligned and NULL is blank; tab and line break are
    // escaped but the backslash is not, and a row count ends the output.
    const struct {
        const char* format;
        const char* out;
    } cases[] = {
        {"csv",
         "id,name,amount,paid,big,note\n"
         "1,\"Ada, \"\"A\"\"\",0.30000000000000004,true,505874924095815681,\n"
         "2,tab\there,1.5,false,,\"two\nlines \\ end\"\n"
         "3,\"\",,false,-7,\"\"\n"},
        {"tsv",
         "id\tname\tamount\tpaid\tbig\tnote\n"
         "1\tAda, \"A\"\t0.30000000000000004\ttrue\t505874924095815681\t\\N\n"
         "2\ttab\\there\t1.5\tfalse\t\\N\ttwo\\nlines \\\\ end\n"
         "3\t\t\\N\tfalse\t-7\t\n"},
        {"json",
         "[\n"
         "{\"id\":1,\"name\":\"Ada, \\\"A\\\"\",\"amount\":0.30000000000000004,\"paid\":true,\"big\":505874924095815681,\"note\":null},\n"
         "{\"id\":2,\"name\":\"tab\\there\",\"amount\":1.5,\"paid\":false,\"big\":null,\"note\":\"two\\nlines \\\\ end\"},\n"
         "{\"id\":3,\"name\":\"\",\"amount\":null,\"paid\":false,\"big\":-7,\"note\":\"\"}\n"
         "]\n"},
        {"jsonl",
         "{\"id\":1,\"name\":\"Ada, \\\"A\\\"\",\"amount\":0.30000000000000004,\"paid\":true,\"big\":505874924095815681,\"note\":null}\n"
         "{\"id\":2,\"name\":\"tab\\there\",\"amount\":1.5,\"paid\":false,\"big\":null,\"note\":\"two\\nlines \\\\ end\"}\n"
         "{\"id\":3,\"name\":\"\",\"amount\":null,\"paid\":false,\"big\":-7,\"note\":\"\"}\n"},
        {"table",
         "id | name      | amount              | paid  | big                | note\n"
         "---+-----------+---------------------+-------+--------------------+-----------------\n"
         " 1 | Ada, \"A\"  | 0.30000000000000004 | true  | 505874924095815681 |\n"
         " 2 | tab\\there |                 1.5 | false |                    | two\\nlines \\ end\n"
         " 3 |           |                     | false |                 -7 |\n"
         "(3 rows)\n"},
    };
    // SCOPED_TRACE names the format in any failure from this pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const TRun run = Query(select, {QStringLiteral("format=") + QLatin1String(c.format)});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        // A select writes nothing to standard error: no count line and no warnings.
        EXPECT_EQ(run.err, QString());
    }
    // Standard output is a pipe here: csv unless a format is asked for.
    EXPECT_EQ(Query(select).out, QString::fromUtf8(cases[0].out));
    // A result without rows still names its columns.
    EXPECT_EQ(Query(QStringLiteral("select id from t where id > 9"), {QStringLiteral("format=json")}).out,
              QStringLiteral("[]\n"));
    // In csv an empty result is the header line alone, "id" here, while json prints just the empty
    // array.
    EXPECT_EQ(Query(QStringLiteral("select id from t where id > 9")).out, QStringLiteral("id\n"));
}

// A statement that returns no rows writes its count of changed records to standard error as "N
// Affected" and leaves standard output empty.
TEST_F(CmdLineOutput, QueryRunsAStatementWithoutRowsAndCountsWhatItChanged)
{
    // The cases run in order against the same database, so the update with id >= 3 hits row 3 and
    // the row 4 inserted just before it, giving 2. The create table changes no records and reports
    // 0.
    const struct {
        const char* sql;
        const char* err;
    } cases[] = {
        {"insert into t (id, name) values (4, 'Dan')", "1 Affected\n"},
        {"update t set amount = 2 where id >= 3", "2 Affected\n"},
        {"create table u (x Long)", "0 Affected\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const TRun run = Query(QString::fromUtf8(c.sql));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, QString::fromUtf8(c.err));
    }
    // Confirms the update stored 2 in both rows. csv prints the Double as 2, not 2.0.
    EXPECT_EQ(Query(QStringLiteral("select id, amount from t where id >= 3 order by id")).out,
              QStringLiteral("id,amount\n3,2\n4,2\n"));
    // quiet=1 drops the count line, so standard error stays empty.
    EXPECT_EQ(Query(QStringLiteral("delete from t where id = 4"), {QStringLiteral("quiet=1")}).err, QString());
}

// The expected messages come from running the same text in-process through TUniQuery or
// TUniScript. Each error the program prints must then match that message exactly.
TEST_F(CmdLineOutput, QueryFailsWithTheMessagesOfTheSqlWindow)
{
    // What the SQL window shows for the same text: the engine's message, from
    // the query for a select and from the script for anything else.
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("Access"));
    connection.SetDatabase(FDir.File(QStringLiteral("shop.accdb")));
    connection.Open();
    // A text starting with select, ignoring case and leading blanks, is opened as a query and the
    // thrown Exception's message is kept. Any other text runs as a script whose error handler
    // records the message and sets eaAbort, so the script stops at its first error. If nothing
    // fails, the message stays empty.
    auto windowError = [&connection](const QString& sql) {
        QString message;
        if (sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)) {
            TUniQuery query(&connection);
            query.SetSQL(sql);
            try {
                query.Open();
            } catch (const Exception& e) {
                message = e.Message();
            }
            return message;
        }
        TUniScript script(&connection);
        script.SetSQL(sql);
        script.SetOnError([&message](const Exception& e, const QString&, TErrorAction& action) {
            message = e.Message();
            action = eaAbort;
        });
        script.Execute();
        return message;
    };
    QList<std::pair<QString, QString>> failing;
    for (const char* sql : {"select * from nowhere", "select id from t where", "insert into t (id) values ('x')",
                            "drop table nowhere"})
        failing.append({QString::fromUtf8(sql), windowError(QString::fromUtf8(sql))});
    // The program cannot open a file another process holds.
    connection.Close();
    // The connection is closed by now, so the program can open the file itself.
    for (const auto& [sql, expected] : failing) {
        SCOPED_TRACE(sql.toStdString());
        // An empty expected message would mean the text did not fail in-process, which would make
        // the comparison below meaningless.
        ASSERT_FALSE(expected.isEmpty());
        const TRun run = Query(sql);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QString());
        // Errors on standard error carry the level, as every error of the command line does.
        EXPECT_EQ(run.err, QStringLiteral("[error] ") + expected + QLatin1Char('\n'));
    }

    // Argument mistakes rejected with exit code 1 and a fixed message. These cover two statements
    // in one query=, an empty query=, a &name parameter, an unknown format and a missing database
    // logon.
    const struct {
        QStringList args;
        const char* err;
    } cases[] = {
        {{QStringLiteral("query=select 1; select 2"), Db()},
         "query= runs one statement; this text has 2 (sql=FILE runs a script).\n"},
        {{QStringLiteral("query="), Db()}, "query= needs an SQL statement.\n"},
        {{QStringLiteral("query=select * from t where id = &id"), Db()},
         "query= cannot ask for the value of &id: write the value into the statement.\n"},
        {{QStringLiteral("query=select 1"), Db(), QStringLiteral("format=xml")},
         "format=xml is no format: table, csv, tsv, json, jsonl.\n"},
        {{QStringLiteral("query=select 1")},
         "query= needs the logon of a database: access_database= (Access File), or pg_host=, pg_port=, "
         "pg_database=, pg_username=, pg_password=, postgres=, pg_lock_timeout= (PostgreSQL).\n"},
    };
    // Each refusal must write nothing to standard output, so a script reading rows sees none.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const TRun run = RunProgram(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, QStringLiteral("[error] ") + QString::fromUtf8(c.err));
    }
    // Nothing of a refused statement is stored.
    EXPECT_EQ(Query(QStringLiteral("select count(*) as n from t")).out, QStringLiteral("n\n3\n"));
}

// An import with one refused record ends with exit code 2. Its summary=json output is one JSON
// object on standard output.
TEST_F(CmdLineOutput, SummaryJsonTellsWhatTheRunDid)
{
    // An existing table whose Long column refuses one record.
    ASSERT_EQ(Query(QStringLiteral("create table orders (id Long, qty Long)")).exitCode, 0);
    // The second record's qty of "many" cannot go into the Long column, so 2 records are committed
    // and 1 is rejected.
    const QString source = Write(QStringLiteral("orders.json"),
                                 QStringLiteral("{\"id\": 1, \"qty\": 2}\n{\"id\": 2, \"qty\": \"many\"}\n{\"id\": 3, \"qty\": 5}\n"));
    const TRun run = RunProgram({QStringLiteral("import=") + source, Db(), QStringLiteral("summary=json")});
    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    QJsonParseError error{};
    // The whole of standard output must parse as one JSON object, so nothing else may be printed
    // there.
    const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(summary.value(QStringLiteral("items")).toInt(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("tables")).toArray(), QJsonArray{QStringLiteral("orders")});
    EXPECT_EQ(summary.value(QStringLiteral("rows_committed")).toInt(), 2);
    EXPECT_EQ(summary.value(QStringLiteral("rows_rejected")).toInt(), 1);
    // The rejected record is written to orders_bad.txt in FDir, and the summary lists that full
    // path.
    EXPECT_EQ(summary.value(QStringLiteral("bad_files")).toArray(), QJsonArray{FDir.File(QStringLiteral("orders_bad.txt"))});
    EXPECT_TRUE(QFile::exists(FDir.File(QStringLiteral("orders_bad.txt"))));
    // The default of -1 makes a missing or non-numeric key fail the check rather than read as 0.
    EXPECT_GE(summary.value(QStringLiteral("elapsed_seconds")).toDouble(-1), 0.0);
    EXPECT_EQ(summary.value(QStringLiteral("exit_code")).toInt(-1), 2);

    // A run that cannot start still ends with its summary; query= rows come first.
    const TRun missing = RunProgram({QStringLiteral("session=") + FDir.File(QStringLiteral("none.jif")), Db(),
                                     QStringLiteral("summary=json")});
    // A session file that does not exist stops the run with exit code 1. A summary with zero items
    // and no tables is still printed.
    EXPECT_EQ(missing.exitCode, 1);
    const QJsonObject failed = QJsonDocument::fromJson(missing.out.toUtf8()).object();
    EXPECT_EQ(failed.value(QStringLiteral("exit_code")).toInt(-1), 1);
    EXPECT_EQ(failed.value(QStringLiteral("items")).toInt(-1), 0);
    EXPECT_EQ(failed.value(QStringLiteral("tables")).toArray(), QJsonArray());
    // With query= the csv rows come first and the summary is the last line. Skipping empty parts
    // gives three lines: "n", "2" (the two committed orders) and the JSON object.
    const TRun query = Query(QStringLiteral("select count(*) as n from orders"), {QStringLiteral("summary=json")});
    const QStringList lines = query.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << query.out.toStdString();
    EXPECT_EQ(lines.mid(0, 2), (QStringList{QStringLiteral("n"), QStringLiteral("2")}));
    EXPECT_EQ(QJsonDocument::fromJson(lines[2].toUtf8()).object().value(QStringLiteral("exit_code")).toInt(-1), 0);
    // Any summary= value other than json is refused with exit code 1.
    const TRun wrong = Query(QStringLiteral("select 1"), {QStringLiteral("summary=xml")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(wrong.err, QStringLiteral("summary= takes json.\n"));
}

// A record past the first ones that needs a wider type widens the table in
// place and the run goes on: the summary counts its rows once, as one run,
// and the run's last lines count every row, not those after the widening.
TEST_F(CmdLineOutput, SummaryCountsAWidenedRunOnce)
{
    // 17000 records with ids 1 to 17000, except that record 16900 holds 9000000000, which is past
    // the 32-bit limit of 2147483647. That record forces the id column to a wider type.
    QString lines;
    for (int i = 1; i <= 17000; ++i)
        lines += QStringLiteral("{\"id\": %1}\n").arg(i == 16900 ? 9000000000LL : i);
    const QString log = FDir.File(QStringLiteral("late.log"));
    // logfile= writes the run's log to late.log, which is checked for the total number of records.
    const TRun run = RunProgram({QStringLiteral("import=") + Write(QStringLiteral("late.json"), lines), Db(),
                                 QStringLiteral("summary=json"), QStringLiteral("logfile=") + log});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The widening is reported on standard error, and the final progress line there counts all
    // 17000 records.
    ASSERT_TRUE(run.err.contains(QStringLiteral("Widened in place"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("17000 records    Elapsed: "))) << run.err.toStdString();
    EXPECT_TRUE(ReadFileText(log).contains(QStringLiteral("Total Convert Records: 17000"))) << ReadFileText(log).toStdString();
    const QJsonObject summary = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(summary.value(QStringLiteral("items")).toInt(), 1);
    EXPECT_EQ(summary.value(QStringLiteral("tables")).toArray(), QJsonArray{QStringLiteral("late")});
    EXPECT_EQ(summary.value(QStringLiteral("rows_committed")).toInt(), 17000);
    EXPECT_EQ(summary.value(QStringLiteral("rows_rejected")).toInt(), 0);
    // The table holds every record, both before and after the widening.
    EXPECT_EQ(Query(QStringLiteral("select count(*) as n from late")).out, QStringLiteral("n\n17000\n"));
}

// The bash script completes as bash runs it: names with their "=", values
// by kind (choices, files of the right kind and folders).
TEST(CmdLineCompletion, BashCompletesNamesAndValues)
{
    // bash must be installed: without it the test fails instead of being skipped.
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    ASSERT_FALSE(bash.isEmpty());
    TTestDir dir;
    // The completion script comes from the program and is saved as ambertide.bash in a fresh
    // folder.
    const TRun script = RunProgram({QStringLiteral("completions=bash")});
    ASSERT_EQ(script.exitCode, 0) << script.err.toStdString();
    WriteFileText(dir.File(QStringLiteral("ambertide.bash")), script.out);
    // Empty files of several kinds, plus a folder. session= lists .jif and .JIN (the extension is
    // matched in any case), sql= lists .sql, and orders.json matches neither. Folders are offered
    // for both.
    for (const char* name : {"orders.jif", "nightly.JIN", "orders.json", "schema.sql"})
        WriteFileText(dir.File(QString::fromLatin1(name)), QString());
    QDir(dir.Path()).mkdir(QStringLiteral("sessions"));
    // The words as bash splits the line: at blanks and at "=".
    const struct {
        QStringList words;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("acc")},
         {QStringLiteral("access_database="), QStringLiteral("access_password="), QStringLiteral("access_unicode="),
          QStringLiteral("access_username=")}},
        {{QStringLiteral("--v")}, {QStringLiteral("--version")}},
        {{QStringLiteral("loadtype"), QStringLiteral("="), QStringLiteral("Up")}, {QStringLiteral("Update"), QStringLiteral("Upsert")}},
        {{QStringLiteral("FORMAT"), QStringLiteral("="), QStringLiteral("js")}, {QStringLiteral("json"), QStringLiteral("jsonl")}},
        {{QStringLiteral("session"), QStringLiteral("="), QString()},
         {QStringLiteral("nightly.JIN"), QStringLiteral("orders.jif"), QStringLiteral("sessions")}},
        {{QStringLiteral("sql"), QStringLiteral("=")}, {QStringLiteral("schema.sql"), QStringLiteral("sessions")}},
        {{QStringLiteral("pg_host"), QStringLiteral("="), QString()}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.join(QLatin1Char(' ')).toStdString());
        // Single quotes keep an empty word as its own array element, so the cursor can sit on an
        // empty value.
        QStringList quoted{QStringLiteral("ambertide")};
        for (const QString& word : c.words)
            quoted.append(QLatin1Char('\'') + word + QLatin1Char('\''));
        // compopt is replaced by a no-op because it only works while bash is completing.
        // COMP_CWORD is the word count, the index of the last word, since index 0 is the program
        // name. For example, loadtype = Up gives COMP_WORDS=(ambertide 'loadtype' '=' 'Up') and
        // COMP_CWORD=3. arg() fills only %1 and %2, leaving printf's %s alone. The sort makes the
        // replies match the sorted expected lists.
        const QString line = QStringLiteral(
                                 "source ./ambertide.bash; compopt() { :; }; COMP_WORDS=(%1); COMP_CWORD=%2; _ambertide; "
                                 "printf '%s\\n' \"${COMPREPLY[@]}\" | sort")
                                 .arg(quoted.join(QLatin1Char(' ')))
                                 .arg(c.words.size());
        QProcess p;
        // File completion lists the folder bash runs in, which is the folder holding the test
        // files.
        p.setWorkingDirectory(dir.Path());
        p.start(bash, {QStringLiteral("-c"), line});
        ASSERT_TRUE(p.waitForFinished(30000));
        // Anything on standard error, such as an unknown command, fails the case.
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), c.expected);
    }
}

// Each generated script must pass its shell's syntax check. A missing shell counts as a failure,
// and the loop goes on to the next one.
TEST(CmdLineCompletion, ScriptsAreValidForTheirShell)
{
    for (const char* shell : {"bash", "zsh"}) {
        SCOPED_TRACE(shell);
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(shell));
        if (program.isEmpty()) {
            ADD_FAILURE() << shell << " is not installed (scripts/bootstrap --test installs it)";
            continue;
        }
        const TRun script = RunProgram({QStringLiteral("completions=") + QLatin1String(shell)});
        ASSERT_EQ(script.exitCode, 0);
        TTestDir dir;
        WriteFileText(dir.File(QStringLiteral("script")), script.out);
        QProcess p;
        // The -n option reads the script and checks its syntax without running any of it.
        p.start(program, {QStringLiteral("-n"), dir.File(QStringLiteral("script"))});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    // Any shell other than bash or zsh is refused with exit code 1.
    const TRun other = RunProgram({QStringLiteral("completions=fish")});
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_EQ(other.err, QStringLiteral("completions= takes bash or zsh.\n"));
}

}  // namespace
