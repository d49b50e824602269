// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDebugHelper.h"
#include "UJsonNodeCache.h"
#include "UJsonReader.h"
#include "UPartRowDataReader.h"

#include <gtest/gtest.h>

namespace {

// Holds one whole read as two string lists so a test compares it in one step. A missing value
// shows as an empty field between bars, so a row with "a" = 1 and no "b" reads "1|".
struct TRun {
    QStringList Columns;
    QStringList Rows;  // values joined with "|"
};

// Reads like the converter: GotoIndex(1), then values and Next while rows
// remain; a count the reader does not know is not asked for.
TRun ReadAll(TDataReader& reader)
{
    TRun run;
    reader.Open();
    for (int i = 0; i < reader.ColumnCount(); ++i)
        run.Columns << reader.ColumnName(i);
    // Asked once, before positioning. When the count is unknown, the loop below stops on HasNext
    // alone and never asks RowCount.
    const bool unknown = reader.RowCountUnknown();
    // GotoIndex(1) is skipped only when the count is known and zero, as for an empty array. Rows
    // are numbered from 1.
    if (unknown || reader.RowCount() > 0)
        reader.GotoIndex(1);
    // RowIndex runs from 1 up to RowCount inclusive: with RowCount 2, indices 1 and 2 are read,
    // and then HasNext or the bound ends the loop.
    while (reader.HasNext() && (unknown || reader.RowIndex() <= reader.RowCount())) {
        QStringList values;
        for (int i = 0; i < reader.ColumnCount(); ++i)
            values << reader.FilteredValue(i);
        run.Rows << values.join(u'|');
        reader.Next();
    }
    // Close ends each run, so the next ReadAll on the same reader starts with a fresh Open, which
    // is what CacheNoticesAChangedFile relies on.
    reader.Close();
    return run;
}

class JsonReaderTest : public ::testing::Test {
protected:
    // TJsonNodeCache is a process-wide singleton. Clearing it on both sides keeps a reader cached
    // by one test from being reused by another, and keeps the cache size checks free of leftovers.
    void SetUp() override { TJsonNodeCache::Instance().Clear(); }
    void TearDown() override { TJsonNodeCache::Instance().Clear(); }

    // Returns the full path of the written file inside this test's directory, ready for OpenFile.
    QString Write(const QString& name, const QString& text)
    {
        const QString path = FDir.File(name);
        WriteFileText(path, text);
        return path;
    }

    // Every file a test writes is created inside this directory.
    TTestDir FDir;
};

// Shared by several tests. data.items holds two objects, and only the second has "b", so reads of
// it show an empty cell for "b" in the first row.
const char* const ItemsDocument = R"j({"data": {"items": [{"a": 1}, {"a": 2, "b": true}]}})j";

TEST_F(JsonReaderTest, DataItemPathsAndFlattening)
{
    // In a data item, "{}" marks a root object and "[]" a root array, "|" separates members, and
    // "^n" picks element n counted from 0. Sublevel is how many object levels are spread into
    // dotted column names. Below that depth a nested value stays compact JSON text, as the level
    // 1, 2 and 3 cases of the same document show.
    const struct {
        const char* name;
        QString text;
        QString dataItem;
        int sublevel;
        QStringList columns;
        QStringList rows;
    } rows[] = {
        {"located array of objects", ItemsDocument, "{}|data|items", 1, {"a", "b"}, {"1|", "2|true"}},
        {"index picks one element", ItemsDocument, "{}|data|items^1", 1, {"a", "b"}, {"2|true"}},
        {"root object is one row", ItemsDocument, "{}", 1, {"data"}, {R"j({"items":[{"a":1},{"a":2,"b":true}]})j"}},
        {"path without the root mark", ItemsDocument, "data|items", 1, {"a", "b"}, {"1|", "2|true"}},
        {"nested object, level 1", R"j({"x": {"y": {"z": 1}}, "n": null, "f": 1.50})j", "{}", 1, {"x", "n", "f"},
         {R"j({"y":{"z":1}}|null|1.50)j"}},
        {"nested object, level 2", R"j({"x": {"y": {"z": 1}}, "n": null, "f": 1.50})j", "{}", 2, {"x.y", "n", "f"},
         {R"j({"z":1}|null|1.50)j"}},
        {"nested object, level 3", R"j({"x": {"y": {"z": 1}}, "n": null, "f": 1.50})j", "{}", 3, {"x.y.z", "n", "f"},
         {"1|null|1.50"}},
        {"array of scalars: a row each", R"j({"nums": [1, "two", null, true]})j", "{}|nums", 1, {"nums"},
         {"1", "two", "null", "true"}},
        {"root array of scalars: column value", R"j([1, 2, 3])j", "[]", 1, {"value"}, {"1", "2", "3"}},
        {"empty array: no rows", R"j({"nums": []})j", "{}|nums", 1, {}, {}},
        {"empty root array: no rows", R"j([])j", "[]", 1, {}, {}},
        {"scalar data item", R"j({"v": "text"})j", "{}|v", 1, {"v"}, {"text"}},
        {"nested array: names from the sample, values from element 0", R"j({"o": [{"p": 1}, {"q": 2}]})j", "{}", 2,
         {"o.p", "o.q"}, {"1|"}},
        {"array of arrays stays text", R"j({"m": [[1, 2], [3]]})j", "{}", 2, {"m"}, {"[[1,2],[3]]"}},
        {"array path then member", R"j([{"address": {"city": "Bern"}}, {"address": {"city": "Biel"}}])j", "[]^1|address",
         1, {"city"}, {"Biel"}},
        {"names differing in case are two columns, a value each", R"j({"k": 1, "K": 2})j", "{}", 1, {"k", "K"}, {"1|2"}},
        {"a flattened name that clashes takes a counter", R"j({"a.b": "dotted", "a": {"b": "nested"}})j", "{}", 2,
         {"a.b", "a.b_001"}, {"dotted|nested"}},
        {"the counter passes a name that is taken", R"j({"a.b": 1, "a.b_001": 2, "a": {"b": 3}})j", "{}", 2,
         {"a.b", "a.b_001", "a.b_002"}, {"1|2|3"}},
        {"a clash with an array's member", R"j({"o.p": 1, "o": [{"p": 2}]})j", "{}", 2, {"o.p", "o.p_001"}, {"1|2"}},
        {"sample merge drops names equal but for case", R"j([{"a": 1}, {"A": 2, "b": 3}])j", "[]", 1, {"a", "b"},
         {"1|", "2|3"}},
    };
    // Each case gets its own file name, because the cache is cleared only once per test, not
    // between the cases of this loop.
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // A new reader per case, so the data item and sublevel of one case never carry into the
        // next.
        TJsonReader reader;
        // OpenFile, SetDataItem and SetSublevel all come before the Open inside ReadAll, which
        // reads them.
        reader.OpenFile(Write(QStringLiteral("d%1.json").arg(n++), r.text));
        reader.SetDataItem(r.dataItem);
        reader.SetSublevel(r.sublevel);
        const TRun run = ReadAll(reader);
        EXPECT_EQ(run.Columns, r.columns);
        EXPECT_EQ(run.Rows, r.rows);
    }
}

