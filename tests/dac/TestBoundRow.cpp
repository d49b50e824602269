// SPDX-License-Identifier: MIT
// A row bound from its UTF-8 copy (the writer thread's road), or pointing at
// UTF-8 bytes kept elsewhere, must store and refuse exactly what binding the
// parameters themselves does.

#include "DacTestUtil.h"

#include "UBoundRow.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class BoundRowTest : public AccessDbTest {
protected:
    void SetUp() override
    {
        AccessDbTest::SetUp();
        // Text(5) caps t at five characters, so the length cases can pass or fail on this one
        // column. The other columns cover memo, date, integer, double and boolean conversion.
        Exec(QStringLiteral("create table T ([t] Text(5), [m] Memo, [d] DateTime, [n] Long, [f] Double, [b] YesNo)"));
        Insert.SetConnection(&Connection);
        Insert.SetSQL(QStringLiteral("insert into T ([t],[m],[d],[n],[f],[b]) values (:t,:m,:d,:n,:f,:b)"));
        // The statement is prepared once here and reused by every call to Outcome, so the three
        // roads differ only in how the values reach it.
        Insert.Prepare();
    }

    // Params runs the query with its own parameters. CopiedRow copies every parameter into a
    // TBoundRow. ReferringRow points the row at UTF-8 bytes held in kept, for non-null strings
    // only.
    enum class TRoad { Params, CopiedRow, ReferringRow };

    // What one insert leaves: the row as stored with each value's storage class, or the error.
    QString Outcome(TRoad road)
    {
        // Each road starts from an empty table, so the select below sees only the row this insert
        // left.
        Exec(QStringLiteral("delete from T"));
        // A referred text is followed by more bytes, as a value inside its record is.
        std::vector<std::string> kept;
        // The row keeps pointers into kept's strings. A reallocating push_back could move short
        // strings that are held inline, so enough room is reserved up front for one string per
        // parameter.
        kept.reserve(size_t(Insert.ParamCount()));
        // ErrorOf returns the message of whatever the lambda throws, and an empty string when it
        // runs through.
        const QString error = ErrorOf([&] {
            if (road == TRoad::Params) {
                Insert.Execute();
                return;
            }
            TBoundRow row;
            row.Clear(Insert.ParamCount());
            for (int k = 0; k < Insert.ParamCount(); ++k) {
                const QVariant& v = Insert.Params()[k].Value();
                // Nulls and non-string values are copied on every road. On the CopiedRow road
                // strings are copied too.
                if (road == TRoad::CopiedRow || v.typeId() != QMetaType::QString || v.isNull()) {
                    row.Set(k, Insert.Params()[k]);
                    continue;
                }
                const QString text = v.toString();
                const QByteArray utf8 = text.toUtf8();
                // More bytes follow the text, so nothing ends the referred span but the byte count
                // given with it. A row that read on to a terminator would store the suffix as
                // well.
                kept.push_back(utf8.toStdString() + "\",\"next\":\"zz\"}");
                // The byte count is utf8.size(), which excludes the suffix. The character count is
                // text.size() in UTF-16 units. Whether a NUL lies inside is computed here rather
                // than left for the row to find.
                row.ReferUtf8(k, TUtf8Text{kept.back().data(), utf8.size(), text.size(), utf8.contains('\0'), true});
            }
            // The prepared statement runs with the row's values in place of the query's
            // parameters.
            Insert.Execute(row);
        });
        // The prefix keeps an error message from ever comparing equal to a stored row.
        if (!error.isEmpty())
            return QStringLiteral("error: ") + error;
        // SQLite's typeof shows each value's storage class. A road that stores 12 as text rather
        // than as an integer therefore differs even when the printed values match.
        return Scalar(QStringLiteral("select typeof(t), t, typeof(m), m, typeof(d), d, typeof(n), n, typeof(f), f, b from T"));
    }

    TUniQuery Insert;
};

}  // namespace

TEST_F(BoundRowTest, StoresAndRefusesWhatTheParametersDo)
{
    const QString longText(3000, QLatin1Char('x'));
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* Name;
        std::function<void(TUniQuery&)> Set;
    } cases[] = {
        {"texts that fit", [](TUniQuery& q) { q.ParamByName("t").SetAsString("abcde"); q.ParamByName("m").SetAsWideMemo("x"); }},
        {"empty text", [](TUniQuery& q) { q.ParamByName("t").SetAsString(""); }},
        {"too long", [](TUniQuery& q) { q.ParamByName("t").SetAsString("abcdef"); }},
        {"fits by characters only", [&](TUniQuery& q) { q.ParamByName("t").SetAsWideString(emoji + emoji + emoji); }},
        {"too long by characters", [&](TUniQuery& q) { q.ParamByName("t").SetAsWideString(QString(3, emoji.at(0)) + emoji + emoji + emoji); }},
        {"accents", [](TUniQuery& q) { q.ParamByName("t").SetAsString(QString::fromUtf8("\xC3\xA9t\xC3\xA9")); }},
        {"a NUL inside", [](TUniQuery& q) { q.ParamByName("t").SetAsString(QString::fromUtf8("a\0b", 3)); }},
        {"long memo", [&](TUniQuery& q) { q.ParamByName("m").SetAsWideMemo(longText); }},
        {"stored date", [](TUniQuery& q) { q.ParamByName("d").SetAsString("2024-02-29 10:00:00"); }},
        {"no such day", [](TUniQuery& q) { q.ParamByName("d").SetAsString("2023-02-29 10:00:00"); }},
        {"date only", [](TUniQuery& q) { q.ParamByName("d").SetAsString("2024-02-29"); }},
        {"not a date", [](TUniQuery& q) { q.ParamByName("d").SetAsString("soon"); }},
        {"integer", [](TUniQuery& q) { q.ParamByName("n").SetAsInteger(-7); }},
        {"integer as text", [](TUniQuery& q) { q.ParamByName("n").SetAsString("12"); }},
        {"long integer as text", [](TUniQuery& q) { q.ParamByName("n").SetAsString("2147483648"); }},
        {"word for an integer", [](TUniQuery& q) { q.ParamByName("n").SetAsString("abc"); }},
        {"out of range", [](TUniQuery& q) { q.ParamByName("n").SetAsLargeInt(qint64(1) << 40); }},
        {"double", [](TUniQuery& q) { q.ParamByName("f").SetAsFloat(2.5); }},
        {"double as text", [](TUniQuery& q) { q.ParamByName("f").SetAsString("1e3"); }},
        {"boolean", [](TUniQuery& q) { q.ParamByName("b").SetAsBoolean(true); }},
        {"all null", [](TUniQuery&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing every parameter first makes the columns a case leaves alone go in as null. It
        // also keeps values from the previous case out of this one.
        for (int k = 0; k < Insert.ParamCount(); ++k)
            Insert.Params()[k].Clear();
        c.Set(Insert);
        // The plain-parameter road sets the expectation. Both row roads must match it exactly,
        // including the same error text.
        const QString expected = Outcome(TRoad::Params);
        EXPECT_EQ(Outcome(TRoad::CopiedRow), expected);
        EXPECT_EQ(Outcome(TRoad::ReferringRow), expected);
    }
}
