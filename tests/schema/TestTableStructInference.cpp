// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UException.h"
#include "UTableStruct.h"
#include "UUserLocale.h"
#include "UValueParseClassInit.h"

#include <gtest/gtest.h>

namespace {

// Checks how TTableStruct infers a field kind from sample rows, under both '.' and ',' as the
// decimal separator. It also checks the errors raised when field names outnumber the source
// columns, how "auto detect" date formats are replaced at read time, how numeric fields are found
// for file output, and what Clear resets. Samples are TSampleRows: each row lists values by column
// position, so SetFieldNames has to come before any Read call. TLocaleScope sets the user locale
// for its own lifetime, and its destructor puts English back so that later cases start from
// English.
class TLocaleScope {
public:
    explicit TLocaleScope(QChar decimal)
    {
        TUserLocaleData data = TUserLocaleData::English();
        data.DecimalSeparator = decimal;
        // The thousand separator is always the other character, so it never equals the decimal
        // separator.
        data.ThousandSeparator = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        TUserLocale::Set(data);
    }
    ~TLocaleScope() { TUserLocale::Set(TUserLocaleData::English()); }
};

// One column per case; the samples run down the rows.
TSampleRows Column(const QStringList& samples)
{
    TSampleRows rows;
    for (const QString& s : samples)
        rows.append(QStringList{s});
    return rows;
}

struct TKindRow {
    const char* label;
    QStringList samples;
    TFieldType dotKind;    // decimal separator "."
    TFieldType commaKind;  // decimal separator ","
};

TEST(TableStructInference, InfersFieldKindsFromSamples)
{
    // Empty values do not affect the kind, but "N/A" counts as text, so a date column with a
    // trailing "N/A" becomes ftString. Whether "2.5" or "2,5" is a float depends on the locale. A
    // value of 12345678901 is too big for 32 bits and becomes a float. "$1F" and "0x10" count as
    // hexadecimal integers. Eight digits such as 20200101 read as dates, while six-digit and
    // five-digit numbers stay integers. Fractional seconds make a timestamp. A value of 256
    // characters makes a memo even when every character is a digit.
    const TKindRow rows[] = {
        {"only N/A", {QStringLiteral("N/A"), QStringLiteral("n/a")}, ftString, ftString},
        {"integers and an empty value", {QStringLiteral("1"), QStringLiteral("2"), QString()}, ftInteger, ftInteger},
        {"an integer and a decimal", {QStringLiteral("1"), QStringLiteral("2.5")}, ftFloat, ftString},
        {"decimal comma", {QStringLiteral("1"), QStringLiteral("2,5")}, ftString, ftFloat},
        {"beyond 32 bits", {QStringLiteral("12345678901")}, ftFloat, ftFloat},
        {"hexadecimal integer", {QStringLiteral("$1F"), QStringLiteral("0x10")}, ftInteger, ftInteger},
        {"leading blanks and sign", {QStringLiteral("  -5"), QStringLiteral("+7")}, ftInteger, ftInteger},
        {"compact dates", {QStringLiteral("20200101"), QStringLiteral("20201231")}, ftDateTime, ftDateTime},
        {"year and month only", {QStringLiteral("202001")}, ftInteger, ftInteger},
        {"spreadsheet serial", {QStringLiteral("43831")}, ftInteger, ftInteger},
        {"fraction digits", {QStringLiteral("2020-01-01 10:00:00.123")}, ftTimeStamp, ftTimeStamp},
        {"dates with N/A last", {QStringLiteral("2020-01-31"), QStringLiteral("N/A")}, ftString, ftString},
        {"words", {QStringLiteral("abc"), QStringLiteral("1")}, ftString, ftString},
        {"256 characters beat numbers", {QStringLiteral("1"), QString(256, QLatin1Char('7'))}, ftMemo, ftMemo},
        {"255 characters are text", {QString(255, QLatin1Char('x'))}, ftString, ftString},
    };
    for (QChar decimal : {QLatin1Char('.'), QLatin1Char(',')}) {
        // The scope sits inside the loop, so the locale is reset after each separator's pass.
        TLocaleScope locale(decimal);
        for (const TKindRow& row : rows) {
            SCOPED_TRACE(std::string(row.label) + " with decimal " + QString(decimal).toStdString());
            TTableStruct ts;
            ts.SetFieldNames(TStringList(QStringList{QStringLiteral("c")}));
            ts.ReadSourceSampleForFieldTypes(Column(row.samples));
            const TFieldType expected = decimal == QLatin1Char('.') ? row.dotKind : row.commaKind;
            // Comparing type names rather than enum values makes a failure print readable kinds.
            EXPECT_EQ(FieldTypeName(ts.FieldTypes.value(QStringLiteral("c"))), FieldTypeName(expected));
        }
    }
}

TEST(TableStructInference, NoSamplesLeaveEveryColumnText)
{
    TTableStruct ts;
    ts.SetFieldNames(TStringList(QStringList{QStringLiteral("a"), QStringLiteral("B")}));
    // With no samples at all, every field is text.
    ts.ReadSourceSampleForFieldTypes({});
    EXPECT_EQ(ts.GetFieldTypeNames().List(), (QStringList{QStringLiteral("a=ftString"), QStringLiteral("B=ftString")}));
}

TEST(TableStructInference, NamesBeyondTheSourceColumnsAreErrors)
{
    TTableStruct ts;
    ts.SetFieldNames(TStringList(QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    // One sample row with two values, against three field names.
    const TSampleRows rows{{QStringLiteral("1"), QStringLiteral("2")}};
    try {
        ts.ReadSourceSampleForFieldTypes(rows);
        FAIL() << "no error";
    } catch (const Exception& e) {
        // Field "c" has index 2, which is past the last source column (2 - 1). Each reader names
        // itself at the start of the message.
        EXPECT_EQ(e.Message(), QStringLiteral("TTableStruct.ReadSourceSampleForFieldTypes, FieldName: c FieldIndex: 2 >  "
                                              "Source Column Count: 2 - 1"));
    }
    try {
        ts.ReadSourceSampleForToFile(rows);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TTableStruct.ReadSourceSampleForToFile, FieldName: c FieldIndex: 2 >  "
                                              "Source Column Count: 2 - 1"));
    }
    ts.DateFormats.SetValue(QStringLiteral("c"), QStringLiteral("auto detect"));
    try {
        ts.ReadSourceSample(rows);
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TTableStruct.ReadSourceSample, FieldName: c FieldIndex: 2 >  "
                                              "Source Column Count: 2 - 1"));
    }
}

