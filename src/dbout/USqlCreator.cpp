// SPDX-License-Identifier: MIT
#include "USqlCreator.h"

#include "UAccessValue.h"
#include "UDBHelper.h"
#include "UDateFormatParser.h"
#include "UException.h"
#include "ULog.h"
#include "UNumberText.h"
#include "URttiUtil.h"
#include "UTableStruct.h"
#include "UUtf8Text.h"
#include "UValueText.h"

#include <QHash>
#include <algorithm>
#include <iterator>

namespace {
// Separates the clauses of generated statements.
const QString CRLF = QStringLiteral("\r\n");
// A renamed parameter keeps 26 characters, then "_" and a three-digit counter, which makes 30
// characters in all, the same as the longest base name (28 + "_0").
constexpr int MaxParamHead = 26;

bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Replaces every ":name" that is not the start of a longer parameter name.
QString ReplacePlaceholder(const QString& sql, const QString& placeholder, const QString& literal)
{
    // For example, replacing ":p_a_0" in "x=:p_a_0, y=:p_a_01" changes only the first: the second
    // is followed by '1' and is copied as it stands. When the placeholder does not occur, from
    // stays 0 and the statement is returned as it is.
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = sql.indexOf(placeholder, from);
        if (at < 0)
            break;
        const qsizetype end = at + placeholder.size();
        if (end < sql.size() && IsNameChar(sql[end])) {
            result += QStringView(sql).mid(from, end - from);
            from = end;
            continue;
        }
        result += QStringView(sql).mid(from, at - from);
        result += literal;
        from = end;
    }
    if (from == 0)
        return sql;
    result += QStringView(sql).mid(from);
    return result;
}

// A date or number text on one line; it is read, never written as it is.
QString OneLine(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

std::unique_ptr<TDBHelper> CreateHelperFor(const QString& dbType)
{
    // The helper class is looked up by a name built from the kind, as
    // U<kind>DBHelper.T<kind>DBHelper.
    return TRttiUtil::CreateObjectAs<TDBHelper>(QStringLiteral("U") + dbType + QStringLiteral("DBHelper.T") + dbType
                                                + QStringLiteral("DBHelper"));
}
}  // namespace

TSqlCreator::TSqlCreator() = default;
TSqlCreator::~TSqlCreator() = default;

void TSqlCreator::SetTableStruct(TTableStruct* tableStruct)
{
    FTableStruct = tableStruct;
    // The helper follows the kind of the new structure, and the previous helper is released by the
    // assignment.
    FDBHelper = CreateHelperFor(tableStruct->DBType());
}

void TSqlCreator::SetFieldTypes(const QHash<QString, TFieldType>& fieldTypes)
{
    // These names take effect only through ClassifyColumns, and only when the structure has no
    // field types of its own.
    FNumericFieldNames.Clear();
    for (auto it = fieldTypes.constBegin(); it != fieldTypes.constEnd(); ++it)
        if (IsNumericType(it.value()))
            FNumericFieldNames.Add(it.key());
}

void TSqlCreator::ReadSqlFileSample(const QList<QStringList>& rows)
{
    // The sample reading fills DateFormats, and the columns named there become the date columns.
    FTableStruct->ReadSourceSampleForToFile(rows);
    FDateColumns.Clear();
    for (int i = 0; i < FTableStruct->DateFormats.Count(); ++i)
        FDateColumns.Add(FTableStruct->DateFormats.Names(i));
}

QString TSqlCreator::BaseParamName(const QString& columnName)
{
    // For example, "Price/EUR" becomes "Price", then "p_Price", then "p_Price_0". A name is cut to
    // 28 characters, so a base name never exceeds 30.
    QString s = columnName;
    s.remove(QLatin1Char('\r'));
    s.remove(QLatin1Char('\n'));
    const qsizetype slash = s.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        s = s.left(slash);
    // The statement reads a parameter name as letters, digits and "_" only: any
    // other character ("+1", "a+b", "c=d", "{i}") would end it early.
    for (QChar& c : s)
        if (!IsNameChar(c))
            c = QLatin1Char('_');
    s = QStringLiteral("p_") + s;
    if (s.size() > 28)
        s = s.left(28);
    return s + QStringLiteral("_0");
}

