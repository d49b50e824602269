// SPDX-License-Identifier: MIT
#include "UAccessTypes.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace {

// One entry of the alias table: a type name as TryParse sees it after upper-casing and removing
// blanks, and the kind it stands for.
struct TTypeAlias {
    const char* Name;
    TAccessKind Kind;
};

// Names compared after upper-casing and removing blanks ("OLE Object" -> OLEOBJECT).
constexpr TTypeAlias KAliases[] = {
    {"TEXT", TAccessKind::Text}, {"CHAR", TAccessKind::Text}, {"VARCHAR", TAccessKind::Text},
    {"CHARACTER", TAccessKind::Text}, {"STRING", TAccessKind::Text}, {"ALPHANUMERIC", TAccessKind::Text},
    {"NCHAR", TAccessKind::Text}, {"NVARCHAR", TAccessKind::Text},
    {"MEMO", TAccessKind::Memo}, {"LONGTEXT", TAccessKind::Memo}, {"LONGCHAR", TAccessKind::Memo},
    {"NOTE", TAccessKind::Memo}, {"NTEXT", TAccessKind::Memo},
    {"BYTE", TAccessKind::Byte}, {"TINYINT", TAccessKind::Byte}, {"INTEGER1", TAccessKind::Byte},
    {"SHORT", TAccessKind::Short}, {"SMALLINT", TAccessKind::Short}, {"INTEGER2", TAccessKind::Short},
    {"LONG", TAccessKind::Long}, {"INTEGER", TAccessKind::Long}, {"INT", TAccessKind::Long},
    {"INTEGER4", TAccessKind::Long}, {"LONGINTEGER", TAccessKind::Long},
    {"BIGINT", TAccessKind::BigInt}, {"LARGENUMBER", TAccessKind::BigInt}, {"INTEGER8", TAccessKind::BigInt},
    {"SINGLE", TAccessKind::Single}, {"REAL", TAccessKind::Single}, {"FLOAT4", TAccessKind::Single},
    {"IEEESINGLE", TAccessKind::Single},
    {"DOUBLE", TAccessKind::Double}, {"FLOAT", TAccessKind::Double}, {"NUMBER", TAccessKind::Double},
    {"FLOAT8", TAccessKind::Double}, {"IEEEDOUBLE", TAccessKind::Double},
    {"DOUBLEPRECISION", TAccessKind::Double},
    {"CURRENCY", TAccessKind::Currency}, {"MONEY", TAccessKind::Currency},
    {"DECIMAL", TAccessKind::Decimal}, {"NUMERIC", TAccessKind::Decimal}, {"DEC", TAccessKind::Decimal},
    {"DECIMALBLOB", TAccessKind::Decimal},  // a decimal as the file declares it
    {"DATETIME", TAccessKind::DateTime}, {"DATE", TAccessKind::DateTime}, {"TIME", TAccessKind::DateTime},
    {"TIMESTAMP", TAccessKind::DateTime},
    {"YESNO", TAccessKind::Bit}, {"BIT", TAccessKind::Bit}, {"LOGICAL", TAccessKind::Bit},
    {"LOGICAL1", TAccessKind::Bit}, {"BOOLEAN", TAccessKind::Bit},
    {"COUNTER", TAccessKind::Counter}, {"AUTOINCREMENT", TAccessKind::Counter},
    {"AUTONUMBER", TAccessKind::Counter},
    {"LONGBINARY", TAccessKind::Binary}, {"OLEOBJECT", TAccessKind::Binary}, {"BINARY", TAccessKind::Binary},
    {"VARBINARY", TAccessKind::Binary}, {"GENERAL", TAccessKind::Binary}, {"IMAGE", TAccessKind::Binary},
};

// Every constraint CheckClauses writes is named with this prefix, and ParseAccessCheckName refuses
// any name without it, so constraints from other sources are told apart from the type checks.
const QString KCheckPrefix = QStringLiteral("ck$");

// The middle word of a check's name; each ends at the '$' that AccessCheckName adds, so
// ParseAccessCheckName can tell them apart by prefix alone.
QString CheckWord(TAccessCheck check)
{
    switch (check) {
    case TAccessCheck::Type: return QStringLiteral("type");
    case TAccessCheck::Range: return QStringLiteral("range");
    case TAccessCheck::Length: return QStringLiteral("length");
    }
    return QString();
}

