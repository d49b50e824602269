// SPDX-License-Identifier: MIT
#include "UNumberText.h"

#include <algorithm>
#include <charconv>
#include <limits>

// Texts of 1 to 63 characters, built only of ASCII digits, '.', signs and 'e' or 'E', take the
// from_chars road; any other character sets length back to 0, and the text goes to Qt's reader
// below.
double TextToDouble(QStringView text, bool* ok)
{
    char buffer[64];
    const qsizetype n = text.size();
    qsizetype length = 0;
    if (n > 0 && n < static_cast<qsizetype>(sizeof buffer)) {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if ((u < '0' || u > '9') && u != '.' && u != '-' && u != '+' && u != 'e' && u != 'E') {
                length = 0;
                break;
            }
            buffer[length++] = static_cast<char>(u);
        }
    }
    if (length > 0) {
        const char* first = buffer;
        const char* last = buffer + length;
        // from_chars takes no plus sign; a second sign after it stays an error.
        if (*first == '+' && length > 1 && buffer[1] != '-' && buffer[1] != '+')
            ++first;
        double value = 0;
        // from_chars must use up every byte: "1e" and "1.2.3" stop early, and a value outside a
        // double's range sets an error; both fall through to Qt.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc() && end == last) {
            if (ok)
                *ok = true;
            return value;
        }
    }
    // Blanks, other scripts' digits, "inf", overflow: Qt decides.
    return text.toDouble(ok);
}

bool ParsePlainNumber(const char* text, qsizetype size, TPlainNumber& number)
{
    const char* p = text;
    const char* end = text + size;
    // Moves p over ASCII digits and returns how many it passed.
    auto digits = [&]() {
        const char* start = p;
        while (p < end && *p >= '0' && *p <= '9')
            ++p;
        return int(p - start);
    };
    if (p < end && *p == '-')
        ++p;
    // Digits counts the whole part as written, leading zeros included: "-007" gives 3.
    number.Digits = digits();
    if (number.Digits == 0)
        return false;
    number.Whole = true;
    number.Exponent = false;
    // A point needs digits after it, so "12." and "12.e3" fail.
    if (p < end && *p == '.') {
        ++p;
        number.Whole = false;
        if (digits() == 0)
            return false;
    }
    // Example "-12.5e+3": Digits 2, Whole false, Exponent true.
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        number.Whole = false;
        number.Exponent = true;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        if (digits() == 0)
            return false;
    }
    // Anything left over, such as a blank or a second point, means the text is no plain number.
    return p == end;
}

qint64 PlainWholeValue(const char* text, qsizetype size)
{
    const bool negative = size > 0 && text[0] == '-';
    qint64 n = 0;
    // The text is not checked here. It must be one that ParsePlainNumber read as Whole, and its at
    // most 18 digits keep n * 10 + 9 inside qint64.
    for (qsizetype i = negative ? 1 : 0; i < size; ++i)
        n = n * 10 + (text[i] - '0');
    return negative ? -n : n;
}

bool PlainDoubleValue(const char* text, qsizetype size, double& value)
{
    // TextToDouble's fast road: from_chars on texts shorter than its buffer.
    if (!PlainDoubleReads(size))
        return false;
    const auto [end, error] = std::from_chars(text, text + size, value);
    return error == std::errc() && end == text + size;
}

namespace {
// Far beyond any column's digits; keeps the exponent arithmetic in int.
constexpr int MaxExponent = 100000;
}  // namespace

bool TExactDecimal::Parse(QStringView text, TExactDecimal& value)
{
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto isDigit = [&](qsizetype at) { return at < n && text[at] >= u'0' && text[at] <= u'9'; };
    TExactDecimal d;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        d.FNegative = text[i++] == u'-';
    QByteArray digits;
    int pointShift = 0;
    bool any = false;
    for (; isDigit(i); ++i, any = true)
        digits += char(text[i].unicode());
    if (i < n && text[i] == u'.') {
        for (++i; isDigit(i); ++i, any = true) {
            digits += char(text[i].unicode());
            // Each fraction digit lowers the power of ten by one: "2.50" gives digits "250" and
            // pointShift -2.
            --pointShift;
        }
    }
    if (!any)
        return false;
    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negative = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negative = text[i++] == u'-';
        if (!isDigit(i))
            return false;
        for (; isDigit(i); ++i)
            exponent = std::min<qint64>(exponent * 10 + (text[i].unicode() - u'0'), MaxExponent);
        if (negative)
            exponent = -exponent;
    }
    if (i != n)
        return false;
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == '0')
        --last;
    // Trailing zeros cut from the digits move into the exponent. "1.50e2" has digits "150",
    // pointShift -2, exponent 2 and one zero cut, so FExponent is 2 - 2 + 1 = 1 over digits "15".
    d.FExponent = int(exponent) + pointShift + int(digits.size() - last);
    d.FDigits = digits.mid(first, last - first);
    // All zeros, as in "-0.00", become the one zero: no sign and exponent 0, like a default
    // TExactDecimal.
    if (d.FDigits.isEmpty()) {
        d.FNegative = false;
        d.FExponent = 0;
    }
    value = d;
    return true;
}