QString TSqlCreator::NextFreeParamName(const QString& taken)
{
    // For example, "p_Price_0" is no longer than 26 characters, so the whole name is kept and
    // becomes "p_Price_0_001". A 30-char name "<26 chars>_001" has '_' at index 26, so its counter
    // is read and the next name is "<26 chars>_002".
    const QString head = taken.left(MaxParamHead);
    int counter = 1;
    if (taken.size() > MaxParamHead && taken[MaxParamHead] == QLatin1Char('_')) {
        bool ok = false;
        const int n = taken.mid(MaxParamHead + 1).toInt(&ok);
        if (ok)
            counter = n + 1;
    }
    return head + QLatin1Char('_') + QStringLiteral("%1").arg(counter, 3, 10, QLatin1Char('0'));
}

void TSqlCreator::ComputeParamNames()
{
    // Names are given in column order, so the first of two colliding columns keeps the base name.
    // Each later one is renamed until it matches none taken so far.
    FParamNames.clear();
    TStringList taken;
    for (const QString& column : FTableStruct->FieldNames) {
        QString name = BaseParamName(column);
        while (taken.IndexOf(name) >= 0)
            name = NextFreeParamName(name);
        taken.Add(name);
        FParamNames.append(name);
    }
}

TFieldType TSqlCreator::GetFieldType(int column) const
{
    // Returns ftUnknown for a column with no listed type.
    return FTableStruct->FieldTypes.value(ColumnName(column), ftUnknown);
}

QString TSqlCreator::ColumnName(int column) const
{
    return FTableStruct->FieldNames[column];
}

void TSqlCreator::ClassifyColumns()
{
    // Without field types, dates come from the date formats and numbers from the SetFieldTypes
    // names, falling back to the structure's numeric fields. No column is then a LOB.
    FDateColumns.Clear();
    FNumberColumns.Clear();
    FLobColumns.Clear();
    FHasBinaryLob = false;
    const TTableStruct& ts = *FTableStruct;
    if (ts.FieldTypes.isEmpty()) {
        for (int i = 0; i < ts.DateFormats.Count(); ++i)
            FDateColumns.Add(ts.DateFormats.Names(i));
        FNumberColumns = FNumericFieldNames.IsEmpty() ? ts.NumericFields : FNumericFieldNames;
        return;
    }
    for (const QString& column : ts.FieldNames) {
        const TFieldType type = ts.FieldTypes.value(column, ftUnknown);
        // A type is checked as date first, then numeric, then LOB, so each column lands in one
        // class at most.
        if (IsDateTimeType(type))
            FDateColumns.Add(column);
        else if (IsNumericType(type))
            FNumberColumns.Add(column);
        else if (IsLobType(type)) {
            FLobColumns.Add(column);
            if (IsBinaryLobType(type))
                FHasBinaryLob = true;
        }
    }
}

void TSqlCreator::ComputeValueExpressions()
{
    FValueExpressions.clear();
    const TTableStruct& ts = *FTableStruct;
    // A column with no database type text is a bare ":name". Otherwise the helper wraps the name
    // for the type, with a LOB form for LOB columns.
    const bool stringToDate = FDBHelper->NeedsStringToDateFunction();
    for (int i = 0; i < ts.FieldNames.Count(); ++i) {
        const QString& column = ts.FieldNames[i];
        const QString& p = FParamNames[i];
        const QString typeText = ts.FieldDBTypes.Values(column);
        QString expression;
        if (typeText.isEmpty())
            expression = QLatin1Char(':') + p;
        else if (FLobColumns.IndexOf(column) >= 0)
            expression = FDBHelper->LobParameterExpression(p, typeText);
        else
            expression = FDBHelper->ParameterExpression(p, typeText);
        if (stringToDate && FDateColumns.IndexOf(column) >= 0) {
            const QString format = ts.DateFormats.Values(column);
            // An empty format or "auto detect" keeps the expression built above.
            if (format.isEmpty() || format.toLower() == QLatin1String("auto detect"))
                ;
            else if (format.contains(QLatin1String("ParamName")))
                expression = QString(format).replace(format.indexOf(QLatin1String("ParamName")), 9,
                                                     QLatin1Char(':') + p);
            else
                expression = FDBHelper->GetStringToDateFunction(QString(), format) + QStringLiteral("(:") + p
                             + QStringLiteral(",'") + format + QStringLiteral("')");
        }
        FValueExpressions.append(expression);
    }
}

