// SPDX-License-Identifier: MIT
#include "UTableCreator.h"

#include "UAppSettings.h"
#include "UDBHelper.h"
#include "UFieldInfo.h"
#include "USqlExecutor.h"
#include "UTableInfo.h"

#include <QRandomGenerator>

namespace {
// Separates the lines of the built statements; GetStatementsText also ends each statement with it.
const QString CRLF = QStringLiteral("\r\n");

// Reads one column's boolean text from a TTableInfo list; a column without an entry gives empty
// text, which counts as false.
bool IsMarked(const TStringList& flags, const QString& name)
{
    return StrToBoolDef(flags.Values(name), false);
}
}  // namespace

// FFieldInfo is a single scratch record that LoadFieldInfo overwrites for each column in turn.
TTableCreator::TTableCreator() : FFieldInfo(std::make_unique<TFieldInfo>()) {}

TTableCreator::~TTableCreator() = default;

void TTableCreator::Initialize()
{
    FillFieldTypeList();
    FillNonKeyTypes();
    // Quote characters are dropped outright, since QuoteName adds the dialect's own quoting when
    // statements are written.
    FQuoteChars = TStringList(QStringList{QStringLiteral("\""), QStringLiteral("["), QStringLiteral("]")});
    FRemovedChars = TStringList(QStringList{QStringLiteral("("), QStringLiteral(")"), QStringLiteral("'"),
                                            QStringLiteral("#"), QStringLiteral("$")});
    // CleanName turns each of these into an underscore and CheckName reports them; both walk the
    // list in this order.
    FReplacedChars = TStringList(QStringList{
        QStringLiteral(" "), QStringLiteral("\t"), QStringLiteral("|"), QStringLiteral("/"), QStringLiteral("."),
        QStringLiteral(","), QStringLiteral(";"), QStringLiteral(":"), QStringLiteral("-"), QStringLiteral("+"),
        QStringLiteral("<br/>"), QStringLiteral("<br>")});
    FWideChars = TStringList(QStringList{QString(QChar(0xFF08)), QString(QChar(0xFF09))});
    // The helper must exist before LongTextTypeName is asked below and before any name is
    // qualified or quoted.
    FDBHelper = CreateDBHelper();
    // The plain text types take FDefaultFieldType as the subclass left it, before a user default
    // from the settings can replace it below.
    FPlainTextTypes.Clear();
    FPlainTextTypes.Add(FDefaultFieldType.toLower());
    FPlainTextTypes.Add(FDBHelper->LongTextTypeName().toLower());
    const QString userDefault = GetDefaultFieldType();
    if (!userDefault.isEmpty())
        FDefaultFieldType = userDefault;
}

QString TTableCreator::GetQualifiedTableName()
{
    return FDBHelper->QualifiedName(FTableInfo->Schema, FTableInfo->TableName);
}

// The steps run in a fixed order: trim, drop NUL, drop quotes and removed characters, turn
// separators and the wide characters into underscores, cut to maxLength, then let the dialect's
// AdjustName finish. Example: " Sales (Q1).Total " is trimmed, loses its parentheses to give
// "Sales Q1.Total", then becomes "Sales_Q1_Total".
QString TTableCreator::CleanName(const QString& name, int maxLength)
{
    QString s = name.trimmed();
    // SQL text ends at a NUL character: no statement could name the field.
    s.remove(QChar(0));
    for (const QString& c : FQuoteChars)
        s.remove(c);
    for (const QString& c : FRemovedChars)
        s.remove(c);
    for (const QString& c : FReplacedChars)
        s.replace(c, QStringLiteral("_"));
    for (const QString& c : FWideChars)
        s.replace(c, QStringLiteral("_"));
    // The cut comes after the replacements, so the limit applies to the final text; AdjustName
    // sees the cut text and may still change its length.
    return AdjustName(s.left(maxLength));
}

QString TTableCreator::CheckColumnCount(int columns)
{
    const int limit = MaxColumns();
    // A limit of 0 or less means none is known. With MaxColumns 255, 256 columns give "256 columns
    // are too many: a table of the database takes at most 255."
    if (limit <= 0 || columns <= limit)
        return QString();
    return QStringLiteral("%1 columns are too many: a table of the database takes at most %2.").arg(columns).arg(limit);
}

QString TTableCreator::AddColumnSql(const QString& schema, const QString& table, const QString& field,
                                    const QString& type)
{
    // The field is quoted as given, not passed through CleanFieldName, and the design type goes
    // through TranslateType as in BuildStatements.
    return QStringLiteral("alter table ") + FDBHelper->QualifiedName(schema, table) + QStringLiteral(" add column ")
           + FDBHelper->QuoteName(field) + QLatin1Char(' ') + TranslateType(type);
}

QString TTableCreator::CleanTableName(const QString& name) { return CleanName(name, MaxTableNameLength()); }
QString TTableCreator::CleanFieldName(const QString& name) { return CleanName(name, MaxFieldNameLength()); }

