// SPDX-License-Identifier: MIT
#include "UAccessValue.h"

#include "UAccessDateText.h"
#include "UException.h"
#include "UNumberText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace AccessText {
// The three refusal texts, declared extern in the header; each refusal below, and the Text-column
// error, puts one of them first, before the column and the value.
const QString TypeMismatch = QStringLiteral("Data type mismatch in criteria expression.");
const QString OutOfRange = QStringLiteral("Numeric value out of range");
const QString FieldTooSmall = QStringLiteral(
    "The field is too small to accept the amount of data you attempted to add. "
    "Try inserting or pasting less data.");
}

namespace {

// The value as an error text shows it: bytes never appear, only a placeholder, and a text over 50
// characters is cut to its first 47 plus "...", so a 60-character value shows as 50.
QString Shown(const QVariant& value)
{
    QString s = value.typeId() == QMetaType::QByteArray ? QStringLiteral("<binary>") : value.toString();
    if (s.size() > 50)
        s = s.left(47) + QStringLiteral("...");
    return s;
}

// Never returns: the conversions below call it in place of a return, so code after a failed check
// is not reached.
[[noreturn]] void Refuse(const QString& text, const QString& column, const QVariant& value)
{
    throw Exception(QStringLiteral("%1 Field \"%2\", value \"%3\".").arg(text, column, Shown(value)));
}

// Every integer type a QVariant can hold, signed or unsigned; Bool is not among them, so each
// caller handles it first as -1 or 0.
bool IsIntegerVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool IsFloatVariant(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// A number text in the engine's own form: optional sign, digits, "." and an exponent.
bool ParseNumberText(const QString& text, bool& isInteger, qint64& integer, double& real)
{
    // The integer reading comes first, so a text such as 9007199254740993 keeps every digit, which
    // a double cannot; only a text that is not a plain integer, such as "1e3" or "2.5", falls to
    // the double reading.
    const QString s = text.trimmed();
    if (s.isEmpty())
        return false;
    bool ok = false;
    integer = s.toLongLong(&ok);
    if (ok) {
        isInteger = true;
        real = static_cast<double>(integer);
        return true;
    }
    real = s.toDouble(&ok);  // C locale: "." is the decimal point
    // Infinity and NaN texts are refused, so real is finite whenever true is returned.
    if (!ok || !std::isfinite(real))
        return false;
    isInteger = false;
    return true;
}

// Both the exact integer (when there is one) and the floating-point value of a number.
bool NumberOf(const QVariant& value, bool& isInteger, qint64& integer, double& real)
{
    // A boolean is -1 for true, as the engine stores yes, and 0 for false.
    if (value.typeId() == QMetaType::Bool) {
        isInteger = true;
        integer = value.toBool() ? -1 : 0;
        real = static_cast<double>(integer);
        return true;
    }
    if (IsIntegerVariant(value)) {
        isInteger = true;
        integer = value.toLongLong();
        real = static_cast<double>(integer);
        return true;
    }
    // For a floating-point value integer is left as it was; callers read it only when isInteger is
    // true.
    if (IsFloatVariant(value)) {
        real = value.toDouble();
        isInteger = false;
        return std::isfinite(real);
    }
    if (value.typeId() == QMetaType::QString)
        return ParseNumberText(value.toString(), isInteger, integer, real);
    // Dates, bytes and any other kind are no number: the callers turn false into a type mismatch.
    return false;
}

QVariant ToInteger(const QVariant& value, const TAccessColumnType& type, const QString& column)
{
    // A text that is not whole, such as "2.5", is a type mismatch here, while the double 2.5
    // further down is rounded instead.
    if (value.typeId() == QMetaType::QString) {
        // Decided on the digits as written: through a double 0.30000000000000004
        // would pass for 0 and 2.9999999999999999999 for 3.
        TExactDecimal d;
        if (!TExactDecimal::Parse(*static_cast<const QString*>(value.constData()), d) || !d.IsWhole())
            Refuse(AccessText::TypeMismatch, column, value);
        qint64 n = 0;
        // ToInt64 fails past the qint64 range, so a huge whole text is out of range, as is one
        // outside the kind's own bounds.
        if (!d.ToInt64(n) || n < type.MinInteger() || n > type.MaxInteger())
            Refuse(AccessText::OutOfRange, column, value);
        return QVariant(n);
    }
    bool isInteger = false;
    qint64 n = 0;
    double d = 0;
    if (!NumberOf(value, isInteger, n, d))
        Refuse(AccessText::TypeMismatch, column, value);
    if (!isInteger) {
        // Access rounds to the nearest integer, halves to the even one.
        const double r = std::nearbyint(d);
        // Tested before the cast, since converting a double beyond the qint64 range is undefined;
        // 9.2e18 stays just under the largest qint64. With the default rounding mode 2.5 gives 2
        // and 3.5 gives 4.
        if (std::fabs(r) > 9.2e18)
            Refuse(AccessText::OutOfRange, column, value);
        n = static_cast<qint64>(r);
    }
    // The kind's bounds from MinInteger and MaxInteger; a true boolean, -1, is tested like any
    // other number.
    if (n < type.MinInteger() || n > type.MaxInteger())
        Refuse(AccessText::OutOfRange, column, value);
    return QVariant(n);
}

// A decimal keeps every digit its scale allows: rounded on the digits as
// written, stored as an integer when whole, as a double when a double gives
// back the same digits (15 at most), and as the exact text otherwise.
QVariant ToDecimal(const QVariant& value, const TAccessColumnType& type, const QString& column)
{
    // Every accepted kind becomes decimal text first, so all share one exact path; a double is
    // written in its shortest round-trip form, so 0.1 arrives as "0.1" and not as the long binary
    // expansion of the stored double.
    QString text;
    if (value.typeId() == QMetaType::QString)
        text = *static_cast<const QString*>(value.constData());
    else if (value.typeId() == QMetaType::Bool)
        text = value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    else if (IsIntegerVariant(value))
        text = QString::number(value.toLongLong());
    else if (IsFloatVariant(value) && std::isfinite(value.toDouble()))
        text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    TExactDecimal d;
    if (!TExactDecimal::Parse(text, d))
        Refuse(AccessText::TypeMismatch, column, value);
    // Rounded before the precision test: with Decimal(5,2), "123.456" becomes 123.46 with 3 whole
    // digits, within 5 - 2 = 3, while "1234.5" has 4 and is out of range.
    d = d.Rounded(type.Scale);
    if (d.WholeDigits() > type.Precision - type.Scale)
        Refuse(AccessText::OutOfRange, column, value);
    qint64 n = 0;
    // Whole values that fit qint64 come back as integers; 123.46 has 5 significant digits, at most
    // 15, and comes back as a double; 20 significant digits would stay text.
    if (d.ToInt64(n))
        return QVariant(n);
    if (d.SignificantDigits() <= 15)
        return QVariant(d.ToText().toDouble());
    return d.ToText();
}

QVariant ToReal(const QVariant& value, const TAccessColumnType& type, const QString& column)
{
    bool isInteger = false;
    qint64 n = 0;
    double d = 0;
    if (!NumberOf(value, isInteger, n, d))
        Refuse(AccessText::TypeMismatch, column, value);
    // Currency keeps four places: 1.23456 times 10000 is 12345.6, rounded to 12346 and divided
    // back to 1.2346.
    if (type.Kind == TAccessKind::Currency)
        d = std::nearbyint(d * 10000.0) / 10000.0;
    // Tested after the rounding, so the value compared with MaxMagnitude is the one stored.
    if (std::fabs(d) > type.MaxMagnitude())
        Refuse(AccessText::OutOfRange, column, value);
    // Whole numbers of integer origin stay exact.
    if (isInteger && type.Kind != TAccessKind::Single && std::fabs(d) < 9.0e15)
        return QVariant(static_cast<qint64>(d));
    // Reached by every Single value, by any value that came as a double or a non-integer text, and
    // by integers of 9.0e15 or more; below that bound, under 2 to the 53rd, the integer cast just
    // above is exact.
    return QVariant(d);
}

}  // namespace

// The stored form itself, checked without the general reader: the writers
// hand over most dates this way.
namespace {
// Shared by both IsStoredAccessDate overloads, since it needs only size() and indexing; the text
// must be exactly 19 characters with the separators at positions 4, 7, 10, 13 and 16.
template <typename Text>
bool IsStoredDateText(const Text& s)
{
    if (s.size() != 19 || s[4] != QLatin1Char('-') || s[7] != QLatin1Char('-') || s[10] != QLatin1Char(' ')
        || s[13] != QLatin1Char(':') || s[16] != QLatin1Char(':'))
        return false;
    // Reads len decimal digits from at; any other character gives -1, which the year bound and the
    // validity tests then refuse.
    auto num = [&](int at, int len) {
        int v = 0;
        for (int i = at; i < at + len; ++i) {
            const char16_t c = s[i].unicode();
            if (c < u'0' || c > u'9')
                return -1;
            v = v * 10 + (c - u'0');
        }
        return v;
    };
    const int y = num(0, 4), m = num(5, 2), d = num(8, 2), h = num(11, 2), n = num(14, 2), sec = num(17, 2);
    // Years below 100 are refused, as StoredDateOf refuses them for QDate and QDateTime; the
    // calendar day and the time must both be valid, so a day 30 in February fails.
    return y >= 100 && QDate::isValid(y, m, d) && QTime::isValid(h, n, sec);
}
}  // namespace

bool IsStoredAccessDate(const QString& s)
{
    return IsStoredDateText(s);
}

bool IsStoredAccessDate(QLatin1StringView s)
{
    return IsStoredDateText(s);
}

namespace {

// The stored text of a date value; "" when it is none.
QString StoredDateOf(const QVariant& value)
{
    QString stored;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        // An invalid date or one before year 100 leaves stored empty, which ToDate then refuses.
        if (value.toDateTime().isValid() && value.toDateTime().date().year() >= 100)
            stored = FormatAccessDate(value.toDateTime());
        break;
    case QMetaType::QDate:
        if (value.toDate().isValid() && value.toDate().year() >= 100)
            stored = FormatAccessDate(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QString:
        // Text already in the stored form is returned as it is, without the general parser.
        if (IsStoredAccessDate(*static_cast<const QString*>(value.constData())))
            return *static_cast<const QString*>(value.constData());
        if (!TryParseAccessDateText(value.toString(), stored))
            stored.clear();
        break;
    // A boolean is no date; the empty result makes ToDate refuse it.
    case QMetaType::Bool:
        break;
    default:
        // Numbers are read as serial day values; a failed reading is cleared so ToDate refuses it.
        if ((IsIntegerVariant(value) || IsFloatVariant(value)) && !TryAccessDateFromSerial(value.toDouble(), stored))
            stored.clear();
    }
    return stored;
}

QVariant ToDate(const QVariant& value, const QString& column)
{
    // Checked once more in its stored form: the insert that trusts the
    // conversion has no CHECK of its own, and a date that could not be
    // formed must be refused, never stored as "".
    const QString stored = StoredDateOf(value);
    if (!IsStoredAccessDate(stored))
        Refuse(AccessText::TypeMismatch, column, value);
    return stored;
}

QVariant ToBit(const QVariant& value, const QString& column)
{
    // Text goes through the yes/no words only: "2" or "maybe" is a type mismatch, not a yes.
    if (value.typeId() == QMetaType::QString) {
        bool yes = false;
        if (!TryAccessYesNoText(*static_cast<const QString*>(value.constData()), yes))
            Refuse(AccessText::TypeMismatch, column, value);
        return QVariant(qint64(yes ? -1 : 0));
    }
    bool isInteger = false;
    qint64 n = 0;
    double d = 0;
    if (!NumberOf(value, isInteger, n, d))
        Refuse(AccessText::TypeMismatch, column, value);
    // Any nonzero number is yes: 0.5 and 7 both store -1 and only 0 stores 0; non-finite doubles
    // were already refused by NumberOf.
    return QVariant(qint64(d != 0 ? -1 : 0));
}

QString TextOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits, so the double sum of 0.1 and 0.2 reads as "0.3" in a text
    // column.
    case QMetaType::Double: return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDateTime: return FormatAccessDate(value.toDateTime());
    case QMetaType::QDate: return FormatAccessDate(value.toDate(), QTime(0, 0));
    // Bytes are read as UTF-8 text.
    case QMetaType::QByteArray: return QString::fromUtf8(value.toByteArray());
    default: return value.toString();
    }
}