TEST_F(JsonReaderTest, ObjectStreamsReadEveryObject)
{
    const struct {
        const char* name;
        QString text;
        QStringList columns;
        QStringList rows;
    } rows[] = {
        {"JSON lines: columns from the first objects, the first one's first", "{\"a\":1}\n{\"z\":9,\"a\":2}\n{\"a\":3}\n",
         {"a", "z"}, {"1|", "2|9", "3|"}},
        {"JSON lines: blank lines are no rows", "{\"a\":1}\n\n{\"a\":2}\n  \n\n{\"a\":3}\n\n", {"a"}, {"1", "2", "3"}},
        {"multi-line objects of different lengths", "{\n\"a\":1,\n\"b\":2,\n\"c\":3\n}\n{\n\"a\":4\n}\n{\n\"a\":5\n}\n",
         {"a", "b", "c"}, {"1|2|3", "4||", "5||"}},
        {"multi-line objects growing", "{\n\"a\":1\n}\n{\n\"a\":2,\n\"b\":3,\n\"c\":4\n}\n", {"a", "b", "c"},
         {"1||", "2|3|4"}},
        {"whole document array", "[\n {\"a\": 1},\n {\"a\": 2}\n]\n", {"a"}, {"1", "2"}},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each text is read twice, once with an empty data item and once with "[]". Both must give
        // the same rows, and both present the stream as one array of objects, hence the single top
        // item "{}".
        for (const QString& item : {QString(), QStringLiteral("[]")}) {
            TJsonReader reader;
            reader.OpenFile(Write(QStringLiteral("s%1.json").arg(n++), r.text));
            reader.SetDataItem(item);
            const TRun run = ReadAll(reader);
            EXPECT_EQ(run.Columns, r.columns);
            EXPECT_EQ(run.Rows, r.rows);
            // The top items are checked after Close in ReadAll, so they stay available once the
            // read is over.
            EXPECT_EQ(reader.TopItemNames(), QStringList{"{}"});
        }
    }
}

// Columns come from the first 100 objects; a member first met later is
// counted, for the run's log, once per record that carries it.
TEST_F(JsonReaderTest, MembersBeyondTheSampleAreCounted)
{
    // Records 1 to 99 carry only "a". Record 100, still inside the first 100, adds "b" and makes
    // it a column. Records 101 and 102 carry "late", which is met too late to become one.
    QString text;
    for (int i = 1; i <= 99; ++i)
        text += QStringLiteral("{\"a\":%1}\n").arg(i);
    text += QStringLiteral("{\"a\":100,\"b\":1}\n{\"late\":1,\"a\":101}\n{\"late\":2,\"b\":2}\n");
    TJsonReader reader;
    reader.OpenFile(Write(QStringLiteral("late.json"), text));
    reader.SetDataItem(QStringLiteral("[]"));
    const TRun run = ReadAll(reader);
    EXPECT_EQ(run.Columns, (QStringList{"a", "b"}));
    // mid(99) keeps rows 100 to 102. Record 102 has no "a" and "b" = 2, so it reads "|2". Its
    // "late" value is dropped.
    EXPECT_EQ(run.Rows.mid(99), (QStringList{"100|1", "101|", "|2"}));
    // The note counts the two records that carried "late", not the one member.
    EXPECT_EQ(reader.ReadNotes(),
              QStringList{"Member \"late\" is not a column: 2 records carried it and its values were not imported; import= with alter=1 adds a field for it."});
    // A new Open starts the notes over, so a second run never repeats the first run's notes.
    reader.Open();
    EXPECT_TRUE(reader.ReadNotes().isEmpty());
}

