// SPDX-License-Identifier: MIT
#include "TestCompress.h"
#include "TestUtil.h"
#include "UJsonNodeCache.h"
#include "UJsonReader.h"
#include "UJsonStreamedArray.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the streamed-array tests: it empties the shared node cache around each test and
// writes each document to its own numbered file in a test folder.
class JsonStreamedArrayTest : public ::testing::Test {
protected:
    // TJsonNodeCache is reached through Instance(), so it outlives a single test; clearing it
    // before and after keeps nodes cached from one test's files out of the next test.
    void SetUp() override { TJsonNodeCache::Instance().Clear(); }
    void TearDown() override { TJsonNodeCache::Instance().Clear(); }

    QString Write(const QByteArray& bytes)
    {
        // FFiles rises on each call, so the first file is a0.json and the next a1.json, and a
        // plain file and its gzip copy in one row never replace each other.
        const QString path = FDir.File(QStringLiteral("a%1.json").arg(FFiles++));
        WriteFileBytes(path, bytes);
        return path;
    }

    // Every element read from the file equals the element of the whole-document parse.
    static void ExpectSameElements(const TJsonStreamedArray& streamed, const TJsonValue& whole, const std::vector<int>& order)
    {
        // A fatal assertion here leaves only this helper, so the counts are compared first and
        // every index in order is known to exist in both values before any element is read.
        ASSERT_EQ(streamed.ElementCount(), whole.ElementCount());
        // The caller's order decides the walk, so one helper covers a full forward pass and a
        // backward pass with gaps.
        for (int i : order)
            ASSERT_EQ(streamed.GetElement(i)->ToString(), whole.GetElement(i)->ToString()) << "element " << i;
    }

    TTestDir FDir;
    int FFiles = 0;
};

