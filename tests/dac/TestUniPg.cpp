// SPDX-License-Identifier: MIT
#include "PgTestUtil.h"

#include "UBoundRow.h"
#include "UAccessEngine.h"
#include "UUniMetaData.h"
#include "UUniProviders.h"
#include "UUniScript.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <functional>

namespace {

TEST(UniPgConnection, OpensOrSaysWhyNot)
{
    TTestDir empty;  // a socket folder where no server listens
    const struct {
        const char* name;
        std::function<void(TUniConnection&)> change;
        const char* says;  // empty: it opens
    } cases[] = {
        {"good", [](TUniConnection&) {}, ""},
        {"provider name in another letter case", [](TUniConnection& c) { c.SetProviderName(QStringLiteral("postgresql")); }, ""},
        {"wrong password", [](TUniConnection& c) { c.SetPassword(QStringLiteral("wrong")); }, "the user name or password is wrong"},
        {"no server", [&](TUniConnection& c) { c.SetServer(empty.Path()); }, "no server answers there"},
        {"URI instead of fields",
         [](TUniConnection& c) {
             // Server, user and password are emptied so that the ConnectionURI option alone must
             // supply them.
             c.SetServer(QString());
             c.SetUsername(QString());
             c.SetPassword(QString());
             c.SetSpecificOption(QStringLiteral("ConnectionURI"),
                                 QStringLiteral("postgresql://ambertide:ambertide@/postgres?host=") + QStringLiteral(AMBERTIDE_PG_DIR));
         },
         ""},
        {"unknown provider", [](TUniConnection& c) { c.SetProviderName(QStringLiteral("Oracle")); }, "Provider \"Oracle\" is not supported"},
    };
    // Each case starts from the working settings of SetTestServer and changes one thing. An empty
    // says means the connection must open.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUniConnection connection;
        SetTestServer(connection, QStringLiteral("postgres"));
        c.change(connection);
        const QString error = ErrorOf([&] { connection.Open(); });
        if (*c.says == 0) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(connection.Connected());
            // A PostgreSQL connection carries a PgSession and no Access engine, so Engine() stays
            // null.
            EXPECT_NE(connection.PgSession(), nullptr);
            EXPECT_EQ(connection.Engine(), nullptr);
            // The prefix accepts any server whose major version begins with the digit 1.
            EXPECT_TRUE(connection.ServerVersion().startsWith(QStringLiteral("PostgreSQL 1"))) << connection.ServerVersion().toStdString();
        } else {
            EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
            EXPECT_FALSE(connection.Connected());
            // A failed open leaves no session behind.
            EXPECT_EQ(connection.PgSession(), nullptr);
        }
    }
}

// A value bound as a parameter into a column of a type, read back.
struct TRoundTrip {
    const char* name;
    const char* columnType;
    // Set as the parameter both for the insert and for the select that finds the row again.
    QVariant value;
    // The field type the connection must report for columnType.
    TFieldType fieldType;
    QVariant expected;  // what the field reads (invalid: NULL)
    const char* text;   // what AsString shows
};

class UniPgValues : public PgDbTest {};

