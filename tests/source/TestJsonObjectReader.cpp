// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UJsonFormatDetector.h"
#include "UJsonObjectReader.h"
#include "UJsonRecordCounter.h"
#include "UJsonTree.h"

#include <QThread>
#include <gtest/gtest.h>

namespace {

// The layout is named by the concrete reader type, and any other type counts as a whole document.
QString LayoutOf(const TJsonObjectReader& reader)
{
    if (dynamic_cast<const TOneLineJsonObjectReader*>(&reader))
        return QStringLiteral("lines");
    if (dynamic_cast<const TMultipleLineJsonObjectReader*>(&reader))
        return QStringLiteral("multi");
    return QStringLiteral("whole");
}

// The texts of every object, read after a rewind.
QStringList ObjectTexts(TJsonObjectReader& reader)
{
    QStringList texts;
    // Rewinding first lists every object even when the reader has already moved on, for example to
    // read FirstValue.
    reader.Rewind();
    while (reader.HasMoreObjects()) {
        reader.ReadNextObject();
        texts << reader.ObjectText();
    }
    return texts;
}

TEST(JsonObjectReader, PicksTheLayoutAndCountsObjects)
{
    const struct {
        const char* name;
        QString text;
        QString layout;
        int count;
    } rows[] = {
        {"JSON lines after a comment", "# export\n{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n", "lines", 3},
        {"JSON lines with trailing commas", "{\"a\":1},\n{\"a\":2},\n", "lines", 2},
        {"one single-line object", "{\"a\":1}\n", "whole", 1},
        {"two multi-line objects", "{\n \"a\": 1,\n \"b\": 2\n}\n{\n \"a\": 3,\n \"b\": 4\n}\n", "multi", 2},
        {"later objects shorter are all counted", "{\n\"a\":1,\n\"b\":2,\n\"c\":3,\n\"d\":4\n}\n{\n\"a\":5\n}\n{\n\"a\":6\n}\n", "multi", 3},
        {"later objects longer invent no rows", "{\n\"a\":1\n}\n{\n\"a\":2,\n\"b\":3,\n\"c\":4\n}\n", "multi", 2},
        {"objects separated by comments and blanks", "{\n\"a\":1\n},\n\n# next\n{\n\"a\":2\n}\n", "multi", 2},
        {"pretty-printed array", "[\n  {\"a\": 1},\n  {\"a\": 2}\n]\n", "whole", 1},
        {"blank line among JSON lines", "{\"a\":1}\n\n{\"a\":2}\n   \n{\"a\":3}\n", "lines", 3},
        {"blank lines before a series", "\n\n{\n\"a\":1\n}\n{\n\"a\":2\n}\n", "multi", 2},
        {"two-line array document", "[1,\n2]\n", "whole", 1},
        {"a document written one element per line",
         "{\"type\":\"FeatureCollection\",\"features\":[{\"id\":\"a\"},\n{\"id\":\"b\"},\n{\"id\":\"c\"}]}\n", "whole", 1},
        {"an array written one element per line", "[{\"a\":1},\n{\"a\":2},\n{\"a\":3}]\n", "whole", 1},
        {"lines of arrays", "[1,\"x\"]\n[2,\"y\"]\n", "lines", 2},
        {"lines of arrays after a line of names", "[\"n\",\"s\"]\n[1,\"x\"]\n[2,\"y\"]\n[3,\"z\"]\n", "lines", 3},
        {"nested objects of a document on lines of their own",
         "{\n\"items\": [\n{\n\"a\": 1\n},\n{\n\"a\": 2\n}\n]\n}\n", "whole", 1},
    };
    TTestDir dir;
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("f%1.json").arg(n++));
        WriteFileText(path, r.text);
        // Rows give a name, the file text, the expected layout name and the object count. "later
        // objects longer invent no rows" expects 2 objects although the second one has more lines,
        // and "lines of arrays after a line of names" expects 3 because the names line is no
        // record.
        if (r.layout == u"lines") {
            // JSON lines are not counted when opened: reading them to the end tells the count.
            auto fresh = TJsonObjectReader::CreateForFile(path);
            EXPECT_FALSE(fresh->ObjectCountKnown());
            // Reading to the end is what makes the count of JSON lines known.
            EXPECT_EQ(ObjectTexts(*fresh).size(), r.count);
            EXPECT_TRUE(fresh->ObjectCountKnown());
            EXPECT_EQ(fresh->ObjectCount(), r.count);
        }
        auto reader = TJsonObjectReader::CreateForFile(path);
        EXPECT_EQ(LayoutOf(*reader), r.layout);
        // For the other layouts ObjectCount is known as soon as CreateForFile returns.
        EXPECT_EQ(reader->ObjectCount(), r.count);
        // Every layout has parsed its first value by the time CreateForFile returns.
        EXPECT_TRUE(reader->FirstValue());
        // A reader that cannot position yields one text for the whole document. The others yield
        // one text per counted object.
        EXPECT_EQ(ObjectTexts(*reader).size(), reader->CanPosition() ? r.count : 1);
    }
}