int TExactDecimal::WholeDigits() const
{
    // Digit count plus exponent: "15" at 10^1 (150) gives 3, while "5" at 10^-1 (0.5) gives 0
    // after the clamp.
    return IsZero() ? 0 : std::max(0, int(FDigits.size()) + FExponent);
}

bool TExactDecimal::ToInt64(qint64& value) const
{
    // IsWhole leaves FExponent at 0 or above here, so the loop walks the digits and then FExponent
    // zeros.
    if (!IsWhole() || WholeDigits() > 19)
        return false;
    // Summed as a negative number: its range holds the smallest 64-bit value too.
    qint64 v = 0;
    for (int k = 0; k < int(FDigits.size()) + FExponent; ++k) {
        const int digit = k < FDigits.size() ? FDigits[k] - '0' : 0;
        // v never rises above 0. The test refuses a step whose v * 10 - digit would pass the
        // smallest qint64.
        if (v < (std::numeric_limits<qint64>::min() + digit) / 10)
            return false;
        v = v * 10 - digit;
    }
    // 9223372036854775808 fits only as a negative: "-9223372036854775808" is kept, and the same
    // digits without a sign are refused.
    if (!FNegative && v == std::numeric_limits<qint64>::min())
        return false;
    value = FNegative ? v : -v;
    return true;
}

TExactDecimal TExactDecimal::Rounded(int scale) const
{
    // The value already has at most scale digits after the point, so there is nothing to round.
    if (IsZero() || FExponent >= -scale)
        return *this;
    // Keep the digits down to 10^-scale, then round on the first one dropped.
    const qsizetype keep = FDigits.size() + FExponent + scale;
    // keep below 0 means the value is under a tenth of 10^-scale, so it rounds to 0.
    if (keep < 0)
        return TExactDecimal();
    QByteArray digits = FDigits.left(keep);
    const char dropped = FDigits[keep];
    const bool rest = FDigits.size() > keep + 1;  // a nonzero digit follows: the last digit is never 0
    const bool odd = !digits.isEmpty() && (digits.back() - '0') % 2 == 1;
    // Halves go to the even digit. For "2345" at 10^-3 with scale 2, "234" is kept and '5' is
    // dropped with nothing after it; 4 is even, so the result is 2.34. "2355" becomes "236", or
    // 2.36.
    if (dropped > '5' || (dropped == '5' && (rest || odd))) {
        qsizetype k = digits.size() - 1;
        // Nines carry: "99" becomes "100", and "" with a carry becomes "1".
        for (; k >= 0 && digits[k] == '9'; --k)
            digits[k] = '0';
        if (k < 0)
            digits.prepend('1');
        else
            ++digits[k];
    }
    const QByteArray text = (FNegative ? "-" : "") + (digits.isEmpty() ? QByteArray("0") : digits) + "e"
                            + QByteArray::number(-scale);
    TExactDecimal result;
    // Reparsing the digits at 10^-scale strips any trailing zeros the rounding leaves and turns
    // "0e-2" or "-0e-2" into zero.
    Parse(QString::fromLatin1(text), result);
    return result;
}

QString TExactDecimal::ToText() const
{
    if (IsZero())
        return QStringLiteral("0");
    QByteArray text = FDigits;
    // Examples: "15" at 10^1 is "150", at 10^-1 it is "1.5", and at 10^-3 it is "0.015".
    if (FExponent >= 0) {
        text.append(QByteArray(FExponent, '0'));
    } else {
        const qsizetype whole = FDigits.size() + FExponent;
        if (whole > 0)
            text.insert(whole, '.');
        else
            text = "0." + QByteArray(-whole, '0') + text;
    }
    if (FNegative)
        text.prepend('-');
    return QString::fromLatin1(text);
}