void TSqlCreator::PrepareStatements()
{
    // The order matters: value expressions need the parameter names and the LOB and date classes.
    // Every per-column vector sized here is indexed by column position, and RequirePrepared checks
    // that position against FColumnClasses.
    FTableStruct->DateParser()->ResetCaches();
    ComputeParamNames();
    ClassifyColumns();
    const int count = FTableStruct->FieldNames.Count();
    // Each column's number format is detected again, from its first value in ParseNumber.
    FNumberFormats.assign(count, nfUndefined);
    ComputeValueExpressions();

    FColumnClasses.assign(count, TColumnClass::Other);
    FWholeNumberColumns.assign(count, false);
    FNullIfTexts.clear();
    FDateFormats.clear();
    for (int i = 0; i < count; ++i) {
        const QString& column = FTableStruct->FieldNames[i];
        // A column is classed as date first, then boolean, then number. Any other column is
        // written as text.
        if (FDateColumns.IndexOf(column) >= 0)
            FColumnClasses[i] = TColumnClass::Date;
        else if (FTableStruct->FieldTypes.value(column, ftUnknown) == ftBoolean)
            FColumnClasses[i] = TColumnClass::Boolean;
        else if (FNumberColumns.IndexOf(column) >= 0)
            FColumnClasses[i] = TColumnClass::Number;
        FWholeNumberColumns[i] = IsIntegerType(FTableStruct->FieldTypes.value(column, ftUnknown));
        const QString nullIf = FTableStruct->NullIfValues.Values(column);
        // A column with the default NULLIF setting gets an empty text, which neither IsNullValueAt
        // nor MayBeNullValueAt ever matches.
        FNullIfTexts.append(nullIf == DefaultNullIf ? QString() : nullIf);
        FDateFormats.append(FTableStruct->DateFormats.Values(column));
    }
}

QString TSqlCreator::GetQualifiedTableName() const
{
    return FDBHelper->QualifiedName(FTableStruct->Schema, FTableStruct->TableName);
}

QString TSqlCreator::QuoteColumn(const QString& name) const
{
    return FDBHelper->QuoteName(name);
}

QString TSqlCreator::GetInsertSql() const
{
    QStringList columns;
    for (const QString& column : FTableStruct->FieldNames)
        columns.append(QuoteColumn(column));
    return QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(") ") + CRLF + QStringLiteral("  values (") + FValueExpressions.join(QLatin1Char(','))
           + QStringLiteral(") ");
}

// Unlike GetInsertSql, this prepares itself and binds bare parameters, without the type or date
// expressions.
QString TSqlCreator::GetInsertSqlWithParams()
{
    PrepareStatements();
    QStringList columns;
    QStringList params;
    for (int i = 0; i < FTableStruct->FieldNames.Count(); ++i) {
        columns.append(QuoteColumn(FTableStruct->FieldNames[i]));
        params.append(QLatin1Char(':') + FParamNames[i]);
    }
    return QStringLiteral("insert into ") + GetQualifiedTableName() + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(") ") + CRLF + QStringLiteral("  values (") + params.join(QLatin1Char(','))
           + QStringLiteral(") ");
}

