// SPDX-License-Identifier: MIT
#include "UTableStruct.h"

#include "UDateFormatParser.h"
#include "UException.h"
#include "UDBDictionary.h"
#include "ULog.h"
#include "UDBTypeNames.h"
#include "UUserLocale.h"
#include "UUniQuery.h"

namespace {
// Date format values are lowered before they are compared with this, so "auto detect" matches in
// any letter case.
const QString AutoDetect = QStringLiteral("auto detect");

// Empty values and "N/A" in any case are left out of every sample test.
bool IsConsidered(const QString& v)
{
    return !v.isEmpty() && v.toUpper() != QLatin1String("N/A");
}

QString ColumnError(const char* operation, const QString& name, int index, int count)
{
    return QStringLiteral("TTableStruct.") + QLatin1String(operation) + QStringLiteral(", FieldName: ") + name
           + QStringLiteral(" FieldIndex: ") + QString::number(index) + QStringLiteral(" > ")
           + QStringLiteral(" Source Column Count: ") + QString::number(count) + QStringLiteral(" - 1");
}

// Only the space character counts as a blank, not tabs.
int SkipBlanks(const QString& s, int i)
{
    while (i < s.size() && s[i] == QLatin1Char(' '))
        ++i;
    return i;
}

// ASCII only; gives -1 for anything that is not a hexadecimal digit.
int HexDigit(QChar c)
{
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

// The platform's integer reading: leading blanks, a sign, then decimal digits
// or a hexadecimal number after "$" or "0x"; nothing may follow. Hexadecimal
// texts may use the full unsigned range, as the platform allows.
bool IsPlatformInteger(const QString& s, int bits)
{
    int i = SkipBlanks(s, 0);
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < s.size() && s[i] == QLatin1Char('$')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == QLatin1Char('0') && (s[i + 1] == QLatin1Char('x') || s[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", is rejected, as is an empty
    // text.
    if (i >= s.size())
        return false;
    // The decimal limit depends on the sign: with 32 bits, "2147483647" and "-2147483648" pass but
    // "2147483648" fails, while hexadecimal takes up to "$FFFFFFFF". Checking after each digit
    // keeps value within 2^bits, so the 128-bit product never overflows.
    const unsigned __int128 limitHex = (static_cast<unsigned __int128>(1) << bits) - 1;
    const unsigned __int128 limitDec = (static_cast<unsigned __int128>(1) << (bits - 1)) - (negative ? 0 : 1);
    unsigned __int128 value = 0;
    for (; i < s.size(); ++i) {
        const int d = HexDigit(s[i]);
        if (d < 0 || (!hex && d > 9))
            return false;
        value = value * (hex ? 16 : 10) + d;
        if (value > (hex ? limitHex : limitDec))
            return false;
    }
    return true;
}

// Sign, digits with at most one decimal separator, optional exponent.
bool IsFloatText(const QString& text, QChar separator, bool allowTrailingBlanks)
{
    int i = SkipBlanks(text, 0);
    int end = text.size();
    if (allowTrailingBlanks)
        while (end > i && text[end - 1] == QLatin1Char(' '))
            --end;
    if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        ++i;
    // digits counts both sides of the separator, so "5." and ".5" pass while "." and "-" do not.
    int digits = 0;
    // isDigit alone accepts digits of other scripts; the ASCII check keeps them out.
    while (i < end && text[i].isDigit() && text[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    if (i < end && text[i] == separator) {
        ++i;
        while (i < end && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    // An exponent needs at least one digit: "1.5e3" passes, while "1e" and "1e+" fail.
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < end && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
            ++i;
        int expDigits = 0;
        while (i < end && text[i].isDigit() && text[i].unicode() < 128) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    // Anything left before end, such as a thousands separator or trailing blanks when they are not
    // allowed, fails the text.
    return i == end;
}

template <class Test>
bool AllConsidered(const TSampleRows& rows, int column, Test test)
{
    // Rows too short for the column and ignored values are skipped, and the first failing value
    // ends the test. A column with no considered value returns false, so it gets no numeric or
    // yes/no kind.
    bool any = false;
    for (const QStringList& row : rows) {
        if (column >= row.size())
            continue;
        const QString& v = row[column];
        if (!IsConsidered(v))
            continue;
        if (!test(v))
            return false;
        any = true;
    }
    return any;
}

// JSON's literals as the reader writes them; a column of them becomes a yes/no column.
bool IsJsonBoolean(const QString& text)
{
    // Letter case matters: "True" and "FALSE" fail.
    return text == QLatin1String("true") || text == QLatin1String("false");
}
}  // namespace

bool IsPlatformInt32(const QString& text) { return IsPlatformInteger(text, 32); }
// In kind inference, a 64-bit integer beyond the 32-bit range makes its column ftFloat, not
// ftInteger.
bool IsPlatformInt64(const QString& text) { return IsPlatformInteger(text, 64); }
// Trailing blanks are allowed here but not in IsDotDecimalNumber.
bool IsLocaleFloat(const QString& text) { return IsFloatText(text, TUserLocale::DecimalSeparator(), true); }
bool IsDotDecimalNumber(const QString& text) { return IsFloatText(text, QLatin1Char('.'), false); }

TLoadType LoadTypeOf(const QString& text)
{
    // The comparison uses the lowered text, so "UPSERT" gives Upsert.
    const QString name = text.toLower();
    if (name == QLatin1String("replace"))
        return TLoadType::Replace;
    if (name == QLatin1String("update"))
        return TLoadType::Update;
    if (name == QLatin1String("upsert"))
        return TLoadType::Upsert;
    return TLoadType::Append;
}

// Without a database kind the generic parser is used.
TTableStruct::TTableStruct() : FDateParser(std::make_unique<TDateFormatParser>()) {}

TTableStruct::~TTableStruct() = default;

void TTableStruct::SetDBType(const QString& kind)
{
    // The same kind keeps the current parser and any state it holds.
    if (kind == FDBType)
        return;
    FDBType = kind;
    // The old parser is released before the factory makes the new one.
    FDateParser.reset();
    if (kind.isEmpty())
        FDateParser = std::make_unique<TDateFormatParser>();
    else
        FDateParser = CreateDBObject<TDateFormatParser>(kind, DBRoles::DateFormatParser);
}

// DBType and the date parser survive; LoadType returns to Replace, its initial value.
void TTableStruct::Clear()
{
    Schema.clear();
    TableName.clear();
    UpdateKey.clear();
    DateFormats.Clear();
    NullIfValues.Clear();
    NumericFields.Clear();
    DBFieldNames.Clear();
    FieldDBTypes.Clear();
    FieldTypes.clear();
    DecimalSizes.clear();
    FieldNames.Clear();
    LoadType = TLoadType::Replace;
}

TFieldType TTableStruct::KindOf(const QString& name, const char* operation) const
{
    // Names are matched exactly; a name with no kind throws an error naming the calling operation.
    auto it = FieldTypes.constFind(name);
    if (it == FieldTypes.constEnd())
        throw Exception(QStringLiteral("TTableStruct.") + QLatin1String(operation) + QStringLiteral(", FieldName: ")
                        + name + QStringLiteral(" has no field type."));
    return it.value();
}

TStringList TTableStruct::GetFieldTypeNames() const
{
    TStringList result;
    for (const QString& name : FieldNames)
        result.Add(name + QLatin1Char('=') + FieldTypeName(KindOf(name, "GetFieldTypeNames")) + DecimalSizes.value(name));
    return result;
}

bool TTableStruct::IsDateTimeField(const QString& name) const
{
    return IsDateTimeType(KindOf(name, "IsDateTimeField"));
}

bool TTableStruct::HasAutoDetectDateFormat() const
{
    // Any field whose format is "auto detect", in any letter case, counts.
    for (int i = 0; i < DateFormats.Count(); ++i)
        if (DateFormats.ValueFromIndex(i).toLower() == AutoDetect)
            return true;
    return false;
}

bool TTableStruct::IsUsableDateFormat(const QString& detected, QString& translated) const
{
    // Rejected answers are "CANNOT DETECT" in any case, anything containing "EXCEL" in any case,
    // and exactly "yyyymm" or "yymmdd"; on rejection translated is left unchanged.
    if (detected.compare(QLatin1String("CANNOT DETECT"), Qt::CaseInsensitive) == 0
        || detected.toUpper().contains(QLatin1String("EXCEL")) || detected == QLatin1String("yyyymm")
        || detected == QLatin1String("yymmdd"))
        return false;
    translated = FDateParser->TranslateFormat(detected);
    return true;
}

void TTableStruct::ReadSourceSampleForFieldTypes(const TSampleRows& rows)
{
    // Every field starts as ftString, so with no rows all fields stay strings.
    FieldTypes.clear();
    DecimalSizes.clear();
    for (const QString& name : FieldNames)
        FieldTypes.insert(name, ftString);
    if (rows.isEmpty())
        return;
    // The first row sets the column count, and a field index past it throws.
    const int n = rows.first().size();
    for (int i = 0; i < FieldNames.Count(); ++i) {
        const QString& name = FieldNames[i];
        if (i > n - 1)
            throw Exception(ColumnError("ReadSourceSampleForFieldTypes", name, i, n));

        // Any value over 255 characters, even "N/A", makes the column ftMemo before any other test
        // runs.
        bool longText = false;
        for (const QStringList& row : rows)
            if (i < row.size() && row[i].size() > 255) {
                longText = true;
                break;
            }
        if (longText) {
            FieldTypes[name] = ftMemo;
            continue;
        }

        QString translated;
        // Dates are tested next: a translated format containing "ff" gives ftTimeStamp, otherwise
        // ftDateTime.
        if (IsUsableDateFormat(FDateParser->DetectColumnFormatStrict(rows, i), translated)) {
            FieldTypes[name] = translated.contains(QLatin1String("ff")) ? ftTimeStamp : ftDateTime;
            continue;
        }
        // The tests go from narrowest to widest: "12", "", "N/A" gives ftInteger; "12", "3.5" with
        // a dot separator gives ftFloat; "true", "false" gives ftBoolean; anything else stays
        // ftString.
        if (AllConsidered(rows, i, IsPlatformInt32))
            FieldTypes[name] = ftInteger;
        else if (AllConsidered(rows, i, [](const QString& v) { return IsLocaleFloat(v) || IsPlatformInt64(v); }))
            FieldTypes[name] = ftFloat;
        else if (AllConsidered(rows, i, IsJsonBoolean))
            FieldTypes[name] = ftBoolean;
    }
}

void TTableStruct::SetProposedTypes(const QList<TProposedColumnType>& types)
{
    FieldTypes.clear();
    DecimalSizes.clear();
    for (int i = 0; i < FieldNames.Count(); ++i) {
        // Fields beyond the proposed list get a default-constructed proposal.
        const TProposedColumnType type = i < types.size() ? types[i] : TProposedColumnType();
        FieldTypes.insert(FieldNames[i], type.Kind);
        if (type.Kind == ftFMTBcd)
            DecimalSizes.insert(FieldNames[i], QStringLiteral("(%1,%2)").arg(type.Precision).arg(type.Scale));
    }
}

void TTableStruct::ReadSourceSample(const TSampleRows& rows)
{
    // Nothing changes when there are no date formats or no rows.
    if (DateFormats.IsEmpty() || rows.isEmpty())
        return;
    const int n = rows.first().size();
    for (int e = 0; e < DateFormats.Count(); ++e) {
        if (DateFormats.ValueFromIndex(e).toLower() != AutoDetect)
            continue;
        const QString name = DateFormats.Names(e);
        const int p = FieldNames.IndexOf(name);
        // The range check runs first, but a name missing from FieldNames gives -1, which never
        // exceeds n - 1 for a non-negative column count, so it reaches the skip below.
        if (p > n - 1)
            throw Exception(ColumnError("ReadSourceSample", name, p, n));
        // A format for a field that is not written is never used.
        if (p < 0)
            continue;
        // Replaces the entry in place, so its position in DateFormats is kept and "auto detect" no
        // longer matches it.
        DateFormats.SetStrings(e, name + QLatin1Char('=') + FDateParser->DetectColumnFormatLenient(rows, p));
    }
}

void TTableStruct::ReadSourceSampleForToFile(const TSampleRows& rows)
{
    // With no rows, earlier formats and numeric fields are kept.
    if (rows.isEmpty())
        return;
    DateFormats.Clear();
    NumericFields.Clear();
    const int n = rows.first().size();
    for (int p = 0; p < FieldNames.Count(); ++p) {
        const QString& name = FieldNames[p];
        if (p > n - 1)
            throw Exception(ColumnError("ReadSourceSampleForToFile", name, p, n));
        QString translated;
        // Date columns get their format and are not tested as numbers; other columns count as
        // numeric only when every considered value is a dot-decimal number, whatever the user's
        // locale.
        if (IsUsableDateFormat(FDateParser->DetectColumnFormatStrict(rows, p), translated)) {
            DateFormats.SetValue(name, translated);
            continue;
        }
        if (AllConsidered(rows, p, IsDotDecimalNumber))
            NumericFields.Add(name);
    }
}

void TDBTableStruct::SetSource(const QString& dbType, TDBDictionary* dictionary, TUniConnection* connection)
{
    // The pointers are kept but not owned; SetDBType replaces the parser only when the kind
    // changes.
    FDictionary = dictionary;
    FConnection = connection;
    SetDBType(dbType);
}

void TDBTableStruct::FillStruct()
{
    TLogger& log = TLog::Global();
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, DBType: ") + DBType());
    // FDictionary is used unchecked, so SetSource must run first; the dictionary's result is
    // copied into FieldDBTypes.
    FieldDBTypes = *FDictionary->GetDBFieldTypes(Schema, TableName);
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, GetFieldDBTypes: ") + Schema + QLatin1Char('.') + TableName);
    // "where 1=0" returns no rows, only the columns, which is all FetchFieldNamesAndTypes reads.
    const QString sql = FDictionary->SelectAllSQL(Schema, TableName) + QStringLiteral(" where 1=0");
    FetchFieldNamesAndTypes(sql);
    log.Info(QStringLiteral("TDBTableStruct.FillStruct, FetchFieldNamesAndTypes: ") + sql);
}

void TDBTableStruct::FetchFieldNamesAndTypes(const QString& sql)
{
    // DecimalSizes is left as it was.
    DBFieldNames.Clear();
    FieldNames.Clear();
    FieldTypes.clear();
    TUniQuery query;
    query.SetConnection(FConnection);
    // The query is opened only for its field list, so a one-way cursor is enough.
    query.SetUniDirectional(true);
    query.SetSQL(sql);
    query.Open();
    for (int i = 0; i < query.FieldCount(); ++i) {
        const QString name = query.Fields(i).FieldName();
        DBFieldNames.Add(name);
        // Database names and names in use start out the same here.
        FieldNames.Add(name);
        FieldTypes.insert(name, query.Fields(i).DataType());
    }
    query.Close();
}
