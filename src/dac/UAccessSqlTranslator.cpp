// SPDX-License-Identifier: MIT
#include "UAccessSqlTranslator.h"

#include "UAccessDateText.h"
#include "UAccessValue.h"
#include "UException.h"
#include "UFoldedIndex.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace {

// Thrown for a statement with no significant tokens and for truncate.
const QString KInvalidStatement = QStringLiteral(
    "Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'.");


// Reads a quoted run that ends at close, where a doubled close stands for itself.
qsizetype ReadQuoted(const QString& s, qsizetype start, QChar close, bool doubling, QString& content, bool& closed)
{
    // start is the opening character. content collects the text without its quotes, and a doubled
    // close counts as one when doubling is on, so 'it''s' gives it's. The function returns the
    // index past the close, or s.size() with closed false when the run never ends.
    qsizetype i = start + 1;
    content.clear();
    closed = false;
    while (i < s.size()) {
        if (s[i] == close) {
            if (doubling && i + 1 < s.size() && s[i + 1] == close) {
                content += close;
                i += 2;
                continue;
            }
            closed = true;
            return i + 1;
        }
        content += s[i++];
    }
    return i;
}

// The end of an exponent that starts at i; i when there is none.
qsizetype SqlExponentEnd(const QString& s, qsizetype i)
{
    // The exponent needs at least one digit after an optional sign. "1e+" therefore ends at the e,
    // and the e becomes part of a following word token.
    const qsizetype n = s.size();
    if (i >= n || (s[i] != QLatin1Char('e') && s[i] != QLatin1Char('E')))
        return i;
    qsizetype j = i + 1;
    if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
        ++j;
    if (j >= n || !s[j].isDigit())
        return i;
    while (j < n && s[j].isDigit())
        ++j;
    return j;
}

}  // namespace

bool IsSqlWordStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

// $ may continue a word but not start one, so "a$b" is one word while "$a" begins with a
// one-character symbol.
bool IsSqlWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

// Scans digits, an optional fraction and an optional exponent. "3.14e2" is read whole, ".5" starts
// at the dot with no integer digits, and "1." ends after the dot.
qsizetype SqlNumberEnd(const QString& s, qsizetype i)
{
    const qsizetype n = s.size();
    while (i < n && s[i].isDigit())
        ++i;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit())
            ++i;
    }
    return SqlExponentEnd(s, i);
}

// Each token's Text is the exact slice of s it covers, so joining all Texts rebuilds s. For
// strings, names, dates and parameters, Value holds the inner text. With tolerant set, an unclosed
// run becomes a token that reaches the end of s instead of throwing.
std::vector<TAccessToken> TokenizeAccessSql(const QString& s, bool tolerant)
{
    std::vector<TAccessToken> tokens;
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto add = [&](TAccessToken::TKind kind, qsizetype start, qsizetype end, QString value = QString()) {
        tokens.push_back({kind, s.mid(start, end - start), std::move(value)});
    };
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            add(TAccessToken::Space, start, i);
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            add(TAccessToken::Comment, start, i);
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment takes the rest of the text and never throws.
            i = end < 0 ? n : end + 2;
            add(TAccessToken::Comment, start, i);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString content;
            bool closed = false;
            // Only quoted strings treat a doubled quote as one. Brackets, backquotes and dates end
            // at the first closing character.
            i = ReadQuoted(s, i, c, true, content, closed);
            if (!closed && !tolerant)
                throw Exception(QStringLiteral("Syntax error in string in query expression '%1'.").arg(s.mid(start)));
            add(TAccessToken::String, start, i, content);
        } else if (c == QLatin1Char('[') || c == QLatin1Char('`')) {
            QString content;
            bool closed = false;
            i = ReadQuoted(s, i, c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('`'), false, content, closed);
            if (!closed && !tolerant)
                throw Exception(QStringLiteral("Invalid bracketing of name '%1'.").arg(s.mid(start)));
            add(TAccessToken::Name, start, i, content);
        } else if (c == QLatin1Char('#')) {
            QString content;
            bool closed = false;
            i = ReadQuoted(s, i, QLatin1Char('#'), false, content, closed);
            if (!closed && !tolerant)
                throw Exception(QStringLiteral("Syntax error in date in query expression '%1'.").arg(s.mid(start)));
            add(TAccessToken::Date, start, i, content);
        } else if (c == QLatin1Char(':') && i + 1 < n && IsSqlWordChar(s[i + 1])) {
            ++i;
            while (i < n && IsSqlWordChar(s[i]))
                ++i;
            add(TAccessToken::Param, start, i, s.mid(start + 1, i - start - 1));
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            i = SqlNumberEnd(s, i);
            add(TAccessToken::Number, start, i);
        } else if (IsSqlWordStart(c)) {
            while (i < n && IsSqlWordChar(s[i]))
                ++i;
            add(TAccessToken::Word, start, i);
        } else {
            // The listed pairs such as "<>" form one symbol. Any other character, including
            // brackets, commas and semicolons, is a symbol of its own.
            static const char* KPairs[] = {"<>", "<=", ">=", "!=", "==", "||"};
            qsizetype len = 1;
            for (const char* p : KPairs)
                if (s.mid(i, 2) == QLatin1String(p))
                    len = 2;
            i += len;
            add(TAccessToken::Symbol, start, i);
        }
    }
    return tokens;
}