// Lines that are no records each alone are no JSON lines, and the document
// they make is refused with the file's name instead of losing records.
TEST(JsonObjectReader, LinesThatAreNoRecordsEachAreRefused)
{
    // In the first text an array line follows an object record. In the second the first line holds
    // two objects. Each stops the file from being JSON lines, and read as one document it fails
    // with a message naming the path.
    const char* texts[] = {
        "{\"a\":1}\n[2]\n",
        "{\"a\":1} {\"a\":2}\n{\"a\":3}\n",
    };
    TTestDir dir;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString path = dir.File(QStringLiteral("r.json"));
        WriteFileText(path, QString::fromUtf8(text));
        EXPECT_FALSE(TJsonFormatDetector::IsOneObjectPerLine(path));
        // ErrorOf gives the message of whatever the lambda throws.
        const QString error = ErrorOf([&] { TJsonObjectReader::CreateForFile(path); });
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
    }
    // A later line that does not parse leaves the file JSON lines: its fault
    // is that line's, told when the reader gets there (a row window may end
    // before it).
    const struct {
        const char* text;
        const char* error;
    } broken[] = {
        {"{\"a\":1}\n{\"a\":2}\n{\"a\":3}\njunk\n", "Invalid value start character \"j\""},
        {"{\"a\":1}\n\n{\"a\":2}\n{\"a\":3}\n{\"a\":4} x\n", "Unexpected text \"x\" after the record"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.text);
        const QString path = dir.File(QStringLiteral("broken.json"));
        WriteFileText(path, QString::fromUtf8(b.text));
        auto reader = TJsonObjectReader::CreateForFile(path);
        ASSERT_EQ(LayoutOf(*reader), QStringLiteral("lines"));
        reader->Rewind();
        // The first three records parse to a = 1, 2 and 3. In the second text the blank line
        // between them is skipped.
        for (int i = 0; i < 3; ++i) {
            reader->ReadNextObject();
            EXPECT_EQ(reader->ParseObjectText()->GetValue(QStringLiteral("a"))->AsText(), QString::number(i + 1));
        }
        // Moving onto the bad line does not throw. Only parsing its text does.
        reader->ReadNextObject();
        const QString error = ErrorOf([&] { reader->ParseObjectText(); });
        EXPECT_TRUE(error.contains(QString::fromUtf8(b.error))) << error.toStdString();
    }
}

