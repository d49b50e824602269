// SPDX-License-Identifier: MIT
#include "UDateFormatParser.h"

#include "UException.h"
#include "UUserLocale.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 MSecsPerDay = 86400000;
// The platform's date range: 0001-01-01 to 9999-12-31 as day counts from 1899-12-30.
constexpr double MinSerial = -693593.0;
// The upper bound is exclusive, so any time of day on 9999-12-31 still passes the range check
// while the next whole day does not.
constexpr double MaxSerialExclusive = 2958466.0;

// A floating-point number written with the user's decimal separator; no
// thousands separators. False for anything else.
bool TryLocaleFloat(const QString& text, QChar decimalSeparator, double& number)
{
    QString s = text.trimmed();
    if (decimalSeparator != QLatin1Char('.')) {
        if (s.contains(QLatin1Char('.')))
            return false;
        s.replace(decimalSeparator, QLatin1Char('.'));
    }
    // Accepts "5", "5.", ".5" and "1e3"; refuses "1,000", inner blanks and an empty text.
    static const QRegularExpression plain(QStringLiteral(R"(^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$)"));
    if (!plain.match(s).hasMatch())
        return false;
    bool ok = false;
    number = s.toDouble(&ok);
    // An overflowing exponent reads as infinity: out of every date range below.
    return ok || std::isinf(number);
}

// Whole seconds only, since the division drops the milliseconds; 64800000 ms (0.75 of a day) gives
// "18:00:00". Hours stay below 24 only because the caller keeps msecs under a day.
QString TimeText(qint64 msecs)
{
    const qint64 secs = msecs / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

// Virtual calls made while the base is being built reach the base versions only, which is why
// derived classes use the TDeferInit constructor and call Initialize themselves.
TDateFormatParser::TDateFormatParser()
{
    Initialize();
}

TDateFormatParser::TDateFormatParser(TDeferInit) {}

// Every table is rebuilt from the detector's entries in their order, each name passed through
// TranslateFormat, so the lists and the lookup stay in detection order.
void TDateFormatParser::Initialize()
{
    FFormatPatterns.Clear();
    FDBFormatNames.Clear();
    FCanonicalByDBName.clear();
    for (const TDateFormatEntry& entry : FDetector.Entries()) {
        FFormatPatterns.Add(entry.Name + QLatin1Char('=') + entry.Pattern);
        const QString dbName = TranslateFormat(entry.Name);
        const QString key = dbName.toLower();
        // A later picture with the same spelling takes the earlier one's place.
        const int at = FDBFormatNames.IndexOfName(dbName);
        if (at >= 0)
            FDBFormatNames.SetStrings(at, dbName + QLatin1Char('=') + entry.Name);
        else
            FDBFormatNames.Add(dbName + QLatin1Char('=') + entry.Name);
        // The key is lower case, so Parse finds a database spelling in any letter case; a later
        // entry with the same key replaces the earlier one here too.
        FCanonicalByDBName.insert(key, entry.Name);
    }
    FConvertFormats.clear();
    FillConvertFormats(FConvertFormats);
    FConvertFormatKeys.clear();
    for (const QString& name : FConvertFormats)
        FConvertFormatKeys.insert(name.toLower());
    FFormatList = QStringList{DateFormatNames::AutoDetect};
    for (int i = 0; i < FDBFormatNames.Count(); ++i)
        FFormatList.append(FDBFormatNames.Names(i));
}

QString TDateFormatParser::Parse(const QString& value, const QString& format)
{
    FValue = value;
    // An empty value comes back at once, and FFormatName and FFormat keep whatever the previous
    // call left in them.
    if (FValue.isEmpty())
        return FValue;
    FFormatName = format;
    const QString key = KeyOf(format);
    if (key == DateFormatNames::DetectPerRecord)
        FFormat = FDetector.Detect(value);
    else
        FFormat = FCanonicalByDBName.value(key, format);

    // The rewrite or the spreadsheet conversion comes first, and CleanValue then runs on every
    // non-empty value either way.
    if (IsConvertFormat(FFormat))
        ConvertValue();
    else if (FFormat == DateFormatNames::ExcelDateTime || FFormat == DateFormatNames::ExcelDate ||
             FFormat == DateFormatNames::ExcelTime)
        ConvertSpreadsheetValue();
    CleanValue();
    return FValue;
}

bool TDateFormatParser::KeepsIsoText(const QString& format) const
{
    // Parse's road without its value: only a rewrite or a spreadsheet
    // number changes a text here, and a format per record may be either.
    const QString& key = KeyOf(format);
    if (key == DateFormatNames::DetectPerRecord)
        return false;
    const QString canonical = CanonicalFormat(format);
    return !IsConvertFormat(canonical) && canonical != DateFormatNames::ExcelDateTime
        && canonical != DateFormatNames::ExcelDate && canonical != DateFormatNames::ExcelTime;
}

// OR-ing 0x20 folds upper case onto lower, and the unsigned subtraction wraps every byte outside
// 'a'..'z' to 26 or more; 'Q' becomes 'q', 16, while '5' and '[' fail.
bool TDateFormatParser::HasWordByte(std::string_view text)
{
    // Letters by their ASCII codes: asked for every date, a call per byte shows.
    return std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) >= 0x80 || uchar((c | 0x20) - 'a') < 26; });
}

bool TDateFormatParser::CleanKeptText(std::string_view& text, std::string&) const
{
    // CleanValue changes nothing here: a text of ASCII without letters is its own result.
    return !HasWordByte(text);
}