TEST(TableStructInference, GetFieldTypeNamesNeedsAKindForEveryName)
{
    TTableStruct ts;
    ts.SetFieldNames(TStringList(QStringList{QStringLiteral("a")}));
    // Both calls throw while a name has no kind recorded.
    EXPECT_THROW(ts.GetFieldTypeNames(), Exception);
    EXPECT_THROW(ts.IsDateTimeField(QStringLiteral("a")), Exception);
    ts.FieldTypes.insert(QStringLiteral("a"), ftDateTime);
    EXPECT_TRUE(ts.IsDateTimeField(QStringLiteral("a")));
    EXPECT_THROW(ts.IsDateTimeField(QStringLiteral("A")), Exception);  // kinds are keyed exactly
}

TEST(TableStructInference, AutoDetectFormatsAreDetectedAtWriteTime)
{
    RegisterValueParseClasses();
    TTableStruct ts;
    ts.SetDBType(QStringLiteral("Access"));
    ts.SetFieldNames(TStringList(QStringList{QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}));
    // "Auto Detect" and "auto detect" are both treated as auto-detect entries, whatever their
    // case.
    ts.DateFormats.SetValue(QStringLiteral("d"), QStringLiteral("Auto Detect"));
    ts.DateFormats.SetValue(QStringLiteral("e"), QStringLiteral("yyyymmdd"));
    ts.DateFormats.SetValue(QStringLiteral("f"), QStringLiteral("auto detect"));
    EXPECT_TRUE(ts.HasAutoDetectDateFormat());
    const TSampleRows rows{
        {QStringLiteral("2020-01-31 10:00:00.123"), QStringLiteral("x"), QString()},
        {QStringLiteral("N/A"), QStringLiteral("y"), QString()},
    };
    ts.ReadSourceSample(rows);
    // Column d's sample has milliseconds, so its detected format ends in ".nnn"; the "N/A" in the
    // next row does not stop detection.
    EXPECT_EQ(ts.DateFormats.Values(QStringLiteral("d")), QStringLiteral("yyyy-mm-dd hh:mi:ss.nnn"));
    EXPECT_EQ(ts.DateFormats.Values(QStringLiteral("e")), QStringLiteral("yyyymmdd"));
    // Column f has only empty samples, so it gets the plain date-time format. Column e's explicit
    // format is left as it was.
    EXPECT_EQ(ts.DateFormats.Values(QStringLiteral("f")), QStringLiteral("yyyy-mm-dd hh:mi:ss"));
    EXPECT_FALSE(ts.HasAutoDetectDateFormat());
}

TEST(TableStructInference, SqlFileSamplesGiveDateFormatsAndNumericFields)
{
    RegisterValueParseClasses();
    TLocaleScope locale(QLatin1Char(','));
    TTableStruct ts;
    ts.SetDBType(QStringLiteral("Access"));
    ts.SetFieldNames(TStringList(QStringList{QStringLiteral("d"), QStringLiteral("n"), QStringLiteral("t"),
                                             QStringLiteral("m")}));
    const TSampleRows rows{
        {QStringLiteral("2020-01-31 10:00:00"), QStringLiteral(" -1.5e3"), QStringLiteral("1,5"), QStringLiteral("202001")},
        {QString(), QStringLiteral("N/A"), QStringLiteral("2"), QStringLiteral("202002")},
    };
    ts.ReadSourceSampleForToFile(rows);
    // Only the date column d gets a format; t and m get none.
    EXPECT_EQ(ts.DateFormats.List(), QStringList{QStringLiteral("d=yyyy-mm-dd hh:mi:ss")});
    // '.' notation counts whatever the locale; "yyyymm" is no date here.
    EXPECT_EQ(ts.NumericFields.List(), (QStringList{QStringLiteral("n"), QStringLiteral("m")}));
}

// Clear sets LoadType back to Replace and empties the table name, update key, field names and
// kinds.
TEST(TableStructInference, ClearResetsTheDestinationSide)
{
    TTableStruct ts;
    ts.TableName = QStringLiteral("T");
    ts.UpdateKey = QStringLiteral("id");
    ts.LoadType = TLoadType::Append;
    ts.FieldNames.Add(QStringLiteral("id"));
    ts.FieldTypes.insert(QStringLiteral("id"), ftInteger);
    ts.Clear();
    EXPECT_EQ(ts.LoadType, TLoadType::Replace);
    EXPECT_TRUE(ts.TableName.isEmpty() && ts.UpdateKey.isEmpty() && ts.FieldNames.IsEmpty() && ts.FieldTypes.isEmpty());
}

}  // namespace