// Records that are arrays of values come as objects: named by a first line
// of strings (an empty or repeated name, or an element past them, by its
// position), or value_1 ... without one.
TEST(JsonObjectReader, ArrayRecordsComeAsObjects)
{
    const struct {
        const char* name;
        const char* text;
        int count;
        QStringList objects;
    } rows[] = {
        {"a line of names", "[\"asin\",\"brand\"]\n[\"B1\",\"Nokia\"]\n[\"B2\",null]\n", 2,
         {R"j({"asin":"B1","brand":"Nokia"})j", R"j({"asin":"B2","brand":null})j"}},
        {"no line of names", "[1,\"x\",true]\n[2,{\"k\":[1]}]\n", 2,
         {R"j({"value_1":1,"value_2":"x","value_3":true})j", R"j({"value_1":2,"value_2":{"k":[1]}})j"}},
        {"empty, repeated and missing names", "# export\n[\"a\",\"\",\"a\"]\n\n[1,2,3,4]\n[5]\n", 2,
         {R"j({"a":1,"value_2":2,"value_3":3,"value_4":4})j", R"j({"a":5})j"}},
    };
    TTestDir dir;
    int n = 0;
    // Rows give the expected object count and object texts. In the third row "# export" is
    // skipped, the names "a", "" and "a" leave positions 2 and 3 unnamed, and [1,2,3,4] gives a,
    // value_2, value_3 and value_4. The shorter [5] gives only a.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("a%1.json").arg(n++));
        WriteFileText(path, QString::fromUtf8(r.text));
        auto reader = TJsonObjectReader::CreateForFile(path);
        ASSERT_EQ(LayoutOf(*reader), QStringLiteral("lines"));
        // FirstValue already holds the array converted to an object.
        EXPECT_EQ(reader->FirstValue()->ToString(), r.objects.first());
        EXPECT_EQ(ObjectTexts(*reader), r.objects);
        EXPECT_EQ(reader->ObjectCount(), r.count);
        // A fresh reader reports the same count, so the names line is left out either way.
        EXPECT_EQ(TJsonObjectReader::CreateForFile(path)->ObjectCount(), r.count);
        // GotoObject is 0-based: 1 is the second record.
        reader->GotoObject(1);
        EXPECT_EQ(reader->ObjectText(), r.objects.last());
    }
}

// Only the start of a file is read to find its layout: a first line longer
// than that is a document; a later one, a record like those before it.
TEST(JsonObjectReader, ALineLongerThanWhatIsReadDecidesByItsStart)
{
    TTestDir dir;
    // 17 << 20 is 17,825,792 characters, so a line holding this value runs past what is read of
    // the file's start.
    const QString longValue(17 << 20, u'x');
    const QString path = dir.File(QStringLiteral("long.json"));
    WriteFileText(path, QStringLiteral("{\"a\":\"") + longValue + QStringLiteral("\"}\n{\"a\":1}\n"));
    // The long first line makes the file a single document.
    EXPECT_FALSE(TJsonFormatDetector::IsOneObjectPerLine(path));
    WriteFileText(path, QStringLiteral("{\"a\":1}\n{\"a\":\"") + longValue + QStringLiteral("\"}\n"));
    // After a short record, the same long line leaves the file JSON lines.
    EXPECT_TRUE(TJsonFormatDetector::IsOneObjectPerLine(path));
}

// What a file that is no JSON starts like, for the message that names it.
TEST(JsonObjectReader, AFileThatIsNoJsonIsNamedForWhatItIs)
{
    const struct {
        const char* name;
        const char* text;
        const char* kind;  // "" : may be JSON, the parser's message stands
    } rows[] = {
        {"CSV with a header", "id,name\n1,ann\n2,bob\n", "CSV"},
        {"one line with a comma", "x = [1,", ""},
        {"CSV of numbers", "0,1,2\n3,4,5\n", "CSV"},
        {"quoted CSV", "\"id\";\"name\"\n\"1\";\"a\"\n", "CSV"},
        {"tab-separated", "id\tname\n1\tann\n", "CSV"},
        {"HTML page", "\xEF\xBB\xBF\n<!DOCTYPE html>\n<html><body>Not found</body></html>\n", "HTML"},
        {"HTML without doctype", "<html>\n<head><title>x</title></head>\n", "HTML"},
        {"XML", "<?xml version=\"1.0\"?>\n<items><item a=\"1\"/></items>\n", "XML"},
        {"broken JSON", "{\"a\": 1,,}\n", ""},
        {"plain words", "hello world\n", ""},
    };
    TTestDir dir;
    int n = 0;
    // An empty kind means the detector names no kind. "HTML page" starts with a UTF-8 byte order
    // mark and a blank line and is still named HTML.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("n%1.json").arg(n++));
        WriteFileBytes(path, QByteArray(r.text));
        EXPECT_EQ(TJsonFormatDetector::NonJsonKind(path), QString::fromUtf8(r.kind));
        const QString error = ErrorOf([&] { TJsonObjectReader::CreateForFile(path); });
        // With a kind, the whole message is fixed. Without one, only some error is required.
        if (*r.kind)
            EXPECT_EQ(error, QStringLiteral("File \"%1\" is not JSON: it starts like %2.").arg(path, QString::fromUtf8(r.kind)));
        else
            EXPECT_FALSE(error.isEmpty());
    }
}

