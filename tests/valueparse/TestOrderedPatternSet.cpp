// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UException.h"
#include "UOrderedPatternSet.h"

#include <gtest/gtest.h>

namespace {

// The character prefilter may only skip patterns that cannot match: every
// pattern alone must answer exactly as the matcher does, on every text.
TEST(OrderedPatternSetTest, PrefilterNeverHidesAMatch)
{
    // The patterns cover constructs that a character prefilter could misjudge: optional, repeated
    // and counted characters, alternation, brackets that start with ], escapes, class shorthands,
    // word boundaries, inline flags and a non-ASCII letter.
    const QStringList patterns = {
        QStringLiteral(R"(^a-b$)"),         QStringLiteral(R"(^a-?b$)"),       QStringLiteral(R"(^a-*b$)"),
        QStringLiteral(R"(^a-{0,2}b$)"),    QStringLiteral(R"(^a-{1,2}b$)"),   QStringLiteral(R"(^a|^b-c$)"),
        QStringLiteral(R"(^(x|y)-z$)"),     QStringLiteral(R"(^[]x]$)"),       QStringLiteral(R"(^[^]x]$)"),
        QStringLiteral(R"(^[a-c]\.[+|-]$)"), QStringLiteral(R"(^\w{3}\s+\d$)"), QStringLiteral(R"(^\bx$)"),
        QStringLiteral(R"(^x.y$)"),         QStringLiteral(R"(^ab)"),          QStringLiteral(R"(^a\$)"),
        QStringLiteral(R"(^(?:a)b$)"),      QStringLiteral(R"(^(?i)ab$)"),     QStringLiteral(R"(^\d+$)"),
        QStringLiteral(R"(^[\d\s]+$)"),     QStringLiteral(R"(^é$)"),          QStringLiteral(R"(^\\$)"),
    };
    // The texts include the null QString, embedded newlines, case variants and non-ASCII
    // characters.
    const QStringList texts = {
        QString(),           QStringLiteral("a-b"), QStringLiteral("ab"),   QStringLiteral("a--b"),
        QStringLiteral("a"), QStringLiteral("b-c"), QStringLiteral("x-z"),  QStringLiteral("]"),
        QStringLiteral("y"), QStringLiteral("b.|"), QStringLiteral("Ab_ 7"), QStringLiteral("x"),
        QStringLiteral("x%y"), QStringLiteral("abc"), QStringLiteral("a$"),  QStringLiteral("AB"),
        QStringLiteral("12\n"), QStringLiteral("1 2\t3"), QStringLiteral("é"), QStringLiteral("\\"),
        QStringLiteral("ÿ"),   QStringLiteral("a\nb"),
    };
    for (const QString& pattern : patterns) {
        // Each pattern gets a set of its own, so FirstMatch can only answer 0 or -1. The answer is
        // checked against a QRegularExpression built with default options from the same text.
        const TOrderedPatternSet set({pattern});
        const QRegularExpression plain(pattern);
        for (const QString& text : texts) {
            SCOPED_TRACE((pattern + QStringLiteral("  <-  ") + text).toStdString());
            EXPECT_EQ(set.FirstMatch(text), plain.match(text).hasMatch() ? 0 : -1);
        }
    }
}

TEST(OrderedPatternSetTest, FirstMatchingPatternWins)
{
    // Order decides the answer. "a" matches all three patterns and gets 0. "ab" fails ^a+$ and
    // gets 1 from ^\w+$. "-" matches none and gets -1.
    const TOrderedPatternSet set({QStringLiteral("^a+$"), QStringLiteral("^\\w+$"), QStringLiteral("^a$")});
    EXPECT_EQ(set.FirstMatch(QStringLiteral("a")), 0);
    EXPECT_EQ(set.FirstMatch(QStringLiteral("ab")), 1);
    EXPECT_EQ(set.FirstMatch(QStringLiteral("-")), -1);
}

TEST(OrderedPatternSetTest, InvalidPatternIsRefused)
{
    // An unbalanced parenthesis makes the constructor throw, so a bad pattern is refused when the
    // set is built.
    EXPECT_THROW(TOrderedPatternSet({QStringLiteral("^(a$")}), Exception);
}

}  // namespace