// For example, with columns id (the key), a and b and present {true,false,true}, the result is
// "update T set b=<b's expression>", then a line break, then "where id=<id's expression> ".
// Without present, every non-key column is set.
QString TSqlCreator::GetUpdateSql(const std::vector<bool>* present) const
{
    const TTableStruct& ts = *FTableStruct;
    QString sets;
    QString where;
    QString self;
    for (int i = 0; i < ts.FieldNames.Count(); ++i) {
        const QString& column = ts.FieldNames[i];
        const QString assignment = QuoteColumn(column) + QLatin1Char('=') + FValueExpressions[i];
        // The key is matched without regard to case. If no column matches, the where clause stays
        // empty, which CheckUpdateKey refuses beforehand.
        if (column.compare(ts.UpdateKey, Qt::CaseInsensitive) == 0) {
            where = QStringLiteral("where ") + assignment + QLatin1Char(' ');
            self = QuoteColumn(column) + QLatin1Char('=') + QuoteColumn(column);
        } else if (!present || (*present)[size_t(i)]) {
            sets += assignment + QLatin1Char(',');
        }
    }
    if (sets.endsWith(QLatin1Char(',')))
        sets.chop(1);
    // When every other column is absent, the key is set to itself, so the statement keeps a set
    // list and still matches only the key's row.
    if (sets.isEmpty() && present)
        sets = self;
    return QStringLiteral("update ") + GetQualifiedTableName() + QStringLiteral(" set ") + sets + CRLF + where;
}

QString TSqlCreator::GetWriteSql()
{
    PrepareStatements();
    // Every column counts as present.
    return GetWriteSql(std::vector<bool>(size_t(FTableStruct->FieldNames.Count()), true));
}

bool TSqlCreator::WritesPresentColumnsOnly() const
{
    // Update and Upsert leave a record's absent members out. Append and Replace write every
    // column.
    return FTableStruct->LoadType == TLoadType::Update || FTableStruct->LoadType == TLoadType::Upsert;
}

QString TSqlCreator::GetWriteSql(const std::vector<bool>& present) const
{
    switch (FTableStruct->LoadType) {
    case TLoadType::Update:
        return GetUpdateSql(&present);
    case TLoadType::Upsert: {
        // The helper quotes the names it writes, the key among them.
        QStringList fields;
        QStringList expressions;
        for (int i = 0; i < FTableStruct->FieldNames.Count(); ++i)
            if (present[size_t(i)]) {
                fields << FTableStruct->FieldNames[i];
                expressions << FValueExpressions[i];
            }
        // Only present columns reach the helper's upsert statement.
        return FDBHelper->UpsertStatement(GetQualifiedTableName(), fields, expressions, FTableStruct->UpdateKey);
    }
    case TLoadType::Append:
    case TLoadType::Replace:
        break;
    }
    // Append and Replace both use the plain insert.
    return GetInsertSql();
}

QString TSqlCreator::GetTruncateSql() const
{
    return QStringLiteral("truncate table ") + GetQualifiedTableName();
}

QString TSqlCreator::GetDeleteSql() const
{
    return QStringLiteral("delete from ") + GetQualifiedTableName();
}

void TSqlCreator::CheckUpdateKey() const
{
    const TTableStruct& ts = *FTableStruct;
    // Only Update and Upsert need a key. The key must be one of the written fields, because the
    // where clause comes from that field's expression.
    if (ts.LoadType != TLoadType::Update && ts.LoadType != TLoadType::Upsert)
        return;
    if (ts.UpdateKey.trimmed().isEmpty())
        throw Exception(QStringLiteral("Load type ")
                        + (ts.LoadType == TLoadType::Update ? QStringLiteral("Update") : QStringLiteral("Upsert"))
                        + QStringLiteral(" of table ") + GetQualifiedTableName()
                        + QStringLiteral(" needs an update key; nothing was written."));
    if (ts.FieldNames.IndexOf(ts.UpdateKey) < 0)
        throw Exception(QStringLiteral("Update key \"") + ts.UpdateKey + QStringLiteral("\" is not one of the fields written to ")
                        + GetQualifiedTableName() + QStringLiteral(" (") + ts.FieldNames.List().join(QStringLiteral(", "))
                        + QStringLiteral("); an update without it would change every row, so nothing was written."));
}

