// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UUniSqlExecutor.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A schema of its own on the fixture's server, dropped afterwards.
class UniSqlExecutorPg : public ::testing::Test {
protected:
    // Runs TUniSqlExecutor against a PostgreSQL server given by AMBERTIDE_PG_DIR, inside a schema
    // named after the process id. SetUp opens the connection, recreates the schema and puts it on
    // the search path, and TearDown drops it with cascade. Scalar returns the first column of the
    // first row, or an empty string when there are no rows. The test runs a multi-statement
    // script, then a script whose second statement fails.
    void SetUp() override
    {
        TDebugHelper::Initialize();
        // Clearing the log means the log check at the end sees only this test's output.
        TDebugHelper::Clear();
        Connection.SetProviderName(QStringLiteral("PostgreSQL"));
        Connection.SetServer(QStringLiteral(AMBERTIDE_PG_DIR));
        Connection.SetDatabase(QStringLiteral("postgres"));
        Connection.SetUsername(QStringLiteral("ambertide"));
        Connection.SetPassword(QStringLiteral("ambertide"));
        Connection.Open();
        // Dropping first means a leftover schema with the same name cannot make the create fail.
        // The search_path makes unqualified table names land in this schema.
        Connection.ExecSQL(QStringLiteral("drop schema if exists %1 cascade; create schema %1; set search_path = %1").arg(Schema));
    }
    void TearDown() override { Connection.ExecSQL(QStringLiteral("drop schema if exists %1 cascade").arg(Schema)); }

    QString Scalar(const QString& sql)
    {
        TUniQuery q(&Connection);
        q.SetSQL(sql);
        q.Open();
        // A query with no rows gives an empty string instead of reading a field.
        return q.Eof() ? QString() : q.Fields(0).AsString();
    }

    // The process id keeps concurrent test processes on one server out of each other's schema.
    const QString Schema = QStringLiteral("sqlexec_%1").arg(QCoreApplication::applicationPid());
    TUniConnection Connection;
};

TEST_F(UniSqlExecutorPg, RunsAScriptAndStopsAtTheFirstFailingStatement)
{
    TUniSqlExecutor executor(&Connection);
    // The function body is dollar-quoted and holds semicolons. The script succeeds only if that
    // body reaches the server as one statement.
    EXPECT_TRUE(executor.ExecSql(QStringLiteral(
        "create table loose (a integer primary key, b text default 'n/a');\r\n"
        "create function bump() returns trigger language plpgsql as $$\r\n"
        "begin new.b := coalesce(new.b, '') || ';'; return new; end $$;\r\n"
        "create trigger t_bump before update on loose for each row execute function bump();\r\n"
        "insert into loose (a) values (1), (2);\r\n"
        "select * from loose;")));
    QString error;
    try {
        executor.ExecSql(QStringLiteral("insert into loose (a) values (3);\r\n"
                                        "insert into loose (a) values ('not a number');\r\n"
                                        "insert into loose (a) values (5)"));
    } catch (const Exception& e) {
        error = e.Message();
    }
    // The server's own message comes back through Exception::Message.
    EXPECT_EQ(error, QStringLiteral("invalid input syntax for type integer: \"not a number\""));
    // Rows 1 and 2 came from the first script and row 3 from the statement before the failure.
    // Each updated row fires the trigger.
    EXPECT_EQ(Connection.ExecSQL(QStringLiteral("update loose set b = 'x'")), 3);  // 1, 2 and 3, not 5
    // The update sets b to 'x' and the trigger appends ';', so rows 1, 2 and 3 aggregate to
    // "1x;,2x;,3x;".
    EXPECT_EQ(Scalar(QStringLiteral("select string_agg(a || b, ',' order by a) from loose")), QStringLiteral("1x;,2x;,3x;"));
    // The last statement appears in the debug log even though the count above shows it never ran.
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("insert into loose (a) values (5)")));
}

}  // namespace
