// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UStringList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(StringList, NameValueEntries)
{
    TStringList list;
    // SetValue adds "name=value"; names match without letter case, and the value is everything
    // after the first '='.
    list.SetValue(QStringLiteral("Session"), QStringLiteral("a.jif"));
    list.SetValue(QStringLiteral("LogFile"), QStringLiteral("a=b.log"));
    EXPECT_EQ(list.Values(QStringLiteral("session")), QStringLiteral("a.jif"));
    EXPECT_EQ(list.Values(QStringLiteral("LOGFILE")), QStringLiteral("a=b.log"));
    // A name in other letter case replaces the whole entry, name text included, so it now reads
    // "SESSION=b.jif".
    list.SetValue(QStringLiteral("SESSION"), QStringLiteral("b.jif"));
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0], QStringLiteral("SESSION=b.jif"));
    // An empty value removes the entry.
    list.SetValue(QStringLiteral("session"), QString());
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Names(0), QStringLiteral("LogFile"));
    // IndexOf compares whole entries without letter case.
    EXPECT_EQ(list.IndexOf(QStringLiteral("logfile=A=B.LOG")), 0);
}

// A long list answers look-ups from an index; after every kind of change it
// must still answer what a scan that compares without letter case answers.
TEST(StringList, LongListsFindWhatAScanFinds)
{
    // Reference look-ups are plain scans; the name scan skips entries without '='.
    const auto scanEntry = [](const TStringList& list, const QString& s) {
        for (int i = 0; i < list.Count(); ++i)
            if (list[i].compare(s, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const auto scanName = [](const TStringList& list, const QString& s) {
        for (int i = 0; i < list.Count(); ++i)
            if (list[i].contains(QLatin1Char('=')) && list.Names(i).compare(s, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Sixty name entries make the list long, plus entries with no '=', an empty name, and
    // non-ASCII names, one of them a four-byte UTF-8 character.
    const auto fresh = [] {
        TStringList list;
        for (int i = 0; i < 60; ++i)
            list.SetValue(QStringLiteral("Col_%1").arg(i), QString::number(i));
        list.Add(QStringLiteral("no value"));
        list.Add(QStringLiteral("=empty name"));
        list.Add(QString::fromUtf8("\xc3\x84rger=1"));
        list.Add(QString::fromUtf8("\xf0\x90\x90\x80=deseret"));
        return list;
    };
    // Probes cover a missing name, an empty string, whole entries, and other letter-case forms of
    // stored names.
    const QStringList probes = {QStringLiteral("col_5"), QStringLiteral("COL_59"), QStringLiteral("col_60"),
        QStringLiteral("Col_7=7"), QStringLiteral("NO VALUE"), QString(), QStringLiteral("=EMPTY NAME"),
        QString::fromUtf8("\xc3\xa4RGER"), QString::fromUtf8("\xf0\x90\x90\xa8"), QStringLiteral("col_3=X")};
    // Each change moves, adds, replaces or removes entries. "change a copy" checks that work on a
    // copy leaves the original's index alone.
    const struct {
        const char* change;
        std::function<void(TStringList&)> apply;
    } cases[] = {
        {"none", [](TStringList&) {}},
        {"delete the first", [](TStringList& l) { l.Delete(0); }},
        {"insert in front", [](TStringList& l) { l.Insert(0, QStringLiteral("COL_59=front")); }},
        {"overwrite an entry", [](TStringList& l) { l.SetStrings(3, QStringLiteral("col_60=x")); }},
        {"change a value", [](TStringList& l) { l.SetValue(QStringLiteral("COL_3"), QStringLiteral("X")); }},
        {"remove by name", [](TStringList& l) { l.SetValue(QStringLiteral("col_5"), QString()); }},
        {"append a duplicate", [](TStringList& l) { l.Add(QStringLiteral("col_7=7")); }},
        {"append a new name", [](TStringList& l) { l.SetValue(QStringLiteral("col_60"), QStringLiteral("n")); }},
        {"change a copy", [](TStringList& l) { TStringList copy = l; copy.Delete(0); l.Add(QStringLiteral("col_60=z")); }},
        {"reload as text", [](TStringList& l) { l.SetText(QStringLiteral("Col_5=a\ncol_5=b")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TStringList list = fresh();
        // Both look-ups run first so the indexes exist and each change must keep them right; the
        // comma calls both and drops the results.
        for (const QString& p : probes)  // builds the indexes before the change
            list.IndexOf(p), list.IndexOfName(p);
        c.apply(list);
        for (const QString& p : probes) {
            SCOPED_TRACE(p.toStdString());
            EXPECT_EQ(list.IndexOf(p), scanEntry(list, p));
            EXPECT_EQ(list.IndexOfName(p), scanName(list, p));
        }
    }
}

TEST(StringList, TextSplitsAtAnyLineBreak)
{
    TStringList list;
    // CR LF, LF and CR each end a line, and a final break adds no empty entry.
    list.SetText(QStringLiteral("a\r\nb\nc\rd\r\n"));
    EXPECT_EQ(list.List(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // Text joins the entries with CR LF and ends with one.
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
    list.SetText(QStringLiteral("x\r\n\r\ny"));
    // An empty line between two breaks stays an entry, giving three in all.
    EXPECT_EQ(list.Count(), 3);
}

TEST(StringList, DelimitedTextQuotesWhatNeedsIt)
{
    TStringList list({QStringLiteral("a"), QStringLiteral("b c"), QStringLiteral("d,e"), QStringLiteral("say \"x\"")});
    const QString text = list.DelimitedText();
    // Entries holding a blank, a comma or a quote are quoted, and inner quotes are doubled.
    EXPECT_EQ(text, QStringLiteral("a,\"b c\",\"d,e\",\"say \"\"x\"\"\""));
    TStringList back;
    back.SetDelimitedText(text);
    // Reading the text back gives the same list.
    EXPECT_EQ(back, list);
}

TEST(StringList, Booleans)
{
    struct {
        const char* text;
        bool ok;
        bool value;
    } const rows[] = {{"-1", true, true}, {"0", true, false}, {"5", true, true}, {"TRUE", true, true},
                      {"false", true, false}, {"yes", false, false}, {"", false, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        bool value = false;
        EXPECT_EQ(TryStrToBool(QString::fromUtf8(r.text), value), r.ok);
        if (r.ok) {
            EXPECT_EQ(value, r.value);
        }
    }
    // True is written as "-1", the same text the registry test reads back.
    EXPECT_EQ(BoolToStr(true), QStringLiteral("-1"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("0"));
}

}  // namespace
