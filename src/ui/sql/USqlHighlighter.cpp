// SPDX-License-Identifier: MIT
#include "USqlHighlighter.h"

// Rules are stored in the order keywords, numbers, strings, macros, and highlightBlock applies
// them in that order, so a later rule overwrites an earlier one where they overlap: a key word or
// number inside a quoted string ends up string-coloured.
TSqlHighlighter::TSqlHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    setObjectName(QStringLiteral("SynSQLSyn1"));
    QTextCharFormat keyword;
    keyword.setForeground(Qt::darkBlue);
    keyword.setFontWeight(QFont::Bold);
    static const char* const KWords[] = {
        "select", "from", "where", "and", "or", "not", "in", "is", "null", "like", "between", "order", "by", "group",
        "having", "as", "on", "join", "inner", "left", "right", "outer", "union", "all", "distinct", "top", "insert",
        "into", "values", "update", "set", "delete", "create", "table", "drop", "alter", "index", "unique", "primary",
        "key", "constraint", "with", "pragma", "transform", "pivot", "asc", "desc", "exists", "case", "when", "then",
        "else", "end", "define"};
    QStringList words;
    for (const char* w : KWords)
        words.append(QLatin1String(w));
    // The word list becomes one case-insensitive alternation between word boundaries, so "SELECT"
    // and "Select" match but "selected" does not.
    FRules.push_back({QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(words.join(QLatin1Char('|'))),
                                         QRegularExpression::CaseInsensitiveOption),
                      keyword});
    QTextCharFormat number;
    number.setForeground(Qt::darkMagenta);
    FRules.push_back({QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?\\b")), number});
    QTextCharFormat text;
    text.setForeground(Qt::darkRed);
    FRules.push_back({QRegularExpression(QStringLiteral("'[^']*'|\"[^\"]*\"")), text});
    QTextCharFormat macro;
    macro.setForeground(Qt::darkCyan);
    // Matches both "&name" and "&&name".
    FRules.push_back({QRegularExpression(QStringLiteral("&&?\\w+")), macro});
    FComment.setForeground(Qt::darkGreen);
    FComment.setFontItalic(true);
}

// Each block (line) is coloured on its own, and no block state is set, so nothing carries over
// from one line to the next.
void TSqlHighlighter::highlightBlock(const QString& text)
{
    for (const TRule& rule : FRules) {
        auto matches = rule.Pattern.globalMatch(text);
        while (matches.hasNext()) {
            const auto m = matches.next();
            setFormat(static_cast<int>(m.capturedStart()), static_cast<int>(m.capturedLength()), rule.Format);
        }
    }
    // Applied after all rules, so from the first "--" to the line's end the comment format
    // replaces every earlier colour.
    const int comment = static_cast<int>(text.indexOf(QLatin1String("--")));
    if (comment >= 0)
        setFormat(comment, static_cast<int>(text.size()) - comment, FComment);
}
