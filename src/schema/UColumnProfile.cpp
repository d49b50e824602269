// SPDX-License-Identifier: MIT
#include "UColumnProfile.h"

#include "UDateFormatParser.h"
#include "UUtf8Text.h"

#include <QRegularExpression>

#include <cstring>
#include <string>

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
    // Most values are ASCII: their UTF-8 form goes into one buffer kept for
    // the thread, without an allocation per value.
    thread_local std::string ascii;
    ascii.resize(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            AddUtf8(kind, std::string_view(utf8.data(), size_t(utf8.size())), text.size());
            return;
        }
        ascii[size_t(i)] = char(c);
    }
    AddUtf8(kind, ascii, text.size());
}

void TColumnProfile::Set(bool& flag, bool value)
{
    if (flag != value) {
        flag = value;
        ++FChanges;
    }
}

template <typename T> void TColumnProfile::Raise(T& max, T value)
{
    if (value > max) {
        max = value;
        ++FChanges;
    }
}

void TColumnProfile::AddUtf8(TColumnValueKind kind, std::string_view text, qsizetype utf16Size)
{
    if (kind == TColumnValueKind::Null)
        return;
    ++FValues;
    // Only the step past the text limit changes a proposal.
    if (utf16Size > FMaxLength) {
        if (utf16Size > TextLimit && FMaxLength <= TextLimit)
            ++FChanges;
        FMaxLength = utf16Size;
    }
    // The first value of a kind changes which counts equal the values.
    int& count = kind == TColumnValueKind::Boolean  ? FBooleans
                 : kind == TColumnValueKind::Number ? FNumbers
                 : kind == TColumnValueKind::String ? FStrings
                                                    : FNested;
    if (count == 0)
        ++FChanges;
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
        Set(FOnlyIntegers, false);
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        Set(FExponent, true);
        Set(FOnlyIntegers, false);
    }
    Raise(FMaxWholeDigits, whole);
    Raise(FMaxFractionDigits, fraction);
    // Significant digits: leading zeros of a fraction (0.0012) do not count.
    int significant = whole + fraction - fractionZeros;
    if (whole == 0) {
        size_t k = wholeStart + 1;  // past the point
        while (k < n && text[k] == '0') {
            --significant;
            ++k;
        }
    }
    Raise(FMaxSignificant, significant);
    if (FOnlyIntegers) {
        const quint64 limit64 = negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
        const quint64 limit32 = negative ? quint64(1) << 31 : (quint64(1) << 31) - 1;
        if (whole > 19 || magnitude > limit64) {
            Set(FFits32, false);
            Set(FFits64, false);
        } else if (magnitude > limit32) {
            Set(FFits32, false);
        }
    }
}

void TColumnProfile::AddString(std::string_view text)
{
    ++FStrings;
    if (!FAllDates || text.empty())
        return;
    if (!FParser) {
        Set(FAllDates, false);
        return;
    }
    // A value of the last one's shape has its format and passes the tests
    // below alike; only its calendar remains to be checked.
    if (ShapeOf(text, FShape) && FLastForm) {
        if (!IsDateOfForm(text, *FLastForm))
            Set(FAllDates, false);
        return;
    }
    auto it = FFormOfShape.find(FShape);
    if (it == FFormOfShape.end()) {
        if (FFormOfShape.size() >= MaxShapes) {
            Set(FAllDates, false);
            return;
        }
        const QString detected = FParser->DetectRawFormat(Utf8ToString(text.data(), qsizetype(text.size())));
        TShapeForm form;
        if (IsDateFormat(detected)) {
            form.Format = detected;
            PlaceFields(form, text);
        }
        it = FFormOfShape.emplace(FShape, std::move(form)).first;
    }
    const QString& format = it->second.Format;
    if (format.isEmpty() || !IsDateOfForm(text, it->second)) {
        Set(FAllDates, false);
        return;
    }
    FLastForm = &it->second;
    if (FDateFormat.isEmpty()) {
        FDateFormat = format;
        ++FChanges;
    } else if (format != FDateFormat) {
        Set(FMixedDateForms, true);
    }
    // Digits alone (codes, ids, postcodes) could be read as dates; a column
    // of nothing else stays as written.
    const std::string_view digits = text.front() == '+' || text.front() == '-' ? text.substr(1) : text;
    if (!std::all_of(digits.begin(), digits.end(), IsDigit))
        Set(FWordyDate, true);
}

namespace {

// A number of a date format's name: its role (as TDateField's) and width,
// 0 for any width; role '-' for numbers that need no check (fractions).
struct TFormatNumber {
    char Role;
    int Width;
};

}  // namespace