// Open must return a streamed array exactly for the rows marked true, and each accepted document
// must then print the same text as the whole-document parse of that file.
TEST_F(JsonStreamedArrayTest, StreamsOnlyStrictArrays)
{
    // Each row pairs a name for the trace with raw bytes and whether Open must accept them; the
    // two depth rows put the limit between 1000 and 1001 nested arrays.
    const struct {
        const char* name;
        QByteArray bytes;
        bool streamed;
    } rows[] = {
        {"empty array", "[]", true},
        {"blanks everywhere", " \r\n[ \t{ \"a\" : 1 } ,\n\t{\"b\":[ ]} ]\r\n ", true},
        {"every scalar", R"([0, -0, 12.50, -3e+7, 1E-2, true, false, null, "x"])", true},
        {"escapes and non-ASCII", "[\"q\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\", \"\xC3\xA9\xE2\x82\xAC\"]", true},
        {"brackets inside strings", R"([{"a": "]},[{"}, "[x]"])", true},
        {"UTF-8 mark", "\xEF\xBB\xBF[{\"a\": 1}]", true},
        {"invalid UTF-8 is left to the decoder", "[\"x\xFFy\"]", true},
        {"nested containers", R"([{"a": {"b": [1, {"c": []}]}}, [[1], [2, 3]]])", true},
        {"object root", R"({"a": [1]})", false},
        {"trailing comma", "[1, 2,]", false},
        {"comment", "[1, // one\n 2]", false},
        {"single quotes", "['a']", false},
        {"bare word", "[NaN]", false},
        {"leading zero", "[01]", false},
        {"dot without digits", "[1.]", false},
        {"missing comma", "[1 2]", false},
        {"mismatched bracket", "[{\"a\": 1]]", false},
        {"raw tab inside a string", "[\"a\tb\"]", false},
        {"bad escape", R"(["\x"])", false},
        {"short unicode escape", R"(["\u12"])", false},
        {"text after the array", "[1] [2]", false},
        {"cut document", "[{\"a\": 1}", false},
        {"NUL byte", QByteArray("[1,\0 2]", 7), false},
        {"UTF-16 mark", QByteArray("\xFF\xFE[\0]\0", 6), false},
        {"nesting the parser allows", QByteArray(1000, '[') + QByteArray(1000, ']'), true},
        {"nesting deeper than the parser allows", QByteArray(1001, '[') + QByteArray(1001, ']'), false},
        {"zero bytes after the array", QByteArray("[1]\n\0\0", 6), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Write(r.bytes);
        const auto streamed = TJsonStreamedArray::Open(path);
        // Only nullness is compared: a refused document such as "[1, 2,]" must give nullptr, and
        // no reason for the refusal is checked.
        ASSERT_EQ(streamed != nullptr, r.streamed);
        if (!streamed)
            continue;
        // The full parse of the same file is the reference, so this compares two readers of one
        // document rather than a fixed text.
        const auto whole = TJsonValue::ParseFile(path);
        EXPECT_EQ(streamed->ToString(), whole->ToString());
    }
}

// An object document keeps its small members as trees and streams the large
// arrays and objects under it; to a reader it is the document the parser makes.
TEST_F(JsonStreamedArrayTest, ObjectDocumentsStreamTheirLargeMembers)
{
    // Builds 2000 records joined by ",\n", each with a name holding non-ASCII bytes and a nested
    // tags array; the brackets are added after the loop.
    QByteArray records;
    for (int i = 0; i < 2000; ++i)
        records += (i ? ",\n" : "") + QByteArray("{\"id\": ") + QByteArray::number(i) + ", \"name\": \"n\xC3\xA9 " +
                   QByteArray::number(i) + "\", \"tags\": [1, {\"t\": null}]}";
    records = "[" + records + "]";
    // streamedPath names members joined by '|'; for "the last of two members of one name" the path
    // must reach the second "data", which holds the records, not the empty array before it.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* streamedPath;  // members down to an array that must be streamed, "" for none
    } rows[] = {
        {"records under a member", "{\"type\": \"FeatureCollection\", \"features\": " + records + ", \"bbox\": [1, 2]}", "features"},
        {"records two members deep", "{\"meta\": {\"n\": 1}, \"data\": {\"items\": " + records + ", \"more\": false}}", "data|items"},
        {"the last of two members of one name", "{\"a\": 1, \"data\": [], \"b\": 2, \"data\": " + records + "}", "data"},
        {"a small document", R"({"a": {"b": [1, "x"]}, "c": null, "": "empty name", "d\u00e9": 1.5e3})", ""},
        {"an empty object", " {} ", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = Write(r.bytes);
        // Each row is read both from the plain file and from a gzip copy, while the reference
        // parse always reads the plain file.
        for (const bool compressed : {false, true}) {
            SCOPED_TRACE(compressed ? "gzip" : "plain");
            const QString file = compressed ? Write(Compress(QStringLiteral("gzip"), r.bytes)) : path;
            // OpenStreamedDocument must accept every row here, including the small and empty
            // objects that have nothing large to stream.
            const auto streamed = OpenStreamedDocument(file);
            ASSERT_NE(streamed, nullptr);
            const auto whole = TJsonValue::ParseFile(path);
            EXPECT_EQ(streamed->ToString(), whole->ToString());
            // An empty path marks a row where only the printed text is checked.
            if (!*r.streamedPath)
                continue;
            // Walks from the root one member at a time; "data|items" takes member data, then its
            // member items.
            const TJsonValue* value = streamed.get();
            for (const QString& step : QString::fromLatin1(r.streamedPath).split(u'|'))
                value = ItemOf(value, step);
            // The cast succeeds only if the node reached is a TJsonStreamedArray, so the records
            // stayed in the file instead of becoming a tree.
            EXPECT_NE(dynamic_cast<const TJsonStreamedArray*>(value), nullptr);
        }
    }
}

// Through the reader, the records of a member are rows, read from the file
// as they are needed.
TEST_F(JsonStreamedArrayTest, TheReaderTakesRecordsFromAStreamedMember)
{
    // 5000 features, each {"id": i, "p": {"mag": d.5}} with d = i % 10.
    QByteArray bytes = "{\"type\": \"FeatureCollection\", \"features\": [";
    const int count = 5000;
    for (int i = 0; i < count; ++i)
        bytes += (i ? "," : "") + QByteArray("{\"id\": ") + QByteArray::number(i) + ", \"p\": {\"mag\": " +
                 QByteArray::number(i % 10) + ".5}}";
    bytes += "]}";
    const QString path = Write(bytes);
    TJsonReader reader;
    reader.OpenFile(path);
    reader.SetDataItem(QStringLiteral("features"));
    // With data item "features" and sublevel 2, each record must come out as one row of two
    // columns, as the checks below require.
    reader.SetSublevel(2);
    reader.Open();
    ASSERT_EQ(reader.RowCount(), count);
    ASSERT_EQ(reader.ColumnCount(), 2);
    // GotoIndex(count) lands on the last row, element 4999: its id is 4999, and 4999 % 10 = 9
    // gives "9.5", so row indexes here start at 1.
    reader.GotoIndex(count);
    EXPECT_EQ(reader.FilteredValue(0), QString::number(count - 1));
    EXPECT_EQ(reader.FilteredValue(1), QStringLiteral("9.5"));
}

TEST_F(JsonStreamedArrayTest, ElementsAcrossReadBlocks)
{
    // Over 4 MiB, so the scan and the reads cross block boundaries, and reading
    // backwards reloads the window again and again.
    QByteArray bytes = "[\n";
    int count = 0;
    // 5 << 20 is 5,242,880 bytes; records are added until the text reaches that size, so count is
    // known only after the loop.
    while (bytes.size() < (5 << 20)) {
        if (count)
            bytes += ",\n";
        // Each record carries escaped quotes, a nested array and object, and count % 300 padding
        // bytes, so record lengths vary and element starts fall at many offsets within blocks.
        bytes += "  {\"id\": " + QByteArray::number(count) + ", \"name\": \"caf\xC3\xA9 \\\"" + QByteArray::number(count)
                 + "\\\"\", \"tags\": [" + QByteArray::number(count % 7) + ", {\"deep\": null}], \"pad\": \""
                 + QByteArray(count % 300, 'x') + "\"}";
        ++count;
    }
    bytes += "\n]\n";
    const QString path = Write(bytes);
    const auto streamed = TJsonStreamedArray::Open(path);
    ASSERT_NE(streamed, nullptr);
    const auto whole = TJsonValue::ParseFile(path);
    std::vector<int> forwards, backwards;
    for (int i = 0; i < count; ++i)
        forwards.push_back(i);
    // Steps back 997 elements at a time from the last, e.g. count-1, count-998, count-1995,
    // stopping before the index turns negative.
    for (int i = count - 1; i >= 0; i -= 997)
        backwards.push_back(i);
    ExpectSameElements(*streamed, *whole, forwards);
    ExpectSameElements(*streamed, *whole, backwards);
}

TEST_F(JsonStreamedArrayTest, ALocatedElementOutlivesAnotherReaderOfTheFile)
{
    QByteArray bytes = "[";
    // The array has three times CacheSize elements, each {"n": i, "address": {"city": "c<i>"}}, so
    // a full walk passes the cache limit.
    for (int i = 0; i < 3 * TJsonStreamedArray::CacheSize; ++i)
        bytes += (i ? "," : "") + QByteArray("{\"n\": ") + QByteArray::number(i) + ", \"address\": {\"city\": \"c"
                 + QByteArray::number(i) + "\"}}";
    bytes += "]";
    const QString path = Write(bytes);

    // This reader locates its data item and opens before the second reader touches the file.
    TJsonReader located;
    located.OpenFile(path);
    located.SetDataItem(QStringLiteral("[]^2|address"));
    located.Open();

    // A second reader of the same file walks every element, past the cache.
    TJsonReader stream;
    stream.OpenFile(path);
    stream.SetDataItem(QStringLiteral("[]"));
    stream.SetSublevel(2);
    stream.Open();
    ASSERT_EQ(stream.RowCount(), 3 * TJsonStreamedArray::CacheSize);
    // Rows start at 1; the loop keeps column 1 of each row and ends on the last element, index 3 *
    // CacheSize - 1, whose city the expected value gives as c47.
    stream.GotoIndex(1);
    QString last;
    while (stream.HasNext()) {
        last = stream.FilteredValue(1);
        stream.Next();
    }
    EXPECT_EQ(last, QStringLiteral("c47"));

    // After the other reader's full walk, the located reader still yields one column, and its
    // first row holds "c2".
    located.GotoIndex(1);
    ASSERT_EQ(located.ColumnCount(), 1);
    EXPECT_EQ(located.FilteredValue(0), QStringLiteral("c2"));
}

}  // namespace