// Seventeen significant digits let the number in a CHECK text read back as the same double, so a
// limit such as the largest Single is not rounded inward or outward.
QString Num(double v)
{
    return QString::number(v, 'g', 17);
}

}  // namespace

// Accepts a name of letters, digits and blanks, optionally followed by (n) or (n,m). "Long
// Integer" becomes LONGINTEGER and "Text (50)" gives Text with Length 50. On any failure type is
// left as it was.
bool TAccessColumnType::TryParse(const QString& typeText, TAccessColumnType& type)
{
    static const QRegularExpression KForm(
        QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9 ]*?)\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
    const auto m = KForm.match(typeText);
    if (!m.hasMatch())
        return false;
    QString name = m.captured(1).toUpper();
    name.remove(QLatin1Char(' '));
    // The lengths tell an absent argument from a written one, so "Text(0)" counts as an argument
    // of 0 and is refused rather than taking the default 255.
    const bool hasArg1 = m.capturedLength(2) > 0;
    const bool hasArg2 = m.capturedLength(3) > 0;
    const int arg1 = m.captured(2).toInt();
    const int arg2 = m.captured(3).toInt();

    TAccessColumnType t;
    // The whole table is scanned. When Kind is still Unknown afterwards, the name was not
    // recognized and the switch refuses it.
    for (const auto& alias : KAliases)
        if (name == QLatin1String(alias.Name))
            t.Kind = alias.Kind;
    switch (t.Kind) {
    case TAccessKind::Unknown:
        return false;
    case TAccessKind::Text:
        // Text takes at most one argument, 1 to 255 characters, with 255 when none is given.
        if (hasArg2)
            return false;
        t.Length = hasArg1 ? arg1 : 255;
        if (t.Length < 1 || t.Length > 255)
            return false;
        break;
    case TAccessKind::Decimal:
        // Decimal defaults to precision 18 and scale 0. Precision must be 1 to 28 and the scale no
        // larger; the pattern admits only digits, so neither can be negative.
        t.Precision = hasArg1 ? arg1 : 18;
        t.Scale = hasArg2 ? arg2 : 0;
        if (t.Precision < 1 || t.Precision > 28 || t.Scale > t.Precision)
            return false;
        break;
    // Arguments to these kinds, one or two, are accepted and ignored.
    case TAccessKind::Counter:   // Counter(seed, increment): the numbering starts at 1 here
    case TAccessKind::Binary:    // Binary(n): kept as long binary
        break;
    // Every other kind refuses an argument: "Long(4)" fails. The pattern only allows a second
    // argument after a first, so checking the first is enough.
    default:
        if (hasArg1)
            return false;
    }
    type = t;
    return true;
}

// The Access form is tried first, so the texts DeclaredType writes come back as their kind with
// the same Length, Precision and Scale. Anything else falls back to affinity: "NVARCHAR(300)"
// fails TryParse (over 255) and becomes Memo by containing CHAR.
TAccessColumnType TAccessColumnType::FromDeclared(const QString& declared)
{
    TAccessColumnType t;
    if (TryParse(declared, t))
        return t;
    // SQLite's affinity rules, for tables that another tool wrote.
    const QString d = declared.toUpper();
    // A blank declaration has no affinity and gives Unknown. INT is tested before CHAR, so
    // "CHARINT" gives Long, in the order SQLite applies.
    if (d.trimmed().isEmpty())
        t.Kind = TAccessKind::Unknown;
    else if (d.contains(QLatin1String("INT")))
        t.Kind = TAccessKind::Long;
    else if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        t.Kind = TAccessKind::Memo;
    else if (d.contains(QLatin1String("BLOB")))
        t.Kind = TAccessKind::Binary;
    else
        t.Kind = TAccessKind::Double;
    // Whatever matches none of the affinity words, numeric or real in SQLite, is read as Double.
    return t;
}

