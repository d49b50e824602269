// SPDX-License-Identifier: MIT
#include "UColumnProfile.h"
#include "UDateFormatParser.h"

#include <gtest/gtest.h>

namespace {

using K = TColumnValueKind;

// One value as a reader meets it: the kind it was parsed as and its text. Each value goes to both
// Add paths in the loop below.
struct TValue {
    K Kind;
    QString Text;
};

// Each row: the values a column met in every record, and the type that keeps
// all of them as written.
TEST(ColumnProfile, ProposesTheTypeThatKeepsEveryValue)
{
    // At 300 UTF-16 units this is past the 255 that the "255 characters" row still keeps as
    // ftString, so the column needs ftMemo.
    const QString long300(300, QLatin1Char('x'));
    struct TRow {
        const char* name;
        std::vector<TValue> values;
        // Only KindText() is compared below. For ftFMTBcd the row gives precision and scale, for
        // example 23 digits and scale 0 for the 23-digit integer.
        TProposedColumnType type;
    };
    // Worked rows: "505874924095815681" has 18 digits, too many for a 32-bit integer, so it is
    // ftLargeint. Beside "0.5" the column needs 18 integer digits plus 1 fraction digit, which
    // gives ftFMTBcd 19,1. "1234567890.1234567" has 10 integer and 7 fraction digits, which gives
    // 17,7. The leading zeros of "0.000000000000012345" are not significant, so ftFloat still
    // holds it.
    const TRow rows[] = {
        {"no values", {}, {ftString}},
        {"nulls only", {{K::Null, "null"}}, {ftString}},
        {"32-bit integers", {{K::Number, "1"}, {K::Null, "null"}, {K::Number, "-2147483648"}}, {ftInteger}},
        {"a 64-bit id", {{K::Number, "7"}, {K::Number, "505874924095815681"}}, {ftLargeint}},
        {"beyond 64 bits", {{K::Number, "12345678901234567890123"}}, {ftFMTBcd, 23, 0}},
        {"a fraction after integers", {{K::Number, "1"}, {K::Number, "2"}, {K::Number, "2.02"}}, {ftFloat}},
        {"an exponent", {{K::Number, "1"}, {K::Number, "1.5e10"}}, {ftFloat}},
        {"more digits than a double keeps", {{K::Number, "1.5"}, {K::Number, "1234567890.1234567"}}, {ftFMTBcd, 17, 7}},
        {"big integers beside a fraction", {{K::Number, "505874924095815681"}, {K::Number, "0.5"}}, {ftFMTBcd, 19, 1}},
        {"leading zeros of a fraction do not count", {{K::Number, "0.000000000000012345"}}, {ftFloat}},
        {"true and false", {{K::Boolean, "true"}, {K::Boolean, "false"}, {K::Null, "null"}}, {ftBoolean}},
        {"codes with leading zeros", {{K::String, "004"}, {K::String, "+1"}}, {ftString}},
        {"digit strings that could be dates", {{K::String, "20200101"}, {K::String, "20201231"}}, {ftString}},
        {"dates of one format", {{K::String, "2024-01-31"}, {K::String, ""}, {K::String, "2024-02-01"}}, {ftDateTime}},
        {"dates then a word", {{K::String, "2024-01-31"}, {K::String, "soon"}}, {ftString}},
        {"dates of two forms", {{K::String, "2024-01-31"}, {K::String, "31/01/2024 10:00"}}, {ftDateTime}},
        {"digit dates beside other dates", {{K::String, "2024-01-31"}, {K::String, "20240502"}}, {ftDateTime}},
        {"a long text after short ones", {{K::String, "a"}, {K::String, long300}}, {ftMemo}},
        {"255 characters", {{K::String, QString(255, QLatin1Char('y'))}}, {ftString}},
        {"numbers and strings", {{K::Number, "1"}, {K::String, "two"}}, {ftString}},
        {"booleans and numbers", {{K::Boolean, "true"}, {K::Number, "2.5"}}, {ftString}},
        {"nested JSON", {{K::Nested, "[\"bug\"]"}, {K::Null, "null"}}, {ftJson}},
        {"nested JSON and a string", {{K::Nested, "{\"a\":1}"}, {K::String, "b"}}, {ftMemo}},
        // A value of the last one's shape decides nothing new; one of another shape does.
        {"a word after dates of one shape", {{K::String, "2024-01-31"}, {K::String, "2024-02-01"}, {K::String, "2024-02-0x"}}, {ftString}},
        {"a new form after repeated ones", {{K::String, "2024-01-31"}, {K::String, "2024-01-31"}, {K::String, "31/01/2024 10:00"}}, {ftDateTime}},
        // Every date is checked against the calendar, whatever its shape shares with the last.
        {"an impossible month after dates", {{K::String, "2024-01-31"}, {K::String, "2024-99-99"}}, {ftString}},
        {"the 30th of February", {{K::String, "2024-02-29"}, {K::String, "2024-02-30"}}, {ftString}},
        {"29 February outside a leap year", {{K::String, "2024-02-29"}, {K::String, "2023-02-29"}}, {ftString}},
        {"29 February of leap years", {{K::String, "2000-02-29"}, {K::String, "2024-02-29"}}, {ftDateTime}},
        {"an impossible first date", {{K::String, "2024-04-31"}, {K::String, "2024-05-01"}}, {ftString}},
        {"an hour and minute past the day", {{K::String, "2024-01-01 10:00:00"}, {K::String, "2024-01-01 25:61:00"}}, {ftString}},
        {"a second past the minute", {{K::String, "2024-01-01 10:00:00"}, {K::String, "2024-01-01 10:00:60"}}, {ftString}},
        {"a year the engine does not keep", {{K::String, "2024-01-01"}, {K::String, "0050-01-01"}}, {ftString}},
        {"a day past the month, day first", {{K::String, "31/01/2024 10:00"}, {K::String, "31/04/2024 10:00"}}, {ftString}},
        {"a month past the year in digits run together", {{K::String, "2024-01-31"}, {K::String, "20241301"}}, {ftString}},
        {"times with a zone", {{K::String, "2024-01-31T10:00:00+02:00"}, {K::String, "2024-12-31T23:59:59+14:00"}}, {ftDateTime}},
        {"an impossible date with a zone", {{K::String, "2024-01-31T10:00:00+02:00"}, {K::String, "2024-06-31T10:00:00+02:00"}}, {ftString}},
        {"fractions of a second", {{K::String, "2024-01-31 10:00:00.123"}, {K::String, "2024-02-29 23:59:59.999"}}, {ftTimeStamp}},
        // Lengths in UTF-16 units, whatever the bytes.
        {"255 characters of two bytes", {{K::String, QString(255, QChar(0xe9))}}, {ftString}},
        {"128 characters beyond the plane", {{K::String, QString(128, QChar(0xd83d)).replace(QChar(0xd83d), QStringLiteral("\U0001F600"))}}, {ftMemo}},
    };
    // One parser serves every profile in the loop, and the date rows rely on it to recognise each
    // form.
    TDateFormatParser parser;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Values as the tree gives their text, and as their bytes from a scanned record.
        TColumnProfile profile(&parser), fromBytes(&parser);
        for (const TValue& v : row.values) {
            profile.Add(v.Kind, v.Text);
            const QByteArray utf8 = v.Text.toUtf8();
            // The third argument is the length in UTF-16 units, not bytes. 255 two-byte characters
            // are 510 bytes but 255 units, so they stay ftString. 128 characters beyond the plane
            // are 256 units, so they become ftMemo.
            fromBytes.AddUtf8(v.Kind, std::string_view(utf8.data(), size_t(utf8.size())), v.Text.size());
        }
        EXPECT_EQ(profile.Propose().KindText(), row.type.KindText());
        EXPECT_EQ(fromBytes.Propose().KindText(), row.type.KindText());
        // Whether the dates came in several forms must also agree between the text path and the
        // byte path.
        EXPECT_EQ(fromBytes.MixedDateForms(), profile.MixedDateForms());
    }
}

