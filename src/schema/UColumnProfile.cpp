#include "UColumnProfile.h"

#include "UDateFormatParser.h"
#include "UUtf8Text.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype TextLimit = 255;
// Digits a double gives back unchanged, whatever they are.
constexpr int DoubleDigits = 15;
// The most digits a decimal column holds.
constexpr int DecimalDigits = 28;
// Date shapes kept per column; a column with more is no column of dates.
constexpr int MaxShapes = 64;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value as written with its digits replaced by 9, into shape (its buffer
// reused): dates of one shape have one format. True when the shape is the
// one shape held before.
bool ShapeOf(std::string_view text, std::string& shape)
{
    bool same = shape.size() == text.size();
    shape.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = IsDigit(text[i]) ? '9' : text[i];
        same = same && shape[i] == c;
        shape[i] = c;
    }
    return same;
}

// Formats that read numbers (day counts, year-month digits) as dates would
// turn codes and counts into dates.
bool IsDateFormat(const QString& format)
{
    return format.compare(QLatin1String("CANNOT DETECT"), Qt::CaseInsensitive) != 0
           && !format.toUpper().contains(QLatin1String("EXCEL")) && format != QLatin1String("yyyymm")
           && format != QLatin1String("yymmdd");
}

}  // namespace

QString TProposedColumnType::KindText() const
{
    QString text = FieldTypeName(Kind);
    if (Kind == ftFMTBcd)
        text += QStringLiteral("(%1,%2)").arg(Precision).arg(Scale);
    return text;
}

void TColumnProfile::Add(TColumnValueKind kind, QStringView text)
{
    const QByteArray utf8 = text.toUtf8();
    AddUtf8(kind, std::string_view(utf8.data(), size_t(utf8.size())), text.size());
}

void TColumnProfile::AddUtf8(TColumnValueKind kind, std::string_view text, qsizetype utf16Size)
{
    if (kind == TColumnValueKind::Null)
        return;
    ++FValues;
    FMaxLength = std::max(FMaxLength, utf16Size);
    switch (kind) {
    case TColumnValueKind::Boolean: ++FBooleans; break;
    case TColumnValueKind::Number: AddNumber(text); break;
    case TColumnValueKind::String: AddString(text); break;
    case TColumnValueKind::Nested: ++FNested; break;
    case TColumnValueKind::Null: break;
    }
}

void TColumnProfile::AddNumber(std::string_view text)
{
    ++FNumbers;
    size_t i = 0;
    const size_t n = text.size();
    const bool negative = i < n && text[i] == '-';
    if (i < n && (text[i] == '-' || text[i] == '+'))
        ++i;
    while (i < n && text[i] == '0')
        ++i;
    const size_t wholeStart = i;
    // The magnitude of a whole number, while 19 digits can hold it.
    quint64 magnitude = 0;
    while (i < n && IsDigit(text[i])) {
        if (i - wholeStart < 19)
            magnitude = magnitude * 10 + quint64(text[i] - '0');
        ++i;
    }
    const int whole = int(i - wholeStart);
    int fraction = 0;
    int fractionZeros = 0;  // trailing zeros after the point
    if (i < n && text[i] == '.') {
        ++i;
        const size_t start = i;
        while (i < n && IsDigit(text[i])) {
            fractionZeros = text[i] == '0' ? fractionZeros + 1 : 0;
            ++i;
        }
        fraction = int(i - start);
        FOnlyIntegers = false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        FExponent = true;
        FOnlyIntegers = false;
    }
    FMaxWholeDigits = std::max(FMaxWholeDigits, whole);
    FMaxFractionDigits = std::max(FMaxFractionDigits, fraction);
    // Significant digits: leading zeros of a fraction (0.0012) do not count.
    int significant = whole + fraction - fractionZeros;
    if (whole == 0) {
        size_t k = wholeStart + 1;  // past the point
        while (k < n && text[k] == '0') {
            --significant;
            ++k;
        }
    }
    FMaxSignificant = std::max(FMaxSignificant, significant);
    if (FOnlyIntegers) {
        const quint64 limit64 = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        const quint64 limit32 = negative ? quint64(1) << 31 : (quint64(1) << 31) - 1;
        if (whole > 19 || magnitude > limit64)
            FFits32 = FFits64 = false;
        else if (magnitude > limit32)
            FFits32 = false;
    }
}