bool TSqlCreator::IsNullValueAt(int column, const QString& value) const
{
    // The whole value must match the column's NULLIF text, ignoring case.
    const QString& text = FNullIfTexts[column];
    return !text.isEmpty() && text.compare(value, Qt::CaseInsensitive) == 0;
}

bool TSqlCreator::MayBeNullValueAt(int column, const TUtf8Text& value) const
{
    // This is a quick check on the UTF-8 bytes. A false result is final; a true one means a value
    // of ASCII alone matched, or that IsNullValueAt must decide. Equal byte and UTF-16 counts hold
    // only when every byte is ASCII.
    const QString& text = FNullIfTexts[column];
    // Folding case keeps a text's length in UTF-16 units; a value of ASCII
    // alone is compared here, anything else by IsNullValueAt.
    if (text.isEmpty() || value.Utf16Size != text.size())
        return false;
    if (value.Size != value.Utf16Size)
        return true;
    // Only A to Z are folded, which is enough because both sides here are ASCII.
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (qsizetype i = 0; i < value.Size; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80)
            return true;  // a character that may fold to an ASCII one (the Kelvin sign)
        if (lower(c) != lower(char16_t(uchar(value.Data[i]))))
            return false;
    }
    return true;
}

namespace {

// The texts that stand for no date.
constexpr QLatin1StringView NullDateTexts[] = {
    QLatin1StringView("-"),
    QLatin1StringView("--"),
    QLatin1StringView("null"),
    QLatin1StringView("1899-12-31"),
    QLatin1StringView("1899-12-31 00:00:00"),
    QLatin1StringView("1900-01-01"),
    QLatin1StringView("1900-01-01 00:00:00"),
    QLatin1StringView("0000-00-00 00:00:00.0"),
    QLatin1StringView("00-00-0000"),
    QLatin1StringView("0/0/0 0:0:0.0"),
};

}  // namespace