TEST_F(UniPgValues, ParametersAndFieldsRoundTrip)
{
    // The 250 milliseconds check that the fraction of a second survives the round trip.
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 250), Qt::UTC);
    // -9007199254740993 is one past 2^53 in magnitude, which a double cannot hold exactly.
    // numeric(30,10) carries more digits than a double, so its value stays text. For timestamptz,
    // offset 19800 s is +05:30, so 12:00 there reads back as 06:30 UTC, and AsString shows +05:30
    // because the session zone set below has that offset.
    const TRoundTrip cases[] = {
        {"null", "integer", QVariant(), ftInteger, QVariant(), ""},
        {"integer", "integer", 42, ftInteger, qint64(42), "42"},
        {"negative big integer", "bigint", qint64(-9007199254740993LL), ftLargeint, qint64(-9007199254740993LL), "-9007199254740993"},
        {"small integer from text", "smallint", QStringLiteral("-7"), ftSmallint, qint64(-7), "-7"},
        {"double", "double precision", 0.1, ftFloat, 0.1, "0.1"},
        {"double NaN", "double precision", std::nan(""), ftFloat, QVariant(), "nan"},
        {"exact numeric as double", "numeric(10,2)", 12.5, ftFMTBcd, 12.5, "12.5"},
        {"long numeric stays text", "numeric(30,10)", QStringLiteral("12345678901234567890.0123456789"), ftFMTBcd,
         QStringLiteral("12345678901234567890.0123456789"), "12345678901234567890.0123456789"},
        {"boolean", "boolean", true, ftBoolean, true, "True"},
        {"boolean from 0", "boolean", 0, ftBoolean, false, "False"},
        {"text with quotes and a colon", "text", QStringLiteral("it's :not a 'param'"), ftMemo,
         QStringLiteral("it's :not a 'param'"), "it's :not a 'param'"},
        {"varchar with its length", "varchar(12)", QStringLiteral("Zo\u00eb \u20ac"), ftString, QStringLiteral("Zo\u00eb \u20ac"), "Zo\u00eb \u20ac"},
        {"date", "date", QDate(1999, 12, 31), ftDate, QDate(1999, 12, 31), "1999-12-31"},
        {"timestamp keeps milliseconds", "timestamp", stamp, ftDateTime, stamp, "2024-02-29 23:59:58.250"},
        {"timestamp from text", "timestamp", QStringLiteral("2001-02-03 04:05:06"), ftDateTime,
         QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC), "2001-02-03 04:05:06"},
        {"time", "time", QTime(7, 8, 9), ftTime, QTime(7, 8, 9), "07:08:09"},
        {"timestamp with its zone", "timestamptz", QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, 19800), ftDateTime,
         QDateTime(QDate(2024, 7, 1), QTime(6, 30), Qt::UTC), "2024-07-01 12:00:00+05:30"},
        {"bytes with a zero", "bytea", QByteArray("a\0b\xff", 4), ftBlob, QByteArray("a\0b\xff", 4), ""},
    };
    // A zone with minutes in its offset, whatever the server's own is; and a
    // date style that a session must not read with.
    Admin().ExecSQL(QStringLiteral("alter database %1 set DateStyle = 'SQL, DMY'").arg(Name));
    // ALTER DATABASE settings reach only sessions started after it, so the connection reopens to
    // pick up the DMY DateStyle.
    Connection.Close();
    Connection.Open();
    // Asia/Kolkata is UTC+05:30, an offset with minutes in it.
    Exec(QStringLiteral("set time zone 'Asia/Kolkata'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table per case gives the column the case's type and leaves exactly one row to
        // find.
        Exec(QStringLiteral("drop table if exists v; create table v (id serial primary key, x %1)").arg(QLatin1String(c.columnType)));
        TUniQuery insert(&Connection);
        insert.SetSQL(QStringLiteral("insert into v (x) values (:x)"));
        insert.ParamByName(QStringLiteral("x")).SetValue(c.value);
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);

        TUniQuery select(&Connection);
        // "is not distinct from" also matches NULL against NULL, so the null case finds its row.
        // The cast gives the parameter the column's own type.
        select.SetSQL(QStringLiteral("select x from v where x is not distinct from :x::%1").arg(QLatin1String(c.columnType)));
        select.ParamByName(QStringLiteral("x")).SetValue(c.value);
        select.Open();
        // NaN reads back as an invalid QVariant, so this case checks the float with isnan and
        // skips the comparisons below.
        if (QByteArray(c.name) == "double NaN") {
            ASSERT_FALSE(select.Eof());  // NaN equals NaN for the server
            EXPECT_TRUE(std::isnan(select.Fields(0).AsFloat()));
            continue;
        }
        ASSERT_FALSE(select.Eof());
        const TUniField& f = select.Fields(0);
        EXPECT_EQ(f.FieldName(), QStringLiteral("x"));
        EXPECT_EQ(f.DataType(), c.fieldType) << FieldTypeName(f.DataType()).toStdString();
        EXPECT_EQ(f.Value(), c.expected) << f.Value().toString().toStdString();
        // The text form of bytea values is not compared.
        if (c.fieldType != ftBlob) {
            EXPECT_EQ(f.AsString(), QString::fromUtf8(c.text));
        }
        // Exactly one row must match.
        select.Next();
        EXPECT_TRUE(select.Eof());
    }
    // A NUL would cut a text short on its way to the server: the value is refused instead.
    Exec(QStringLiteral("drop table v; create table v (x text)"));
    // The NUL sits at index 2, between "ab" and "cd".
    const QString withNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");
    TUniQuery insert(&Connection);
    insert.SetSQL(QStringLiteral("insert into v (x) values (:x)"));
    // The bound row holds the same text as the parameter, so both roads must give the same
    // refusal.
    TBoundRow row;
    row.Clear(1);
    row.SetText(0, withNul);
    for (bool bound : {false, true}) {
        SCOPED_TRACE(bound ? "bound row" : "parameter");
        insert.ParamByName(QStringLiteral("x")).SetAsString(withNul);
        EXPECT_EQ(ErrorOf([&] { bound ? insert.Execute(row) : insert.Execute(); }),
                  QStringLiteral("A text value holds a NUL character, which PostgreSQL cannot store."));
    }
    // Neither attempt stored a row.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from v")), QStringList({"0"}));

    // The length of a varchar field is the column's.
    TUniQuery q(&Connection);
    // The SQL is set while v still has a text column. The size is taken at Open, after v has
    // become varchar(12).
    q.SetSQL(QStringLiteral("select x from v"));
    Exec(QStringLiteral("drop table v; create table v (x varchar(12))"));
    q.Open();
    EXPECT_EQ(q.Fields(0).Size(), 12);
}

}  // namespace

