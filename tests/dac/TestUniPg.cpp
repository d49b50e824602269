#include "PgTestUtil.h"

#include "UBoundRow.h"
#include "UUniProvider.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <functional>

namespace {

QString ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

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
             c.SetServer(QString());
             c.SetUsername(QString());
             c.SetPassword(QString());
             c.SetSpecificOption(QStringLiteral("ConnectionURI"),
                                 QStringLiteral("postgresql://ambertide:ambertide@/postgres?host=") + QStringLiteral(AMBERTIDE_PG_DIR));
         },
         ""},
        {"unknown provider", [](TUniConnection& c) { c.SetProviderName(QStringLiteral("Oracle")); }, "Provider \"Oracle\" is not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TUniConnection connection;
        SetTestServer(connection, QStringLiteral("postgres"));
        c.change(connection);
        const QString error = ErrorOf([&] { connection.Open(); });
        if (*c.says == 0) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(connection.Connected());
            EXPECT_NE(connection.PgSession(), nullptr);
            EXPECT_EQ(connection.Engine(), nullptr);
            EXPECT_TRUE(connection.ServerVersion().startsWith(QStringLiteral("PostgreSQL 1"))) << connection.ServerVersion().toStdString();
        } else {
            EXPECT_TRUE(error.contains(QLatin1String(c.says))) << error.toStdString();
            EXPECT_FALSE(connection.Connected());
            EXPECT_EQ(connection.PgSession(), nullptr);
        }
    }
}

// A value bound as a parameter into a column of a type, read back.
struct TRoundTrip {
    const char* name;
    const char* columnType;
    QVariant value;
    TFieldType fieldType;
    QVariant expected;  // what the field reads (invalid: NULL)
    const char* text;   // what AsString shows
};

class UniPgValues : public PgDbTest {};

TEST_F(UniPgValues, ParametersAndFieldsRoundTrip)
{
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 250), Qt::UTC);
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
    // A zone with minutes in its offset, whatever the server's own is.
    Exec(QStringLiteral("set time zone 'Asia/Kolkata'"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("drop table if exists v; create table v (id serial primary key, x %1)").arg(QLatin1String(c.columnType)));
        TUniQuery insert(&Connection);
        insert.SetSQL(QStringLiteral("insert into v (x) values (:x)"));
        insert.ParamByName(QStringLiteral("x")).SetValue(c.value);
        insert.Execute();
        EXPECT_EQ(insert.RowsAffected(), 1);

        TUniQuery select(&Connection);
        select.SetSQL(QStringLiteral("select x from v where x is not distinct from :x::%1").arg(QLatin1String(c.columnType)));
        select.ParamByName(QStringLiteral("x")).SetValue(c.value);
        select.Open();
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
        if (c.fieldType != ftBlob) {
            EXPECT_EQ(f.AsString(), QString::fromUtf8(c.text));
        }
        select.Next();
        EXPECT_TRUE(select.Eof());
    }
    // The length of a varchar field is the column's.
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("select x from v"));
    Exec(QStringLiteral("drop table v; create table v (x varchar(12))"));
    q.Open();
    EXPECT_EQ(q.Fields(0).Size(), 12);
}

}  // namespace