TEST(JsonObjectReader, JsonLinesSkipBlankLinesAndLeadingComments)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("l.json"));
    // Leading comments and blank lines are skipped, blanks around a record are trimmed, CRLF
    // breaks are handled, and the last record has no line break. The "# not leading" comment after
    // the first record is not skipped, so it is read as an object.
    WriteFileText(path, "# one\n\n# two\n  {\"a\":1}  \r\n\n{\"a\":2}\r\n# not leading\n{\"a\":3}");
    auto reader = TJsonObjectReader::CreateForFile(path);
    ASSERT_EQ(LayoutOf(*reader), QStringLiteral("lines"));
    // Four objects: the three records and the comment line after the first record.
    EXPECT_EQ(reader->ObjectCount(), 4);
    EXPECT_EQ(ObjectTexts(*reader), QStringList({"{\"a\":1}", "{\"a\":2}", "# not leading", "{\"a\":3}"}));
    EXPECT_EQ(reader->FirstValue()->ToString(), QStringLiteral("{\"a\":1}"));
    reader->GotoObject(1);
    EXPECT_EQ(reader->ObjectText(), QStringLiteral("{\"a\":2}"));
    EXPECT_EQ(reader->CurrentLineNumber(), 6);
}

TEST(JsonObjectReader, JsonLinesInUtf16WithMark)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("u.json"));
    // Two records separated by a blank line, with CRLF breaks and non-ASCII characters in the
    // values.
    const QString text = QString::fromUtf8("{\"a\":\"\xC3\xA9\"}\r\n\r\n{\"a\":\"\xE4\xB8\xAD\"}\r\n");
    QByteArray le("\xFF\xFE");
    QByteArray be("\xFE\xFF");
    // Each UTF-16 code unit is written low byte first after the FF FE mark, and high byte first
    // after the FE FF mark.
    for (QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    for (const QByteArray& bytes : {le, be}) {
        WriteFileBytes(path, bytes);
        auto reader = TJsonObjectReader::CreateForFile(path);
        ASSERT_EQ(LayoutOf(*reader), QStringLiteral("lines"));
        // The blank line is skipped, so both byte orders count 2 records.
        EXPECT_EQ(reader->ObjectCount(), 2);
        EXPECT_EQ(ObjectTexts(*reader).last(), QString::fromUtf8("{\"a\":\"\xE4\xB8\xAD\"}"));
    }
}

TEST(JsonObjectReader, MultiLineObjectsCarryTheNextOpeningLine)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("m.json"));
    // A line with trailing blanks, a comma after the first object, and a // comment plus a blank
    // line between the objects.
    WriteFileText(path, "{\n  \"a\": 1   \n},\n// between\n\n{\n  \"a\": 2\n}\n");
    auto reader = TJsonObjectReader::CreateForFile(path);
    ASSERT_EQ(LayoutOf(*reader), QStringLiteral("multi"));
    reader->GotoObject(0);
    // The object's lines are joined with CRLF, with trailing blanks cut. The comma after the
    // closing brace is kept, and the comment and blank line after it are left out.
    EXPECT_EQ(reader->ObjectText(), QStringLiteral("{\r\n  \"a\": 1\r\n},\r\n"));
    EXPECT_EQ(reader->CurrentLineNumber(), 6);  // the look-ahead stopped on the next "{"
    reader->ReadNextObject();
    EXPECT_EQ(reader->ObjectText(), QStringLiteral("{\r\n  \"a\": 2\r\n}\r\n"));
    EXPECT_FALSE(reader->HasMoreObjects());
    // FirstValue stays the compact first object, wherever the reader stands.
    EXPECT_EQ(reader->FirstValue()->ToString(), QStringLiteral("{\"a\":1}"));
}

