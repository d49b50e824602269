// SPDX-License-Identifier: MIT
// The value checks of new tables against the ones earlier versions wrote into
// their files: both must accept and refuse exactly the same values, and a
// refusal must name the same rule, since the error text comes from it.

#include "TestUtil.h"

#include "UAccessTypes.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// Holds one SQLite database opened on ":memory:". It exists only inside this handle and is
// discarded when the destructor closes it, so each row of the test starts from an empty database.
class TSqliteMemory {
public:
    TSqliteMemory() { sqlite3_open(":memory:", &FDb); }
    ~TSqliteMemory() { sqlite3_close(FDb); }

    // "" when the statement ran, SQLite's message otherwise.
    QString Run(const QString& sql)
    {
        char* error = nullptr;
        // Runs every statement in the text with no row callback. On failure SQLite allocates its
        // message into error; on success error stays null.
        sqlite3_exec(FDb, sql.toUtf8().constData(), nullptr, nullptr, &error);
        const QString message = error ? QString::fromUtf8(error) : QString();
        // The message belongs to SQLite and must be released with sqlite3_free, which does nothing
        // for a null pointer, so the success path needs no branch.
        sqlite3_free(error);
        return message;
    }

private:
    sqlite3* FDb = nullptr;
};

// SQL literals of every storage class, near every bound of the checks.
QStringList ValueCorpus()
{
    // Integers straddle each range bound: 255/256, 32767/32768, 2147483647/2147483648 and the
    // 64-bit maximum. The ten- and eleven-character texts straddle Text(10), once in ASCII and
    // once with é, so that length must count characters. Quoted numbers, blobs, char(0) and
    // type-name words probe what a type check does with a value whose look differs from its
    // storage class.
    QStringList values = {
        "NULL", "0", "1", "-1", "255", "256", "-32768", "-32769", "32767", "32768", "2147483647", "2147483648",
        "-2147483648", "-2147483649", "9223372036854775807", "1.0", "1.5", "-0.5", "255.0", "1e300", "2460000.5",
        "'12'", "'12.0'", "' 12'", "'1e3'", "'0x10'", "'abc'", "''", "'0123456789'", "'01234567890'",
        "'éééééééééé'", "'ééééééééééé'", "char(0)", "'a'||char(0)||'b'", "'null'", "'text'", "'integer'", "'blob'",
        "X''", "X'41'", "X'00FF'", "zeroblob(3)", "CAST('12' AS BLOB)", "'2460000.5'", "'now'",
        "'2024-01-01 00:00:00Z'", "'2024-01-01 00:00:00+01:00'", "'+2024-01-01 00:00:00'", "'2024-1-1 00:00:00'",
        "' 2024-01-01 00:00:00'", "'2024-01-01 00:00:00 '", "'2024-12-31 23:59:59'", "'2024-12-32 00:00:00'",
        "'0100-01-01 00:00:00'", "'0099-12-31 23:59:59'", "'10000-01-01 00:00:00'", "'2024-01-01'",
    };
    // Adds 6 years × 4 months × 5 days × 8 time forms, 960 date texts in all. They cover months 00
    // and 13, day 29 in a leap and a common February, day 31 in April, hour 24, minute and second
    // 60, a fraction, a T separator and a time without seconds. Years 0099 and 0100 sit on either
    // side of the DateTime lower bound.
    for (const char* year : {"0000", "0099", "0100", "2023", "2024", "9999"})
        for (const char* month : {"00", "02", "04", "13"})
            for (const char* day : {"00", "28", "29", "30", "31"})
                for (const char* time : {" 00:00:00", " 23:59:59", " 24:00:00", " 12:60:00", " 12:00:60",
                                         " 12:00:00.5", "T12:00:00", " 12:00"})
                    values.append(QStringLiteral("'%1-%2-%3%4'").arg(year, month, day, time));
    return values;
}

}  // namespace