void TColumnProfile::PlaceFields(TShapeForm& form, std::string_view text)
{
    // The format's numbers in runs: numbers written next to each other in the
    // format ("yyyymmdd") share a run of digits in the text. A zone (TZR) is
    // one or two runs.
    static const struct {
        const char* Name;
        char Role;
        int Width;
    } KTokens[] = {{"yyyy", 'y', 4}, {"yy", 'y', 2},   {"mon", 0, 0},   {"mm", 'm', 2},  {"mi", 'M', 2},
                   {"dd", 'd', 2},   {"dy", 0, 0},     {"hh24", 'H', 2}, {"hh", 'H', 2},  {"ss", 'S', 2},
                   {"tzr", 'z', 0},  {"am", 0, 0},     {"gmt", 0, 0},   {"utc", 0, 0}};
    const QByteArray name = form.Format.toLower().toLatin1();
    std::vector<std::vector<TFormatNumber>> runs;
    int zoneRun = -1;
    bool adjacent = false;
    for (qsizetype i = 0; i < name.size();) {
        const std::string_view rest(name.data() + i, size_t(name.size() - i));
        if (rest.front() == 'f') {
            if (!adjacent)
                runs.emplace_back();
            runs.back().push_back({'-', 0});
            adjacent = true;
            while (i < name.size() && name[i] == 'f')
                ++i;
            continue;
        }
        bool matched = false;
        for (const auto& t : KTokens) {
            if (!rest.starts_with(t.Name))
                continue;
            matched = true;
            i += qsizetype(std::strlen(t.Name));
            if (t.Role == 'z') {
                zoneRun = int(runs.size());
                adjacent = false;
            } else if (t.Role) {
                if (!adjacent)
                    runs.emplace_back();
                runs.back().push_back({t.Role, t.Width});
                adjacent = true;
            } else {
                adjacent = false;
            }
            break;
        }
        if (!matched) {
            adjacent = false;
            ++i;
        }
    }
    std::vector<std::pair<size_t, size_t>> digitRuns;  // start, length
    for (size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        digitRuns.emplace_back(start, i - start);
    }
    const size_t before = zoneRun < 0 ? runs.size() : size_t(zoneRun);
    const size_t zoneRuns = digitRuns.size() - std::min(digitRuns.size(), runs.size());
    if (digitRuns.size() < runs.size() || (zoneRun < 0 ? zoneRuns != 0 : zoneRuns < 1 || zoneRuns > 2))
        return;
    for (size_t r = 0; r < runs.size(); ++r) {
        const auto [start, length] = digitRuns[r < before ? r : digitRuns.size() - (runs.size() - r)];
        const std::vector<TFormatNumber>& numbers = runs[r];
        if (numbers.size() == 1) {
            if (numbers.front().Role != '-')
                form.Fields.push_back({quint8(start), quint8(length), numbers.front().Role});
            continue;
        }
        size_t at = start;
        for (const TFormatNumber& n : numbers) {
            if (n.Width == 0)
                return;
            form.Fields.push_back({quint8(at), quint8(n.Width), n.Role});
            at += size_t(n.Width);
        }
        if (at != start + length)
            return;
    }
    form.Placed = text.size() <= 255;
    if (!form.Placed)
        form.Fields.clear();
}

bool TColumnProfile::IsDateOfForm(std::string_view text, const TShapeForm& form) const
{
    if (!form.Placed) {
        // Numbers that could not be placed: the detector's ranges decide.
        return FParser->DetectRawFormat(Utf8ToString(text.data(), qsizetype(text.size()))) == form.Format;
    }
    int year = -1, month = -1, day = -1;
    for (const TDateField& f : form.Fields) {
        int n = 0;
        for (size_t i = f.Start; i < size_t(f.Start) + f.Length; ++i)
            n = n * 10 + (text[i] - '0');
        switch (f.Role) {
        case 'y':
            // The engine keeps years from 100; two digits name a later century.
            if (f.Length >= 4 && n < 100)
                return false;
            year = n;
            break;
        case 'm': month = n; break;
        case 'd': day = n; break;
        case 'H': if (n > 23) return false; break;
        default: if (n > 59) return false; break;  // minutes, seconds
        }
    }
    if (month != -1 && (month < 1 || month > 12))
        return false;
    if (day != -1) {
        static constexpr int KDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        const bool leap = year < 0 || (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0));
        const int last = month == 2 && !leap ? 28 : KDays[month > 0 ? month - 1 : 0];
        if (day < 1 || day > last)
            return false;
    }
    return true;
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
    t.Kind = FNested == FValues ? ftJson : FNested > 0 || FMaxLength > TextLimit ? ftMemo : ftString;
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