// Records of JSON lines beyond the column sample are not counted when the
// file is opened: reading to the end tells the count, and a row window over
// them stays exact.
TEST_F(JsonReaderTest, JsonLinesAreCountedByTheirOwnRead)
{
    const struct {
        const char* name;
        // The head is written before the 150 numbered records and the tail after them. A nonempty
        // tail adds record 151 with no final line break.
        QString head;  // before 150 records
        QString tail;  // after them
        int firstRow, maxRows;
        int rows;
        const char* first;
    } rows[] = {
        {"every record", "", "", 1, 1000, 150, "1"},
        {"comments first, blank lines, no final line break", "# export\n\n", "\n\n{\"a\":151}", 1, 1000, 151, "1"},
        {"a window in the middle", "", "", 101, 20, 20, "101"},
        {"a window past the end", "", "", 141, 20, 10, "141"},
        {"a window after the last record", "", "", 151, 20, 0, nullptr},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The records read 1 to 150 in order, so a row's value equals its record number, which is
        // what the expected first value relies on.
        QString text = r.head;
        for (int i = 1; i <= 150; ++i)
            text += QStringLiteral("{\"a\":%1}\n").arg(i);
        text += r.tail;
        TJsonReader reader;
        reader.OpenFile(Write(QStringLiteral("c%1.json").arg(n++), text));
        reader.Open();
        // After Open alone, a file longer than the column sample has no known count.
        EXPECT_TRUE(reader.RowCountUnknown());
        // A window starting at firstRow that passes on at most maxRows rows. Its count stays
        // unknown because the reader's count is.
        TPartRowDataReader window(&reader, r.firstRow, r.maxRows);
        EXPECT_TRUE(window.RowCountUnknown());
        const TRun run = ReadAll(window);
        EXPECT_EQ(run.Rows.size(), r.rows);
        // value(0) gives an empty QString when the window read nothing, which matches a null
        // expected first value.
        EXPECT_EQ(run.Rows.value(0), r.first ? QString::fromLatin1(r.first) : QString());
        // The count is checked only when the window reaches past record 150, so reading went on to
        // the end of the file. For example, 141 + 20 = 161 > 151, while the middle window, 101 +
        // 20 = 121, never gets there.
        if (r.firstRow + r.maxRows > 151) {
            EXPECT_FALSE(reader.RowCountUnknown());
            // Comment lines and blank lines add nothing to the count: 150 records, or 151 with the
            // tail.
            EXPECT_EQ(reader.RowCount(), 150 + (r.tail.isEmpty() ? 0 : 1));
        }
    }
}

TEST_F(JsonReaderTest, FirstRowsOfJsonLinesLeaveTheRestUnread)
{
    // The preview takes its rows without a pass that counts the whole file.
    const struct {
        int records;
        int rows;
    } cases[] = {{150, 10}, {10, 10}, {3, 3}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        QString text;
        for (int i = 1; i <= c.records; ++i)
            text += QStringLiteral("{\"a\":%1}\n").arg(i);
        TJsonReader reader;
        reader.OpenFile(Write(QStringLiteral("first%1.json").arg(n++), text));
        // OpenFirst(10) prepares a read of the first ten rows, which ReadFirstRows then takes.
        reader.OpenFirst(10);
        const QList<QStringList> rows = ReadFirstRows(reader, 10);
        ASSERT_EQ(rows.size(), c.rows);
        for (int r = 0; r < c.rows; ++r)
            EXPECT_EQ(rows[r], QStringList{QString::number(r + 1)});
        // Only a file with records beyond the preview keeps its count unknown; this check shows
        // the rest was never read. Shorter files are not checked here.
        if (c.records > 10)
            EXPECT_TRUE(reader.RowCountUnknown());
    }
}

TEST_F(JsonReaderTest, FirstSegmentIndexPicksTheFileObject)
{
    TJsonReader reader;
    reader.OpenFile(Write(QStringLiteral("l.json"), "{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n"));
    // On a JSON lines file, "^1" on the first segment picks the file's second object (counting
    // from 0), which holds "a" = 2.
    reader.SetDataItem(QStringLiteral("{}^1"));
    const TRun run = ReadAll(reader);
    EXPECT_EQ(run.Rows, QStringList{"2"});
}

TEST_F(JsonReaderTest, SkipRowsOverALocatedArray)
{
    TJsonReader reader;
    reader.OpenFile(Write(QStringLiteral("a.json"), R"j({"list": [{"i": 0}, {"i": 1}, {"i": 2}, {"i": 3}, {"i": 4}]})j"));
    reader.SetDataItem(QStringLiteral("{}|list"));
    // Rows count from 1, so starting at row 3 passes over the elements with "i" 0 and 1. The limit
    // of 50 is more than what is left, so elements 2 to 4 come through.
    TPartRowDataReader filter(&reader, 3, 50);  // skip rows 2
    const TRun run = ReadAll(filter);
    EXPECT_EQ(run.Rows, QStringList({"2", "3", "4"}));
}

TEST_F(JsonReaderTest, NamesOfTheNode)
{
    const QString path = Write(QStringLiteral("d.json"), ItemsDocument);
    TJsonReader reader;
    reader.OpenFile(path);
    reader.SetDataItem(QStringLiteral("{}|data|items^1"));
    reader.Open();
    // DataItemName is the last member named in the path without its index. ValueNodeText keeps the
    // index, as "items^1".
    EXPECT_EQ(reader.DataItemName(), QStringLiteral("items"));
    EXPECT_EQ(reader.ValueNodeText(), QStringLiteral("items^1"));
    EXPECT_TRUE(reader.TopItemNames().isEmpty() == false);
    // With an index the node is one object, so its top items are that object's members. Without
    // the index (next Open) the node is an array, listed as the single entry "{}".
    EXPECT_EQ(reader.TopItemNames(), QStringList({"a", "b"}));

    reader.SetDataItem(QStringLiteral("{}|data|items"));
    reader.Open();
    EXPECT_EQ(reader.TopItemNames(), QStringList{"{}"});
    reader.SetDataItem(QStringLiteral("{}"));
    reader.Open();
    EXPECT_EQ(reader.TopItemNames(), QStringList{"data"});

    // DataItem is checked after DefaultDataItem and is expected to read "data", although "{}" was
    // the last item set before Open.
    EXPECT_EQ(reader.DefaultDataItem(), QStringLiteral("data"));
    EXPECT_EQ(reader.DataItem(), QStringLiteral("data"));
    // TryDataItem answers with a bool for a path that may be missing, where Open would throw.
    EXPECT_TRUE(reader.TryDataItem(QStringLiteral("{}|data|items")));
    EXPECT_FALSE(reader.TryDataItem(QStringLiteral("{}|none")));
}

