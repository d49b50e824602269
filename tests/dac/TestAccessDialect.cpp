// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UAccessDateText.h"
#include "UAccessSqlTranslator.h"
#include "UAccessTypes.h"
#include "UException.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

namespace {

// Constructs a translator with a null argument and joins the statements it yields with " ;; ". A
// second statement, such as a counter trigger, then shows after that separator in one comparable
// string.
QString Translated(const char* sql)
{
    TAccessSqlTranslator translator(nullptr);
    return translator.Translate(QString::fromUtf8(sql)).Statements.join(QStringLiteral(" ;; "));
}

// Gives the message of an Exception thrown while translating, or an empty string when translation
// succeeds; exceptions of other types pass through.
QString ErrorOfTranslation(const char* sql)
{
    try {
        Translated(sql);
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

}  // namespace

// A bracketed name becomes a double-quoted one, with inner quotes doubled. TOP n moves to a
// trailing LIMIT n, inside a subquery too, and a trailing semicolon is dropped. #...# dates become
// 'YYYY-MM-DD HH:MM:SS' texts, with 1/31/2020 10:00 PM read month first as 22:00. & becomes ||,
// and :p, :q, :P become ?1, ?2, ?1, a repeated name reusing its number whatever its case. * and ?
// in LIKE become % and _, and True and False become -1 and 0. Text inside quotes or after -- is
// left as is.
TEST(AccessDialect, TranslatesToSqlite)
{
    const struct {
        const char* Access;
        const char* Sqlite;
    } cases[] = {
        {"select * from [My Table]", "select * from \"My Table\""},
        {"select [a\"b] from t", "select \"a\"\"b\" from t"},
        {"select top 10 a from t", "select a from t LIMIT 10"},
        {"select distinct top 5 [a] from t order by a;", "select distinct \"a\" from t order by a LIMIT 5"},
        {"select * from (select top 2 a from t) x", "select * from (select a from t LIMIT 2) x"},
        {"select * from t where d = #2020-01-31#", "select * from t where d = '2020-01-31 00:00:00'"},
        {"select * from t where d < #1/31/2020 10:00 PM#", "select * from t where d < '2020-01-31 22:00:00'"},
        {"select \"it's\" & [b] from t", "select 'it''s' || \"b\" from t"},
        {"select * from t where a = :p and b = :q or c = :P", "select * from t where a = ?1 and b = ?2 or c = ?1"},
        {"select 'a:b [c] #d# &e' from t", "select 'a:b [c] #d# &e' from t"},
        {"select * from t -- [x] :y", "select * from t -- [x] :y"},
        {"select * from t where n like 'a*b?'", "select * from t where n like 'a%b_'"},
        {"update t set yn = True, n = FALSE", "update t set yn = -1, n = 0"},
        {"delete * from t where 1=1", "delete from t where 1=1"},
        {"create unique index ix on [t] ([a]) with primary", "create unique index ix on \"t\" (\"a\")"},
        {"create index ix on t (a, b)", "create index ix on t (a, b)"},
        {"drop index ix on [t]", "drop index ix"},
        {"drop table [t]", "drop table \"t\""},
        {"pragma integrity_check", "pragma integrity_check"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Access);
        EXPECT_EQ(Translated(c.Access), QString::fromUtf8(c.Sqlite));
    }
}

TEST(AccessDialect, CreateTableGetsEngineTypesAndChecks)
{
    // A Counter that is the whole primary key, a text with a length and a yes/no column, each
    // looked for in the translated DDL below.
    const QString sql = Translated("create table [T] ([id] Counter, [n] text(10) not null, [yn] YESNO,"
                                   " CONSTRAINT pk_T PRIMARY KEY([id]))");
    // The Counter takes the key inline as INTEGER ... PRIMARY KEY AUTOINCREMENT under the key's
    // own constraint name, so the table-level PRIMARY KEY clause is left out. Checks are named
    // ck$<kind>$<column>.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("create table \"T\" (\"id\" INTEGER CONSTRAINT \"pk_T\" PRIMARY KEY AUTOINCREMENT, "
                                              "\"n\" VARCHAR(10) not null CONSTRAINT \"ck$type$n\" CHECK(")))
        << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("CONSTRAINT \"ck$length$n\" CHECK(length(\"n\")<=10)")));
    // Yes/no is declared BIT and accepts only -1 and 0, the values True and False translate to.
    EXPECT_TRUE(sql.contains(QStringLiteral("\"yn\" BIT CONSTRAINT \"ck$type$yn\" CHECK(\"yn\" IN (-1,0)))"))) << sql.toStdString();
    EXPECT_FALSE(sql.contains(QStringLiteral("PRIMARY KEY(\"id\")")));

    // A counter beside another key is numbered by a trigger.
    const QString other = Translated("create table u ([n] Counter, [k] Text(5), CONSTRAINT pk PRIMARY KEY([k]))");
    EXPECT_TRUE(other.contains(QStringLiteral("\"n\" COUNTER CONSTRAINT")));
    // The trigger is a second statement after the CREATE TABLE, named <table>$counter$<column>,
    // and the counter column keeps the declared type COUNTER.
    EXPECT_TRUE(other.contains(QStringLiteral(" ;; CREATE TRIGGER \"u$counter$n\" AFTER INSERT ON \"u\"")));
}

