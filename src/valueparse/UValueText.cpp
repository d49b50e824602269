// SPDX-License-Identifier: MIT
#include "UValueText.h"

namespace ValueText {

QString Unquote(const QString& text, QChar quote)
{
    if (text.isEmpty() || text.front() != quote)
        return text;
    QString result;
    result.reserve(text.size());
    // The loop starts at 1 to skip the opening quote. For 'it''s' x, the doubled quote gives one
    // ', the quote after s ends the loop, and the result is it's.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == quote) {
            if (i + 1 < text.size() && text[i + 1] == quote) {
                result += quote;
                ++i;
                continue;
            }
            // Everything after the closing quote is dropped.
            break;
        }
        result += c;
    }
    return result;
}

QString Before(const QString& text, const QString& sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? QString() : text.left(at);
}

QString After(const QString& text, const QString& sep)
{
    const qsizetype at = text.indexOf(sep);
    return at < 0 ? QString() : text.mid(at + sep.size());
}

QString ReplaceFirst(const QString& text, const QString& what, const QString& with)
{
    const qsizetype at = text.indexOf(what);
    // indexOf of an empty string finds position 0. Without the isEmpty test, "with" would be
    // inserted at the front.
    if (at < 0 || what.isEmpty())
        return text;
    QString result = text;
    result.replace(at, what.size(), with);
    return result;
}

QString BetweenBrackets(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return text;
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    // With no ")" the rest is kept: "f(a" gives "a".
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

QString Left(const QString& text, qsizetype n)
{
    // QString::left returns the whole string for a negative n, so this guard is what makes n <= 0
    // give an empty result.
    return n <= 0 ? QString() : text.left(n);
}

QString Right(const QString& text, qsizetype n)
{
    return n <= 0 ? QString() : text.right(n);
}

}  // namespace ValueText