// What a node of the source page's tree can open: the members of an object,
// the elements of an array of objects; a scalar, an empty object and an
// array of scalars have nothing below them.
TEST_F(JsonReaderTest, TopItemsTellWhetherTheyHaveItemsOfTheirOwn)
{
    const QString path = Write(QStringLiteral("kinds.json"),
                               QStringLiteral(R"({"object": {"a": 1}, "empty": {}, "rows": [{"a": 1}], "list": [1, 2],)"
                                              R"( "none": [], "text": "x", "nothing": null})"));
    TJsonReader reader;
    reader.OpenFile(path);
    reader.SetDataItem(QStringLiteral("{}"));
    reader.Open();
    EXPECT_EQ(reader.TopItemNames(), (QStringList{"object", "empty", "rows", "list", "none", "text", "nothing"}));
    // The flags line up with TopItemNames one for one. Only the nonempty object and the array of
    // objects are true. "empty", the scalar list, the empty array, the text and the null are
    // false.
    EXPECT_EQ(reader.TopItemsWithChildren(), (QList<bool>{true, false, true, false, false, false, false}));
    reader.SetDataItem(QStringLiteral("{}|rows"));
    reader.Open();
    EXPECT_EQ(reader.TopItemNames(), QStringList{"{}"});
    // An array of objects is listed as "{}", and that entry does have children: the members of its
    // elements.
    EXPECT_EQ(reader.TopItemsWithChildren(), QList<bool>{true});
}

// The log describes a JSON file by its path and size: its records stay out of
// the log that the Log window shows and an error report sends.
TEST_F(JsonReaderTest, TheLogDescribesTheFileWithoutItsRecords)
{
    // Initialize and then Clear, so the log text below holds only what this Open wrote.
    TDebugHelper::Initialize();
    TDebugHelper::Clear();
    const QString path = Write(QStringLiteral("cards.json"), QStringLiteral("[{\"card\": \"4111-1111\"}]"));
    TJsonReader reader;
    reader.OpenFile(path);
    reader.Open();
    const QString log = TDebugHelper::GetLogText();
    EXPECT_TRUE(log.contains(path));
    // The log names the file by its path, but the record's value must not appear in it.
    EXPECT_FALSE(log.contains(QStringLiteral("4111-1111")));
}

TEST_F(JsonReaderTest, Failures)
{
    // One reader serves three cases; each OpenFile or SetDataItem replaces what the reader had
    // before.
    TJsonReader reader;
    reader.OpenFile(Write(QStringLiteral("scalars.json"), "[1, 2, 3]"));
    try {
        // A root array of scalars has no member to offer as a default item, so the call throws a
        // list index error instead of returning an empty item.
        reader.DefaultDataItem();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (0)"));
    }

    reader.OpenFile(Write(QStringLiteral("d.json"), ItemsDocument));
    // What follows "^" must be an integer. Open throws when it parses the path, before any row is
    // read.
    reader.SetDataItem(QStringLiteral("{}|data|items^x"));
    try {
        reader.Open();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'x' is not a valid integer value"));
    }

    reader.SetDataItem(QStringLiteral("{}|data|items"));
    reader.Open();
    // GotoIndex(2) is the last of the two elements, and Next moves past it. HasNext then turns
    // false, and reading a cell throws instead of returning an empty value.
    reader.GotoIndex(2);
    reader.Next();
    EXPECT_FALSE(reader.HasNext());
    try {
        reader.ColumnValue(0);
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TJsonReader.ColumnValueNoFileName row index 2 out of range, should little than 2"));
    }
}

// Data items as jq and DuckDB users type them lead to the same node as the
// program's own paths; a root member whose name holds the dots keeps its meaning.
TEST_F(JsonReaderTest, DottedDataItemsReadTheSameNode)
{
    const struct {
        const char* path;
        const char* item;
    } forms[] = {
        {"data.items", "{}|data|items"},
        {".data.items", "{}|data|items"},
        {"$.data.items", "{}|data|items"},
        {"data[0].items", "{}|data^0|items"},
        {"data.items[1]", "{}|data|items^1"},
        {"[0].address", "[]^0|address"},
        {"$[2][0]", "[]^2^0"},
        {"data[\"a.b\"].c", "{}|data|a.b|c"},
        {".[\"x\"]", "{}|x"},
        {"items", "items"},
        {"{}|data|items", "{}|data|items"},
        {"[]^0|address", "[]^0|address"},
        {"a..b", "a..b"},
        {"a[x]", "a[x]"},
        {"a[0]b", "a[0]b"},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.path);
        EXPECT_EQ(DataItemOfDottedPath(QString::fromUtf8(f.path)), QString::fromUtf8(f.item));
    }

    const struct {
        const char* name;
        const char* text;
        const char* dataItem;
        QStringList rows;
    } reads[] = {
        {"dotted path", ItemsDocument, "data.items", {"1|", "2|true"}},
        {"dotted path with an index", ItemsDocument, "$.data.items[1]", {"2|true"}},
        {"a member named with dots", R"j({"data.items": [{"a": 5}], "data": {"items": [{"a": 6}]}})j", "data.items", {"5"}},
    };
    int n = 0;
    for (const auto& r : reads) {
        SCOPED_TRACE(r.name);
        TJsonReader reader;
        reader.OpenFile(Write(QStringLiteral("dot%1.json").arg(n++), QString::fromUtf8(r.text)));
        reader.SetDataItem(QString::fromUtf8(r.dataItem));
        // Sublevel 1 keeps the objects flat, so each row is the element's own members.
        reader.SetSublevel(1);
        EXPECT_EQ(ReadAll(reader).Rows, r.rows);
    }
}