namespace {

class UniPgStatements : public PgDbTest {};

TEST_F(UniPgStatements, ColonNamesAreParametersOnlyOutsideQuotesCommentsAndCasts)
{
    // A name counts once whatever its letter case or how often it appears. For example, :a and :A
    // give the one parameter a, and 7 + 7 gives 14. Text after :: is a cast, not a parameter.
    const struct {
        const char* sql;
        QStringList params;
        const char* row;  // the statement's one row with every parameter set to "7"
    } cases[] = {
        {"select :a::int + :A::int", {"a"}, "14"},
        {"select ':a', \":b\" from (select 1 as \":b\") t where :c = '7'", {"c"}, ":a|1"},
        {"select E'it\\'s :a', $q$ :b $q$, $$:c$$ -- :d\n/* :e /* :f */ :g */", {}, "it's :a| :b |:c"},
        {"select :first || :second || :first", {"first", "second"}, "777"},
        {"select (array[1,2,3])[2:3]::text, :x_1", {"x_1"}, "{2,3}|7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TUniQuery q(&Connection);
        q.SetSQL(QString::fromUtf8(c.sql));
        QStringList names;
        // Every parameter is set to the text 7. The names are collected in the order the query
        // lists them.
        for (int i = 0; i < q.ParamCount(); ++i) {
            names.append(q.Params()[i].Name());
            q.Params()[i].SetAsString(QStringLiteral("7"));
        }
        EXPECT_EQ(names, c.params);
        q.Open();
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i)
            values.append(q.Fields(i).AsString());
        // The fields are joined with '|' to compare against the case's row.
        EXPECT_EQ(values.join(QLatin1Char('|')), QString::fromUtf8(c.row));
    }
}

TEST_F(UniPgStatements, APreparedStatementRunsAgainWithNewValuesAndBoundRows)
{
    Exec(QStringLiteral("create table t (id integer primary key, name text)"));
    TUniQuery insert(&Connection);
    insert.SetSQL(QStringLiteral("insert into t values (:id, :name)"));
    // Prepared once. The three executes below reuse the statement with new values.
    insert.Prepare();
    for (int i = 1; i <= 3; ++i) {
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(i);
        insert.ParamByName(QStringLiteral("name")).SetAsString(QStringLiteral("n%1").arg(i));
        insert.Execute();
    }
    // The row's values go to the parameters by position, id first and then name.
    TBoundRow row;
    row.Clear(2);
    row.SetVariant(0, 4);
    row.SetText(1, QStringLiteral("from a row"));
    insert.Execute(row);
    // Running a bound row leaves the statement prepared.
    EXPECT_TRUE(insert.Prepared());
    EXPECT_EQ(Rows(QStringLiteral("select id, name from t order by id")),
              QStringList({"1|n1", "2|n2", "3|n3", "4|from a row"}));

    TUniQuery update(&Connection);
    update.SetSQL(QStringLiteral("update t set name = upper(name) where id >= :from"));
    update.ParamByName(QStringLiteral("from")).SetAsInteger(2);
    update.Execute();
    // ids 2, 3 and 4 satisfy id >= 2, so 3 rows change.
    EXPECT_EQ(update.RowsAffected(), 3);

    // Counting in advance wraps the select as the server wants it, with an alias.
    TUniQuery counted(&Connection);
    counted.SetQueryRecCount(true);
    // The trailing semicolon has to be handled when the select is wrapped for counting. ids 2, 3
    // and 4 exceed 1, which gives the count of 3.
    counted.SetSQL(QStringLiteral("select * from t where id > :n;"));
    counted.ParamByName(QStringLiteral("n")).SetAsInteger(1);
    counted.Open();
    EXPECT_EQ(counted.RecordCount(), 3);

    // A closed connection leaves the prepared statement behind; it prepares again after.
    Connection.Close();
    // Closing the connection dropped the prepared state.
    EXPECT_FALSE(insert.Prepared());
    insert.ParamByName(QStringLiteral("id")).SetAsInteger(5);
    // Executing again still stores the row, so the count goes from 4 to 5.
    insert.Execute();
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t")), QStringList({"5"}));
}

TEST_F(UniPgStatements, ErrorsCarryTheServersMessageAndCode)
{
    Exec(QStringLiteral("create table t (id integer primary key)"));
    Exec(QStringLiteral("insert into t values (1)"));
    const struct {
        const char* sql;
        const char* state;
        const char* says;
    } cases[] = {
        {"select * from no_such_table", "42P01", "relation \"no_such_table\" does not exist"},
        {"insert into t values (1)", "23505", "duplicate key value violates unique constraint \"t_pkey\"\nKey (id)=(1) already exists."},
        {"insert into t values ('x')", "22P02", "invalid input syntax for type integer: \"x\""},
        {"selec 1", "42601", "syntax error at or near \"selec\""},
    };
    // Each error is checked through the query, as an EPgError carrying its message and SQLSTATE,
    // and then through the connection's ExecSQL, by message only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        TUniQuery q(&Connection);
        q.SetSQL(QString::fromUtf8(c.sql));
        try {
            q.Execute();
            ADD_FAILURE() << "no error";
        } catch (const EPgError& e) {
            // For the duplicate key, the message holds the server's detail line after a newline.
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.says));
            EXPECT_EQ(e.SqlState(), QLatin1String(c.state));
        }
        // The same through the connection.
        EXPECT_EQ(ErrorOf([&] { Connection.ExecSQL(QString::fromUtf8(c.sql)); }), QString::fromUtf8(c.says));
    }
}