TEST(JsonObjectReader, FirstObjectParseErrorsComeFromCreate)
{
    TTestDir dir;
    const struct {
        const char* name;
        QString text;
        QString message;
    } rows[] = {
        {"JSON lines", "{\"a\":1,}\n{\"a\":2}\n", "Invalid object pair name start character \"}\", at line 1, col 8"},
        {"whole document cleaned and still bad", "x = [1,", "Invalid object termination character \"0\", at line 1, col 2"},
        {"two-line object with more after it", "{\"a\":1,\n\"b\":2} {\"c\":", "File \"%1\" maybe not a valid JSON file."},
        // Read as one document, the second object would be lost without a word.
        {"indented objects are no series", "  {\n    \"a\": 1\n  }\n  {\n    \"a\": 2\n  }\n",
         "Unexpected text \"{\" after the JSON value of file \"%1\", at line 4, col 3 (offset 22)"},
        {"text after a JSON-lines record", "{\"id\":1}x\n{\"id\":2}\n",
         "Unexpected text \"x\" after the JSON value of file \"%1\", at line 1, col 9"},
        {"a document followed by another", "[{\"id\":1}]\n{\"id\":2}\n",
         "Unexpected text \"{\"id\":2}\" after the JSON value of file \"%1\", at line 2, col 1 (offset 12)"},
        // A line that is no record alone makes the file no JSON lines.
        {"two records on the first JSON line", "{\"a\":1}, {\"a\":2}\n{\"a\":3}\n",
         "Unexpected text \", {\"a\":2}\" after the JSON value of file \"%1\", at line 1, col 8"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("bad.json"));
        WriteFileText(path, r.text);
        try {
            TJsonObjectReader::CreateForFile(path);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString(r.message).replace(QStringLiteral("%1"), path));
        }
    }
}

TEST(JsonObjectReader, WholeDocumentRetriesWithCleanedText)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("d.json"));
    // The data(...) wrapper does not parse as it is. The reader parses the cleaned text instead.
    WriteFileText(path, "data([{\"a\":1},{\"a\":2}])");
    auto reader = TJsonObjectReader::CreateForFile(path);
    EXPECT_EQ(LayoutOf(*reader), QStringLiteral("whole"));
    ASSERT_TRUE(reader->FirstValue());
    EXPECT_EQ(reader->FirstValue()->ToString(), QStringLiteral("[{\"a\":1},{\"a\":2}]"));
    EXPECT_EQ(reader->ObjectCount(), 1);
    // One object for the whole document. It cannot be positioned, and its line number stays 1.
    EXPECT_FALSE(reader->CanPosition());
    EXPECT_EQ(reader->CurrentLineNumber(), 1);
}

TEST(JsonObjectReader, CleanJsonTextTakesOffWrappers)
{
    const struct {
        const char* name;
        QString text;
        QString expected;
    } rows[] = {
        {"brace around an array", "{ [1,2] }", "[1,2] "},
        {"plain object unchanged", "  {\"a\":1}  ", "{\"a\":1}"},
        {"data call", "data([1])", "[1]"},
        {"leading hash lines", "# c1\n# c2\n[1]", "[1]"},
        {"only hash lines", "# c1", ""},
        {"array unchanged", "[1]", "[1]"},
        {"text before the first brace", "var x = {\"a\":1}", "{\"a\":1}"},
        {"no brace at all", "nothing here", "{"},
        {"blank file", "  \n ", ""},
    };
    TTestDir dir;
    // A brace around an array is taken off, keeping the blank before the closing brace. A data( )
    // call is unwrapped, leading # lines are dropped, text before the first "{" is cut and outer
    // blanks are trimmed. A text without "{" becomes "{", and one with only comments or blanks
    // becomes empty.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString path = dir.File(QStringLiteral("c.json"));
        WriteFileText(path, r.text);
        EXPECT_EQ(CleanJsonText(path), r.expected);
    }
}