void TColumnProfile::AddString(std::string_view text)
{
    ++FStrings;
    if (!FAllDates || text.empty())
        return;
    if (!FParser) {
        FAllDates = false;
        return;
    }
    // The shape of the last value passed every test below; one of the same
    // shape passes them alike.
    if (ShapeOf(text, FShape))
        return;
    auto it = FFormatOfShape.find(FShape);
    if (it == FFormatOfShape.end()) {
        if (FFormatOfShape.size() >= MaxShapes) {
            FAllDates = false;
            return;
        }
        QString detected = FParser->DetectRawFormat(Utf8ToString(text.data(), qsizetype(text.size())));
        it = FFormatOfShape.emplace(FShape, IsDateFormat(detected) ? detected : QString()).first;
    }
    const QString& format = it->second;
    if (format.isEmpty()) {
        FAllDates = false;
        return;
    }
    if (FDateFormat.isEmpty())
        FDateFormat = format;
    else if (format != FDateFormat)
        FMixedDateForms = true;
    // Digits alone (codes, ids, postcodes) could be read as dates; a column
    // of nothing else stays as written.
    const std::string_view digits = text.front() == '+' || text.front() == '-' ? text.substr(1) : text;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit))
        FWordyDate = true;
}

TProposedColumnType TColumnProfile::ProposeNumber() const
{
    TProposedColumnType t;
    if (FOnlyIntegers && FFits32) {
        t.Kind = ftInteger;
    } else if (FOnlyIntegers && FFits64) {
        t.Kind = ftLargeint;
    } else if (FMaxSignificant <= DoubleDigits && !FOnlyIntegers) {
        t.Kind = ftFloat;
    } else if (!FExponent && FMaxWholeDigits + FMaxFractionDigits <= DecimalDigits) {
        t.Kind = ftFMTBcd;
        t.Precision = std::max(1, FMaxWholeDigits + FMaxFractionDigits);
        t.Scale = FMaxFractionDigits;
    } else {
        // No number type keeps every one of these digits: the text does.
        t.Kind = FMaxLength > TextLimit ? ftMemo : ftString;
    }
    return t;
}

TProposedColumnType TColumnProfile::ProposeText() const
{
    TProposedColumnType t;
    t.Kind = FNested > 0 || FMaxLength > TextLimit ? ftMemo : ftString;
    return t;
}

TProposedColumnType TColumnProfile::Propose() const
{
    if (FValues == 0)
        return {};
    if (FNumbers == FValues)
        return ProposeNumber();
    if (FBooleans == FValues) {
        TProposedColumnType t;
        t.Kind = ftBoolean;
        return t;
    }
    if (FStrings == FValues && FAllDates && FWordyDate) {
        TProposedColumnType t;
        t.Kind = !FMixedDateForms && FDateFormat.contains(QLatin1String("ff")) ? ftTimeStamp : ftDateTime;
        return t;
    }
    return ProposeText();
}

QString UserTypeName(const QString& accessTypeText)
{
    static const QRegularExpression KSized(QStringLiteral("^\\s*([A-Za-z]+)\\s*(\\(.*\\))?\\s*$"));
    // The names the engine's type map writes, and Access's own for them; a
    // size in brackets goes along ("Text(255)" when a text has none).
    static const struct {
        const char* Engine;
        const char* User;
        const char* DefaultSize;
    } KNames[] = {
        {"integer", "Long", ""},     {"long", "Long", ""},         {"bigint", "BigInt", ""},
        {"number", "Double", ""},    {"double", "Double", ""},     {"decimal", "Decimal", ""},
        {"datetime", "DateTime", ""}, {"timestamp", "TimeStamp", ""}, {"yesno", "YesNo", ""},
        {"text", "Text", "(255)"},   {"memo", "Memo", ""},
    };
    const auto m = KSized.match(accessTypeText);
    if (!m.hasMatch())
        return QString();
    const QString name = m.captured(1).toLower();
    const QString size = m.captured(2).remove(QLatin1Char(' '));
    for (const auto& n : KNames)
        if (name == QLatin1String(n.Engine))
            return QLatin1String(n.User) + (size.isEmpty() ? QLatin1String(n.DefaultSize) : size);
    return QString();
}