// A day count from 1899-12-30 with the time of day as its fraction.
void TDateFormatParser::ConvertSpreadsheetValue()
{
    double serial = 0;
    // A text that does not read as a number counts as serial 0 and so becomes "00:00:00" instead
    // of raising the exception.
    if (!TryLocaleFloat(FValue, TUserLocale::DecimalSeparator(), serial))
        serial = 0;
    if (!(serial >= MinSerial && serial < MaxSerialExclusive))
        throw Exception(QLatin1Char('\'') + FValue + QStringLiteral("' is not a valid date and time"));
    double days = std::trunc(serial);
    qint64 msecs = std::llround(std::fabs(serial - days) * double(MSecsPerDay));
    // Rounding to milliseconds can reach a full day: 1.9999999999 rounds to 86400000 ms, which
    // becomes 0 ms on day 2.
    if (msecs >= MSecsPerDay) {
        msecs -= MSecsPerDay;
        days += serial < 0 ? -1 : 1;
    }
    // Any serial below 1, negative ones included, yields only the time of day; -0.25 gives
    // "06:00:00".
    if (serial < 1) {
        FValue = TimeText(msecs);
        return;
    }
    const QString date = QDate(1899, 12, 30).addDays(qint64(days)).toString(QStringLiteral("yyyy-MM-dd"));
    // The time is added only when the text as given contained a dot: "45000" yields the date
    // alone, "45000.5" the date followed by "12:00:00".
    if (FValue.contains(QLatin1Char('.')))
        FValue = date + QLatin1Char(' ') + TimeText(msecs);
    else
        FValue = date;
}

QString TDateFormatParser::DetectRawFormat(const QString& value)
{
    // Each detection empties the caches, so the column detectors below empty them once per sample.
    ResetCaches();
    return FDetector.Detect(value);
}

void TDateFormatParser::ResetCaches()
{
    FMonthNameFormats.clear();
    FMonthNameKeys.clear();
    FAmPmFormats.clear();
    FAmPmKeys.clear();
}

QString TDateFormatParser::DetectFormat(const QString& value)
{
    const QString format = TranslateFormat(DetectRawFormat(value));
    if (format.toUpper() == DateFormatNames::CannotDetectUpper)
        return DefaultFormat();
    return format;
}

QString TDateFormatParser::DefaultFormat() const
{
    return TranslateFormat(QStringLiteral("yyyy-mm-dd hh24:mi:ss"));
}

QString TDateFormatParser::DetectColumnFormatLenient(const QList<QStringList>& rows, int column)
{
    const QString defaultFormat = DefaultFormat();
    QString answer = defaultFormat;
    // Columns are checked against the first row's width only; a shorter later row supplies an
    // empty value, which is skipped.
    if (rows.isEmpty() || column < 0 || column >= rows.front().size())
        return answer;
    for (const QStringList& row : rows) {
        const QString value = column < row.size() ? row[column] : QString();
        if (value.isEmpty() || value.toUpper() == QStringLiteral("N/A"))
            continue;
        // Every usable sample overwrites the answer, so the last one decides even when it cannot
        // be detected.
        answer = DetectRawFormat(value);
    }
    if (answer.compare(DateFormatNames::CannotDetectUpper, Qt::CaseInsensitive) == 0)
        answer = defaultFormat;
    // The default is already in database spelling, so only a detected name is translated.
    if (answer != defaultFormat)
        answer = TranslateFormat(answer);
    return answer;
}

QString TDateFormatParser::DetectColumnFormatStrict(const QList<QStringList>& rows, int column)
{
    QString answer = DateFormatNames::CannotDetectUpper;
    // With no sample the answer stays "CANNOT DETECT"; "N/A" counts as a sample here.
    if (rows.isEmpty() || column < 0 || column >= rows.front().size())
        return answer;
    for (const QStringList& row : rows) {
        const QString value = column < row.size() ? row[column] : QString();
        if (!value.isEmpty())
            answer = DetectRawFormat(value);
    }
    return answer;
}

QString TDateFormatParser::TranslateFormat(const QString& format) const
{
    return format;
}

QString TDateFormatParser::DBFunctionFormat(const QString& format, int) const
{
    return format;
}

void TDateFormatParser::FillConvertFormats(QStringList&) const {}

void TDateFormatParser::ConvertValue() {}

void TDateFormatParser::CleanValue() {}

const QString& TDateFormatParser::KeyOf(const QString& format) const
{
    auto it = FKeys.constFind(format);
    if (it != FKeys.cend())
        return *it;
    // Clearing at 64 entries bounds the cache; a returned reference stays valid only until a later
    // KeyOf call inserts or clears.
    if (FKeys.size() >= 64)
        FKeys.clear();
    return *FKeys.insert(format, format.toLower());
}

bool TDateFormatParser::IsConvertFormat(const QString& format) const
{
    return FConvertFormatKeys.contains(KeyOf(format));
}

bool TDateFormatParser::IsMonthNameFormat(const QString& format) const
{
    return FMonthNameKeys.contains(KeyOf(format));
}

void TDateFormatParser::AddMonthNameFormat(const QString& format)
{
    // The lower-case key rejects a repeat in any letter case, while the list keeps the first
    // spelling given.
    if (!IsMonthNameFormat(format)) {
        FMonthNameKeys.insert(format.toLower());
        FMonthNameFormats.append(format);
    }
}

bool TDateFormatParser::IsAmPmFormat(const QString& format) const
{
    return FAmPmKeys.contains(KeyOf(format));
}

void TDateFormatParser::AddAmPmFormat(const QString& format)
{
    if (!IsAmPmFormat(format)) {
        FAmPmKeys.insert(format.toLower());
        FAmPmFormats.append(format);
    }
}