TEST_F(UniPgStatements, ASessionTheServerEndedFailsOnceThenOpensAnew)
{
    Exec(QStringLiteral("create table t (n integer)"));
    TUniQuery insert(&Connection);
    insert.SetSQL(QStringLiteral("insert into t values (:n)"));
    insert.Prepare();
    // The backend pid of this session, kept to prove later that a new session served the retry.
    const QString pid = Rows(QStringLiteral("select pg_backend_pid()")).value(0);
    // Ended for certain: the server asked to wait until the session is gone.
    Admin().ExecSQL(QStringLiteral("select pg_terminate_backend(%1, 10000)").arg(pid));
    insert.ParamByName(QStringLiteral("n")).SetAsInteger(1);
    // The first execute after the termination fails and leaves the connection marked closed.
    EXPECT_FALSE(ErrorOf([&] { insert.Execute(); }).isEmpty());
    EXPECT_FALSE(Connection.Connected());
    // The query prepares itself again on a new session.
    insert.Execute();
    EXPECT_TRUE(Connection.Connected());
    // A different pid shows that a new server session ran the insert.
    EXPECT_NE(Rows(QStringLiteral("select pg_backend_pid()")).value(0), pid);
    // Only the retried insert stored a row.
    EXPECT_EQ(Rows(QStringLiteral("select n from t")), QStringList({"1"}));
}