// The type text written into CREATE TABLE. Each text it returns is one of the aliases above, so
// FromDeclared reads the column back as the same kind.
QString TAccessColumnType::DeclaredType() const
{
    switch (Kind) {
    case TAccessKind::Text: return QStringLiteral("VARCHAR(%1)").arg(Length);
    // "BLOB" gives the column no affinity: SQLite would turn a decimal kept
    // as exact text (more digits than a double holds) into a double.
    case TAccessKind::Decimal: return QStringLiteral("DECIMAL BLOB(%1,%2)").arg(Precision).arg(Scale);
    // Not "INTEGER": an INTEGER key would be SQLite's rowid, which numbers a
    // NULL key instead of refusing it as Access does.
    case TAccessKind::Long: return QStringLiteral("INT");
    // The other kinds need no size and use the bare name, e.g. Memo as LONGCHAR.
    default: return TypeName();
    }
}

// The type's name without any size; empty for Unknown.
QString TAccessColumnType::TypeName() const
{
    switch (Kind) {
    case TAccessKind::Text: return QStringLiteral("VARCHAR");
    case TAccessKind::Memo: return QStringLiteral("LONGCHAR");
    case TAccessKind::Byte: return QStringLiteral("BYTE");
    case TAccessKind::Short: return QStringLiteral("SMALLINT");
    case TAccessKind::Long: return QStringLiteral("INTEGER");
    case TAccessKind::BigInt: return QStringLiteral("BIGINT");
    case TAccessKind::Single: return QStringLiteral("REAL");
    case TAccessKind::Double: return QStringLiteral("DOUBLE");
    case TAccessKind::Currency: return QStringLiteral("CURRENCY");
    case TAccessKind::Decimal: return QStringLiteral("DECIMAL");
    case TAccessKind::DateTime: return QStringLiteral("DATETIME");
    case TAccessKind::Bit: return QStringLiteral("BIT");
    case TAccessKind::Counter: return QStringLiteral("COUNTER");
    case TAccessKind::Binary: return QStringLiteral("LONGBINARY");
    case TAccessKind::Unknown: break;
    }
    return QString();
}

// The column sizes the Access driver reports.
int TAccessColumnType::DataLength() const
{
    // Text reports its declared length and Decimal its precision; the other sizes are fixed per
    // kind, and Unknown reports 0.
    switch (Kind) {
    case TAccessKind::Text: return Length;
    case TAccessKind::Memo:
    case TAccessKind::Binary: return 1073741823;
    case TAccessKind::Byte: return 3;
    case TAccessKind::Short: return 5;
    case TAccessKind::Long:
    case TAccessKind::Counter: return 10;
    case TAccessKind::BigInt: return 19;
    case TAccessKind::Single: return 24;
    case TAccessKind::Double: return 53;
    case TAccessKind::Currency: return 19;
    case TAccessKind::Decimal: return Precision;
    case TAccessKind::DateTime: return 19;
    case TAccessKind::Bit: return 1;
    case TAccessKind::Unknown: break;
    }
    return 0;
}

// Only Decimal and Currency report a precision and scale; Currency's 19 and 4 match the fifteen
// whole and four fractional digits of its MaxMagnitude.
int TAccessColumnType::DataPrecision() const
{
    switch (Kind) {
    case TAccessKind::Decimal: return Precision;
    case TAccessKind::Currency: return 19;
    default: return 0;
    }
}

int TAccessColumnType::DataScale() const
{
    switch (Kind) {
    case TAccessKind::Decimal: return Scale;
    case TAccessKind::Currency: return 4;
    default: return 0;
    }
}

// useUnicode only chooses between the wide and narrow string and memo types. Single and Double
// share ftFloat, and an Unknown column is read as a string.
TFieldType TAccessColumnType::FieldType(bool useUnicode) const
{
    switch (Kind) {
    case TAccessKind::Text: return useUnicode ? ftWideString : ftString;
    case TAccessKind::Memo: return useUnicode ? ftWideMemo : ftMemo;
    // Byte is read as a small integer so that the writers treat it as a number.
    case TAccessKind::Byte:
    case TAccessKind::Short: return ftSmallint;
    case TAccessKind::Long: return ftInteger;
    case TAccessKind::BigInt: return ftLargeint;
    case TAccessKind::Single:
    case TAccessKind::Double: return ftFloat;
    case TAccessKind::Currency: return ftCurrency;
    case TAccessKind::Decimal: return ftBCD;
    case TAccessKind::DateTime: return ftDateTime;
    case TAccessKind::Bit: return ftBoolean;
    case TAccessKind::Counter: return ftAutoInc;
    case TAccessKind::Binary: return ftBlob;
    case TAccessKind::Unknown: break;
    }
    return useUnicode ? ftWideString : ftString;
}