TEST(JsonObjectReader, CountFollowsAChangedFile)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("g.json"));
    WriteFileText(path, "{\"a\":1}\n{\"a\":2}\n");
    EXPECT_EQ(TJsonObjectReader::CreateForFile(path)->ObjectCount(), 2);
    WriteFileText(path, "{\"a\":1}\n{\"a\":2}\n{\"a\":3}\n");
    // The count for the path is not reused once the file has changed: the added record is counted.
    EXPECT_EQ(TJsonObjectReader::CreateForFile(path)->ObjectCount(), 3);
}

TEST(JsonObjectReader, RecordCountAcrossScanChunks)
{
    // The record scan reads 4 MiB at a time: lines cross those boundaries, and
    // a blank line and CR-only breaks sit beyond the last.
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("big.json"));
    QByteArray bytes;
    int records = 0;
    // 17 << 20 is 17,825,792 bytes, filled with records of a little over 100 bytes each.
    while (bytes.size() < (17 << 20)) {
        bytes += "{\"a\":" + QByteArray::number(records++) + ",\"pad\":\"" + QByteArray(100, 'x') + "\"}\n";
    }
    // A blank line and a line of spaces, then two records split only by CR, the last ending in
    // CRLF. Both records count, and records is raised to match.
    bytes += "\n   \n{\"a\":1}\r{\"a\":2}\r\n";
    records += 2;
    WriteFileBytes(path, bytes);
    auto reader = TJsonObjectReader::CreateForFile(path);
    ASSERT_EQ(LayoutOf(*reader), QStringLiteral("lines"));
    EXPECT_EQ(reader->ObjectCount(), records);
    // Reading agrees with the count: the last record is the last object read.
    reader->GotoObject(records - 1);
    EXPECT_EQ(reader->ObjectText(), QStringLiteral("{\"a\":2}"));
    EXPECT_FALSE(reader->HasMoreObjects());
}

// A window counts the records on a thread of its own: the count is the one
// a reader of the unchanged file takes afterwards, and a stopped count is
// kept nowhere.
TEST(JsonRecordCounter, CountsAsideForTheReaderOfTheSameFile)
{
    TTestDir dir;
    const QString path = dir.File(QStringLiteral("c.json"));
    WriteFileText(path, "# head\n{\"a\":1}\n\n{\"a\":2}\n{\"a\":3}\n");
    // The callback gets a qint64 and answers false here. The count then comes back as -1 and is
    // not remembered, as the next line checks.
    EXPECT_EQ(JsonLineRecordCount(path, [](qint64) { return false; }), -1);
    EXPECT_EQ(KnownJsonLineRecordCount(path), -1);
    {
        TJsonRecordCounter counter(path);
        // Polls up to 1000 times with 5 ms waits, about 5 seconds in all.
        for (int i = 0; i < 1000 && !counter.Done(); ++i)
            QThread::msleep(5);
        ASSERT_TRUE(counter.Done());
        // 3, because the "# head" line and the blank line are not records.
        EXPECT_EQ(counter.Count(), 3);
        EXPECT_EQ(counter.Fraction(), 1);
    }
    // The counter is destroyed at the end of the block, and its count is still known for the path.
    EXPECT_EQ(KnownJsonLineRecordCount(path), 3);
    // Known at once: a second counter needs no thread.
    EXPECT_TRUE(TJsonRecordCounter(path).Done());
    EXPECT_EQ(TJsonObjectReader::CreateForFile(path)->ObjectCount(), 3);
    // A changed file is counted again.
    WriteFileText(path, "{\"a\":1}\n");
    // Rewriting the file drops the known count.
    EXPECT_EQ(KnownJsonLineRecordCount(path), -1);
}

TEST(JsonFormatDetector, CommentLines)
{
    const struct {
        QString line;
        bool comment;
    } rows[] = {{"# x", true}, {"// x", true}, {"/* x */", true}, {"/* x", false}, {" # x", false}, {"{", false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line.toStdString());
        EXPECT_EQ(IsCommentLine(r.line), r.comment);
    }
}

}  // namespace