// A node the file does not have would read as one row of empty cells.
TEST_F(JsonReaderTest, AMissingDataItemFailsWithItsPathAndFile)
{
    const struct {
        const char* name;
        QString dataItem;
        QString fault;
    } rows[] = {
        {"missing member", "{}|nothing", "no member \"nothing\"; the members there are \"data\""},
        {"missing member inside", "{}|nope|items", "no member \"nope\"; the members there are \"data\""},
        {"index out of range", "{}|data|items^5", "\"items\" has no element 5; there is an array of 2 elements (its first is [0])"},
        {"dotted path, missing member", "data.itemz", "no member \"itemz\"; the members there are \"items\""},
        {"dotted path, index out of range", "data.items[7]", "\"items\" has no element 7; there is an array of 2 elements (its first is [0])"},
        {"path past a scalar", "data.items[0].a.b", "no member \"b\"; there is the value 1"},
    };
    // Written once and shared by every case, since each case only changes the data item.
    const QString path = Write(QStringLiteral("m.json"), ItemsDocument);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TJsonReader reader;
        reader.OpenFile(path);
        reader.SetDataItem(r.dataItem);
        try {
            reader.Open();
            ADD_FAILURE() << "no error";
        } catch (const EJsonDataItemMissing& e) {
            // The message quotes the data item as typed, so a dotted path appears in dotted form,
            // followed by the file path and the fault.
            EXPECT_EQ(e.Message(), QStringLiteral("Data item \"%1\" not found in file \"%2\": %3.").arg(r.dataItem, path, r.fault));
        }
        // The same missing path makes TryDataItem return false instead of throwing.
        EXPECT_FALSE(reader.TryDataItem(r.dataItem));
    }
}

TEST_F(JsonReaderTest, LaterParseErrorNamesTheLine)
{
    TJsonReader reader;
    // Past the lines that tell the layout: those must each be a record.
    const QString file = Write(QStringLiteral("l.json"), "{\"a\":1}\n\n{\"a\":1}\n{\"a\":1}\n{\"a\":1}\n{\"a\":1}\n{\"a\":1x}\n");
    reader.OpenFile(file);
    reader.Open();
    reader.GotoIndex(5);
    EXPECT_EQ(reader.ColumnValue(0), QStringLiteral("1"));
    try {
        reader.Next();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid object termination character \"x\", at line 1, col 7\r\n"
                                              "Can not parse JSON on line 7 of file \"")
                                  + file + QLatin1Char('"'));
    }
}

TEST_F(JsonReaderTest, CacheEvictsTheOldestButReadersInUseLive)
{
    TJsonNodeCache& cache = TJsonNodeCache::Instance();
    const QString first = Write(QStringLiteral("f0.json"), "{\"a\":1}\n{\"a\":2}\n");
    TJsonReader reader;
    reader.OpenFile(first);
    reader.Open();
    // The object reader that this JSON reader holds after Open. It is kept to show it outlives its
    // eviction from the cache.
    const TJsonObjectReader* held = reader.ObjectReader();
    for (int i = 1; i <= 21; ++i) {
        const QString path = Write(QStringLiteral("f%1.json").arg(i), QStringLiteral("{\"a\":%1}\n{\"a\":0}\n").arg(i));
        cache.GetObjectReader(path);
        // The oldest entry goes first. The first file survives the first twenty additions and is
        // gone after the twenty-first, leaving the cache at MaxReaders.
        EXPECT_EQ(cache.Contains(first), i < 21);
    }
    EXPECT_EQ(cache.Size(), TJsonNodeCache::MaxReaders);
    // The evicted object reader still serves the JSON reader that holds it.
    EXPECT_EQ(reader.ObjectReader(), held);
    // The evicted object reader still answers: record 1 is positioned, and Next moves to record 2,
    // which holds "a" = 2.
    reader.GotoIndex(1);
    reader.Next();
    EXPECT_EQ(reader.ColumnValue(0), QStringLiteral("2"));
    // The next Open builds a new one.
    reader.Open();
    EXPECT_NE(reader.ObjectReader(), held);
    EXPECT_TRUE(cache.Contains(first));
}

