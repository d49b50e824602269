// SPDX-License-Identifier: MIT
#pragma once
// Number texts read the way QString::toDouble reads them, with a fast road for
// the plain ASCII numbers an import meets millions of times.

#include <QStringView>

// The value of text, or 0 with *ok false when it is no number.
double TextToDouble(QStringView text, bool* ok = nullptr);

// A number as JSON writes it: an optional minus, digits, an optional
// fraction and exponent, nothing around. The rules for number texts read
// such a text as it is, so it can be taken from its bytes.
struct TPlainNumber {
    bool Whole = false;  // no fraction and no exponent
    int Digits = 0;      // of the whole part, when Whole
    bool Exponent = false;  // written with one (1e3, 2.5E-3)
};
bool ParsePlainNumber(const char* text, qsizetype size, TPlainNumber& number);
// The value of a plain whole number of at most 18 digits.
qint64 PlainWholeValue(const char* text, qsizetype size);
// The value of a plain number as TextToDouble reads it; false when it does
// not read it on its fast road (the text is long, or out of range).
bool PlainDoubleValue(const char* text, qsizetype size, double& value);
// Whether PlainDoubleValue reads a plain number of size characters without
// an exponent (its digits alone never leave a double's range).
constexpr bool PlainDoubleReads(qsizetype size) { return size < 64; }

#include <QString>

// A number exactly as its decimal text says: sign, digits and a power of ten
// (1.50e2 is digits "15" times 10^1). No double ever stands in between, so
// deciding whether 0.30000000000000004 is whole, or keeping the 28 digits of a
// decimal column, is exact.
class TExactDecimal {
public:
    // [+-]digits[.digits][(e|E)[+-]digits] (at least one digit before the
    // exponent, ".5" and "5." included), blanks around it allowed.
    static bool Parse(QStringView text, TExactDecimal& value);

    bool IsZero() const { return FDigits.isEmpty(); }
    bool IsNegative() const { return FNegative; }
    // No digit other than 0 after the point.
    bool IsWhole() const { return FExponent >= 0 || IsZero(); }
    // Digits before the point, leading zeros not counted (0 for 0.5).
    int WholeDigits() const;
    // The whole value when it is whole and fits 64 bits.
    bool ToInt64(qint64& value) const;
    // Rounded to scale digits after the point, halves to the even digit.
    TExactDecimal Rounded(int scale) const;
    // Significant digits, trailing zeros of the whole part not counted.
    int SignificantDigits() const { return int(FDigits.size()); }
    // Plain notation without an exponent: "-123.45", "0.001", "1500".
    QString ToText() const;

private:
    bool FNegative = false;
    QByteArray FDigits;  // '1'-'9' first and last: no leading or trailing zeros; empty for 0
    int FExponent = 0;   // the value is FDigits * 10^FExponent
};
