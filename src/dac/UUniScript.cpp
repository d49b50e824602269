// SPDX-License-Identifier: MIT
#include "UUniScript.h"

#include "UStopSignal.h"
#include "UUniConnection.h"
#include "UUniParam.h"
#include "UUniProviders.h"
#include "UUniQuery.h"

#include <QRegularExpression>

namespace {

// The text without its DEFINE lines (the calling window's own definitions).
QString WithoutDefines(const QString& text)
{
    // Because of the multiline option, ^ and $ match at every line, so a line is dropped when
    // DEFINE is its first word after blanks, either alone or followed by a space or tab. "  DEFINE
    // a=1" goes, "DEFINEX" stays. Only the line's text is removed, and its line break stays behind
    // as an empty line.
    static const QRegularExpression KDefine(QStringLiteral("^[ \\t]*DEFINE(?:[ \\t][^\\r\\n]*)?$"),
                                            QRegularExpression::MultilineOption);
    QString s = text;
    return s.replace(KDefine, QString());
}

// The i + 1 bound keeps a trailing "&" from reading past the end. Because the name must be the
// very next token, "& name" with a space between is left alone as plain text.
bool IsMacroAt(const std::vector<TAccessToken>& tokens, size_t i)
{
    return tokens[i].Kind == TAccessToken::Symbol && tokens[i].Text == QLatin1String("&") && i + 1 < tokens.size()
           && tokens[i + 1].Kind == TAccessToken::Word;
}

// The static helpers can be called without a connection; they then pass an empty provider name to
// the tokenizer.
QString ProviderOf(const TUniConnection* connection)
{
    return connection ? connection->ProviderName() : QString();
}

}  // namespace

TUniScript::TUniScript(TUniConnection* connection) : FConnection(connection) {}

TUniScript::~TUniScript() = default;

// FindMacro still searches the old FMacros here, so the new list is built apart and moved in only
// at the end. Old {tbl="T1"} with text "from &TBL where &x" gives {TBL="T1", x=""}. Names take the
// spelling used in the new text.
void TUniScript::SetSQL(const QString& sql)
{
    FSQL = sql;
    std::vector<TUniMacro> macros;
    for (const QString& name : FindMacroNames(sql, FConnection)) {
        TUniMacro m{name, QString()};
        if (const TUniMacro* old = FindMacro(name))
            m.Value = old->Value;
        macros.push_back(m);
    }
    FMacros = std::move(macros);
}