TEST_F(UniPgStatements, TransactionsSavepointsAndTheLastKey)
{
    Exec(QStringLiteral("create table t (id serial primary key, name text)"));
    Exec(QStringLiteral("create table plain (name text)"));
    // No sequence used yet in this session: no key, and the transaction goes on.
    Connection.StartTransaction();
    EXPECT_TRUE(Connection.InTransaction());
    Exec(QStringLiteral("insert into plain values ('a')"));
    // The plain table uses no sequence, so there is no key yet and 0 is returned.
    EXPECT_EQ(Connection.LastInsertId(), 0);
    Exec(QStringLiteral("insert into t (name) values ('one')"));
    EXPECT_EQ(Connection.LastInsertId(), 1);
    // The savepoint's name holds a space, so it must be quoted when sent.
    Connection.Savepoint(QStringLiteral("before two"));
    Exec(QStringLiteral("insert into t (name) values ('two')"));
    EXPECT_EQ(Connection.LastInsertId(), 2);
    // Rolling back removes 'two'. Release then drops the savepoint, and Commit keeps 'a' and
    // 'one'.
    Connection.RollbackTo(QStringLiteral("before two"));
    Connection.Release(QStringLiteral("before two"));
    Connection.Commit();
    EXPECT_FALSE(Connection.InTransaction());
    EXPECT_EQ(Rows(QStringLiteral("select name from t union all select name from plain order by 1")), QStringList({"a", "one"}));

    // A failed statement spoils the transaction; a rollback ends it.
    Connection.StartTransaction();
    Exec(QStringLiteral("insert into t (name) values ('three')"));
    // id 1 is already taken by 'one', so the insert fails. The transaction stays open, though no
    // further statement can succeed in it.
    EXPECT_FALSE(ErrorOf([&] { Exec(QStringLiteral("insert into t (id) values (1)")); }).isEmpty());
    EXPECT_TRUE(Connection.InTransaction());
    Connection.Rollback();
    // The rollback drops 'three', so the count stays at 1.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t")), QStringList({"1"}));
    Exec(QStringLiteral("insert into t (name) values ('four')"));
    // Sequence values are not given back by a rollback. 'one' took 1, 'two' took 2, 'three' took
    // 3, so 'four' gets 4.
    EXPECT_EQ(Connection.LastInsertId(), 4);
}

}  // namespace

namespace {

class UniPgMetaData : public PgDbTest {
protected:
    void SetUp() override
    {
        PgDbTest::SetUp();
        // The catalog holds a quoted mixed-case table, a second schema, a column dropped from
        // sales.items, a descending unique index, a two-column index and a view.
        Exec(QStringLiteral(
            "create schema sales;"
            "create table public.\"Orders\" (id integer primary key, code varchar(40) not null, amount numeric(10,2) default 0,"
            "  note text, customer integer, region integer);"
            "create unique index orders_code on public.\"Orders\" (code desc);"
            "create index orders_customer_region on public.\"Orders\" (customer, region);"
            "create table sales.items (sku varchar(8) not null, qty bigint, dropped integer, made timestamp);"
            "alter table sales.items drop column dropped;"
            "create unique index items_sku on sales.items (sku);"
            "create view sales.big_items as select sku from sales.items where qty > 100;"));
    }