TEST_F(JsonReaderTest, CacheNoticesAChangedFile)
{
    const QString path = Write(QStringLiteral("c.json"), R"j({"list": [{"v": "old"}]})j");
    TJsonReader reader;
    reader.OpenFile(path);
    reader.SetDataItem(QStringLiteral("{}|list"));
    EXPECT_EQ(ReadAll(reader).Rows, QStringList{"old"});
    // A second read of the unchanged file gives the same rows.
    EXPECT_EQ(ReadAll(reader).Rows, QStringList{"old"});
    const TJsonObjectReader* before = reader.ObjectReader();

    // Rewriting the same path must be noticed. The next read shows both new elements.
    WriteFileText(path, R"j({"list": [{"v": "new"}, {"v": "more"}]})j");
    EXPECT_EQ(ReadAll(reader).Rows, QStringList({"new", "more"}));
    EXPECT_NE(reader.ObjectReader(), before);
    // The changed file replaced its cache entry instead of adding a second one.
    EXPECT_EQ(TJsonNodeCache::Instance().Size(), 1);
}

}  // namespace

namespace {

TEST_F(JsonReaderTest, BadFilesGetTheParserMessage)
{
    const struct {
        const char* name;
        QByteArray bytes;
        // A test passes when either the thrown message or "ok: " plus the first row's text equals
        // this value.
        QString expected;  // the error message, or "ok: " + the first row
    } rows[] = {
        // Whole documents report the retry's position: that text has CR LF line
        // breaks and no trailing blanks.
        {"truncated document", R"j({"list": [{"a": 1}, {"a": )j", "Missing element value, at line 1, col 26"},
        {"cut inside a string", "[{\"a\": 1},\n {\"a\": \"abc", "Unterminated UnicodeString, at line 2, col 8 (offset 20)"},
        {"deep nesting", QByteArray(100000, '[') + QByteArray(100000, ']'), "Nesting deeper than 1000 levels, at line 1, col 1001"},
        {"NUL inside a JSON line", QByteArray("{\"a\":\0 1}\n{\"a\":2}\n", 18), "Missing element value, at line 1, col 6"},
        {"NUL bytes after JSON lines", QByteArray("{\"a\":1}\n{\"a\":2}\n\0\0", 18), "ok: 1"},
        {"invalid UTF-8 in a JSON line", "{\"a\":\"x\xFFy\"}\n{\"a\":2}\n", QString("ok: x") + QChar(0xFFFD) + QChar(u'y')},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = FDir.File(QStringLiteral("bad%1.json").arg(n++));
        // Written as raw bytes, so the NUL bytes and invalid UTF-8 reach the file as given.
        WriteFileBytes(path, r.bytes);
        TJsonReader reader;
        reader.OpenFile(path);
        try {
            // A file that reads without error is compared through its first row. value(0) gives an
            // empty text if no row came.
            const TRun run = ReadAll(reader);
            EXPECT_EQ(QStringLiteral("ok: ") + run.Rows.value(0), r.expected);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), r.expected);
        }
    }
}

}  // namespace

