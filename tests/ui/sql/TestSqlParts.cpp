// SPDX-License-Identifier: MIT
// The window's parts that need no database: definitions and the open retries.

#include "TestUtil.h"
#include "UDefinedValuesParser.h"
#include "UException.h"
#include "UQueryOpenRetry.h"
#include "UUniQuery.h"

#include <gtest/gtest.h>

namespace {

TEST(DefinedValuesParser, DefinitionsAndReferences)
{
    const struct {
        const char* Name;
        QStringList Lines;
        QStringList Definitions;
        const char* Text;
        const char* Result;
    } cases[] = {
        {"two on one line", {"DEFINE a=1 b=2", "select &&a, &&b"}, {"a=1", "b=2"}, "select &&a, &&b", "select 1, 2"},
        {"one blank each side", {"DEFINE a = 1"}, {"a=1"}, "x &&a", "x 1"},
        {"two blanks before =", {"DEFINE a  = 1"}, {"a", "=1"}, "x &&a", "x &&a"},
        {"quoted value with blanks", {"  DEFINE t=\"Order Lines\" \"\"n=3"}, {"t=Order Lines", "n=3"}, "[&&t] &&n", "[Order Lines] 3"},
        {"lower-case define is no definition", {"define a=1"}, {}, "&&a", "&&a"},
        {"undefined name stays", {"DEFINE a=1"}, {"a=1"}, "&&b &&a", "&&b 1"},
        {"value used twice", {"DEFINE k=7"}, {"k=7"}, "&&k+&&k", "7+7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDefinedValuesParser parser(&c.Lines);
        parser.Collect();
        // The definitions come back as one text joined with CR LF, split here with empty pieces
        // skipped.
        EXPECT_EQ(parser.Definitions().Text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), c.Definitions);
        EXPECT_EQ(parser.Substitute(QLatin1String(c.Text)), QLatin1String(c.Result));
    }
}

TEST(QueryOpenRetry, RetriesAsTheDriverNeeds)
{
    const QString count = TUniQuery::KCountError;
    const struct {
        const char* Name;
        // An empty message, or running past the end of the list, means that open succeeds.
        QStringList Errors;  // what each open raises in turn; "" opens
        bool Counting;
        TOpenOutcome Outcome;
        int Opens;
        QString Message;
        QString Reported;
    } cases[] = {
        {"opens", {""}, true, TOpenOutcome::Opened, 1, "", ""},
        {"invalid expression once", {" Invalid expression ", ""}, true, TOpenOutcome::Opened, 2, "", ""},
        {"invalid expression twice", {"Invalid expression", "Invalid expression"}, true, TOpenOutcome::Reported, 2, "", "Invalid expression"},
        {"invalid expression, then another error", {"Invalid expression", "No table"}, false, TOpenOutcome::Reported, 2, "", "No table"},
        {"count message", {count}, true, TOpenOutcome::RetryWithoutCount, 1, "", ""},
        {"sql state 23", {"23000 integrity"}, true, TOpenOutcome::RetryWithoutCount, 1, "", ""},
        {"count message without counting", {count}, false, TOpenOutcome::ShowError, 1, count, ""},
        {"other error", {"No table"}, true, TOpenOutcome::ShowError, 1, "No table", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        int opens = 0;
        QString message;
        QString reported;
        const TOpenOutcome outcome = OpenQueryWithRetries(
            [&] {
                // QStringList::value gives an empty string past the end, so every open after the
                // listed errors succeeds.
                const QString error = c.Errors.value(opens++);
                if (!error.isEmpty())
                    throw Exception(error);
            },
            c.Counting, message, [&](const QString& m) { reported = m; });
        EXPECT_EQ(outcome, c.Outcome);
        EXPECT_EQ(opens, c.Opens);
        EXPECT_EQ(message, c.Message);
        EXPECT_EQ(reported, c.Reported);
    }
}

}  // namespace
