// SPDX-License-Identifier: MIT
#include "UAccessSelectSource.h"

#include "UAccessSqlTranslator.h"

#include <QSet>

namespace {

bool IsWord(const TAccessToken& t, const char* word)
{
    return t.Kind == TAccessToken::Word && t.Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const TAccessToken& t, const char* symbol)
{
    return t.Kind == TAccessToken::Symbol && t.Text == QLatin1String(symbol);
}

// Words that make a result something other than rows of one table.
bool IsMultiRowWord(const TAccessToken& t)
{
    static const QSet<QString> KWords{"distinct", "distinctrow", "group", "having", "union", "join",
                                      "into", "pivot", "transform", "intersect", "except"};
    return t.Kind == TAccessToken::Word && KWords.contains(t.Text.toLower());
}

}  // namespace

// Tokenizes tolerantly, so an unclosed quote or bracket yields tokens instead of throwing. Any
// shape other than "select ... from <table> [[as] alias] [where|order ...]" returns the empty
// source, with an empty Table and a FromOffset of -1.
TAccessSelectSource SingleTableSource(const QString& accessSql)
{
    std::vector<TAccessToken> tokens;
    std::vector<int> offsets;
    // The offset adds up the length of every token, blanks and comments included, so offsets[i] is
    // the position of significant token i in accessSql. This holds because the tokens cover the
    // text back to back.
    int offset = 0;
    for (auto& t : TokenizeAccessSql(accessSql, true)) {
        const int length = static_cast<int>(t.Text.size());
        if (t.Kind != TAccessToken::Space && t.Kind != TAccessToken::Comment) {
            tokens.push_back(std::move(t));
            offsets.push_back(offset);
        }
        offset += length;
    }
    // Trailing semicolons are dropped so that "select * from t;" still ends right after the table
    // or alias.
    while (!tokens.empty() && IsSymbol(tokens.back(), ";"))
        tokens.pop_back();
    if (tokens.empty() || !IsWord(tokens.front(), "select"))
        return {};
    int depth = 0;
    size_t from = 0;
    // Token 0 is the select word. Words inside parentheses belong to a subquery or a call and are
    // skipped through depth. A top-level distinct, group, join, union and the like rejects the
    // statement, and only the first top-level from is recorded.
    for (size_t i = 1; i < tokens.size(); ++i) {
        const TAccessToken& t = tokens[i];
        if (IsSymbol(t, "("))
            ++depth;
        else if (IsSymbol(t, ")"))
            --depth;
        else if (depth == 0 && IsMultiRowWord(t))
            return {};
        else if (depth == 0 && from == 0 && IsWord(t, "from"))
            from = i;
    }
    if (from == 0 || from + 1 >= tokens.size())
        return {};
    size_t k = from + 1;
    const TAccessToken& table = tokens[k];
    if (table.Kind != TAccessToken::Word && table.Kind != TAccessToken::Name)
        return {};
    ++k;
    if (k < tokens.size() && IsWord(tokens[k], "as"))
        ++k;
    // An alias is a word or a bracketed name that is neither where nor order. For example, in
    // "from t as x where", k steps over as and then over x.
    if (k < tokens.size() && !IsWord(tokens[k], "where") && !IsWord(tokens[k], "order")
        && (tokens[k].Kind == TAccessToken::Word || tokens[k].Kind == TAccessToken::Name))
        ++k;  // the alias
    // Anything else after the table and alias, such as a comma before a second table, means the
    // rows are not those of one table.
    if (k < tokens.size() && !IsWord(tokens[k], "where") && !IsWord(tokens[k], "order"))
        return {};
    // A bracketed name gives its unbracketed Value, so "[Order Details]" yields Order Details.
    return {table.Kind == TAccessToken::Name ? table.Value : table.Text, offsets[from]};
}