    // The rows of a kind, values joined by "|", NULL as "-".
    QStringList Meta(const QString& kind, const QStringList& restrictions = {})
    {
        TUniMetaData m(&Connection);
        m.SetMetaDataKind(kind);
        for (const QString& r : restrictions)
            m.Restrictions().Add(r);
        m.Open();
        QStringList rows;
        for (; !m.Eof(); m.Next()) {
            QStringList values;
            for (int i = 0; i < m.FieldCount(); ++i)
                values.append(m.Fields(i).IsNull() ? QStringLiteral("-") : m.Fields(i).AsString());
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }
};

TEST_F(UniPgMetaData, KindsReadTheCatalogPerSchema)
{
    const QString db = Name;
    // Replaces the $db placeholder in the expected rows with this test's database name, which
    // differs per run.
    auto rows = [&](QStringList list) {
        for (QString& r : list)
            r.replace(QStringLiteral("$db"), db);
        return list;
    };
    const struct {
        const char* kind;
        QStringList restrictions;
        QStringList expected;
    } cases[] = {
        {"Schemas", {}, {"public", "sales"}},
        {"Tables", {}, rows({"$db|public|Orders|TABLE", "$db|sales|big_items|VIEW", "$db|sales|items|TABLE"})},
        {"Tables", {"TABLE_TYPE=view"}, rows({"$db|sales|big_items|VIEW"})},
        {"Tables", {"TABLE_SCHEMA=public"}, rows({"$db|public|Orders|TABLE"})},
        // Names compare exactly, as the server's quoted names do.
        {"Tables", {"TABLE_NAME=orders"}, {}},
        {"Columns", {"TABLE_NAME=Orders"},
         rows({"$db|public|Orders|id|1|integer|4|-|-|0|-", "$db|public|Orders|code|2|character varying(40)|40|-|-|0|-",
               "$db|public|Orders|amount|3|numeric(10,2)|10|10|2|1|0", "$db|public|Orders|note|4|text|-|-|-|1|-",
               "$db|public|Orders|customer|5|integer|4|-|-|1|-", "$db|public|Orders|region|6|integer|4|-|-|1|-"})},
        // A dropped column leaves no gap in the positions.
        {"Columns", {"TABLE_SCHEMA=sales", "TABLE_NAME=items"},
         rows({"$db|sales|items|sku|1|character varying(8)|8|-|-|0|-", "$db|sales|items|qty|2|bigint|8|-|-|1|-",
               "$db|sales|items|made|3|timestamp without time zone|8|-|-|1|-"})},
        {"Columns", {"TABLE_NAME=big_items"}, rows({"$db|sales|big_items|sku|1|character varying(8)|8|-|-|1|-"})},
        {"Indexes", {"TABLE_NAME=Orders"},
         rows({"$db|public|Orders|$db|public|Orders_pkey|1|1", "$db|public|Orders|$db|public|orders_code|1|0",
               "$db|public|Orders|$db|public|orders_customer_region|0|0"})},
        {"IndexColumns", {"TABLE_SCHEMA=public", "INDEX_NAME=orders_customer_region"},
         rows({"$db|public|Orders|$db|public|orders_customer_region|customer|1|ASC",
               "$db|public|Orders|$db|public|orders_customer_region|region|2|ASC"})},
        {"IndexColumns", {"INDEX_NAME=orders_code"}, rows({"$db|public|Orders|$db|public|orders_code|code|1|DESC"})},
        // The primary key, else the unique index.
        {"SpecialColumns", {}, rows({"$db|public|Orders|id|1|integer|0", "$db|sales|items|sku|1|character varying(8)|0"})},
    };
    // Rows are compared in full and in order, so both the values and the sort order of each kind
    // are checked.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.restrictions.join(QLatin1Char(',')).toStdString());
        EXPECT_EQ(Meta(QString::fromLatin1(c.kind), c.restrictions), c.expected);
    }
}

TEST_F(UniPgMetaData, AccessHasNoSchemas)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("a.accdb"));
    AccessEngine::CreateDatabaseFile(path);
    TUniConnection access;
    access.SetProviderName(QStringLiteral("Access"));
    access.SetDatabase(path);
    TUniMetaData m(&access);
    // Access has no schemas: the kind yields no rows, yet its SCHEMA_NAME column is still there.
    m.SetMetaDataKind(QStringLiteral("Schemas"));
    m.Open();
    EXPECT_TRUE(m.Eof());
    EXPECT_EQ(m.FieldNames(), QStringList({"SCHEMA_NAME"}));
}

}  // namespace