// Records of plain JSON are read straight from their text into the row; the
// rest go through the parser's tree. Both roads must give every record the
// same cells, notes and errors, whichever road a record takes.
TEST_F(JsonReaderTest, ScannedRecordsReadAsTheTreeReadsThem)
{
    // A record with a number, text, a two-level object, null and both booleans. It sets the
    // columns and is read again at the end, so a valid record follows the faulty ones.
    const QString first = QStringLiteral(
        R"j({"id": 1, "name": "Ann", "o": {"p": 2.5, "q": {"r": "x"}}, "n": null, "t": true, "f": false})j");
    // Valid, odd and broken records. The test fixes none of their results; it only requires that
    // the scanning reader and the tree reader agree on each.
    const char* const records[] = {
        R"j({"id": 2, "name": "Bo", "o": {"p": -0012, "q": {"r": "y"}}, "n": null, "t": false, "f": true})j",
        R"j({"id":1e5,"name":"","o":{"p":1.2.3,"q":{"r":""}},"n":"null","t":"true","f":0})j",
        R"j({"id": 2.5E+3, "name": "-1e-2", "o": {"p": 0.000, "q": {"r": 123456789012345678901234567890}}})j",
        " {\t\"id\" :  3 ,\"name\"\f: \"C\" , \"o\" : { \"p\" : 4 , \"q\" : { \"r\" : 5 } } } ",
        R"j({"id": 4, "name": "q\"uote\\ \/ \b\f\n\r\t \u00e9\u20AC\ud83c\udf0a \'", "o": {}})j",
        R"j({"id": 4, "name": "short \u12"})j",
        R"j({"id": 5, "name": "bad \x escape"})j",
        R"j({"id": 6, "name": "bad \u12G4 hex"})j",
        "{\"id\": 7, \"name\": \"\xc3\xa9t\xc3\xa9 \xf0\x9f\x8c\x8a\"}",
        R"j({"id": 8},)j",
        R"j({"id": 9} ,)j",
        R"j({"id": 10}, {"id": 11})j",
        R"j({"id": 12}}})j",
        R"j({"name": "order", "id": 13})j",
        R"j({"id": 14, "t": true})j",
        R"j({"id": 15, "extra": 1, "name": "E"})j",
        R"j({"id": 16, "id": 17, "name": "dup"})j",
        R"j({"ID": 18, "name": "case"})j",
        R"j({"id": 19, "name": {"nested": 1}})j",
        R"j({"id": 20, "name": [1, {"a": 2}], "o": [{"p": 3}]})j",
        R"j({"id": 21, "o": {"p": 1, "q": 7}})j",
        R"j({"id": 22, "o": "scalar now"})j",
        R"j({"id": 23, /* note */ "name": "comment"})j",
        R"j({"id": NaN, "name": ObjectId("5f1"), "o": {"p": Infinity}})j",
        R"j({"id": tru, "name": "x"})j",
        R"j({"id": nul})j",
        R"j({"id": 24, "name": "unterminated})j",
        R"j({"id": 25, "name" "no colon"})j",
        R"j({"id": 26 "name": "no comma"})j",
        R"j({"id": 27, "name": "x",})j",
        R"j({"id": 28, "n": 1x})j",
        R"j({"i\u0064": 29, "name": "escaped name"})j",
        R"j({"id": 30, "o": {"p": 1, "p": 2}})j",
        R"j({"id": 31, "o": {"q": {"r": 1}, "p": 2}})j",
        "{}",
        "{\"id\": 32, \"name\": \"zero\x01\"}",
        R"j({"id": +33})j",
        R"j({"id": -, "name": "minus"})j",
    };
    // Plain text of one JSON line per record, opened and closed by the first record.
    QString text = first + u'\n';
    for (const char* record : records)
        text += QString::fromUtf8(record) + u'\n';
    // One record has a NUL inside a string and the next is followed by a NUL, for the two roads to
    // meet.
    text += QStringLiteral("{\"id\": 99, \"name\": \"zero\0inside\"}\n{\"id\": 100}\0\n");
    text += first + u'\n';
    // A strict array is read from the file element by element, and its
    // elements are scanned too; nested arrays and objects beyond the levels
    // take the tree.
    const QString array = QStringLiteral("[\n  ") + first + QStringLiteral(",\n  ") + QString::fromUtf8(records[2])
                          + QStringLiteral(",\n") + QString::fromUtf8(records[8]) + u',' + QString::fromUtf8(records[16])
                          + QString::fromUtf8(R"j( ,
 {"id": 40, "name": "q\"uote\\ \/ \b\f\n\r\t \u00e9", "o": {"p": -12, "q": {"r": [1]}}},
 7, {}, {"name": "order", "id": 41}, {"id": 42, "o": {"p": 1e-3, "q": {"r": null}}, "t": false}
]
)j");
    // Bytes the scanner reads itself or leaves to the tree: bad and
    // overlong sequences, encoded surrogates, code points past U+10FFFF,
    // escaped surrogates alone or in pairs, U+0000, a mark inside a text.
    const char* const byteRecords[] = {
        "{\"id\": 50, \"name\": \"bad \x80 byte\"}",
        "{\"id\": 51, \"name\": \"overlong \xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF\"}",
        "{\"id\": 52, \"name\": \"surrogate \xED\xA0\x80 \xED\xBF\xBF\"}",
        "{\"id\": 53, \"name\": \"cut \xE2\x82\"}",
        "{\"id\": 54, \"name\": \"past \xF4\x90\x80\x80 \xF5\x80\x80\x80 \xFF\"}",
        "{\"id\": 55, \"name\": \"\xEF\xBF\xBE\xEF\xBF\xBF \xEF\xBB\xBF \xF4\x8F\xBF\xBF \xDF\xBF \xE0\xA0\x80\"}",
        R"j({"id": 56, "name": "lone \ud800", "o": {"p": "\udc00"}})j",
        R"j({"id": 57, "name": "\ud800\u0041 \ud800x \udbff\udfff \uD83C\uDF0A \u00e9\u0800\uffff"})j",
        R"j({"id": 58, "name": "nul \u0000 inside", "o": {"p": "\u0000"}})j",
        R"j({"id": 59, "name": "x\udc00\udc00\udc00\udc00\udc00\udc00\udc00\udc00\udc00\udc00"})j",
        "{\"id\": 60, \"na\x80me\": 1}",
        "{\"id\": 61, \"\xC3\xB1" "ame\": 2}",
        "{\"id\": 62, \"name\": \"\xF0\x9F\x8C\x8A\\n\xF0\x9F\x8C\x8A\", \"o\": {\"p\": \"\xC3\xA9\\\"\"}}",
        R"j({"id": 63, "name": "\u12"})j",
        "{\"id\": 66, \"name\": \"\xEF\xBB\xBFmark\", \"o\": {\"p\": \"\\ufeffx\"}}",
    };
    // A mark opens the file; one at the start of a later line is a character of its record.
    QByteArray bytes = QByteArray("\xEF\xBB\xBF") + first.toUtf8() + "\r\n";
    // The same records as bytes, after a mark at the start of the file and a first line ended by
    // CR LF.
    for (const char* record : records)
        bytes += QByteArray(record) + '\n';
    // These records end in CR LF, so both roads also see that line ending.
    for (const char* record : byteRecords)
        bytes += QByteArray(record) + "\r\n";
    // Plain bytes are read eight at once: what ends a run of them at each place of the eight.
    for (const QByteArray& stop : {QByteArray("\""), QByteArray("\\n"), QByteArray("\x80"), QByteArray("\xC3\xA9"),
                                  QByteArray("\xED\xA0\x80"), QByteArray("\x7F\x01~")})
        for (int plain = 7; plain <= 17; ++plain)
            bytes += "{\"id\": 70, \"name\": \"" + QByteArray(plain, 'a') + stop + "tail\"}\r\n";
    // A mark opening a later line, which makes it part of that record.
    bytes += "\xEF\xBB\xBF{\"id\": 65}\r\n";
    // A file in another encoding is decoded, and its records scanned in UTF-8 again.
    QStringDecoder keepMark(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    // ConvertInitialBom keeps the file's leading mark as U+FEFF in the decoded text, so the UTF-16
    // file written below starts with its own mark.
    QString utf16Text = keepMark(bytes);
    // A lone surrogate that only the UTF-16 file can carry.
    utf16Text += QStringLiteral("{\"id\": 64, \"name\": \"") + QChar(0xD800) + QStringLiteral("\"}\n");
    QByteArray utf16;  // the mark of the text (U+FEFF) opens it
    // Each UTF-16 unit is written low byte first, so the file is little-endian UTF-16.
    for (const QChar c : utf16Text) {
        utf16 += char(c.unicode() & 0xFF);
        utf16 += char(c.unicode() >> 8);
    }
    WriteFileBytes(FDir.File(QStringLiteral("bytes.jsonl")), bytes);
    WriteFileBytes(FDir.File(QStringLiteral("utf16.jsonl")), utf16);

    // Five files, each read at sublevels 1 to 3, with scanning and without.
    const QString paths[] = {
        FDir.File(QStringLiteral("bytes.jsonl")),
        FDir.File(QStringLiteral("utf16.jsonl")),
        Write(QStringLiteral("mixed.jsonl"), text),
        Write(QStringLiteral("array.json"), array),
        // A member named like a flattened one: the levels decide which one a nested object's member is.
        Write(QStringLiteral("dotted.jsonl"), "{\"o.p\": 1}\n{\"o\": {\"p\": 2}}\n{\"o.p\": 3, \"o\": {\"p\": 4}}\n"),
    };

    // Every record's cells, or its error, and the notes at the end.
    // What a pass over every record is told of each value.
    struct TObserved : TJsonValueObserver {
        // One line per value: column, kind as an integer, and text. The order in which values are
        // observed is then part of what the two reads must share.
        QStringList Lines;
        void Observe(int column, TJsonValueKind kind, QStringView text) override
        {
            Lines << QStringLiteral("%1 %2 %3").arg(column).arg(int(kind)).arg(text);
        }
    };
    auto read = [&](const QString& path, int sublevel, bool scan) {
        // Cleared for each read, so the read without scanning never reuses an object reader that
        // the scanning read built.
        TJsonNodeCache::Instance().Clear();
        TJsonReader reader;
        TObserved observed;
        reader.OpenFile(path);
        reader.SetSublevel(sublevel);
        reader.SetScanPlainRecords(scan);
        reader.SetValueObserver(&observed);
        // Only the sublevel 2 reads add the file name as a column, so both roads are also compared
        // with that column present.
        reader.SetFileNameAsColumn(sublevel == 2);
        reader.Open();
        QStringList out;
        for (int i = 0; i < reader.ColumnCount(); ++i)
            out << reader.ColumnName(i);
        reader.GotoIndex(1);
        // A record that fails has no cells; the reader goes on with the next.
        bool failed = false;
        // Counts cells that ColumnUtf8 returned as text bytes. A scanning read must have some, or
        // both reads would have taken the tree road.
        int held = 0;  // values held as bytes
        // Records kept as their text, with their values as read then: the
        // same values must come from the text once the reader moved on.
        std::vector<std::pair<std::string, QStringList>> kept;
        while (reader.HasNext() && reader.RowIndex() <= reader.RowCount()) {
            QStringList values;
            // After a record failed, its cells are not read. The loop writes its error line and no
            // row for it.
            for (int i = 0; i < reader.ColumnCount() && !failed; ++i) {
                values << reader.ColumnValue(i);
                // A value held as bytes is the same text, with its length and
                // NUL known; a null or a member the record lacks is no text.
                TUtf8Text utf8;
                // Returns false when the value is not held as bytes, and then only ColumnValue is
                // checked.
                const bool bytes = reader.ColumnUtf8(i, utf8);
                if (bytes && utf8.State != TCellState::Text) {
                    // A null must read "null" through ColumnValue. Any other state without text
                    // reads as an empty value.
                    EXPECT_EQ(values.back(), utf8.State == TCellState::Null ? QStringLiteral("null") : QString());
                } else if (bytes) {
                    ++held;
                    EXPECT_EQ(utf8.ToString(), values.back());
                    // The size counts UTF-16 units, so a character written in four bytes of UTF-8
                    // counts as 2.
                    EXPECT_EQ(utf8.Utf16Size, values.back().size());
                    EXPECT_EQ(utf8.HasNul, values.back().contains(QChar(0)));
                }
            }
            if (!failed) {
                out << values.join(u'|');
                std::string record;
                // When KeepRecord stores the record's text, its values of the moment are kept
                // beside it. They are checked after the loop, once the reader has moved on.
                if (reader.KeepRecord(record))
                    kept.emplace_back(std::move(record), values);
            }
            // The failure applied only to the record just read; it is reset before trying the next
            // one.
            failed = false;
            try {
                reader.Next();
            } catch (const Exception& e) {
                out << QStringLiteral("error: ") + e.Message();
                failed = true;
            }
        }
        for (const auto& [record, values] : kept)
            EXPECT_EQ(reader.KeptValues(record), values) << record;
        // Without scanning, no value may come as bytes and no record may be kept. With scanning,
        // every file but dotted.jsonl must use both.
        if (!scan) {
            EXPECT_EQ(held, 0);
            EXPECT_TRUE(kept.empty());
        } else if (!path.endsWith(QStringLiteral("dotted.jsonl"))) {  // whose few records all need the tree
            EXPECT_GT(held, 0);
            EXPECT_FALSE(kept.empty());
        }
        // Column names, rows and errors in order, then the notes, then every observed value: all
        // of it must match between the two roads.
        return out + reader.ReadNotes() + observed.Lines;
    };
    for (const QString& path : paths)
        for (int sublevel : {1, 2, 3}) {
            SCOPED_TRACE(path.toStdString() + " " + std::to_string(sublevel));
            // The scanning read must give exactly what the tree read gives, for each file and
            // sublevel.
            EXPECT_EQ(read(path, sublevel, true), read(path, sublevel, false));
        }
}
