// SPDX-License-Identifier: MIT
#include "UAccessDateText.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>
#include <cmath>

namespace {

// Gives 1 to 12 when the word starts, in any case, with an English three-letter month
// abbreviation, else 0. Only the prefix is compared, so "Sept" and "september" both give 9.
int MonthFromName(const QString& word)
{
    static const char* KMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                    "jul", "aug", "sep", "oct", "nov", "dec"};
    if (word.size() < 3)
        return 0;
    const QString w = word.toLower();
    for (int i = 0; i < 12; ++i)
        if (w.startsWith(QLatin1String(KMonths[i])))
            return i + 1;
    return 0;
}

// True when the word starts, in any case, with an English three-letter weekday abbreviation, so
// "Mon" and "monday" both match.
bool IsWeekday(const QString& word)
{
    static const char* KDays[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
    const QString w = word.toLower();
    for (const char* d : KDays)
        if (w.startsWith(QLatin1String(d)))
            return true;
    return false;
}

// Only a one- or two-digit year is widened: "29" gives 2029, "30" gives 1930, "7" gives 2007.
// Three or more digits are kept as written, so "007" stays 7, and MakeDate then rejects it.
int WidenYear(const QString& digits)
{
    const int y = digits.toInt();
    if (digits.size() > 2)
        return y;
    return y < 30 ? 2000 + y : 1900 + y;
}

// Fails for years outside 100 to 9999 and for impossible days such as 2021-02-30. On failure date
// is left untouched, which lets NumericDate try the next reading.
bool MakeDate(int y, int m, int d, QDate& date)
{
    if (y < 100 || y > 9999 || !QDate::isValid(y, m, d))
        return false;
    date = QDate(y, m, d);
    return true;
}

// Three numbers of a date without month names.
bool NumericDate(const QStringList& parts, QChar separator, QDate& date)
{
    if (parts.size() != 3)
        return false;
    const int a = parts[0].toInt(), b = parts[1].toInt(), c = parts[2].toInt();
    if (parts[0].size() >= 3)  // year first
        return MakeDate(a, b, c, date);
    if (parts[2].size() >= 3) {  // year last: month first unless it cannot be a month
        // For example, "13/05/2020" fails as month 13 and is then read as 2020-05-13.
        if (MakeDate(c, a, b, date))
            return true;
        return MakeDate(c, b, a, date);
    }
    // All short: "-" and "." are read year first, "/" month first.
    if (separator != QLatin1Char('/') && MakeDate(WidenYear(parts[0]), b, c, date))
        return true;
    // Month first with the year last: "01/02/03" gives 2003-01-02.
    if (MakeDate(WidenYear(parts[2]), a, b, date))
        return true;
    // Day first when the first part cannot be a month: "13/02/03" gives 2003-02-13.
    if (MakeDate(WidenYear(parts[2]), b, a, date))
        return true;
    // Last resort, year first even with "/": "99/12/31" fails both earlier readings and gives
    // 1999-12-31.
    return MakeDate(WidenYear(parts[0]), b, c, date);
}

// Takes number words and exactly one month name. monthAt counts the numbers that came before the
// month. Any other word fails, including a second month name, because monthAt is already set and
// the word falls to the else branch. By default the first number is the day and the second the
// year, as in "31 jan 2020" and "jan 31 2020".
bool WordDate(const QStringList& words, QDate& date)
{
    int monthAt = -1;
    int month = 0;
    QStringList numbers;
    for (int i = 0; i < words.size(); ++i) {
        bool isNumber = false;
        words[i].toInt(&isNumber);
        if (isNumber) {
            numbers.append(words[i]);
        } else if (monthAt < 0 && (month = MonthFromName(words[i])) > 0) {
            monthAt = numbers.size();
        } else {
            return false;
        }
    }
    if (monthAt < 0 || numbers.size() != 2)
        return false;
    QString day = numbers[0], year = numbers[1];
    // A first number of three or more digits is the year, so "2020 jan 31" works.
    if (numbers[0].size() >= 3) {
        year = numbers[0];
        day = numbers[1];
    } else if (numbers[1].size() < 3 && monthAt == 1) {
        // "yy mon dd": two short numbers around the month are year first
        year = numbers[0];
        day = numbers[1];
    }
    return MakeDate(WidenYear(year), month, day.toInt(), date);
}

}  // namespace