// Returns at the first failing check: length, then NUL, then every removed or replaced character
// present, each followed by a blank. Quote and wide characters are not reported, though CleanName
// strips them. Example: "a.b c" lists the blank before the dot, in FReplacedChars order.
QString TTableCreator::CheckName(const QString& name, int maxLength, const QString& what)
{
    if (name.size() > maxLength)
        return what + QStringLiteral(" length can not > ") + QString::number(maxLength) + QStringLiteral(".");
    if (name.contains(QChar(0)))
        return what + QStringLiteral(" can not contain the character U+0000.");
    QString found;
    for (const QString& c : FRemovedChars)
        if (name.contains(c))
            found += c + QLatin1Char(' ');
    for (const QString& c : FReplacedChars)
        if (name.contains(c))
            found += c + QLatin1Char(' ');
    if (found.isEmpty())
        return QString();
    return what + QStringLiteral(" can not contain char \" ") + found + QStringLiteral(" \".");
}

QString TTableCreator::CheckTableName(const QString& name)
{
    return CheckName(name, MaxTableNameLength(), QStringLiteral("Table Name"));
}

QString TTableCreator::CheckFieldName(const QString& name)
{
    return CheckName(name, MaxFieldNameLength(), QStringLiteral("Field Name"));
}

// Index names share the field name limit.
QString TTableCreator::CheckIndexName(const QString& name)
{
    return CheckName(name, MaxFieldNameLength(), QStringLiteral("Index Name"));
}

void TTableCreator::LoadFieldInfo(const QString& name)
{
    TTableInfo& info = *FTableInfo;
    FFieldInfo->Name = name;
    // A type lookup that finds nothing falls back to FDefaultFieldType.
    FFieldInfo->DataType = info.FieldTypes.Values(name);
    if (FFieldInfo->DataType.isEmpty())
        FFieldInfo->DataType = FDefaultFieldType;
    FFieldInfo->NotNull = IsMarked(info.NotNulls, name);
    FFieldInfo->PrimaryKey = IsMarked(info.PrimaryKeys, name);
    FFieldInfo->AutoIncrement = IsMarked(info.AutoIncrements, name);
    // The default is trimmed, so a blank-only default counts as none and no DefaultClause is
    // written.
    FFieldInfo->DefaultValue = info.DefaultValues.Values(name).trimmed();
}

