#pragma once
// Number texts read the way QString::toDouble reads them, with a fast road for
// the plain ASCII numbers an import meets millions of times.

#include <QStringView>

// The value of text, or 0 with *ok false when it is no number.
double TextToDouble(QStringView text, bool* ok = nullptr);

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
