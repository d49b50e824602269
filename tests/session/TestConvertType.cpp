// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UConvertTypeOptions.h"
#include "UDataConvertModel.h"

#include <gtest/gtest.h>

namespace {

// Tests TConvertTypeOptions. A convert type name is split at its first "To" into source and
// destination types and classed as one-to-one, many-to-one or many-to-many. Further tests cover
// the helpers for "Set" names, copying and case-sensitive equality, finding a session file's
// section by its bracketed marker, and building options from that section alone. Table rows drive
// the split and section tests, each under its own trace.
struct TSplitRow {
    const char* name;
    const char* convertType;
    const char* sourceType;
    const char* destType;
    const char* kind;   // "1To1", "NTo1", "NToN" or "" (no kind)
};

// A source ending in "Set" gives NTo1, and both ends ending in "Set" give NToN. Only an exact "To"
// splits, so "Jsontotable" yields no types and no kind. "Jsonset" does not end in "Set", so it
// stays 1To1.
const TSplitRow SplitRows[] = {
    {"one file", "JsonToTable", "Json", "Table", "1To1"},
    {"folder", "JsonSetToTable", "JsonSet", "Table", "NTo1"},
    {"set to set", "TableSetToTableSet", "TableSet", "TableSet", "NToN"},
    {"split at the first To", "AToBToC", "A", "BToC", "1To1"},
    {"no To", "Json", "", "", ""},
    {"empty", "", "", "", ""},
    {"lower-case to is no separator", "Jsontotable", "", "", ""},
    {"Set is case-sensitive", "JsonsetToTable", "Jsonset", "Table", "1To1"},
};

// The predicates are tried in order and the first true one wins. A name with no "To" matches none
// and gives an empty string.
QString KindOf(const TConvertTypeOptions& o)
{
    if (o.IsOneToOne())
        return QStringLiteral("1To1");
    if (o.IsNToOne())
        return QStringLiteral("NTo1");
    if (o.IsNToN())
        return QStringLiteral("NToN");
    return QString();
}

TEST(ConvertTypeOptions, SplitsAtTheFirstToAndFindsTheKind)
{
    for (const TSplitRow& row : SplitRows) {
        SCOPED_TRACE(row.name);
        auto o = TConvertTypeOptions::CreateFromConvertType(QLatin1String(row.convertType));
        EXPECT_EQ(o->ConvertType(), QLatin1String(row.convertType));
        EXPECT_EQ(o->SourceType(), QLatin1String(row.sourceType));
        EXPECT_EQ(o->DestType(), QLatin1String(row.destType));
        // Building from a convert type alone never sets a store type.
        EXPECT_EQ(o->SourceStoreType(), QString());
        EXPECT_EQ(KindOf(*o), QLatin1String(row.kind));
    }
}

TEST(ConvertTypeOptions, SetHelpersAndDescription)
{
    EXPECT_EQ(TConvertTypeOptions::BaseTypeOfSet(QStringLiteral("JsonSet")), QStringLiteral("Json"));
    EXPECT_EQ(TConvertTypeOptions::BaseTypeOfSet(QStringLiteral("Table")), QStringLiteral("Table"));
    // TableSet gives "tables" and MongoCollectionSet gives "collections". Every other set shown,
    // such as JsonSet, gives "files".
    EXPECT_EQ(TConvertTypeOptions::SetNoun(QStringLiteral("TableSet")), QStringLiteral("tables"));
    EXPECT_EQ(TConvertTypeOptions::SetNoun(QStringLiteral("MongoCollectionSet")), QStringLiteral("collections"));
    EXPECT_EQ(TConvertTypeOptions::SetNoun(QStringLiteral("JsonSet")), QStringLiteral("files"));

    TConvertTypeOptions o;
    o.SetConvertType(QStringLiteral("JsonToTable"));
    o.SetSourceStoreType(QStringLiteral("Url"));
    // The original has only its convert type and store type set. The copy fills in Json and Table
    // from the convert type, which is why the two compare unequal.
    auto copy = TConvertTypeOptions::CreateCopy(o);
    EXPECT_EQ(copy->GetDescription(),
              QStringLiteral("ConvertType: JsonToTable, SourceType: Json, DestType: Table, SourceStoreType: Url"));
    EXPECT_FALSE(copy->IsEqual(o));  // the copy derived the two missing types
    // The lower-case destination survives a second copy, so the copy keeps stored types instead of
    // deriving them again.
    copy->SetDestType(QStringLiteral("table"));
    auto again = TConvertTypeOptions::CreateCopy(*copy);
    EXPECT_TRUE(again->IsEqual(*copy));
    again->SetDestType(QStringLiteral("Table"));
    EXPECT_FALSE(again->IsEqual(*copy));  // case-sensitive
}

struct TSectionRow {
    const char* name;
    const char* text;
    const char* section;
};

// Load wins over Unload whatever their order, and Import wins over Convert. Markers match in any
// letter case and anywhere in the text, even after "x=". A key named Load is not a marker, and an
// empty file gives an empty result.
const TSectionRow SectionRows[] = {
    {"load", "[Load]\r\nA=1\r\n", "Load"},
    {"load wins over unload", "[Unload]\r\nA=1\r\n[Load]\r\nB=2\r\n", "Load"},
    {"any letter case", "[UNLOAD]\r\n", "Unload"},
    {"import", "[Import]\r\n", "Import"},
    {"export", "x=[export]\r\n", "Export"},
    {"convert", "[Convert]\r\n", "Convert"},
    {"import before convert", "[Convert]\r\n[Import]\r\n", "Import"},
    {"none", "[Other]\r\nLoad=1\r\n", ""},
    {"empty file", "", ""},
};

TEST(ConvertTypeOptions, FindsTheSectionByMarker)
{
    TTestDir dir;
    for (const TSectionRow& row : SectionRows) {
        SCOPED_TRACE(row.name);
        // The same file is rewritten for every row.
        const QString file = dir.File(QStringLiteral("s.jif"));
        WriteFileText(file, QLatin1String(row.text));
        EXPECT_EQ(TDataConvertModel::FindSectionOfFile(file), QLatin1String(row.section));
    }
}

TEST(ConvertTypeOptions, CreatesFromTheMarkedSectionOnly)
{
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("s.jif"));
    // Only the [Load] section is read. The Unload section's Txt destination is ignored.
    WriteFileText(file, QStringLiteral("[Unload]\r\nSourceType=Table\r\nDestType=Txt\r\n"
                                       "[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"));
    auto o = TConvertTypeOptions::CreateFromSessionFile(file);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->ConvertType(), QStringLiteral("JsonToTable"));
    EXPECT_EQ(o->SourceType(), QStringLiteral("Json"));

    WriteFileText(file, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\n"));
    // Without DestType, no options are created.
    EXPECT_FALSE(TConvertTypeOptions::CreateFromSessionFile(file));
    WriteFileText(file, QStringLiteral("[Other]\r\nSourceType=Json\r\nDestType=Table\r\n"));
    // A file with no marked section gives no options, even though the types are present.
    EXPECT_FALSE(TConvertTypeOptions::CreateFromSessionFile(file));
}

}  // namespace