void TTableCreator::BuildStatements()
{
    // Text appended after an earlier build is dropped here, so AppendStatementsText must follow
    // the build it belongs to.
    FAppendedText.clear();
    TTableInfo& info = *FTableInfo;
    const int maxName = MaxFieldNameLength();

    // Key columns and single-column unique indexes cannot hold NULL.
    for (const QString& name : info.FieldNames)
        if (IsMarked(info.PrimaryKeys, name))
            info.NotNulls.SetValue(name, BoolToStr(true));
    // A UNIQUE index whose column text has no comma covers one column, and that text is used
    // directly as the column's key in NotNulls. These changes are written into the caller's
    // TTableInfo.
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString indexName = info.IndexColumns.Names(i);
        const QString columns = info.IndexColumns.ValueFromIndex(i);
        if (info.IndexTypes.Values(indexName) == QLatin1String("UNIQUE") && !columns.contains(QLatin1Char(',')))
            info.NotNulls.SetValue(columns, BoolToStr(true));
    }

    // Names are cut to maxName and made distinct in order: a repeat gets "_2", "_3" and so on,
    // taking the first free number, after losing two characters when it is already at the limit.
    // Example: "Amount", "Amount", "Amount" become "Amount", "Amount_2", "Amount_3".
    FUniqueFieldNames.Clear();
    for (const QString& fieldName : info.FieldNames) {
        QString name = fieldName.left(maxName);
        if (FUniqueFieldNames.IndexOf(name) >= 0) {
            if (name.size() == maxName)
                name = name.left(maxName - 2);
            for (int n = 2;; ++n) {
                const QString candidate = name + QLatin1Char('_') + QString::number(n);
                if (FUniqueFieldNames.IndexOf(candidate) < 0) {
                    name = candidate;
                    break;
                }
            }
        }
        FUniqueFieldNames.Add(name);
    }

    // Computed once and reused in every index statement below.
    const QString qualified = GetQualifiedTableName();
    QString sql = QStringLiteral("create table ") + qualified + QStringLiteral(" (") + CRLF;
    QString keys;
    // Each column line is the name and translated type, then optional default, not null and
    // auto-increment clauses, ending in a comma and CRLF. Primary key columns are collected into
    // keys in column order.
    for (const QString& name : FUniqueFieldNames) {
        LoadFieldInfo(name);
        sql += FDBHelper->QuoteName(name) + QLatin1Char(' ') + TranslateType(FFieldInfo->DataType);
        if (!FFieldInfo->DefaultValue.isEmpty())
            sql += DefaultClause();
        if (FFieldInfo->NotNull)
            sql += QStringLiteral(" not null ");
        if (FFieldInfo->AutoIncrement)
            sql += AutoIncrementClause();
        sql += QLatin1Char(',') + CRLF;
        if (FFieldInfo->PrimaryKey)
            keys += FDBHelper->QuoteName(name) + QLatin1Char(',');
    }

    // Builds a constraint name from a prefix and the table name, with blanks removed and hyphens
    // turned into underscores, then cut to maxName; table "Order Lines" gives "pk_OrderLines".
    const auto constraintName = [&](const QString& prefix) {
        QString constraint = prefix + info.TableName;
        constraint.remove(QLatin1Char(' '));
        constraint.replace(QLatin1Char('-'), QLatin1Char('_'));
        return constraint.left(maxName);
    };
    QStringList constraints;
    // When a dialect type or clause already wrote PRIMARY KEY into a column line (in any letter
    // case), no separate key constraint is added; chop removes the trailing comma of the key list.
    if (!keys.isEmpty() && !sql.toUpper().contains(QLatin1String("PRIMARY KEY"))) {
        keys.chop(1);
        constraints << QStringLiteral("CONSTRAINT ") + constraintName(QStringLiteral("pk_")) + QStringLiteral(" PRIMARY KEY(")
                           + keys + QLatin1Char(')');
    }
    // A link to the primary key of another table: tools show it, and the
    // database keeps every row's parent.
    for (int i = 0; i < info.ForeignKeys.Count(); ++i) {
        const QString column = info.ForeignKeys.Names(i);
        // The first foreign key is named fk_<table>, the second fk_2_<table>, and so on, so the
        // names differ within one table. REFERENCES names only the table, so the key points at
        // that table's primary key.
        constraints << QStringLiteral("CONSTRAINT ") + constraintName(QStringLiteral("fk_") + (i ? QString::number(i + 1) + QLatin1Char('_') : QString()))
                           + QStringLiteral(" FOREIGN KEY (") + FDBHelper->QuoteName(column) + QStringLiteral(") REFERENCES ")
                           + FDBHelper->QualifiedName(info.Schema, info.ForeignKeys.ValueFromIndex(i));
    }
    // Constraints are joined by a comma and CRLF after the last column line, which already ends in
    // ",CRLF"; without constraints that final comma is removed.
    if (!constraints.isEmpty()) {
        sql += constraints.join(QLatin1Char(',') + CRLF);
    } else {
        sql = sql.trimmed();
        if (sql.endsWith(QLatin1Char(',')))
            sql.chop(1);
    }
    sql += CRLF + QLatin1Char(')') + TableOptions();
    FSQL = sql;

    FExtraStatements.Clear();
    TStringList usedNames;
    // Indexes that include any primary key column are skipped and get no statement.
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        const QString indexName = info.IndexColumns.Names(i);
        const QStringList columns = info.IndexColumns.ValueFromIndex(i).split(QLatin1Char(','));
        bool onKey = false;
        for (const QString& column : columns)
            onKey = onKey || IsMarked(info.PrimaryKeys, column);
        if (onKey)
            continue;

        QString name = indexName;
        // When the dialect does not keep index names, the table name is appended unless the name
        // already ends with it in any case, so "ix_date" on Orders becomes "ix_date_Orders".
        if (!KeepIndexNames() && !name.endsWith(info.TableName, Qt::CaseInsensitive))
            name += QLatin1Char('_') + info.TableName;
        name.remove(QLatin1Char(' '));
        name = name.left(maxName);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        // A name already used in this build loses its last three characters and gets "_" plus a
        // random number from 0 to 99, repeated until the name is free: "ix_Orders" may become
        // "ix_Ord_57". Names of three characters or fewer are kept even when repeated.
        if (name.size() > 3)
            while (usedNames.IndexOf(name) >= 0)
                name = name.left(name.size() - 3) + QLatin1Char('_')
                       + QString::number(QRandomGenerator::global()->bounded(100));
        usedNames.Add(name);

        QStringList quoted;
        for (const QString& column : columns)
            quoted.append(FDBHelper->QuoteName(column));
        // Only the exact text "UNIQUE" makes a unique index; the index name itself is written
        // unquoted.
        const bool unique = info.IndexTypes.Values(indexName) == QLatin1String("UNIQUE");
        FExtraStatements.Add(QStringLiteral("create ") + (unique ? QStringLiteral("unique ") : QString())
                             + QStringLiteral("index ") + name + QStringLiteral(" on ") + qualified
                             + QStringLiteral(" (") + quoted.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
}

QString TTableCreator::GetStatementsText() const
{
    // Every statement ends with CRLF; the appended text follows as given.
    QString text = FSQL + CRLF;
    for (const QString& line : FExtraStatements)
        text += line + CRLF;
    return text + FAppendedText;
}

bool TTableCreator::Execute()
{
    // Rebuilding here means Execute writes what the current TTableInfo says, and it applies the
    // not-null marking to that info again. FTableInfo and FExecutor are used unchecked, so both
    // must be set first.
    BuildStatements();
    BeforeExecute();
    const bool created = FExecutor->ExecSql(FSQL);
    // Index statements run only after the table was created and their results are not checked;
    // AfterExecute runs either way, and the result is that of CREATE TABLE alone.
    if (created)
        for (const QString& line : FExtraStatements)
            FExecutor->ExecSql(line);
    AfterExecute();
    return created;
}