// Lists each parameter name once, in order of first appearance, with duplicates judged by
// TFoldedIndex. It tokenizes tolerantly, so unbalanced text still gives its names.
QStringList TAccessSqlTranslator::ParamNames(const QString& sql)
{
    QStringList names;
    TFoldedIndex seen;
    for (const auto& t : TokenizeAccessSql(sql, true))
        if (t.Kind == TAccessToken::Param && seen.Find(t.Value) < 0) {
            seen.Add(t.Value, int(names.size()));
            names.append(t.Value);
        }
    return names;
}

namespace {

// One translation in progress: the tokens, their output texts, and the
// positions of the significant tokens (no blanks, no comments).
class TTranslation {
public:
    TTranslation(const QString& sql, TAccessSchemaSource* schema)
        : FTokens(TokenizeAccessSql(sql)), FSchema(schema)
    {
        // FOut runs parallel to FTokens, but only entries marked in FReplaced are read by
        // Assemble.
        FOut.resize(FTokens.size());
        for (size_t i = 0; i < FTokens.size(); ++i) {
            if (FTokens[i].Kind != TAccessToken::Space && FTokens[i].Kind != TAccessToken::Comment)
                FSig.push_back(static_cast<int>(i));
        }
        // Trailing semicolons end the statement.
        while (!FSig.empty() && IsSymbol(static_cast<int>(FSig.size()) - 1, ";")) {
            FRemoved.insert(FSig.back());
            FSig.pop_back();
        }
        // Parameters are numbered in the order of their first appearance.
        for (const auto& t : FTokens) {
            if (t.Kind == TAccessToken::Param && FParamIndex.Find(t.Value) < 0) {
                FParamIndex.Add(t.Value, int(FParamNames.size()));
                FParamNames.append(t.Value);
                FTargets.emplace_back();
            }
        }
    }