// Characters as the engine counts them: a pair of surrogates is one; a
// surrogate alone is one too (it is stored as U+FFFD).
qsizetype CharCount(const QString& s)
{
    // Starts from the UTF-16 length and takes one off for each high surrogate followed by a low
    // one: "a" and one emoji is 3 units and 2 characters.
    qsizetype n = s.size();
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i].isLowSurrogate() && s[i - 1].isHighSurrogate())
            --n;
    return n;
}

}  // namespace

bool TryAccessYesNoText(QStringView text, bool& value)
{
    // Matched whole after trimming, so " Yes " is true but "yess" is not; -1 is yes as the engine
    // stores it.
    static const struct {
        const char* Word;
        bool Value;
    } words[] = {{"true", true}, {"false", false}, {"yes", true}, {"no", false}, {"on", true}, {"off", false},
                 {"y", true},    {"n", false},     {"1", true},   {"0", false},  {"-1", true}};
    const QStringView t = text.trimmed();
    for (const auto& w : words)
        if (t.compare(QLatin1String(w.Word), Qt::CaseInsensitive) == 0) {
            value = w.Value;
            return true;
        }
    return false;
}

bool FitsAccessText(const QString& text, const TAccessColumnType& type)
{
    // The unit length is tested first: CharCount never exceeds size(), so the count is taken only
    // when the length is over. With Length 2, two emoji take 4 units but count 2 and fit.
    return text.size() <= type.Length || CharCount(text) <= type.Length;
}

