// SPDX-License-Identifier: MIT
#include "UNumberText.h"

#include <gtest/gtest.h>

#include <QString>

// The fast road must read every text exactly as Qt does, and refuse what Qt refuses.
TEST(NumberText, AgreesWithQt)
{
    const char* texts[] = {"0", "-0", "303.459", "-34092.66", "+1.5", "1.", ".5", "1e5", "2.5E-3", "1e+308",
                           "1e400", "1e-400", "+-5", "-+5", "++1", "--1", "+", "-", ".", "e5", "1e", "1-2",
                           "1..2", "0x10", " 7", "7 ", "inf", "-nan", "1,5", "",
                           "123456789012345678901234567890123456789012345678901234567890123456789"};
    for (const char* t : texts) {
        const QString text = QString::fromLatin1(t);
        bool qtOk = false, ok = false;
        const double expected = text.toDouble(&qtOk);
        const double got = TextToDouble(text, &ok);
        EXPECT_EQ(ok, qtOk) << t;
        if (qtOk)
            EXPECT_EQ(got, expected) << t;
    }
}

// Whole or not, the 64-bit value, and the rounding to a scale, decided on the
// digits as written: a double would call 0.30000000000000004 zero and
// 2.9999999999999999999 three, and keep 15 of a decimal's 28 digits.
TEST(ExactDecimal, DecidesOnTheDigitsAsWritten)
{
    const struct {
        const char* Text;
        const char* Plain;    // ToText; nullptr when too long to spell out
        bool Whole;
        const char* Int64;    // nullptr when ToInt64 fails
        int Scale;
        const char* Rounded;  // Rounded(Scale).ToText()
    } rows[] = {
        {"0.30000000000000004", "0.30000000000000004", false, nullptr, 1, "0.3"},
        {"2.9999999999999999999", "2.9999999999999999999", false, nullptr, 0, "3"},
        {"3.000", "3", true, "3", 2, "3"},
        {"-1.5e2", "-150", true, "-150", 0, "-150"},
        {" +12 ", "12", true, "12", 0, "12"},
        {"123456789.0123456789", "123456789.0123456789", false, nullptr, 10, "123456789.0123456789"},
        {"99999999999999999.99999999995", "99999999999999999.99999999995", false, nullptr, 10,
         "100000000000000000"},
        {"0.125", "0.125", false, nullptr, 2, "0.12"},  // a half goes to the even digit
        {"0.135", "0.135", false, nullptr, 2, "0.14"},
        {"0.1251", "0.1251", false, nullptr, 2, "0.13"},
        {"-0.004", "-0.004", false, nullptr, 2, "0"},
        {".5", "0.5", false, nullptr, 0, "0"},
        {"5.", "5", true, "5", 0, "5"},
        {"9223372036854775807", "9223372036854775807", true, "9223372036854775807", 0, "9223372036854775807"},
        {"-9223372036854775808", "-9223372036854775808", true, "-9223372036854775808", 0, "-9223372036854775808"},
        {"9223372036854775808", "9223372036854775808", true, nullptr, 0, "9223372036854775808"},
        {"1e-400000", nullptr, false, nullptr, 0, "0"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        TExactDecimal d;
        ASSERT_TRUE(TExactDecimal::Parse(QString::fromLatin1(row.Text), d));
        if (row.Plain) {
            EXPECT_EQ(d.ToText(), QString::fromLatin1(row.Plain));
        }
        EXPECT_EQ(d.IsWhole(), row.Whole);
        qint64 n = 0;
        EXPECT_EQ(d.ToInt64(n), row.Int64 != nullptr);
        if (row.Int64) {
            EXPECT_EQ(QString::number(n), QString::fromLatin1(row.Int64));
        }
        EXPECT_EQ(d.Rounded(row.Scale).ToText(), QString::fromLatin1(row.Rounded));
    }
    for (const char* text : {"abc", "", "1e", "1,5", "--1", ".", "0x10", "1.2.3", "inf"}) {
        TExactDecimal d;
        EXPECT_FALSE(TExactDecimal::Parse(QString::fromLatin1(text), d)) << text;
    }
}