    TAccessTranslation Run();

private:
    // Significant token k.
    const TAccessToken& Tok(int k) const { return FTokens[FSig[k]]; }
    int SigCount() const { return static_cast<int>(FSig.size()); }
    bool IsWord(int k, const char* word) const
    {
        // The bounds check lets callers probe k - 1 or k + 2 without testing the range first.
        return k >= 0 && k < SigCount() && Tok(k).Kind == TAccessToken::Word
               && Tok(k).Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsSymbol(int k, const char* symbol) const
    {
        return k >= 0 && k < SigCount() && Tok(k).Kind == TAccessToken::Symbol && Tok(k).Text == QLatin1String(symbol);
    }
    bool IsIdentifier(int k) const
    {
        return k >= 0 && k < SigCount() && (Tok(k).Kind == TAccessToken::Name || Tok(k).Kind == TAccessToken::Word);
    }
    QString IdentifierOf(int k) const { return Tok(k).Kind == TAccessToken::Name ? Tok(k).Value : Tok(k).Text; }
    // The replacement is stored by token position, so it survives any later index arithmetic over
    // FSig.
    void Replace(int k, const QString& text) { FOut[FSig[k]] = text; FReplaced.insert(FSig[k]); }
    // Takes the blank after the token along.
    void Remove(int k)
    {
        // Dropping the blank that follows keeps a removed word from leaving two spaces behind.
        FRemoved.insert(FSig[k]);
        const size_t next = static_cast<size_t>(FSig[k]) + 1;
        if (next < FTokens.size() && FTokens[next].Kind == TAccessToken::Space)
            FRemoved.insert(static_cast<int>(next));
    }
    // The significant index of the ")" that closes the "(" at k, or -1.
    int Closing(int k) const;
    // Items between open+1 and close-1, split at commas of depth 0: [first, last] pairs.
    std::vector<std::pair<int, int>> Items(int open, int close) const;

    // The rest of a type written over several tokens: taken with the blanks before them.
    void RemoveTypeToken(int k)
    {
        // Removes every token between the previous significant token and this one, so the spaces
        // in "long   text" disappear along with the word. k must be at least 1.
        FRemoved.insert(FSig[k]);
        for (int i = FSig[k] - 1; i > FSig[k - 1]; --i)
            FRemoved.insert(i);
    }
    QString DefaultText(const TAccessToken& t);
    void TranslateTop();
    void TranslateLike();
    void TranslateCreateTable();
    QString ColumnDefinition(int first, int last, QStringList& pkColumns, bool& isCounter,
                             QString& columnName, int& typeFirst, int& typeLast, TAccessColumnType& type);
    void TranslateAddColumn(int at);
    void TranslateAlterColumn(int at);
    void TranslateCreateIndex();
    void TranslateDropIndex();
    void Target(const QString& table, int k, const QString& column);
    void TargetInsert(int tableAt);
    // Whether the row of values at open is one parameter per column, each its own.
    bool ValuesAreOwnParameters(const QString& table, const QStringList& columns, int open) const;
    void TargetSetList(int tableAt);
    void TargetComparisons(const QString& table);
    const TAccessTableInfo* FindTable(const QString& name) const { return FSchema ? FSchema->FindTable(name) : nullptr; }
    std::optional<QVariant> LiteralValue(int k, int& used) const;
    QString Assemble();

    std::vector<TAccessToken> FTokens;
    TAccessSchemaSource* FSchema;
    std::vector<QString> FOut;
    QSet<int> FReplaced;
    QSet<int> FRemoved;
    QHash<int, QString> FAppend;  // text after token i
    std::vector<int> FSig;
    QStringList FParamNames;
    TFoldedIndex FParamIndex;  // an insert into a wide table has thousands
    std::vector<TAccessParamTarget> FTargets;
    QStringList FExtraStatements;
    TAccessTranslation FResult;
};

// k should be an opening parenthesis. The depth counts from it, and -1 comes back when the text
// ends before balancing.
int TTranslation::Closing(int k) const
{
    int depth = 0;
    for (int i = k; i < SigCount(); ++i) {
        if (IsSymbol(i, "("))
            ++depth;
        else if (IsSymbol(i, ")") && --depth == 0)
            return i;
    }
    return -1;
}

// Commas inside nested parentheses do not split. "(a, f(b, c), d)" gives three items, "()" gives
// none, and "(a,)" gives only a.
std::vector<std::pair<int, int>> TTranslation::Items(int open, int close) const
{
    std::vector<std::pair<int, int>> items;
    int depth = 0;
    int first = open + 1;
    for (int i = open + 1; i < close; ++i) {
        if (IsSymbol(i, "("))
            ++depth;
        else if (IsSymbol(i, ")"))
            --depth;
        else if (depth == 0 && IsSymbol(i, ",")) {
            items.emplace_back(first, i - 1);
            first = i + 1;
        }
    }
    if (first <= close - 1)
        items.emplace_back(first, close - 1);
    return items;
}

// The text an untouched token contributes. Strings are quoted anew through AccessValueLiteral,
// bracketed names are quoted for SQLite, and dates are parsed into their stored form, throwing
// when unreadable. Parameters become ?N, true and false become -1 and 0, and "&" becomes "||".
QString TTranslation::DefaultText(const TAccessToken& t)
{
    switch (t.Kind) {
    case TAccessToken::Name:
        return SqliteQuote(t.Value);
    case TAccessToken::String:
        return AccessValueLiteral(t.Value);
    case TAccessToken::Date: {
        QString stored;
        if (!TryParseAccessDateText(t.Value, stored))
            throw Exception(QStringLiteral("Syntax error in date in query expression '%1'.").arg(t.Text));
        return AccessValueLiteral(stored);
    }
    case TAccessToken::Param:
        // The constructor registered every parameter, so Find returns a real index and N starts at
        // 1.
        return QLatin1Char('?') + QString::number(FParamIndex.Find(t.Value) + 1);
    case TAccessToken::Word:
        if (t.Text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("-1");
        if (t.Text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        return t.Text;
    case TAccessToken::Symbol:
        if (t.Text == QLatin1String("&"))
            return QStringLiteral("||");
        return t.Text;
    default:
        return t.Text;
    }
}

// Handles every select, nested ones included. "select top 5 a from t" becomes "select a from t
// LIMIT 5", with LIMIT appended after the last token of that select.
void TTranslation::TranslateTop()
{
    for (int k = 0; k < SigCount(); ++k) {
        if (!IsWord(k, "select"))
            continue;
        int t = k + 1;
        if (IsWord(t, "distinct") || IsWord(t, "distinctrow") || IsWord(t, "all"))
            ++t;
        // distinctrow turns into DISTINCT even when no top follows.
        if (IsWord(t, "distinctrow"))
            Replace(t, QStringLiteral("DISTINCT"));
        // Only a numeric literal after top is translated. "top :n" or "top (5)" stays as written.
        if (!IsWord(t, "top") || t + 1 >= SigCount() || Tok(t + 1).Kind != TAccessToken::Number)
            continue;
        const QString count = Tok(t + 1).Text;
        if (IsWord(t + 2, "percent"))
            throw Exception(QStringLiteral("TOP %1 PERCENT is not supported by this database engine.").arg(count));
        Remove(t);
        Remove(t + 1);
        // The select ends at the ")" that closes its parenthesis, or at the end.
        int depth = 0;
        int end = SigCount() - 1;
        // A depth below zero marks the ")" that closes the parenthesis holding this select. The
        // limit goes just before it, so "(select top 1 x from t)" becomes "(select x from t LIMIT
        // 1)".
        for (int i = t + 2; i < SigCount(); ++i) {
            if (IsSymbol(i, "("))
                ++depth;
            else if (IsSymbol(i, ")") && --depth < 0) {
                end = i - 1;
                break;
            }
        }
        // Appends with +=, so text added to the same token by other steps is kept.
        FAppend[FSig[end]] += QStringLiteral(" LIMIT ") + count;
    }
}

void TTranslation::TranslateLike()
{
    for (int k = 0; k + 1 < SigCount(); ++k) {
        // Only a literal pattern right after like is rewritten: * becomes % and ? becomes _. A
        // parameter or an expression as the pattern stays as written.
        if (IsWord(k, "like") && Tok(k + 1).Kind == TAccessToken::String) {
            QString pattern = Tok(k + 1).Value;
            pattern.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
            Replace(k + 1, AccessValueLiteral(pattern));
        }
    }
}

// The first of these words ends a column's type, and the constraints begin there.
bool IsColumnConstraintWord(const QString& w)
{
    static const QStringList KWords = {QStringLiteral("not"), QStringLiteral("null"), QStringLiteral("primary"),
                                       QStringLiteral("unique"), QStringLiteral("default"), QStringLiteral("constraint"),
                                       QStringLiteral("check"), QStringLiteral("references"), QStringLiteral("collate"),
                                       QStringLiteral("generated"), QStringLiteral("as")};
    return KWords.contains(w, Qt::CaseInsensitive);
}

// Reads "name type [constraints]" over significant tokens first to last. The type text rebuilds
// the type tokens, with a space only between a word and a preceding letter or digit, so "long
// text" keeps its space while "decimal (10, 2)" becomes "decimal(10,2)". An inline "primary key"
// adds the column to pkColumns.
QString TTranslation::ColumnDefinition(int first, int last, QStringList& pkColumns,
                                       bool& isCounter, QString& columnName, int& typeFirst, int& typeLast,
                                       TAccessColumnType& type)
{
    if (!IsIdentifier(first))
        throw Exception(QStringLiteral("Syntax error in field definition."));
    columnName = IdentifierOf(first);
    typeFirst = first + 1;
    // With no type tokens typeLast stays at first, and TryParse receives empty text.
    typeLast = first;
    QString typeText;
    for (int k = first + 1; k <= last; ++k) {
        if (Tok(k).Kind == TAccessToken::Word && IsColumnConstraintWord(Tok(k).Text))
            break;
        typeText += (Tok(k).Kind == TAccessToken::Word && !typeText.isEmpty() && typeText.back().isLetterOrNumber()
                         ? QStringLiteral(" ")
                         : QString())
                    + Tok(k).Text;
        typeLast = k;
    }
    if (!TAccessColumnType::TryParse(typeText, type))
        throw Exception(QStringLiteral("Syntax error in field definition. Unknown type \"%1\" of field \"%2\".")
                            .arg(typeText, columnName));
    isCounter = type.Kind == TAccessKind::Counter;
    for (int k = typeLast + 1; k + 1 <= last; ++k)
        if (IsWord(k, "primary") && IsWord(k + 1, "key"))
            pkColumns.append(columnName);
    return columnName;
}

// Each item in the parentheses is either a table constraint or a column. Each column's type is
// collapsed into its first token and rewritten, constraints and checks are appended after its last
// token, and counters become an autoincrement key or a trigger.
void TTranslation::TranslateCreateTable()
{
    FResult.Kind = TAccessStatementKind::CreateTable;
    FResult.ChangesSchema = true;
    // Significant tokens 0 and 1 are create and table.
    int k = 2;
    if (IsWord(k, "if") && IsWord(k + 1, "not") && IsWord(k + 2, "exists"))
        k += 3;
    if (!IsIdentifier(k) || !IsSymbol(k + 1, "("))
        return;  // create table ... as select: left to the engine
    const QString table = IdentifierOf(k);
    const int open = k + 1;
    const int close = Closing(open);
    if (close < 0)
        throw Exception(QStringLiteral("Syntax error in CREATE TABLE statement."));

    struct TColumn {
        QString Name;
        int First, Last, TypeFirst, TypeLast;
        TAccessColumnType Type;
        bool Counter;
    };
    std::vector<TColumn> columns;
    QStringList pkColumns;
    int pkItemFirst = -1, pkItemLast = -1;
    QString pkName;
    for (const auto& [first, last] : Items(open, close)) {
        if (IsWord(first, "constraint") || IsWord(first, "primary") || IsWord(first, "unique")
            || IsWord(first, "foreign") || IsWord(first, "check")) {
            int p = first;
            QString name;
            if (IsWord(p, "constraint") && IsIdentifier(p + 1)) {
                name = IdentifierOf(p + 1);
                p += 2;
            }
            // Only a table-level primary key with a column list is recorded. Other constraints are
            // skipped from this loop and left in the output unchanged.
            if (IsWord(p, "primary") && IsWord(p + 1, "key") && IsSymbol(p + 2, "(")) {
                const int c = Closing(p + 2);
                // Only key columns written as a single name count, and the list may name a column
                // defined later in the table.
                for (const auto& [a, b] : Items(p + 2, c))
                    if (a == b && IsIdentifier(a))
                        pkColumns.append(IdentifierOf(a));
                pkItemFirst = first;
                pkItemLast = last;
                pkName = name;
            }
            continue;
        }
        TColumn col;
        bool counter = false;
        col.First = first;
        col.Last = last;
        ColumnDefinition(first, last, pkColumns, counter, col.Name, col.TypeFirst, col.TypeLast, col.Type);
        col.Counter = counter;
        columns.push_back(col);
    }

    int counters = 0;
    for (const auto& c : columns)
        counters += c.Counter ? 1 : 0;
    for (const auto& c : columns) {
        // The first type token will carry the whole translated type, so the others go.
        for (int t = c.TypeFirst + 1; t <= c.TypeLast; ++t)
            RemoveTypeToken(t);
        // A counter becomes SQLite's key only when it is the table's one counter and either no key
        // is declared or the key is that column alone. "id counter, name text" qualifies, while
        // two counters, or a counter beside another key, do not.
        const bool keyCounter = c.Counter && counters == 1
                                && (pkColumns.isEmpty()
                                    || (pkColumns.size() == 1 && pkColumns[0].compare(c.Name, Qt::CaseInsensitive) == 0));
        if (keyCounter) {
            // The autoincrement key of SQLite numbers rows from 1 and never reuses a number.
            QString text = QStringLiteral("INTEGER");
            bool inlineKey = false;
            for (int t = c.TypeLast + 1; t < c.Last; ++t)
                inlineKey = inlineKey || (IsWord(t, "primary") && IsWord(t + 1, "key"));
            // With "primary key" written on the column, those words stay, and AUTOINCREMENT is
            // appended after key. Otherwise the key, with its constraint name, goes into the type
            // text.
            if (!inlineKey) {
                if (!pkName.isEmpty())
                    text += QStringLiteral(" CONSTRAINT ") + SqliteQuote(pkName);
                text += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
            }
            Replace(c.TypeFirst, text);
            if (inlineKey) {
                for (int t = c.TypeLast + 1; t < c.Last; ++t)
                    if (IsWord(t, "primary") && IsWord(t + 1, "key"))
                        FAppend[FSig[t + 1]] += QStringLiteral(" AUTOINCREMENT");
            }
            // The separate primary key item would make a second key, so it is removed together
            // with one neighbouring comma to keep the list valid.
            if (pkItemFirst >= 0) {
                for (int t = pkItemFirst; t <= pkItemLast; ++t)
                    Remove(t);
                if (IsSymbol(pkItemFirst - 1, ","))
                    Remove(pkItemFirst - 1);
                else if (IsSymbol(pkItemLast + 1, ","))
                    Remove(pkItemLast + 1);
            }
            continue;
        }
        // A counter that is not the key keeps the type word COUNTER. It is numbered by the trigger
        // built below.
        Replace(c.TypeFirst, c.Type.Kind == TAccessKind::Counter ? QStringLiteral("COUNTER") : c.Type.DeclaredType());
        // SQLite lets a key column hold NULL; Access does not.
        bool notNull = false;
        for (int t = c.TypeLast + 1; t < c.Last; ++t)
            notNull = notNull || (IsWord(t, "not") && IsWord(t + 1, "null"));
        // Adds NOT NULL to key columns only when the column does not already say it.
        if (!notNull && pkColumns.contains(c.Name, Qt::CaseInsensitive))
            FAppend[FSig[c.Last]] += QStringLiteral(" NOT NULL");
        FAppend[FSig[c.Last]] += c.Type.CheckClauses(c.Name);
        if (c.Counter) {
            // A counter beside another key: numbered after the insert.
            const QString t = SqliteQuote(table), col = SqliteQuote(c.Name);
            // After an insert that leaves the counter NULL, the trigger gives it one more than the
            // column's largest value, or 1 in an empty table. The trigger is named from the table,
            // "$counter$" and the column, and runs as a separate statement after the create.
            FExtraStatements.append(
                QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN NEW.%3 IS NULL BEGIN "
                               "UPDATE %2 SET %3=(SELECT ifnull(max(%3),0)+1 FROM %2) WHERE rowid=NEW.rowid; END")
                    .arg(SqliteQuote(table + QStringLiteral("$counter$") + c.Name), t, col));
        }
    }
}

// The column definition runs to the end of the statement. A primary key found there is ignored,
// and a counter gets COUNTER without any trigger.
void TTranslation::TranslateAddColumn(int at)
{
    FResult.Kind = TAccessStatementKind::Ddl;
    FResult.ChangesSchema = true;
    QStringList pk;
    bool counter = false;
    QString name;
    int typeFirst = 0, typeLast = 0;
    TAccessColumnType type;
    ColumnDefinition(at, SigCount() - 1, pk, counter, name, typeFirst, typeLast, type);
    for (int t = typeFirst + 1; t <= typeLast; ++t)
        RemoveTypeToken(t);
    Replace(typeFirst, counter ? QStringLiteral("COUNTER") : type.DeclaredType());
    FAppend[FSig[SigCount() - 1]] += type.CheckClauses(name);
}

// The statement text becomes a savepoint, and the table, column and new type are handed back in
// FResult for the caller to perform the change. A counter type, or anything after the type, is
// rejected.
void TTranslation::TranslateAlterColumn(int at)
{
    FResult.Kind = TAccessStatementKind::AlterColumn;
    FResult.ChangesSchema = true;
    QStringList pk;
    bool counter = false;
    int typeFirst = 0, typeLast = 0;
    ColumnDefinition(at, SigCount() - 1, pk, counter, FResult.AlterColumn, typeFirst, typeLast, FResult.AlterType);
    if (counter || typeLast != SigCount() - 1)
        throw Exception(QStringLiteral("Syntax error in ALTER TABLE statement."));
    FResult.AlterTable = IdentifierOf(2);
    // Every token after the first goes, with its blanks, and the first becomes the savepoint.
    for (int t = 1; t < SigCount(); ++t)
        Remove(t);
    Replace(0, QStringLiteral("SAVEPOINT alter_column"));
}

void TTranslation::TranslateCreateIndex()
{
    FResult.Kind = TAccessStatementKind::Ddl;
    FResult.ChangesSchema = true;
    // Options after the column list: "with primary", "with disallow null", "with ignore null".
    for (int k = 0; k < SigCount(); ++k) {
        // Only a with that follows the closing ")" of the column list starts the options. From
        // there on, everything is dropped.
        if (IsWord(k, "with") && k > 0 && IsSymbol(k - 1, ")")) {
            for (int t = k; t < SigCount(); ++t)
                Remove(t);
            break;
        }
    }
}

void TTranslation::TranslateDropIndex()
{
    FResult.Kind = TAccessStatementKind::Ddl;
    FResult.ChangesSchema = true;
    // drop index i on t: SQLite index names are unique in the file.
    if (IsWord(3, "on"))
        for (int t = 3; t < SigCount(); ++t)
            Remove(t);
}

// Reads a literal at k and sets used to the number of tokens it spans: 2 for a signed number,
// otherwise 1. "-3" gives qint64 -3. "1.5", or an integer too large for qint64, falls back to
// double. An unreadable date yields nullopt here, though Assemble throws on it later.
std::optional<QVariant> TTranslation::LiteralValue(int k, int& used) const
{
    used = 1;
    if (k < 0 || k >= SigCount())
        return std::nullopt;
    const TAccessToken& t = Tok(k);
    int sign = 1;
    const TAccessToken* number = nullptr;
    if (t.Kind == TAccessToken::Symbol && (t.Text == QLatin1String("-") || t.Text == QLatin1String("+"))
        && k + 1 < SigCount() && Tok(k + 1).Kind == TAccessToken::Number) {
        sign = t.Text == QLatin1String("-") ? -1 : 1;
        number = &Tok(k + 1);
        used = 2;
    } else if (t.Kind == TAccessToken::Number) {
        number = &t;
    }
    if (number) {
        bool ok = false;
        const qint64 n = number->Text.toLongLong(&ok);
        if (ok)
            return QVariant(sign * n);
        return QVariant(sign * number->Text.toDouble());
    }
    if (t.Kind == TAccessToken::String)
        return QVariant(t.Value);
    if (t.Kind == TAccessToken::Date) {
        QString stored;
        if (!TryParseAccessDateText(t.Value, stored))
            return std::nullopt;
        return QVariant(stored);
    }
    if (IsWord(k, "true"))
        return QVariant(true);
    if (IsWord(k, "false"))
        return QVariant(false);
    return std::nullopt;
}

// Converts the parameter or literal at k for column of table.
void TTranslation::Target(const QString& table, int k, const QString& column)
{
    // Without a schema, a known table or a matching column, the value stays as written and the
    // parameter stays unknown.
    const TAccessTableInfo* info = FindTable(table);
    const TAccessColumnInfo* col = info ? info->FindColumn(column) : nullptr;
    if (!col)
        return;
    if (Tok(k).Kind == TAccessToken::Param) {
        const int index = FParamIndex.Find(Tok(k).Value);
        // A parameter used in several places keeps the first column it met.
        if (index >= 0 && !FTargets[index].Known) {
            FTargets[index].Known = true;
            FTargets[index].Column = col->Name;
            FTargets[index].Type = col->Type;
        }
        return;
    }
    int used = 1;
    auto value = LiteralValue(k, used);
    if (!value)
        return;
    // A decimal column takes a number literal's digits as written, not its double.
    if (col->Type.Kind == TAccessKind::Decimal && value->typeId() == QMetaType::Double)
        value = QVariant(used == 2 ? Tok(k).Text + Tok(k + 1).Text : Tok(k).Text);
    const QVariant converted = ConvertAccessValue(*value, col->Type, col->Name);
    // A signed literal loses its sign token, and the number token takes the converted literal.
    if (used == 2)
        Remove(k);
    Replace(k + used - 1, AccessValueLiteral(converted));
}

// The columns come from the column list, or else from the schema in table order. With neither, the
// list is empty and no value is converted.
void TTranslation::TargetInsert(int tableAt)
{
    const QString table = IdentifierOf(tableAt);
    QStringList columns;
    int k = tableAt + 1;
    if (IsSymbol(k, "(")) {
        const int close = Closing(k);
        if (close < 0)
            return;
        for (const auto& [a, b] : Items(k, close))
            columns.append(a == b && IsIdentifier(a) ? IdentifierOf(a) : QString());
        k = close + 1;
    } else if (const TAccessTableInfo* info = FindTable(table)) {
        for (const auto& c : info->Columns)
            columns.append(c.Name);
    }
    if (!IsWord(k, "values"))
        return;
    ++k;
    // Judged over the whole statement before any row is converted.
    FResult.ValuesConverted = ValuesAreOwnParameters(table, columns, k);
    while (IsSymbol(k, "(")) {
        const int close = Closing(k);
        if (close < 0)
            return;
        const auto items = Items(k, close);
        // Values beyond the known columns stay as written.
        for (size_t i = 0; i < items.size() && i < static_cast<size_t>(columns.size()); ++i) {
            const auto [a, b] = items[i];
            int used = 1;
            // Only a value that fills its item alone is converted: a parameter, or a literal such
            // as "-5", which spans two tokens. "5 + x" stays as written.
            const bool single = (a == b && Tok(a).Kind == TAccessToken::Param) || (LiteralValue(a, used) && a + used - 1 == b);
            if (single && !columns[static_cast<int>(i)].isEmpty())
                Target(table, a, columns[static_cast<int>(i)]);
        }
        k = close + 1;
        if (!IsSymbol(k, ","))
            break;
        ++k;
    }
}

// True only when the table carries no checks beyond its type checks, each listed column exists and
// appears once, every value is its own parameter, and every parameter is used exactly once. Then
// converting each parameter for its column covers every stored value.
bool TTranslation::ValuesAreOwnParameters(const QString& table, const QStringList& columns, int open) const
{
    const TAccessTableInfo* info = FindTable(table);
    if (!info || !info->TypeChecksOnly)
        return false;
    TFoldedIndex seen;
    for (int i = 0; i < columns.size(); ++i) {
        const TAccessColumnInfo* col = info->FindColumn(columns[i]);
        if (!col || seen.Find(col->Name) >= 0)
            return false;
        seen.Add(col->Name, i);
    }
    // Rows of parameters each its own, and nothing after them: no other
    // clause stores a value.
    size_t rows = 0;
    int close = -1;
    // Moves past the "," to the next row's "(".
    for (int k = open; IsSymbol(k, "("); k = close + 2) {
        close = Closing(k);
        if (close < 0)
            return false;
        const auto items = Items(k, close);
        if (items.size() != static_cast<size_t>(columns.size()))
            return false;
        for (const auto& [a, b] : items)
            if (a != b || Tok(a).Kind != TAccessToken::Param)
                return false;
        ++rows;
        if (!IsSymbol(close + 1, ","))
            break;
    }
    // Tokens after the last row, or fewer distinct parameters than rows × columns (which means a
    // reused name), end the case. For example, 2 rows of 3 columns need 6 distinct names.
    if (rows == 0 || close + 1 != SigCount()
        || static_cast<size_t>(FParamNames.size()) != rows * static_cast<size_t>(columns.size()))
        return false;
    // A column left out takes its default, which no conversion has seen.
    for (const TAccessColumnInfo& c : info->Columns)
        if (seen.Find(c.Name) < 0 && !c.DefaultValue.isEmpty())
            return false;
    return true;
}

// The assignments run from set to the first where, or to the end of the statement. Each "column =
// value" item whose value stands alone converts that value for its column.
void TTranslation::TargetSetList(int tableAt)
{
    const QString table = IdentifierOf(tableAt);
    int k = tableAt + 1;
    if (!IsWord(k, "set"))
        return;
    int end = k + 1;
    while (end < SigCount() && !IsWord(end, "where"))
        ++end;
    int depth = 0, first = k + 1;
    for (int i = k + 1; i <= end; ++i) {
        // Reaching the end flushes the last item, which has no comma after it.
        const bool atEnd = i == end;
        if (!atEnd && IsSymbol(i, "("))
            ++depth;
        else if (!atEnd && IsSymbol(i, ")"))
            --depth;
        if (atEnd || (depth == 0 && IsSymbol(i, ","))) {
            // item first .. i-1: column = value
            int used = 1;
            // Items that are not "name = ..." are skipped.
            if (IsIdentifier(first) && IsSymbol(first + 1, "=")) {
                const int v = first + 2;
                const bool single = (v == i - 1 && v < SigCount() && Tok(v).Kind == TAccessToken::Param)
                                    || (LiteralValue(v, used) && v + used - 1 == i - 1);
                if (single)
                    Target(table, v, IdentifierOf(first));
            }
            first = i + 1;
        }
    }
}

// For update, delete and single-table select statements. It converts a parameter or literal
// compared with a column of table when both stand bare. Unknown tables are left alone.
void TTranslation::TargetComparisons(const QString& table)
{
    static const QStringList KOps = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                     QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("!=")};
    const TAccessTableInfo* info = FindTable(table);
    if (!info)
        return;
    // Only a bare column compared with a bare value: "a + b = 5" or "d = 5 + x" stay as written.
    auto arithmetic = [&](int k) {
        // "." counts as well, so a value beside a qualifier, as in "5 = t.c", is not taken as
        // bare.
        return IsSymbol(k, "+") || IsSymbol(k, "-") || IsSymbol(k, "*") || IsSymbol(k, "/") || IsSymbol(k, "||")
               || IsSymbol(k, "&") || IsSymbol(k, ".");
    };
    // outward is -1 when the column stands left of the operator, and +1 when it stands right. The
    // token beyond the name must not continue an expression.
    auto columnAt = [&](int k, int outward) -> const TAccessColumnInfo* {
        if (!IsIdentifier(k))
            return nullptr;
        // A qualified name t.c counts as its column; look past the qualifier.
        int beyond = k + outward;
        // For "t.c = 5", the column is c, and beyond steps over ".t" to the token before t.
        if (outward < 0 && IsSymbol(beyond, ".") && IsIdentifier(beyond - 1))
            beyond -= 2;
        // After a name, "(" makes it a function.
        if (arithmetic(beyond) || (outward > 0 && IsSymbol(beyond, "(")))
            return nullptr;
        return info->FindColumn(IdentifierOf(k));
    };
    // Comparisons inside a subquery belong to another table.
    std::vector<bool> subquery;
    int inSubquery = 0;
    // k starts at 1 and stops before the last token, so both neighbours of an operator exist.
    for (int k = 1; k + 1 < SigCount(); ++k) {
        if (IsSymbol(k, "(")) {
            subquery.push_back(IsWord(k + 1, "select"));
            inSubquery += subquery.back() ? 1 : 0;
            continue;
        }
        if (IsSymbol(k, ")") && !subquery.empty()) {
            inSubquery -= subquery.back() ? 1 : 0;
            subquery.pop_back();
            continue;
        }
        if (inSubquery > 0 || Tok(k).Kind != TAccessToken::Symbol || !KOps.contains(Tok(k).Text))
            continue;
        int used = 1;
        // column op value
        if (const TAccessColumnInfo* c = columnAt(k - 1, -1)) {
            const int v = k + 1;
            const bool value = Tok(v).Kind == TAccessToken::Param || LiteralValue(v, used).has_value();
            // A value followed by arithmetic, as in "Price = 5 * 2", stays as written.
            if (value && !arithmetic(v + used)) {
                Target(table, v, c->Name);
                continue;
            }
        }
        // value op column
        if (const TAccessColumnInfo* c = columnAt(k + 1, +1)) {
            const int v = k - 1;
            // A signed value on the left would begin at the sign, which arithmetic(v - 1) would
            // catch, so only a one-token literal qualifies.
            const bool value = Tok(v).Kind == TAccessToken::Param || (LiteralValue(v, used).has_value() && used == 1);
            if (value && !arithmetic(v - 1))
                Target(table, v, c->Name);
        }
    }
}

// Each token gives its replacement or its default text unless removed, and any appended text
// follows even when the token itself is removed. The result is trimmed of the blanks left at
// either end.
QString TTranslation::Assemble()
{
    QString out;
    for (size_t i = 0; i < FTokens.size(); ++i) {
        const int idx = static_cast<int>(i);
        if (!FRemoved.contains(idx))
            out += FReplaced.contains(idx) ? FOut[i] : DefaultText(FTokens[i]);
        if (FAppend.contains(idx))
            out += FAppend[idx];
    }
    return out.trimmed();
}

// First picks the statement kind from the leading words and rewrites DDL. Then TOP, LIKE and the
// Left/Right calls are translated for every statement. Then values are converted for the target
// table of an insert, update, delete or single-table select, and finally the text is assembled.
TAccessTranslation TTranslation::Run()
{
    // A statement of only blanks, comments or semicolons has no significant token.
    if (SigCount() == 0)
        throw Exception(KInvalidStatement);
    // A parenthesized select starts with the symbol "(", which this text also matches.
    const QString first = Tok(0).Text.toLower();
    if (first == QLatin1String("truncate"))
        throw Exception(KInvalidStatement);

    if (first == QLatin1String("create") && IsWord(1, "table")) {
        TranslateCreateTable();
    } else if (first == QLatin1String("create") && (IsWord(1, "index") || (IsWord(1, "unique") && IsWord(2, "index")))) {
        TranslateCreateIndex();
    } else if (first == QLatin1String("drop") && IsWord(1, "index")) {
        TranslateDropIndex();
    } else if (first == QLatin1String("alter") && IsWord(1, "table") && IsWord(3, "add")) {
        TranslateAddColumn(IsWord(4, "column") ? 5 : 4);
    } else if (first == QLatin1String("alter") && IsWord(1, "table") && IsIdentifier(2) && IsWord(3, "alter")
               && IsWord(4, "column")) {
        TranslateAlterColumn(5);
    } else if (first == QLatin1String("create") || first == QLatin1String("drop") || first == QLatin1String("alter")) {
        FResult.Kind = TAccessStatementKind::Ddl;
        FResult.ChangesSchema = true;
    } else if (first == QLatin1String("select") || first == QLatin1String("with") || first == QLatin1String("(")) {
        FResult.Kind = TAccessStatementKind::Select;
    }

    TranslateTop();
    TranslateLike();
    // Left( and Right( are functions in Access, join words in SQLite.
    for (int k = 0; k + 1 < SigCount(); ++k)
        if ((IsWord(k, "left") || IsWord(k, "right")) && IsSymbol(k + 1, "("))
            Replace(k, SqliteQuote(Tok(k).Text));

    if (first == QLatin1String("insert") && IsWord(1, "into") && IsIdentifier(2)) {
        FResult.Kind = TAccessStatementKind::Insert;
        TargetInsert(2);
    } else if (first == QLatin1String("update") && IsIdentifier(1)) {
        FResult.Kind = TAccessStatementKind::Update;
        TargetSetList(1);
        TargetComparisons(IdentifierOf(1));
    } else if (first == QLatin1String("delete")) {
        FResult.Kind = TAccessStatementKind::Delete;
        int k = 1;
        if (IsSymbol(k, "*"))
            Remove(k++);  // Access writes "delete * from t"
        if (IsWord(k, "from") && IsIdentifier(k + 1))
            TargetComparisons(IdentifierOf(k + 1));
    } else if (FResult.Kind == TAccessStatementKind::Select) {
        // Only a top-level from counts. The select's values are converted when one plain table
        // follows it.
        int depth = 0;
        for (int k = 0; k < SigCount(); ++k) {
            if (IsSymbol(k, "("))
                ++depth;
            else if (IsSymbol(k, ")"))
                --depth;
            else if (depth == 0 && IsWord(k, "from") && IsIdentifier(k + 1)) {
                // A comma, a join word or a qualified name after the table means more than one
                // table, or a name that is not the plain table.
                const bool single = !IsSymbol(k + 2, ",") && !IsWord(k + 2, "join") && !IsWord(k + 2, "inner")
                                    && !IsWord(k + 2, "left") && !IsWord(k + 2, "right") && !IsSymbol(k + 2, ".");
                if (single)
                    TargetComparisons(IdentifierOf(k + 1));
                break;
            }
        }
    }

    // The translated statement comes first, then the extra statements such as counter triggers, in
    // order.
    FResult.Statements.append(Assemble());
    FResult.Statements.append(FExtraStatements);
    FResult.ParamNames = FParamNames;
    FResult.Targets = FTargets;
    return FResult;
}

}  // namespace

TAccessTranslation TAccessSqlTranslator::Translate(const QString& sql)
{
    // A fresh translation holds each statement's state. With no schema, FindTable yields nothing,
    // so no value is converted.
    TTranslation t(sql, FSchema);
    return t.Run();
}