// A column of dates written in several forms is read one date at a time.
TEST(ColumnProfile, TellsWhenDatesComeInSeveralForms)
{
    TDateFormatParser parser;
    TColumnProfile one(&parser), several(&parser);
    for (const char* date : {"2024-01-31", "2024-02-01"})
        one.Add(K::String, QString::fromLatin1(date));
    // Three different forms: ISO with a time, day first with slashes, and a spelled-out month.
    for (const char* date : {"2024-01-31T09:30:00", "15/02/2024", "March 3, 2024"})
        several.Add(K::String, QString::fromLatin1(date));
    EXPECT_FALSE(one.MixedDateForms());
    EXPECT_TRUE(several.MixedDateForms());
    // Mixed forms do not lower the proposal. The column stays ftDateTime, and only the
    // MixedDateForms flag differs.
    EXPECT_EQ(several.Propose().Kind, ftDateTime);
}

TEST(ColumnProfile, UserTypeNames)
{
    const struct {
        const char* access;
        const char* user;
    } rows[] = {{"integer", "Long"},         {"bigint", "BigInt"},       {"number", "Double"},
                {"decimal(20,2)", "Decimal(20,2)"}, {"datetime", "DateTime"}, {"yesno", "YesNo"},
                {"text(255)", "Text(255)"},  {"Text(20)", "Text(20)"},   {"memo", "Memo"},
                {"longbinary", ""}};
    for (const auto& row : rows)
        EXPECT_EQ(UserTypeName(QLatin1String(row.access)), QLatin1String(row.user)) << row.access;
}

}  // namespace