TUniMacro* TUniScript::FindMacro(const QString& name)
{
    for (auto& m : FMacros)
        if (m.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

TUniMacro& TUniScript::MacroByName(const QString& name)
{
    if (TUniMacro* m = FindMacro(name))
        return *m;
    throw Exception(QStringLiteral("Macro '%1' not found").arg(name));
}

QStringList TUniScript::FindMacroNames(const QString& text, const TUniConnection* connection)
{
    QStringList names;
    // Duplicates are checked without letter case, so "&a ... &A" yields only "a", the first
    // spelling.
    const auto tokens = SqlTokens(ProviderOf(connection), text);
    for (size_t i = 0; i < tokens.size(); ++i)
        if (IsMacroAt(tokens, i) && !names.contains(tokens[i + 1].Text, Qt::CaseInsensitive))
            names.append(tokens[i + 1].Text);
    return names;
}

QString TUniScript::ExpandMacros(const QString& text, const std::vector<TUniMacro>& macros,
                                 const TUniConnection* connection)
{
    const auto tokens = SqlTokens(ProviderOf(connection), text);
    QString out;
    for (size_t i = 0; i < tokens.size(); ++i) {
        // The "&" and its name token are both consumed (++i). Every macro whose name matches
        // without letter case appends its value, and an unknown name expands to nothing. Values
        // are not scanned again, so "&x" inside a value stays literal.
        if (IsMacroAt(tokens, i)) {
            const QString& name = tokens[i + 1].Text;
            for (const auto& m : macros)
                if (m.Name.compare(name, Qt::CaseInsensitive) == 0)
                    out += m.Value;
            ++i;
            continue;
        }
        out += tokens[i].Text;
    }
    return out;
}

QStringList TUniScript::SplitStatements(const QString& text, const TUniConnection* connection)
{
    QStringList statements;
    QString current;
    bool hasCode = false;
    // Pieces holding only spaces and comments are dropped, so "a;;b;" gives ["a","b"]. A top-level
    // semicolon is not kept in the statement text.
    auto flush = [&]() {
        if (hasCode)
            statements.append(current.trimmed());
        current.clear();
        hasCode = false;
    };
    // A body of "BEGIN ATOMIC ... END" holds statements of its own; CASE ... END
    // inside it nests.
    int atomicDepth = 0;
    const TAccessToken* previousWord = nullptr;
    for (const auto& t : SqlTokens(ProviderOf(connection), WithoutDefines(text))) {
        if (t.Kind == TAccessToken::Symbol && t.Text == QLatin1String(";") && atomicDepth == 0) {
            flush();
            continue;
        }
        if (t.Kind != TAccessToken::Space && t.Kind != TAccessToken::Comment)
            hasCode = true;
        if (t.Kind == TAccessToken::Word) {
            auto is = [](const TAccessToken* w, const char* word) {
                return w && w->Text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
            };
            // CASE and END are counted only inside a body, so a top-level END never drives the
            // depth negative. Trace of "BEGIN ATOMIC SELECT CASE WHEN 1 THEN 2 END; SELECT 1; END;
            // SELECT 2;": ATOMIC→1, CASE→2, END→1, the inner semicolons are kept, END→0. The
            // result is two statements.
            if (is(&t, "ATOMIC") && is(previousWord, "BEGIN"))
                ++atomicDepth;
            else if (atomicDepth > 0 && is(&t, "CASE"))
                ++atomicDepth;
            else if (atomicDepth > 0 && is(&t, "END"))
                --atomicDepth;
            previousWord = &t;
        } else if (t.Kind != TAccessToken::Space && t.Kind != TAccessToken::Comment) {
            previousWord = nullptr;
        }
        current += t.Text;
    }
    // A last statement with no closing semicolon is still collected here.
    flush();
    return statements;
}

void TUniScript::Execute()
{
    if (!FConnection)
        throw Exception(QStringLiteral("Connection is not defined"));
    // Macros are expanded before splitting, so a macro value holding semicolons adds statements of
    // its own. DEFINE lines are removed only after expansion.
    const QStringList statements = SplitStatements(ExpandMacros(FSQL, FMacros, FConnection), FConnection);
    for (const QString& sql : statements) {
        // A long script ends between two statements at a signal; the one
        // running then is cancelled by its connection.
        TStopSignal::CheckPoint();
        try {
            // The connection is reopened for each statement if it was closed, whether never opened
            // or closed by an earlier statement.
            if (!FConnection->Connected())
                FConnection->Open();
            // The statement is prepared here to learn whether it returns rows. For a row statement
            // with a data set, that query prepares the text again and this statement is discarded.
            // The handler then gets 0 rows and hasRows true.
            const std::unique_ptr<TUniStatement> statement = FConnection->Session()->Prepare(sql);
            if (statement->ReturnsRows() && FDataSet) {
                FDataSet->SetConnection(FConnection);
                FDataSet->SetSQL(sql);
                FDataSet->Open();
                if (FAfterExecute)
                    FAfterExecute(sql, 0, true);
                continue;
            }
            // Other statements run with an empty parameter list. A row statement without a data
            // set is executed, but its rows are not read.
            const TUniParams none;
            statement->Execute(none);
            if (FAfterExecute)
                FAfterExecute(sql, statement->Changes(), statement->ReturnsRows());
        } catch (const Exception& e) {
            // The handler starts from eaException. eaFail and eaException both rethrow the
            // original. Only Exception is caught, so other exception types pass by the handler.
            TErrorAction action = eaException;
            if (FOnError)
                FOnError(e, sql, action);
            if (action == eaContinue)
                continue;
            if (action == eaAbort)
                return;
            throw;
        }
    }
}