QString FormatAccessDate(QDate date, QTime time)
{
    // By the calendar alone: a clock time a zone skips (midnight of a
    // daylight-saving change) is still that day's time, and no conversion to
    // local time is paid for.
    if (!date.isValid() || !time.isValid() || date.year() < 0 || date.year() > 9999)
        return QString();
    // Always 19 characters. put writes the digits right to left and pads with zeros, so year 5
    // gives "0005" and hour 7 gives "07". The year check above keeps every year within four
    // digits.
    char16_t text[19];
    auto put = [&](int at, int value, int digits) {
        for (int i = at + digits - 1; i >= at; --i, value /= 10)
            text[i] = char16_t(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    text[4] = u'-';
    put(5, date.month(), 2);
    text[7] = u'-';
    put(8, date.day(), 2);
    text[10] = u' ';
    put(11, time.hour(), 2);
    text[13] = u':';
    put(14, time.minute(), 2);
    text[16] = u':';
    put(17, time.second(), 2);
    return QString(reinterpret_cast<const QChar*>(text), 19);
}

QString FormatAccessDate(const QDateTime& value)
{
    return FormatAccessDate(value.date(), value.time());
}

bool TryParseAccessDateText(const QString& text, QString& stored)
{
    QString s = text.trimmed();
    // Blank text is not a date.
    if (s.isEmpty())
        return false;

    // The time: h:n[:s[.f]] [AM|PM], or ISO 8601's h:n[:s[.f]] with "Z" or an
    // offset, at the end of the text. The clock time is kept as written: the
    // zone is not applied.
    static const QRegularExpression KTime(QStringLiteral(
        "(?:^|[\\sT])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:[.,]\\d+)?)?"
        "(?:\\s*([AaPp][Mm]?)|[Zz]|[+-]\\d{2}(?::?\\d{2})?)?$"));
    // Stays midnight when the text has no time.
    QTime time(0, 0, 0);
    const auto tm = KTime.match(s);
    bool hasTime = false;
    if (tm.hasMatch()) {
        int h = tm.captured(1).toInt();
        const int n = tm.captured(2).toInt();
        const int sec = tm.captured(3).isEmpty() ? 0 : tm.captured(3).toInt();
        const QString ampm = tm.captured(4).toUpper();
        // With AM/PM the hour must be 1 to 12. "1 PM" becomes 13, "12 PM" stays 12 and "12 AM"
        // becomes 0, so "13:00 PM" fails.
        if (!ampm.isEmpty()) {
            if (h < 1 || h > 12)
                return false;
            if (ampm.startsWith(QLatin1Char('P')) && h != 12)
                h += 12;
            if (ampm.startsWith(QLatin1Char('A')) && h == 12)
                h = 0;
        }
        // Rejects clock values such as "25:00" or "10:61". The fraction of a second is matched but
        // never captured, so it is dropped.
        if (!QTime::isValid(h, n, sec))
            return false;
        time = QTime(h, n, sec);
        hasTime = true;
        // Cuts from the start of the match, which includes the space or "T" before the hour, so
        // only the date part is left.
        s = s.left(tm.capturedStart(0)).trimmed();
    }

    // A text holding only a time keeps this date, the engine's day zero.
    QDate date(1899, 12, 30);
    if (!s.isEmpty()) {
        // The backreference \2 requires both separators to be the same. "2020-01/05" therefore
        // goes to the word path, where it fails for lack of a month name.
        static const QRegularExpression KNumeric(QStringLiteral("^(\\d{1,4})([-/.])(\\d{1,2})\\2(\\d{1,4})$"));
        const auto nm = KNumeric.match(s);
        if (nm.hasMatch()) {
            if (!NumericDate({nm.captured(1), nm.captured(3), nm.captured(4)}, nm.captured(2).at(0), date))
                return false;
        } else {
            static const QRegularExpression KSplit(QStringLiteral("[\\s,\\-/.]+"));
            QStringList words = s.split(KSplit, Qt::SkipEmptyParts);
            // A leading weekday is dropped only when it is not also read as a month, so "Fri, 31
            // Jan 2020" leaves "31", "Jan", "2020".
            if (!words.isEmpty() && IsWeekday(words.first()) && MonthFromName(words.first()) == 0)
                words.removeFirst();
            if (!WordDate(words, date))
                return false;
        }
    } else if (!hasTime) {
        return false;
    }
    stored = FormatAccessDate(date, time);
    return true;
}

bool TryAccessDateFromSerial(double serial, QString& stored)
{
    // NaN, infinities and day counts outside these bounds are refused before any date arithmetic.
    // The year check below still applies.
    if (!std::isfinite(serial) || serial < -657434.0 || serial >= 2958466.0)
        return false;
    const double days = std::floor(serial);
    // The fraction is the time of day in both directions from day zero.
    const double fraction = std::fabs(serial - days);
    // For example, 45000.5 gives 45000 days and 43200 seconds, which is 12:00.
    qint64 seconds = std::llround(fraction * 86400.0);
    QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    // Rounding a fraction just below 1 can give 86400 seconds; that becomes midnight of the next
    // day.
    if (seconds >= 86400) {
        date = date.addDays(1);
        seconds -= 86400;
    }
    if (date.year() < 100 || date.year() > 9999)
        return false;
    stored = FormatAccessDate(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
    return true;
}