// Counter counts as an integer; Bit and DateTime are neither integers nor numbers.
bool TAccessColumnType::IsInteger() const
{
    return Kind == TAccessKind::Byte || Kind == TAccessKind::Short || Kind == TAccessKind::Long
           || Kind == TAccessKind::BigInt || Kind == TAccessKind::Counter;
}

bool TAccessColumnType::IsNumber() const
{
    return IsInteger() || Kind == TAccessKind::Single || Kind == TAccessKind::Double
           || Kind == TAccessKind::Currency || Kind == TAccessKind::Decimal;
}

// Long, Counter and every non-integer kind take the Long bounds here.
qint64 TAccessColumnType::MinInteger() const
{
    switch (Kind) {
    case TAccessKind::Byte: return 0;
    case TAccessKind::Short: return -32768;
    case TAccessKind::BigInt: return std::numeric_limits<qint64>::min();
    default: return -2147483648LL;
    }
}

qint64 TAccessColumnType::MaxInteger() const
{
    switch (Kind) {
    case TAccessKind::Byte: return 255;
    case TAccessKind::Short: return 32767;
    case TAccessKind::BigInt: return std::numeric_limits<qint64>::max();
    default: return 2147483647LL;
    }
}

// For Decimal the bound is exclusive (the check uses <): Decimal(10,2) gives 10^8, so the largest
// value is below 100000000. Integer kinds return their MaxInteger, e.g. 255 for Byte.
double TAccessColumnType::MaxMagnitude() const
{
    switch (Kind) {
    case TAccessKind::Single: return 3.402823466e38;
    case TAccessKind::Currency: return 922337203685477.5807;
    case TAccessKind::Decimal: return std::pow(10.0, Precision - Scale);
    case TAccessKind::Double: return 1.7976931348623157e308;
    default: return static_cast<double>(MaxInteger());
    }
}

