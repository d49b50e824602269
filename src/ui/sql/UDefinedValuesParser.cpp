// SPDX-License-Identifier: MIT
#include "UDefinedValuesParser.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& DefineExpression()
{
    // The pattern matches from DEFINE to the end of the line, since "." does not cross a newline.
    // It is case-sensitive and can start in the middle of a line.
    static const QRegularExpression KDefine(QStringLiteral("DEFINE.*"));
    return KDefine;
}

const QRegularExpression& ReferenceExpression()
{
    // The pattern matches "&&" followed by a name, and group 1 captures the name without the "&&".
    static const QRegularExpression KReference(QStringLiteral("&&([\\d|\\w]+)"));
    return KReference;
}

bool IsSeparator(QChar c)
{
    // Any character up to and including the space counts as a separator, so tabs and line breaks
    // split words too.
    return c <= QLatin1Char(' ');
}

}  // namespace

// Double quotes switch quoting on and off and are dropped from the word. For example, DEFINE a="x
// y" b splits into DEFINE, a=x y and b.
QStringList TDefinedValuesParser::SplitCommandLine(const QString& text)
{
    QStringList words;
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n) {
        while (i < n && IsSeparator(text[i]))
            ++i;
        // Empty pairs of quotes before a word are no word of their own.
        while (i + 1 < n && text[i] == QLatin1Char('"') && text[i + 1] == QLatin1Char('"'))
            i += 2;
        // After a pair of empty quotes there may be a separator or the end of the text; continue
        // goes back and skips the separators again.
        if (i >= n || IsSeparator(text[i]))
            continue;
        QString word;
        bool quoted = false;
        for (; i < n && (quoted || !IsSeparator(text[i])); ++i) {
            if (text[i] == QLatin1Char('"'))
                quoted = !quoted;
            else
                word += text[i];
        }
        words.append(word);
    }
    return words;
}

void TDefinedValuesParser::Collect()
{
    // The definitions are cleared first, so calling Collect again does not pile up old ones.
    // Without lines, the definitions stay empty.
    FDefinitions.Clear();
    if (!FLines)
        return;
    for (const QString& line : *FLines) {
        auto matches = DefineExpression().globalMatch(line);
        while (matches.hasNext()) {
            QString definition = matches.next().captured(0);
            // Only one space on each side of "=" is removed, so "a = 1" becomes the single word
            // "a=1".
            definition.replace(QStringLiteral(" ="), QStringLiteral("="));
            definition.replace(QStringLiteral("= "), QStringLiteral("="));
            const QStringList words = SplitCommandLine(definition);
            // The first word, the DEFINE keyword itself, is skipped.
            for (int w = 1; w < words.size(); ++w)
                FDefinitions.Add(words[w]);
        }
    }
}

QString TDefinedValuesParser::Substitute(const QString& text) const
{
    // With no definitions, the text comes back unchanged.
    if (FDefinitions.Count() == 0)
        return text;
    QString result = text;
    // The matches are found in the original text while replacements go into result. Each known
    // name replaces all of its occurrences at once: "&&a and &&a" with a defined as 1 becomes "1
    // and 1" on the first match.
    auto matches = ReferenceExpression().globalMatch(text);
    while (matches.hasNext()) {
        const QString name = matches.next().captured(1);
        // Names that are not defined are left as written, "&&" included.
        if (FDefinitions.IndexOfName(name) >= 0)
            result.replace(QStringLiteral("&&") + name, FDefinitions.Values(name), Qt::CaseSensitive);
    }
    return result;
}
