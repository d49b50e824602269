// SPDX-License-Identifier: MIT
#include "UDBHelper.h"

#include "UException.h"

QString TDBHelper::EscapeText(const QString& text) const
{
    // Doubles each single quote so the text can sit inside a quoted SQL literal, for example it's
    // becomes it''s.
    QString escaped = text;
    return escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString TDBHelper::DateLiteral(const QString& text) const
{
    // The text is escaped and wrapped in single quotes; no date conversion happens here.
    return QLatin1Char('\'') + EscapeText(text) + QLatin1Char('\'');
}

QString TDBHelper::UpsertStatement(const QString&, const QStringList&, const QStringList&, const QString&) const
{
    // Raises "Abstract Error" for any helper that does not override it.
    throw Exception(QStringLiteral("Abstract Error"));
}

QString TDBHelper::ParameterExpression(const QString& name, const QString&) const
{
    // The default placeholder is a colon followed by the name; the second argument is ignored.
    return QLatin1Char(':') + name;
}

QString TDBHelper::LobParameterExpression(const QString& name, const QString&) const
{
    return QLatin1Char(':') + name;
}

bool TDBHelper::NeedsStringToDateFunction() const
{
    throw Exception(QStringLiteral("Abstract Error"));
}

QString TDBHelper::GetStringToDateFunction(const QString&, const QString&) const
{
    // NeedsStringToDateFunction raises unless it is overridden; when it says true and this body is
    // inherited, the class name is reported, otherwise the result is empty text.
    if (NeedsStringToDateFunction())
        throw Exception(QStringLiteral("Class: ") + ClassName() + QStringLiteral(" Should implement GetStringToDateFunction"));
    return QString();
}

QString TDBHelper::DropIndexSQL(const QString& schema, const QString& table, const QString& index) const
{
    return QStringLiteral("drop index ") + QuoteName(index) + QStringLiteral(" on ") + QualifiedName(schema, table);
}

QString TDBHelper::QualifiedName(const QString& schema, const QString& table) const
{
    // Both parts are trimmed; a blank schema gives only the quoted table, otherwise the quoted
    // schema, a dot and the quoted table.
    const QString s = schema.trimmed();
    const QString quotedTable = QuoteName(table.trimmed());
    return s.isEmpty() ? quotedTable : QuoteName(s) + QLatin1Char('.') + quotedTable;
}

QString TDBHelper::QuoteNameList(const QStringList& names) const
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& name : names)
        quoted.append(QuoteName(name));
    // Names are joined with a comma and no space.
    return quoted.join(QLatin1Char(','));
}