// Returns the constraint clauses to append after a column's definition, each " CONSTRAINT name
// CHECK(expr)". A CHECK whose result is NULL passes in SQLite, so the range and length checks let
// NULL through without testing for it.
QString TAccessColumnType::CheckClauses(const QString& column) const
{
    const QString c = SqliteQuote(column);
    auto check = [&](TAccessCheck kind, const QString& expr) {
        return QStringLiteral(" CONSTRAINT %1 CHECK(%2)").arg(SqliteQuote(AccessCheckName(kind, column)), expr);
    };
    // "x IS NULL OR typeof(x)='...'" rather than a two-value IN list: fewer
    // instructions per row, and the same values pass. No list is longer than
    // two values: a longer IN list makes SQLite build a temporary index for
    // every row inserted.
    auto typeIs = [&](const char* storage) {
        return QStringLiteral("%1 IS NULL OR typeof(%1)='%2'").arg(c, QLatin1String(storage));
    };
    // Integer, real and NULL pass; text and blobs are refused.
    const QString numberType = QStringLiteral("typeof(%1) NOT IN ('text','blob')").arg(c);
    switch (Kind) {
    case TAccessKind::Text:
        return check(TAccessCheck::Type, typeIs("text"))
               + check(TAccessCheck::Length, QStringLiteral("length(%1)<=%2").arg(c, QString::number(Length)));
    case TAccessKind::Memo:
        return check(TAccessCheck::Type, typeIs("text"));
    case TAccessKind::Byte:
    case TAccessKind::Short:
    case TAccessKind::Long:
        // E.g. for Byte: "x" BETWEEN 0 AND 255.
        return check(TAccessCheck::Type, typeIs("integer"))
               + check(TAccessCheck::Range, QStringLiteral("%1 BETWEEN %2 AND %3").arg(c, QString::number(MinInteger()), QString::number(MaxInteger())));
    case TAccessKind::Counter:
    case TAccessKind::BigInt:
        // SQLite's integers are the 64 bits of a BigInt: the type is the range.
        return check(TAccessCheck::Type, typeIs("integer"));
    case TAccessKind::Single:
    case TAccessKind::Double:
    case TAccessKind::Currency:
        // The range is symmetric: abs() bounds negative and positive values alike by MaxMagnitude.
        return check(TAccessCheck::Type, numberType)
               + check(TAccessCheck::Range, QStringLiteral("abs(%1)<=%2").arg(c, Num(MaxMagnitude())));
    case TAccessKind::Decimal: {
        // A number, or the exact text of one: [-]digits[.digits] with at most
        // Scale digits after the point and Precision - Scale before it
        // (leading zeros not counted).
        const QString unsigned_ = QStringLiteral("substr(%1,1+(substr(%1,1,1)='-'))").arg(c);
        // The digits before the point. Appending '.' makes instr find one even when the value has
        // none: '12.50' gives instr 3 and the whole part '12'.
        const QString whole = QStringLiteral("substr(%1,1,instr(%1||'.','.')-1)").arg(unsigned_);
        // Text must start with a digit, hold only digits and points, have at most one point, not
        // end in one, and keep at most Scale digits after it. With scale 2, '12.50' passes (5 - 3
        // = 2) and '1.234' fails.
        return check(TAccessCheck::Type,
                     QStringLiteral("typeof(%1)<>'blob' AND (typeof(%1)<>'text' OR (%2 GLOB '[0-9]*' AND %2 NOT GLOB "
                                    "'*[^0-9.]*' AND %2 NOT GLOB '*.*.*' AND %2 NOT GLOB '*.' AND (instr(%2,'.')=0 OR "
                                    "length(%2)-instr(%2,'.')<=%3)))")
                         .arg(c, unsigned_, QString::number(Scale)))
               + check(TAccessCheck::Range,
                       QStringLiteral("CASE typeof(%1) WHEN 'text' THEN length(ltrim(%2,'0'))<=%3 ELSE abs(%1)<%4 END")
                           .arg(c, whole, QString::number(Precision - Scale), Num(MaxMagnitude())));
    }
    // datetime() returns NULL for text it cannot read; coalesce turns that into '', so the
    // comparison is false and the value is refused instead of passing as a NULL check would.
    // Equality also demands the exact canonical form.
    case TAccessKind::DateTime:
        return check(TAccessCheck::Type,
                     // '+0 days' makes SQLite compute the date again from its day
                     // number, so 30 February comes back as 1 March and is refused;
                     // half the cost of strftime over julianday.
                     QStringLiteral("%1 IS NULL OR (typeof(%1)='text' AND "
                                    "coalesce(datetime(%1,'+0 days'),'')=%1)").arg(c))
               + check(TAccessCheck::Range, QStringLiteral("%1>='0100-01-01'").arg(c));
    // NULL IN (...) is NULL, so a Bit column also accepts NULL.
    case TAccessKind::Bit:
        return check(TAccessCheck::Type, QStringLiteral("%1 IN (-1,0)").arg(c));
    case TAccessKind::Binary:
        return check(TAccessCheck::Type, typeIs("blob"));
    // An Unknown column gets no constraints.
    case TAccessKind::Unknown:
        break;
    }
    return QString();
}

// The column is added as it stands; CheckClauses quotes the whole name with SqliteQuote.
QString AccessCheckName(TAccessCheck check, const QString& column)
{
    return KCheckPrefix + CheckWord(check) + QLatin1Char('$') + column;
}

// Inverse of AccessCheckName: the column is everything after the second '$', so a column name
// containing '$' comes back whole. A prefixed name with an unknown word gives false.
bool ParseAccessCheckName(const QString& name, TAccessCheck& check, QString& column)
{
    if (!name.startsWith(KCheckPrefix))
        return false;
    for (TAccessCheck c : {TAccessCheck::Type, TAccessCheck::Range, TAccessCheck::Length}) {
        const QString head = KCheckPrefix + CheckWord(c) + QLatin1Char('$');
        if (name.startsWith(head)) {
            check = c;
            column = name.mid(head.size());
            return true;
        }
    }
    return false;
}

// An embedded double quote is doubled: a"b becomes "a""b".
QString SqliteQuote(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}