// For each kind, table o carries the old checks and table n the ones CheckClauses builds, both on
// the same DeclaredType, so column affinity treats a value alike and only the checks can differ.
// Every corpus value goes into both tables, and the two error texts must match, including the
// constraint name SQLite puts in a CHECK failure.
TEST(AccessChecks, NewChecksAcceptAndRefuseWhatTheOldOnesDid)
{
    // One old constraint: its kind, which gives its name through AccessCheckName, and its SQL
    // exactly as the old files hold it.
    struct TOldCheck {
        TAccessCheck Kind;
        const char* Sql;
    };
    const struct {
        const char* Type;
        std::vector<TOldCheck> Old;
    } rows[] = {
        {"Text(10)", {{TAccessCheck::Type, "typeof(\"x\") IN ('text','null')"}, {TAccessCheck::Length, "length(\"x\")<=10"}}},
        {"Memo", {{TAccessCheck::Type, "typeof(\"x\") IN ('text','null')"}}},
        {"Byte", {{TAccessCheck::Type, "typeof(\"x\") IN ('integer','null')"}, {TAccessCheck::Range, "\"x\" BETWEEN 0 AND 255"}}},
        {"Short",
         {{TAccessCheck::Type, "typeof(\"x\") IN ('integer','null')"}, {TAccessCheck::Range, "\"x\" BETWEEN -32768 AND 32767"}}},
        {"Long",
         {{TAccessCheck::Type, "typeof(\"x\") IN ('integer','null')"},
          {TAccessCheck::Range, "\"x\" BETWEEN -2147483648 AND 2147483647"}}},
        {"Counter", {{TAccessCheck::Type, "typeof(\"x\") IN ('integer','null')"}}},
        {"BigInt", {{TAccessCheck::Type, "typeof(\"x\") IN ('integer','null')"}}},
        {"DateTime",
         {{TAccessCheck::Type,
           "\"x\" IS NULL OR (typeof(\"x\")='text' AND coalesce(strftime('%Y-%m-%d %H:%M:%S',julianday(\"x\")),'')=\"x\")"},
          {TAccessCheck::Range, "\"x\">='0100-01-01'"}}},
        {"LongBinary", {{TAccessCheck::Type, "typeof(\"x\") IN ('blob','null')"}}},
    };
    const QStringList values = ValueCorpus();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        TAccessColumnType type;
        ASSERT_TRUE(TAccessColumnType::TryParse(QString::fromLatin1(row.Type), type));
        QString oldClauses;
        // Each check becomes " CONSTRAINT <quoted name> CHECK(<sql>)". Byte, for example, gets a
        // type clause and then a range clause.
        for (const TOldCheck& check : row.Old)
            oldClauses += QStringLiteral(" CONSTRAINT %1 CHECK(%2)")
                              .arg(SqliteQuote(AccessCheckName(check.Kind, QStringLiteral("x"))), QString::fromUtf8(check.Sql));
        TSqliteMemory db;
        ASSERT_EQ(db.Run(QStringLiteral("create table o (x %1%2)").arg(type.DeclaredType(), oldClauses)), QString());
        ASSERT_EQ(db.Run(QStringLiteral("create table n (x %1%2)").arg(type.DeclaredType(), type.CheckClauses("x"))), QString());
        int accepted = 0;
        for (const QString& value : values) {
            SCOPED_TRACE(value.toStdString());
            // 'now' is refused by both as a non-deterministic date, each naming its own function.
            const QString oldError = db.Run(QStringLiteral("insert into o values (%1)").arg(value))
                                         .replace(QStringLiteral("julianday()"), QStringLiteral("datetime()"));
            const QString newError = db.Run(QStringLiteral("insert into n values (%1)").arg(value));
            EXPECT_EQ(newError, oldError);
            // The bool adds 1 when the old table took the value; n then took it as well, or the
            // EXPECT_EQ above failed.
            accepted += oldError.isEmpty();
        }
        // Both outcomes occur, so the comparison covers both.
        EXPECT_GT(accepted, 0);
        EXPECT_LT(accepted, values.size());
    }
}
