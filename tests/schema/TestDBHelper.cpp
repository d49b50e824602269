// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBHelper.h"
#include "UException.h"
#include "UStringList.h"

#include <gtest/gtest.h>

namespace {


// A name the brackets cannot hold is refused: the rest of it would be SQL.
TEST(AccessDBHelper, QuotesNamesAndRefusesThoseABracketWouldEnd)
{
    TAccessDBHelper helper;
    struct TRow { QString name; QString quoted; };  // "" quoted: refused
    // "[x]" is already bracketed and is kept as is, and an empty name becomes "[]". Any other name
    // holding a bracket is refused, including "[a]b]", whose outer brackets do not make it one
    // name.
    const TRow rows[] = {
        {QStringLiteral("My Table"), QStringLiteral("[My Table]")},
        {QStringLiteral("[x]"), QStringLiteral("[x]")},
        {QString(), QStringLiteral("[]")},
        {QStringLiteral("a[b"), QString()},
        {QStringLiteral("a]b"), QString()},
        {QStringLiteral("T]; drop table [K"), QString()},
        {QStringLiteral("[a]b]"), QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        if (row.quoted.isEmpty()) {
            // Refusal is an exception whose message repeats the name. The accepted rows check that
            // all three quoting methods follow the same rule.
            EXPECT_EQ(ErrorOf([&] { helper.QuoteName(row.name); }),
                      QStringLiteral("The name \"%1\" cannot be written in an Access statement: a name holds no square "
                                     "bracket.").arg(row.name));
            continue;
        }
        EXPECT_EQ(helper.QuoteName(row.name), row.quoted);
        EXPECT_EQ(helper.QuoteFieldName(row.name), row.quoted);
        EXPECT_EQ(helper.QuoteParameterName(row.name), row.quoted);
    }
    // Both parts are trimmed, and a blank schema is dropped, so "  " with " Orders " gives only
    // "[Orders]".
    EXPECT_EQ(helper.QualifiedName(QStringLiteral("  "), QStringLiteral(" Orders ")), QStringLiteral("[Orders]"));
    EXPECT_EQ(helper.QualifiedName(QStringLiteral("dbo"), QStringLiteral("Orders")), QStringLiteral("[dbo].[Orders]"));
    EXPECT_EQ(helper.QuoteNameList({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("[d]")}),
              QStringLiteral("[a],[b c],[d]"));
}

TEST(AccessDBHelper, LimitsRowsAfterTheFirstLowerCaseSelect)
{
    TAccessDBHelper helper;
    struct TRow { QString sql; int count; QString limited; };
    // Each row gives the statement, the row limit and the text LimitRows returns. In the third
    // row, the text after the first lower-case select is " b from t)", and the result is "select
    // top 3" followed by that text.
    const TRow rows[] = {
        {QStringLiteral("select a from t"), 10, QStringLiteral("select top 10 a from t")},
        {QStringLiteral("select * from (select a from t)"), 5, QStringLiteral("select top 5 * from (select a from t)")},
        {QStringLiteral("SELECT a from (select b from t)"), 3, QStringLiteral("select top 3 b from t)")},
        {QStringLiteral("delete from t"), 7, QStringLiteral("select top 7")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.sql.toStdString());
        EXPECT_EQ(helper.LimitRows(row.sql, row.count), row.limited);
    }
    // The base TDBHelper returns the statement unchanged.
    EXPECT_EQ(TDBHelper().LimitRows(QStringLiteral("select a from t"), 10), QStringLiteral("select a from t"));
}

TEST(AccessDBHelper, AnswersTheDialectSlots)
{
    TAccessDBHelper access;
    TDBHelper base;
    EXPECT_EQ(access.EscapeText(QStringLiteral("O'Neil")), QStringLiteral("O''Neil"));
    // Each single quote is doubled, so two quotes become four.
    EXPECT_EQ(access.EscapeText(QStringLiteral("''")), QStringLiteral("''''"));
    EXPECT_TRUE(access.UsesTransactions());
    EXPECT_EQ(access.CommitInterval(), 1000);
    // The type is ignored: a parameter is written as a colon followed by its name, for plain and
    // long values alike.
    EXPECT_EQ(access.ParameterExpression(QStringLiteral("P1"), QStringLiteral("datetime")), QStringLiteral(":P1"));
    EXPECT_EQ(access.LobParameterExpression(QStringLiteral("P2"), QStringLiteral("memo")), QStringLiteral(":P2"));
    EXPECT_EQ(access.EmptyValueText(), QString());
    EXPECT_FALSE(access.NeedsStringToDateFunction());
    EXPECT_EQ(access.GetStringToDateFunction(QStringLiteral("v"), QStringLiteral("f")), QString());
    EXPECT_EQ(access.ConnectionTestSQL(), QString());
    EXPECT_EQ(access.BinaryTypeName(), QStringLiteral("OLE Object"));
    EXPECT_EQ(access.LongTextTypeName(), QStringLiteral("Memo"));
    EXPECT_EQ(base.BinaryTypeName(), QStringLiteral("BLOB"));
    EXPECT_EQ(base.LongTextTypeName(), QStringLiteral("CLOB"));
    // Access asks for no bulk loader, and every row count for batches, values arrays and loaders
    // is 0.
    EXPECT_FALSE(access.PrefersBulkLoader());
    EXPECT_EQ(access.BatchRowCount(), 0);
    EXPECT_EQ(access.ValuesArrayRowCount(), 0);
    EXPECT_EQ(access.LoaderRowCount(), 0);
    EXPECT_TRUE(access.CanCountRecords(nullptr, QStringLiteral("t")));
    TStringList types({QStringLiteral("a=text(255)")});
    access.AdjustFieldTypes(types);
    // A text(255) entry is left as it was, including its CRLF-terminated list text.
    EXPECT_EQ(types.Text(), QStringLiteral("a=text(255)\r\n"));
    // Access gives no upsert statement: the call raises an error with the message "Abstract
    // Error".
    EXPECT_EQ(ErrorOf([&] { access.UpsertStatement(QStringLiteral("[t]"), {}, {}, QStringLiteral("id")); }),
              QStringLiteral("Abstract Error"));
}

// A dialect that asks for a conversion function but does not provide one.
class TNeedsDateFunctionHelper : public TDBHelper {
    AMBERTIDE_CLASS(TNeedsDateFunctionHelper)
public:
    // Only the flag is overridden, so GetStringToDateFunction comes from the base class.
    bool NeedsStringToDateFunction() const override { return true; }
};

TEST(DBHelper, StringToDateFunctionMustBeProvidedWhenNeeded)
{
    // When the flag is true and the function is not provided, the base raises an error that names
    // the derived class.
    EXPECT_EQ(ErrorOf([] { TNeedsDateFunctionHelper().GetStringToDateFunction(QStringLiteral("v"), QStringLiteral("f")); }),
              QStringLiteral("Class: TNeedsDateFunctionHelper Should implement GetStringToDateFunction"));
}

}  // namespace