namespace {

TEST(UniPgScript, SplitsAsTheServerReadsItsText)
{
    TUniConnection pg;
    // Setting only the provider picks the PostgreSQL dialect for splitting. The connection is
    // never opened.
    pg.SetProviderName(QStringLiteral("PostgreSQL"));
    const QString body = QStringLiteral("create function f() returns int language plpgsql as $fn$\n"
                                        "begin -- a ; in a comment\n  perform 1; return 2;\nend $fn$");
    const struct {
        const char* name;
        QString text;
        QStringList statements;
    } cases[] = {
        {"dollar-quoted body", body + QStringLiteral(";\nselect f();"), {body, "select f()"}},
        {"nested tags", "select $a$ $b$ ; $b$ ; $a$; select 2", {"select $a$ $b$ ; $b$ ; $a$", "select 2"}},
        {"$1 is no quote", "prepare p as select $1; execute p(';')", {"prepare p as select $1", "execute p(';')"}},
        {"doubled and escaped quotes", "select 'a'';b', E'c\\';d'; select \"x;\"\"y\" from t",
         {"select 'a'';b', E'c\\';d'", "select \"x;\"\"y\" from t"}},
        {"nested block comment", "/* a /* ; */ ; */ select 1; select 2", {"/* a /* ; */ ; */ select 1", "select 2"}},
        {"begin atomic body with a case",
         "create function g() returns int language sql begin atomic select case when true then 1 end; select 2; end; select 3",
         {"create function g() returns int language sql begin atomic select case when true then 1 end; select 2; end", "select 3"}},
        {"a plain begin ends nothing", "begin; select 1; commit", {"begin", "select 1", "commit"}},
        {"DEFINE lines and empty statements", "DEFINE a=1\n;; select 1;\n", {"select 1"}},
    };
    // Each statement comes back without its closing semicolon. Inside a begin atomic body,
    // semicolons belong to the function until its end, while a plain begin is a statement of its
    // own. DEFINE lines and empty statements give no statements.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TUniScript::SplitStatements(c.text, &pg), c.statements);
    }
    // The Access dialect knows no dollar quotes.
    EXPECT_EQ(TUniScript::SplitStatements(QStringLiteral("select $a$;$a$")).size(), 2);
}

class UniPgScriptRun : public PgDbTest {};

TEST_F(UniPgScriptRun, RunsFunctionsMacrosAndStopsAtTheFirstError)
{
    TUniScript script(&Connection);
    // The DEFINE line sets the macro tab. &tab is replaced outside quotes only. The second insert
    // of 2 breaks the primary key, so the insert of 3 never runs.
    script.SetSQL(QStringLiteral("DEFINE tab=numbers\n"
                                 "create table &tab (n integer primary key, label text);\n"
                                 "create function add_number(v integer) returns void language plpgsql as $$\n"
                                 "begin insert into numbers values (v, 'via ' || 'function; ok'); end $$;\n"
                                 "select add_number(1);\n"
                                 "insert into &tab values (2, '&tab stays in quotes');\n"
                                 "insert into &tab values (2, 'twice');\n"
                                 "insert into &tab values (3, 'never');"));
    ASSERT_EQ(script.Macros().size(), 1u);
    // The macro's value is set from code as well, through MacroByName.
    script.MacroByName(QStringLiteral("tab")).Value = QStringLiteral("numbers");
    QStringList ran;
    // The callback sees each statement after it runs. section(' ', 0, 1) keeps its first two
    // words, such as "create table", and the row count and hasRows flag are recorded beside them.
    script.SetAfterExecute([&](const QString& sql, int rows, bool hasRows) {
        ran.append(QStringLiteral("%1 %2 %3").arg(sql.section(QLatin1Char(' '), 0, 1)).arg(rows).arg(hasRows));
    });
    try {
        script.Execute();
        FAIL() << "the duplicate went through";
    } catch (const EPgError& e) {
        // 23505 is the SQLSTATE for a unique violation.
        EXPECT_EQ(e.SqlState(), QStringLiteral("23505"));
    }
    // The failed insert records nothing: only statements that ran show up, with the select
    // reporting rows and the first insert reporting 1.
    EXPECT_EQ(ran, QStringList({"create table 0 0", "create function 0 0", "select add_number(1) 0 1", "insert into 1 0"}));
    // '&tab' inside quotes stayed literal, and the semicolon inside the function's string did not
    // split the body.
    EXPECT_EQ(Rows(QStringLiteral("select n, label from numbers order by n")),
              QStringList({"1|via function; ok", "2|&tab stays in quotes"}));

    // A script holds its own transactions, and commands no transaction may hold.
    script.SetSQL(QStringLiteral("begin; delete from numbers; rollback; vacuum analyze numbers; "
                                 "create index concurrently numbers_label on numbers (label)"));
    // PostgreSQL runs vacuum and create index concurrently only outside a transaction block. The
    // script must leave them unwrapped, and keep its own begin and rollback.
    script.Execute();
    // The script's rollback undid the delete, so both rows remain.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from numbers")), QStringList({"2"}));
    EXPECT_FALSE(Connection.InTransaction());
}

}  // namespace