// Each refusal must give the exact message: a statement kind outside the list, an empty statement,
// TOP with PERCENT, a text left open, month 13 in a date literal, a bracket left open, and a text
// length of 0.
TEST(AccessDialect, RefusedStatements)
{
    const struct {
        const char* Sql;
        const char* Error;
    } cases[] = {
        {"truncate table t", "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {"  ;", "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."},
        {"select top 10 percent * from t", "TOP 10 PERCENT is not supported by this database engine."},
        {"select 'abc from t", "Syntax error in string in query expression ''abc from t'."},
        {"select #2020-13-45# from t", "Syntax error in date in query expression '#2020-13-45#'."},
        {"select [abc from t", "Invalid bracketing of name '[abc from t'."},
        {"create table t ([a] Text(0))", "Syntax error in field definition. Unknown type \"Text(0)\" of field \"a\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(ErrorOfTranslation(c.Sql), QString::fromUtf8(c.Error));
    }
}

TEST(AccessDialect, ParameterNames)
{
    // Each name comes back once, with its first spelling kept, so :A is the same parameter as :a.
    EXPECT_EQ(TAccessSqlTranslator::ParamNames(QStringLiteral("insert into t values (:a, :b, :A)")), (QStringList{"a", "b"}));
    // A colon inside quotes, inside brackets or after -- starts no parameter.
    EXPECT_EQ(TAccessSqlTranslator::ParamNames(QStringLiteral("select ':x', [:y] from t -- :z")), QStringList());
    // An unterminated text does not stop the parameter scan of a statement being typed.
    EXPECT_EQ(TAccessSqlTranslator::ParamNames(QStringLiteral("select :p_Order_Date_0, 'abc")), (QStringList{"p_Order_Date_0"}));
}

TEST(AccessDialect, DeclaredTypesReadBack)
{
    const struct {
        const char* Ddl;
        const char* Declared;
    } cases[] = {
        {"Text(50)", "VARCHAR(50)"}, {"varchar", "VARCHAR(255)"}, {"MEMO", "LONGCHAR"}, {"Long", "INT"},
        {"Numeric(8,3)", "DECIMAL BLOB(8,3)"}, {"decimal", "DECIMAL BLOB(18,0)"}, {"Float", "DOUBLE"}, {"Money", "CURRENCY"},
        {"TimeStamp", "DATETIME"}, {"Yes/No", nullptr}, {"YESNO", "BIT"}, {"OLE Object", "LONGBINARY"},
        {"AutoNumber", "COUNTER"}, {"Text(255)", "VARCHAR(255)"}, {"Text(256)", nullptr}, {"Decimal(29,0)", nullptr},
        {"Long(5)", nullptr}, {"Blob", nullptr}, {"BigInt", "BIGINT"}, {"Large Number", "BIGINT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ddl);
        TAccessColumnType t;
        const bool ok = TAccessColumnType::TryParse(QString::fromLatin1(c.Ddl), t);
        EXPECT_EQ(ok, c.Declared != nullptr);
        if (ok) {
            EXPECT_EQ(t.DeclaredType(), QString::fromLatin1(c.Declared));
            // What the file keeps reads back as the same kind.
            const TAccessColumnType back = TAccessColumnType::FromDeclared(t.DeclaredType());
            EXPECT_EQ(back.DeclaredType(), t.DeclaredType());
        }
    }
    // Columns that other SQLite tools wrote are read by affinity; a BIGINT
    // is a BigInt, whose 64 bits SQLite keeps.
    EXPECT_EQ(TAccessColumnType::FromDeclared(QStringLiteral("BIGINT")).TypeName(), QStringLiteral("BIGINT"));
    // Only BIGINT reads back as BigInt: int8 falls to INTEGER, nvarchar(max) to LONGCHAR and blob
    // to LONGBINARY.
    EXPECT_EQ(TAccessColumnType::FromDeclared(QStringLiteral("int8")).TypeName(), QStringLiteral("INTEGER"));
    EXPECT_EQ(TAccessColumnType::FromDeclared(QStringLiteral("nvarchar(max)")).TypeName(), QStringLiteral("LONGCHAR"));
    EXPECT_EQ(TAccessColumnType::FromDeclared(QStringLiteral("blob")).TypeName(), QStringLiteral("LONGBINARY"));
    // Files written before decimals kept their digits as text.
    EXPECT_EQ(TAccessColumnType::FromDeclared(QStringLiteral("DECIMAL(8,3)")).DataScale(), 3);
}

// 02/03/2020 reads month first as February 3, while 31/01/2020 can only be day first. The
// two-digit years 20 and 99 become 2020 and 1999. A time alone lands on 1899-12-30: 12:00 AM is
// midnight and 13:00 PM is refused. A fraction of a second is dropped. February 29 passes in 2020
// but not in 2019, and year 0099, an empty text and a bare 12345 are refused.
TEST(AccessDateText, ReadsTheFormsOfTheDateParser)
{
    const struct {
        const char* Text;
        const char* Stored;  // nullptr: refused
    } cases[] = {
        {"2020-01-31", "2020-01-31 00:00:00"},
        {"2020-01-31 10:15:00", "2020-01-31 10:15:00"},
        {"2020-01-31T10:15:00", "2020-01-31 10:15:00"},
        {"2020/1/5 7:05", "2020-01-05 07:05:00"},
        {"01/31/2020", "2020-01-31 00:00:00"},
        {"31/01/2020", "2020-01-31 00:00:00"},
        {"02/03/2020", "2020-02-03 00:00:00"},
        {"20-01-31", "2020-01-31 00:00:00"},
        {"99-12-31", "1999-12-31 00:00:00"},
        {"31.01.2020 10:15:00", "2020-01-31 10:15:00"},
        {"31 jan 2020 10:15:00", "2020-01-31 10:15:00"},
        {"Jan 31 2020", "2020-01-31 00:00:00"},
        {"20 jan 31", "2020-01-31 00:00:00"},
        {"Fri, 31 Jan 2020 10:15:00", "2020-01-31 10:15:00"},
        {"10:15:00 PM", "1899-12-30 22:15:00"},
        {"12:00 AM", "1899-12-30 00:00:00"},
        {"2020-01-31 10:15:00.123456", "2020-01-31 10:15:00"},
        {"2020-02-29", "2020-02-29 00:00:00"},
        {"2019-02-29", nullptr},
        {"13/13/2020", nullptr},
        {"2020-01-31 25:00", nullptr},
        {"13:00 PM", nullptr},
        {"", nullptr},
        {"abc", nullptr},
        {"0099-01-01", nullptr},
        {"12345", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        QString stored;
        const bool ok = TryParseAccessDateText(QString::fromLatin1(c.Text), stored);
        EXPECT_EQ(ok, c.Stored != nullptr);
        if (ok) {
            EXPECT_EQ(stored, QString::fromLatin1(c.Stored));
        }
    }
    QString stored;
    // A serial counts days from 1899-12-30, with the time of day as the fraction: 43861 days reach
    // 2020-01-31 and .5 adds 12 hours. Serial 0 is the base date itself.
    ASSERT_TRUE(TryAccessDateFromSerial(43861.5, stored));
    EXPECT_EQ(stored, QStringLiteral("2020-01-31 12:00:00"));
    ASSERT_TRUE(TryAccessDateFromSerial(0, stored));
    EXPECT_EQ(stored, QStringLiteral("1899-12-30 00:00:00"));
}

// A date is rewritten by the calendar alone: zones whose clocks skip the
// value's midnight (Santiago on 2024-09-08, Beirut on 2024-03-31) or a whole
// day (Apia's 2011-12-30) neither move nor drop it.
TEST(AccessDateText, NoZoneMovesOrDropsADate)
{
    // Both the value and whether TZ was set are kept, so the destructor can restore an unset
    // variable as unset rather than as empty.
    const QByteArray saved = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    struct TRestore {
        QByteArray Zone;
        bool Had;
        // Runs on any exit from the test body and calls tzset, so the C library stops using the
        // last test zone.
        ~TRestore()
        {
            if (Had)
                qputenv("TZ", Zone);
            else
                qunsetenv("TZ");
            tzset();
        }
    } restore{saved, hadZone};
    const struct {
        const char* Text;
        const char* Stored;
    } cases[] = {
        {"2024-09-08", "2024-09-08 00:00:00"},
        {"2024-09-08T00:30:00", "2024-09-08 00:30:00"},
        {"2024-03-31 00:15", "2024-03-31 00:15:00"},
        {"2024-03-31 02:30:00", "2024-03-31 02:30:00"},
        {"2011-12-30", "2011-12-30 00:00:00"},
        {"12/30/2011 11:59 PM", "2011-12-30 23:59:00"},
    };
    // Setting TZ alone does not change the zone the C library uses; tzset makes it reread the
    // variable before each zone's round of parses.
    for (const char* zone : {"UTC", "America/Santiago", "Asia/Beirut", "Europe/Berlin", "Pacific/Apia"}) {
        qputenv("TZ", zone);
        tzset();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.Text);
            QString stored;
            EXPECT_TRUE(TryParseAccessDateText(QString::fromLatin1(c.Text), stored));
            EXPECT_EQ(stored, QString::fromLatin1(c.Stored));
        }
    }
}