QVariant ConvertAccessValue(const QVariant& value, const TAccessColumnType& type, const QString& column)
{
    // NULL stays NULL for every kind, before any rule of the kind applies.
    if (value.isNull())
        return QVariant();
    switch (type.Kind) {
    case TAccessKind::Text: {
        QString s = TextOf(value);
        if (!FitsAccessText(s, type))
            throw Exception(QStringLiteral("%1 Field \"%2\", %3 characters for at most %4.")
                                .arg(AccessText::FieldTooSmall, column, QString::number(CharCount(s)),
                                     QString::number(type.Length)));
        return s;
    }
    case TAccessKind::Memo:
        // A memo takes text of any length, with no FitsAccessText test.
        return TextOf(value);
    case TAccessKind::Byte:
    case TAccessKind::Short:
    case TAccessKind::Long:
    case TAccessKind::BigInt:
    case TAccessKind::Counter:
        return ToInteger(value, type, column);
    case TAccessKind::Single:
    case TAccessKind::Double:
    case TAccessKind::Currency:
        return ToReal(value, type, column);
    case TAccessKind::Decimal:
        return ToDecimal(value, type, column);
    case TAccessKind::DateTime:
        return ToDate(value, column);
    case TAccessKind::Bit:
        return ToBit(value, column);
    case TAccessKind::Binary:
        // Bytes pass unchanged and a text is stored as its UTF-8 bytes; anything else is refused,
        // and since Refuse does not return, control never reaches the Unknown case.
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        if (value.typeId() == QMetaType::QString)
            return value.toString().toUtf8();
        Refuse(AccessText::TypeMismatch, column, value);
    case TAccessKind::Unknown:
        break;
    }
    // Unknown kinds keep the value, with no check, in one of the four converted forms.
    return NormalizeAccessValue(value);
}

