// SPDX-License-Identifier: MIT
// An insert whose every value is a parameter converted for its own column runs
// without the table's CHECK constraints. It must store and refuse exactly what
// the same insert with its checks does, for every column type, and only such
// an insert may lose its checks.

#include "DacTestUtil.h"

#include "UAccessDatabase.h"

#include <sqlite3.h>

#include <QDateTime>
#include <cmath>
#include <limits>

namespace {

const char* const Columns = "[t] Text(5), [m] Memo, [y] Byte, [s] Short, [n] Long, [g] Single, [f] Double, "
                            "[c] Currency, [e] Decimal(6,2), [d] DateTime, [b] YesNo, [x] LongBinary";
const char* const Names[] = {"t", "m", "y", "s", "n", "g", "f", "c", "e", "d", "b", "x"};
const char* const InsertAll = "insert into T ([t],[m],[y],[s],[n],[g],[f],[c],[e],[d],[b],[x]) "
                              "values (:t,:m,:y,:s,:n,:g,:f,:c,:e,:d,:b,:x)";
// The same with a row before, all null: the values tried go into the second row.
const char* const InsertTwo = "insert into T ([t],[m],[y],[s],[n],[g],[f],[c],[e],[d],[b],[x]) "
                              "values (:t0,:m0,:y0,:s0,:n0,:g0,:f0,:c0,:e0,:d0,:b0,:x0), "
                              "(:t,:m,:y,:s,:n,:g,:f,:c,:e,:d,:b,:x)";

// Virtual machine steps of the connection's statement with this text, after one run.
int StepsOf(sqlite3* db, const QString& sqlite)
{
    for (sqlite3_stmt* s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (QString::fromUtf8(sqlite3_sql(s)) == sqlite)
            return sqlite3_stmt_status(s, SQLITE_STMTSTATUS_VM_STEP, 0);
    return -1;
}

QList<QVariant> ValueCorpus()
{
    QList<QVariant> values = {QVariant(), QVariant(true), QVariant(false), QByteArray(), QByteArray("A"),
                              QByteArray("\0\xff", 2), QDateTime(QDate(2024, 2, 29), QTime(10, 0)),
                              QDateTime(QDate(99, 12, 31), QTime(23, 59)), QDate(2024, 1, 1)};
    for (qint64 n : {qint64(0), qint64(-1), qint64(1), qint64(255), qint64(256), qint64(32767), qint64(32768),
                     qint64(-32768), qint64(-32769), qint64(2147483647), qint64(2147483648), qint64(-2147483648),
                     qint64(-2147483649), std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()})
        values << QVariant(n) << QVariant(int(n));
    for (double d : {0.0, -0.5, 1.5, 255.0, 1234.565, 9999.995, 3.4e38, 3.5e38, 1e300, -1.7976931348623157e308,
                     922337203685477.0, 922337203685478.0, 1e-320, std::nan(""), HUGE_VAL, -HUGE_VAL})
        values << QVariant(d);
    for (const char* text :
         {"", "12", "12.0", " 12", "1e3", "0x10", "abc", "abcde", "abcdef", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
          "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", "null", "true",
          "false", "yes", "no", "-1", "255", "256", "-32769", "2147483648", "1e300", "1e39", "-3.5e38",
          "922337203685478", "1234.567", "9999.99", "10000", "-0.001", "0.005", "1,5", "$12", "12%", "soon", "now",
          "2024-02-29 10:00:00", "2023-02-29 10:00:00", "2024-02-29", "0099-12-31 23:59:59", "0100-01-01 00:00:00",
          "9999-12-31 23:59:59", "10000-01-01 00:00:00", "2024-01-01T12:00:00", "2024-01-01 24:00:00",
          "2024-12-32 00:00:00", "2024-01-01 12:00:00.5", "12:30", "1/2/2024", "2024-01-01 00:00:00Z"})
        values << QVariant(QString::fromUtf8(text));
    values << QVariant(QString::fromUtf8("a\0b", 3));
    // Surrogates alone count one character each; a pair counts one for both.
    const QChar high(0xD83D), low(0xDC00);
    values << QVariant(QStringLiteral("x") + QString(300, low)) << QVariant(QString(6, low))
           << QVariant(QString(3, high) + QString(3, low)) << QVariant(QString(low) + QString(high) + QStringLiteral("abcd"));
    return values;
}

class ConvertedInsertTest : public AccessDbTest {
protected:
    // A second file whose table T is the same but for a column with a
    // default, which the insert leaves out: its insert keeps the checks.
    void SetUp() override
    {
        AccessDbTest::SetUp();
        Exec(QStringLiteral("create table T (%1)").arg(QLatin1String(Columns)));
        AccessEngine::CreateDatabaseFile(CheckedPath);
        Checked.SetProviderName(QStringLiteral("Access"));
        Checked.SetDatabase(CheckedPath);
        Checked.Open();
        Checked.ExecSQL(QStringLiteral("create table T (%1, [z] Long default 0)").arg(QLatin1String(Columns)));
    }

    // What inserting one value into column of T leaves: the value as stored
    // (in the last row) with its storage class, or the error.
    static QString Outcome(TUniConnection& connection, TUniQuery& insert, const char* column, const QVariant& value)
    {
        connection.ExecSQL(QStringLiteral("delete from T"));
        for (int k = 0; k < insert.ParamCount(); ++k)
            insert.Params()[k].Clear();
        insert.ParamByName(QLatin1String(column)).SetValue(value);
        const QString error = ErrorOf([&] { insert.Execute(); });
        if (!error.isEmpty())
            return QStringLiteral("error: ") + error;
        TUniQuery q(&connection);
        q.SetSQL(QStringLiteral("select typeof([%1]), [%1] from T order by rowid desc").arg(QLatin1String(column)));
        q.Open();
        return q.Fields(0).AsString() + u'|' + q.Fields(1).AsString();
    }

    QString CheckedPath = Dir.File(QStringLiteral("checked.accdb"));
    TUniConnection Checked;
};

}  // namespace

TEST_F(ConvertedInsertTest, StoresAndRefusesWhatTheChecksDo)
{
    for (const char* sql : {InsertAll, InsertTwo}) {
        SCOPED_TRACE(sql);
        TUniQuery fast(&Connection);
        TUniQuery checked(&Checked);
        for (TUniQuery* q : {&fast, &checked}) {
            q->SetSQL(QString::fromLatin1(sql));
            q->Prepare();
        }
        int compared = 0;
        for (const char* column : Names)
            for (const QVariant& value : ValueCorpus()) {
                SCOPED_TRACE(std::string(column) + " = " + value.toString().toStdString() + " (" + (value.isValid() ? value.typeName() : "null") + ")");
                EXPECT_EQ(Outcome(Connection, fast, column, value), Outcome(Checked, checked, column, value));
                ++compared;
            }
        EXPECT_GT(compared, 1000);

        // Only the first runs without its checks: a fraction of the steps.
        const QString sqlite = TAccessStatement(*Connection.Engine(), QString::fromLatin1(sql)).Translation().Statements.first();
        const int fastSteps = StepsOf(Connection.Engine()->Handle(), sqlite);
        const int checkedSteps = StepsOf(Checked.Engine()->Handle(), sqlite);
        EXPECT_GT(fastSteps, 0);
        EXPECT_LT(2 * fastSteps, checkedSteps);
    }
}

TEST_F(ConvertedInsertTest, OnlyInsertsOfOwnConvertedParametersLoseTheChecks)
{
    Exec(QStringLiteral("create table D ([a] Long, [b] Long default 5)"));
    Exec(QStringLiteral("create table K ([a] Long, [b] Long)"));
    Exec(QStringLiteral("create table W ([a] Long)"));
    Connection.Engine()->ExecNative(
        QStringLiteral("create trigger copy_w after insert on W begin insert into K (a, b) values (new.a, 'x'); end"));
    Connection.Engine()->ExecNative(QStringLiteral("create table U (a INT CONSTRAINT \"ck$type$a\" CHECK(a > 0))"));
    // An AutoNumber key is SQLite's rowid, whose column has no checks.
    Exec(QStringLiteral("create table A ([id] Counter primary key, [a] Long)"));
    // A column without a type has no check of its own: this one is the user's.
    Connection.Engine()->ExecNative(QStringLiteral("alter table K add column [c] CHECK(c > 0)"));
    const struct {
        const char* Sql;
        bool WithoutChecks;
    } rows[] = {
        {InsertAll, true},
        {"insert into T ([t], [n]) values (:a, :b)", true},
        {"INSERT INTO T ([n]) VALUES (:n)", true},
        {"insert into T ([n], [s]) values (:n, 5)", false},
        {"insert into T ([n], [s]) values (:n, :n)", false},
        {"insert into T ([n], [s]) values (:n, :s), (:s, :n)", false},
        {"insert into T ([n], [s]) values (:n, :s), (:n2, :s2), (:n3, :s3)", true},
        {"insert into T ([n], [s]) values (:n, :s), (:n2, :s2 + 1)", false},
        {"insert into T ([n], [s]) values (:n, :s), (:n2, 5)", false},
        {"insert into T ([n]) values (:n + 1)", false},
        {"insert into T ([n]) select [n] from T where [n] = :n", false},
        {"insert into D ([a]) values (:a)", false},
        {"insert into D ([a], [b]) values (:a, :b)", true},
        {"insert into U ([a]) values (:a)", false},
        {"insert into A ([a]) values (:a)", true},
        {"insert into A ([id], [a]) values (:i, :a)", true},
        {"insert into K ([a], [b]) values (:a, :b)", false},
        // A trigger may write into other tables, whose checks it must meet.
        {"insert into W ([a]) values (:a)", false},
        {"update T set [n] = :n", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Sql);
        const TAccessStatement statement(*Connection.Engine(), QString::fromLatin1(r.Sql));
        EXPECT_EQ(statement.Translation().ValuesConverted, r.WithoutChecks);
    }
    // The trigger's row breaks a check of K: the insert into W is refused.
    TUniQuery intoW(&Connection);
    intoW.SetSQL(QStringLiteral("insert into W ([a]) values (:a)"));
    intoW.ParamByName(QStringLiteral("a")).SetValue(1);
    EXPECT_NE(ErrorOf([&] { intoW.Execute(); }), QString());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from K")), QStringLiteral("0"));
    // The flag that leaves the checks out never outlasts the compiling.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from T")), QStringLiteral("0"));
    EXPECT_NE(ErrorOf([&] { Connection.Engine()->ExecNative(QStringLiteral("insert into T (n) values ('text')")); }),
              QString());
}