namespace {

class UniPgRows : public PgDbTest {};

// A select's rows come as they are read; another command on the connection in
// the middle takes the rest in first, so that neither loses anything.
TEST_F(UniPgRows, OtherCommandsMayRunWhileRowsAreRead)
{
    Exec(QStringLiteral("create table t (n integer)"));
    const struct {
        const char* name;
        std::function<void()> between;
    } cases[] = {
        {"nothing", [] {}},
        {"an insert", [&] { Exec(QStringLiteral("insert into t values (1)")); }},
        {"another query", [&] { EXPECT_EQ(Rows(QStringLiteral("select 41 + 1")), QStringList({"42"})); }},
        {"a transaction", [&] {
             Connection.StartTransaction();
             EXPECT_TRUE(Connection.InTransaction());
             Connection.Commit();
         }},
        {"a metadata read", [&] {
             TUniMetaData m(&Connection);
             m.SetMetaDataKind(QStringLiteral("Tables"));
             m.Open();
             EXPECT_FALSE(m.Eof());
         }},
        {"the session for a copy", [&] { EXPECT_EQ(Connection.PgSession()->Copy(QStringLiteral("copy t from stdin"), "5\n"), 1); }},
    };
    // Each case reads one row, runs its command in the middle, and then reads the rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUniQuery q(&Connection);
        q.SetSQL(QStringLiteral("select n from generate_series(1, 20000) n order by n"));
        q.Open();
        qint64 sum = q.Fields(0).AsLargeInt();
        q.Next();
        c.between();
        // The first row was summed before the loop, so this loop starts from the second.
        for (; !q.Eof(); q.Next())
            sum += q.Fields(0).AsLargeInt();
        // RecNo ends at 20000 and the sum is 1 + 2 + ... + 20000 = 200010000, so no row was lost
        // or read twice.
        EXPECT_EQ(q.RecNo(), 20000);
        EXPECT_EQ(sum, 20000LL * 20001 / 2);
    }
    // While rows come, the connection knows whether a transaction is open.
    for (bool inTransaction : {false, true}) {
        if (inTransaction)
            Connection.StartTransaction();
        TUniQuery q(&Connection);
        q.SetSQL(QStringLiteral("select n from generate_series(1, 3) n"));
        q.Open();
        EXPECT_EQ(Connection.InTransaction(), inTransaction);
        q.Next();
        // The second row of generate_series(1, 3) is 2.
        EXPECT_EQ(q.Fields(0).AsInteger(), 2);
        if (inTransaction)
            Connection.Rollback();
    }
    // A query left in the middle gives the connection back.
    TUniQuery left(&Connection);
    left.SetSQL(QStringLiteral("select n from generate_series(1, 20000) n"));
    left.Open();
    // Closing with most rows unread must free the connection for the next command.
    left.Close();
    // Two rows: one from the insert case and one from the copy case.
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from t")), QStringList({"2"}));
}

TEST_F(UniPgRows, AFailureAmongTheRowsComesAtItsRow)
{
    for (bool interrupted : {false, true}) {
        SCOPED_TRACE(interrupted ? "rows taken in early" : "rows read as they come");
        TUniQuery q(&Connection);
        // n = 1 gives 6 / 2 = 3 and n = 2 gives 6 / 1 = 6. n = 3 divides by zero, so the error
        // belongs to the third row.
        q.SetSQL(QStringLiteral("select 6 / (3 - n) from generate_series(1, 5) n"));
        q.Open();
        EXPECT_EQ(q.Fields(0).AsInteger(), 3);
        // Another command here makes the remaining rows be taken in first. The error must still
        // wait for the third row rather than surface in this command.
        if (interrupted)
            Exec(QStringLiteral("select 1"));
        q.Next();
        EXPECT_EQ(q.Fields(0).AsInteger(), 6);
        // Moving to the third row raises the server's message.
        EXPECT_EQ(ErrorOf([&] { q.Next(); }), QStringLiteral("division by zero"));
        // The connection goes on.
        EXPECT_EQ(Rows(QStringLiteral("select 'on'")), QStringList({"on"}));
    }
}

}  // namespace