QVariant NormalizeAccessValue(const QVariant& value)
{
    if (value.isNull())
        return QVariant();
    if (value.typeId() == QMetaType::Bool)
        return QVariant(qint64(value.toBool() ? -1 : 0));
    if (IsIntegerVariant(value))
        return QVariant(value.toLongLong());
    if (IsFloatVariant(value))
        return QVariant(value.toDouble());
    if (value.typeId() == QMetaType::QByteArray)
        return value;
    return TextOf(value);
}

// Expects a value in one of the converted forms; any other type is quoted as its text.
QString AccessValueLiteral(const QVariant& converted)
{
    if (converted.isNull())
        return QStringLiteral("NULL");
    switch (converted.typeId()) {
    case QMetaType::LongLong:
        return QString::number(converted.toLongLong());
    case QMetaType::Double:
        // Seventeen significant digits give back the same double when SQLite reads the literal.
        return QString::number(converted.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        // Bytes become an SQLite blob literal, X'...' with two hex digits per byte.
        return QStringLiteral("X'%1'").arg(QString::fromLatin1(converted.toByteArray().toHex()));
    default: {
        QString s = converted.toString();
        // Inner single quotes are doubled: it's becomes 'it''s'.
        s.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + s + QLatin1Char('\'');
    }
    }
}