bool TSqlCreator::IsNullDate(const QString& value)
{
    // The listed texts are matched exactly and with case; only "N/A" is matched ignoring case.
    // LiteralOf passes lowered text, so "NULL" matches there as "null".
    return value.isEmpty() || std::find(std::begin(NullDateTexts), std::end(NullDateTexts), value) != std::end(NullDateTexts)
           || value.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

bool TSqlCreator::IsNullDate(const TUtf8Text& value)
{
    // Non-ASCII bytes can never equal the ASCII entries, so reading UTF-8 as Latin-1 can only
    // miss, never match wrongly.
    const QLatin1StringView text(value.Data, value.Size);  // compared with ASCII only
    return value.Size == 0 || std::find(std::begin(NullDateTexts), std::end(NullDateTexts), text) != std::end(NullDateTexts)
           || text.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0;
}

bool TSqlCreator::YesNoOf(const QString& value)
{
    bool yes = false;
    // A text that TryAccessYesNoText does not accept refuses the record.
    if (!TryAccessYesNoText(value, yes))
        throw Exception(QLatin1Char('\'') + value + QStringLiteral("' is not a valid yes/no value"));
    return yes;
}

bool TSqlCreator::KeepsIsoDates(int column) const
{
    // Whether the shared date parser keeps text in this column's format as it is.
    return FTableStruct->DateParser()->KeepsIsoText(FDateFormats[column]);
}

bool TSqlCreator::CleanKeptDate(int column, std::string_view& text, std::string& buffer) const
{
    return FTableStruct->DateParser()->CleanKeptText(text, buffer);
}

QString TSqlCreator::FormatDateAt(int column, const QString& value) const
{
    // The column's format is taken from the formats PrepareStatements listed.
    return FTableStruct->DateParser()->Parse(value, FDateFormats[column]);
}

QString TSqlCreator::ParseNumber(int column, const QString& value, const QString& mode)
{
    // The format detected from a column's first number is kept for the rest of that column's
    // values until the next PrepareStatements.
    RequirePrepared(column, "ParseNumber");
    TNumberFormat& format = FNumberFormats[column];
    if (format == nfUndefined) {
        format = FNumberParser.DetectNumberFormat(value);
        TLog::Global().Debug(QStringLiteral("In TSqlCreator.ParseNumber, ") + ColumnName(column) + QStringLiteral(" => ")
                             + NumberFormatName(format));
    }
    const QString number = FNumberParser.ConvertNumber(value, format, mode);
    // A whole-number column refuses a fraction, decided on the digits as
    // written: read as a double, 0.30000000000000004 would be stored as 0.
    if (FWholeNumberColumns[column]
        && (number.contains(QLatin1Char('.')) || number.contains(QLatin1Char('e'), Qt::CaseInsensitive))) {
        TExactDecimal exact;
        if (TExactDecimal::Parse(number, exact) && !exact.IsWhole())
            throw Exception(QLatin1Char('\'') + number + QStringLiteral("' is not a valid integer value"));
    }
    return number;
}

void TSqlCreator::RequirePrepared(int column, const char* operation) const
{
    // Before PrepareStatements, FColumnClasses is empty, so every column is refused.
    if (column < 0 || column >= static_cast<int>(FColumnClasses.size()))
        throw Exception(QStringLiteral("TSqlCreator.") + QLatin1String(operation) + QStringLiteral(", column index ")
                        + QString::number(column) + QStringLiteral(" is outside the ")
                        + QString::number(FColumnClasses.size()) + QStringLiteral(" prepared columns."));
}

QString TSqlCreator::LiteralOf(int column, const QString& value)
{
    RequirePrepared(column, "LiteralOf");
    // A value equal to the column's NULLIF text becomes NullLiteral before the date and number
    // rules read it.
    const QString v = IsNullValueAt(column, value) ? NullLiteral : value;
    switch (FColumnClasses[column]) {
    case TColumnClass::Date: {
        const QString d = OneLine(v).trimmed();
        const QString r = d.toLower();
        if (IsNullDate(r))
            return NullLiteral;
        // The helper's empty-value text is written as it stands, lowered and unquoted.
        if (r == FDBHelper->EmptyValueText())
            return r;
        // The parser's text is checked and quoted by the kind: a date its
        // database would refuse is refused here, with the record.
        return FDBHelper->DateLiteral(FormatDateAt(column, d));
    }
    case TColumnClass::Boolean:
        // NULLIF texts do not reach boolean columns: only the raw value counts.
        if (value.isEmpty())
            return NullLiteral;
        // True is passed as -1 and false as 0; the helper writes the kind's literal.
        return FDBHelper->BooleanLiteral(YesNoOf(value) ? -1 : 0);
    case TColumnClass::Number: {
        QString n = OneLine(v);
        const QString r = n.trimmed().toLower();
        // The test uses the trimmed, lowered text, but the bracket contents are taken from n as it
        // is.
        if (r.contains(QLatin1Char('(')))
            n = ValueText::BetweenBrackets(n);
        // These texts, in any case and after trimming, give NULL before any parsing.
        if (r == QLatin1String("null") || r == QLatin1String("n/a") || r == QLatin1String("na") || r == QLatin1String("nan")
            || r == QLatin1String("-") || r == QLatin1String("--") || r.isEmpty())
            return NullLiteral;
        // The raw value is passed along so that a refusal quotes the text as the source held it.
        return NumberLiteral(column, ParseNumber(column, n, QStringLiteral("SQL")), value);
    }
    case TColumnClass::Other:
        break;
    }
    // A text is a text, also one that reads null: NULL comes as no value, or
    // through the column's NULLIF text.
    if (IsNullValueAt(column, value))
        return NullLiteral;
    // The text is quoted with single quotes around the helper's escaping.
    return TextLiteral(value);
}

QString TSqlCreator::TextLiteral(const QString& text) const
{
    // SQL text ends at a NUL character: the rest of the statement would be lost.
    if (text.contains(QChar(0)))
        throw Exception(QStringLiteral("A text holding the character U+0000 cannot be written into an SQL statement."));
    return QLatin1Char('\'') + FDBHelper->EscapeText(text) + QLatin1Char('\'');
}

QString TSqlCreator::NumberLiteral(int column, const QString& number, const QString& value) const
{
    // Written bare, so nothing but a number may pass.
    TExactDecimal exact;
    // The number is written trimmed and unquoted, so anything that does not parse as a decimal is
    // refused here.
    if (!TExactDecimal::Parse(number, exact))
        throw Exception(QLatin1Char('\'') + value
                        + (FWholeNumberColumns[column] ? QStringLiteral("' is not a valid integer value")
                                                       : QStringLiteral("' is not a valid floating point value")));
    return number.trimmed();
}

QString TSqlCreator::FillValue(const QString& sql, int column, const QString& value)
{
    // Unlike a template, the statement is searched for the placeholder, so text substituted
    // earlier is searched too.
    return FillLiteral(sql, column, LiteralOf(column, value));
}

QString TSqlCreator::FillLiteral(const QString& sql, int column, const QString& literal) const
{
    return ReplacePlaceholder(sql, QLatin1Char(':') + FParamNames[column], literal);
}

TSqlStatementTemplate TSqlCreator::StatementTemplate(const QString& sql) const
{
    // This must come after PrepareStatements, or the parameter names will not match those in the
    // statement.
    return TSqlStatementTemplate(sql, FParamNames);
}

TSqlStatementTemplate::TSqlStatementTemplate(const QString& sql, const QStringList& paramNames)
{
    // The statement is split around known placeholders, so n placeholders leave n+1 texts. For
    // example, "set a=:p_a_0 where k=:p_k_0 " gives the texts "set a=", " where k=" and " ", with
    // the columns of a and k.
    QHash<QStringView, int> columns;
    for (int i = 0; i < paramNames.size(); ++i)
        columns.insert(QStringView(paramNames[i]), i);
    qsizetype from = 0;
    qsizetype at = 0;
    while (at < sql.size()) {
        const QChar c = sql[at];
        // Names and texts of the statement may hold anything, a ":p_x_0" too.
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']')
                            : c == QLatin1Char('"') || c == QLatin1Char('\'') ? c : QChar();
        // A quoted span runs to its closing character, or to the end if unclosed. A doubled quote
        // inside a text closes the span and opens it again, so the scan stays inside.
        if (!close.isNull()) {
            const qsizetype end = sql.indexOf(close, at + 1);
            at = end < 0 ? sql.size() : end + 1;
            continue;
        }
        if (c != QLatin1Char(':')) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < sql.size() && IsNameChar(sql[end]))
            ++end;
        const auto column = columns.constFind(QStringView(sql).mid(at + 1, end - at - 1));
        // An empty name or a name not among the parameters stays in the text.
        if (column != columns.cend()) {
            FTexts.append(sql.mid(from, at - from));
            FColumns.push_back(*column);
            FPlaceholders.append(sql.mid(at, end - at));
            from = end;
        }
        at = end;
    }
    FTexts.append(sql.mid(from));
}

QString TSqlStatementTemplate::Fill(const std::vector<QString>& literals) const
{
    QString sql = FTexts.value(0);
    for (size_t i = 0; i < FColumns.size(); ++i) {
        const size_t column = size_t(FColumns[i]);
        // A column with no literal, or one past the vector, keeps its placeholder.
        const bool set = column < literals.size() && !literals[column].isNull();
        sql += set ? literals[column] : FPlaceholders[qsizetype(i)];
        sql += FTexts[qsizetype(i) + 1];
    }
    return sql;
}
