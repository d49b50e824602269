// SPDX-License-Identifier: MIT
#include "UAccessDBHelper.h"

#include "UAccessDateText.h"
#include "UException.h"

QString TAccessDBHelper::QuoteName(const QString& name) const
{
    // E.g. "Order" becomes "[Order]", "[Order]" is returned unchanged, and "a]b" or "[a][b]"
    // raise.
    const qsizetype open = name.count(QLatin1Char('[')), close = name.count(QLatin1Char(']'));
    if (open == 0 && close == 0)
        return QLatin1Char('[') + name + QLatin1Char(']');
    if (open == 1 && close == 1 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return name;  // quoted already
    // Access has no escape for a bracket inside a name: the rest of the name
    // would be read as SQL.
    throw Exception(QStringLiteral("The name \"%1\" cannot be written in an Access statement: a name holds no square "
                                   "bracket.")
                        .arg(name));
}

QString TAccessDBHelper::DateLiteral(const QString& text) const
{
    QString stored;
    // The parsed value only decides whether the text is accepted; the base class formats the text
    // as given.
    if (!TryParseAccessDateText(text, stored))
        throw Exception(QLatin1Char('\'') + text + QStringLiteral("' is not a valid date and time"));
    return TDBHelper::DateLiteral(text);
}

QString TAccessDBHelper::LimitRows(const QString& sql, int count) const
{
    const QString select = QStringLiteral("select");
    // The search is case-sensitive: with count 5, "select * from t" yields "select top 5 * from
    // t", while "SELECT * FROM t" has no match and yields just "select top 5".
    const int pos = sql.indexOf(select);
    const QString rest = pos < 0 ? QString() : sql.mid(pos + select.size());
    return QStringLiteral("select top ") + QString::number(count) + rest;
}
