// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UException.h"
#include "UPgDatabase.h"

#include <gtest/gtest.h>

namespace {

// The server that the test fixture started: a socket in this folder, the
// superuser "ambertide" with the password "ambertide".
TPgConnectParams TestServer(const QString& database = QStringLiteral("postgres"))
{
    TPgConnectParams p;
    // The host is a folder path, which libpq takes as the directory of a Unix-domain socket rather
    // than as a network host.
    p.Host = QStringLiteral(AMBERTIDE_PG_DIR);
    p.Database = database;
    p.Username = QStringLiteral("ambertide");
    p.Password = QStringLiteral("ambertide");
    return p;
}

// Constructing TPgDatabase connects, and the object is dropped at once. Only the thrown message
// matters, and an empty result means the connection succeeded.
QString ConnectError(const TPgConnectParams& params)
{
    try {
        TPgDatabase db(params);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST(PgDatabase, ALogonSaysWhatFailed)
{
    TTestDir empty;  // a socket folder where no server listens
    const struct {
        const char* name;
        std::function<void(TPgConnectParams&)> change;
        TPgConnectFault fault;
        const char* says;
    } cases[] = {
        {"wrong password", [](TPgConnectParams& p) { p.Password = QStringLiteral("wrong"); },
         TPgConnectFault::Authentication, "the user name or password is wrong"},
        {"unknown user", [](TPgConnectParams& p) { p.Username = QStringLiteral("nobody_here"); },
         TPgConnectFault::Authentication, "the user name or password is wrong"},
        {"no server", [&](TPgConnectParams& p) { p.Host = empty.Path(); }, TPgConnectFault::Refused,
         "no server answers there"},
        {"missing database", [](TPgConnectParams& p) { p.Database = QStringLiteral("no_such_db"); },
         TPgConnectFault::DatabaseMissing, "the database does not exist"},
        {"unknown host", [](TPgConnectParams& p) { p.Host = QStringLiteral("no-such-host.invalid"); },
         TPgConnectFault::HostUnknown, "the host name is unknown"},
    };
    // Each case changes one field of a working set of parameters, so the message must name that
    // one fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPgConnectParams params = TestServer();
        c.change(params);
        const QString message = ConnectError(params);
        // Describe() is called on the changed parameters, so the message must name the place that
        // was actually tried.
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to PostgreSQL at ") + params.Describe()))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.says))) << message.toStdString();
        // libpq's own words follow, in parentheses.
        EXPECT_TRUE(message.endsWith(QLatin1Char(')'))) << message.toStdString();
        // The text after ". (" is libpq's own message. FaultOf must classify that raw text back
        // into the same fault the message reported.
        const qsizetype open = message.indexOf(QStringLiteral(". ("));
        ASSERT_GT(open, 0);
        EXPECT_EQ(TPgDatabase::FaultOf(message.mid(open + 3)), c.fault);
    }
    // The unchanged parameters connect, so each failure above comes from its one change.
    EXPECT_EQ(ConnectError(TestServer()), QString());
}

TEST(PgDatabase, AConnectionUriWorksAndNamedFieldsWin)
{
    TPgConnectParams params;
    // The URI names no_such_db while the Database field names postgres. current_database() reports
    // which one won.
    params.Uri = QStringLiteral("postgresql://ambertide:ambertide@/no_such_db?host=") + QStringLiteral(AMBERTIDE_PG_DIR);
    params.Database = QStringLiteral("postgres");
    TPgDatabase db(params);
    EXPECT_EQ(db.Rows(QStringLiteral("select current_database()")), (std::vector<QStringList>{{"postgres"}}));
    EXPECT_FALSE(db.ServerVersion().isEmpty());
}

TEST(PgDatabase, StatementsQueriesAndCopy)
{
    TPgDatabase db(TestServer());
    db.Exec(QStringLiteral("drop table if exists pg_t; create table pg_t (id integer primary key, name text)"));
    // COPY text format: a tab separates fields and \N stands for NULL. The third name holds UTF-8
    // bytes. Copy returns the rows taken, here 3.
    EXPECT_EQ(db.Copy(QStringLiteral("copy pg_t from stdin"), "1\tAnna\n2\t\\N\n3\tZo\xc3\xab\n"), 3);
    // Only ids 2 and 3 match id > 1, so Exec reports 2 rows changed.
    EXPECT_EQ(db.Exec(QStringLiteral("update pg_t set name = 'x' where id > 1")), 2);
    EXPECT_EQ(db.Rows(QStringLiteral("select id, name from pg_t where id >= $1 order by id"), {QStringLiteral("1")}),
              (std::vector<QStringList>{{"1", "Anna"}, {"2", "x"}, {"3", "x"}}));
    // A refused row refuses the whole copy, with the server's reason.
    try {
        // The first line is a valid row, but the second has "five" for an integer. The server
        // rejects the whole copy.
        db.Copy(QStringLiteral("copy pg_t from stdin"), "4\tok\nfive\tbad\n");
        FAIL() << "the copy was taken";
    } catch (const EPgError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("invalid input syntax for type integer"))) << e.Message().toStdString();
        EXPECT_EQ(e.CopyLine(), 2);  // where the server stopped, for sending the rows again
    }
    // Still 3 rows: id 4 from the refused copy was not kept.
    EXPECT_EQ(db.Rows(QStringLiteral("select count(*) from pg_t")), (std::vector<QStringList>{{"3"}}));
    EXPECT_THROW(db.Exec(QStringLiteral("select * from no_such_table")), Exception);
    db.Exec(QStringLiteral("drop table pg_t"));
}

}  // namespace

namespace {

TEST(PgDatabase, AMessageNeverShowsThePasswordOfAUri)
{
    TTestDir empty;  // no server: every attempt fails
    // Every URI gets the empty socket folder through %1. The password is parsed, and then the
    // connection fails, so the message is built with the password present.
    const QString socket = QStringLiteral("host=") + empty.Path();
    // The password appears as the userinfo of a URI, as a URI query parameter, as a keyword/value
    // pair, and as a quoted value with a space and an escaped quote.
    const char* const uris[] = {
        "postgresql://ambertide:s3cret@/postgres?%1",
        "postgres://ambertide:s3cret@/postgres?%1&application_name=x",
        "postgresql:///postgres?password=s3cret&%1",
        "dbname=postgres password=s3cret %1",
        "dbname=postgres password = 's3 cret\\'s' %1",
    };
    for (const char* uri : uris) {
        SCOPED_TRACE(uri);
        TPgConnectParams params;
        params.Uri = QString::fromLatin1(uri).arg(socket);
        const QString message = ConnectError(params);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to PostgreSQL at "))) << message.toStdString();
        // Every password variant starts with these two characters, so any fragment of it, even one
        // cut at the space or the quote, fails the test.
        EXPECT_FALSE(message.contains(QLatin1String("s3"))) << message.toStdString();
        // The database name must still appear, so stripping the password must not strip the rest
        // of the target.
        EXPECT_TRUE(message.contains(QLatin1String("postgres"))) << message.toStdString();
    }
}

}  // namespace
