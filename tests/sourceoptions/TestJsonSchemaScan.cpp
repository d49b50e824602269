#include "TestUtil.h"

#include "UBlockTextReader.h"
#include "UJsonNodeCache.h"
#include "UJsonSchemaScan.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

struct TScanResult {
    QStringList Columns;
    QStringList Types;
    QStringList MixedDates;
    qint64 Records = 0;
};

TScanResult Scan(const QStringList& files, qint64 splitFrom)
{
    TJsonSchemaScan::SetSplitFrom(splitFrom);
    TJsonNodeCache::Instance().Clear();
    TJsonSchemaScan scan;
    for (const QString& file : files)
        scan.ScanFile(file, QString(), 2);
    TJsonSchemaScan::SetSplitFrom(TBlockTextReader::MemoryLimit);
    TScanResult result;
    result.Columns = scan.Columns();
    for (const TProposedColumnType& type : scan.Types())
        result.Types << type.KindText();
    result.MixedDates = scan.MixedDateColumns();
    result.Records = scan.Records();
    return result;
}

// Records 1, 2, 3, ... of a file of JSON lines, each from a line maker.
QByteArray Lines(int count, const std::function<QByteArray(int)>& line)
{
    QByteArray text;
    for (int i = 1; i <= count; ++i)
        text += line(i) + '\n';
    return text;
}

}  // namespace

// A file of JSON lines read by two threads, each taking every other record,
// must give the columns, types and mixed date forms of one reading of every
// record in order: a type that a single record on either side contradicts,
// members met late on either side (in another letter case on the other),
// dates whose forms mix only before a value that is no date. (The reader
// takes its first columns from the first 100 records: members met after
// those are the late ones.)
TEST(JsonSchemaScan, TwoThreadsFindWhatOneFinds)
{
    const QByteArray plain = R"({"id": 1, "name": "a", "n": {"x": 1.5, "y": "2024-01-31"}, "ok": true})";
    const struct {
        const char* Name;
        std::vector<QByteArray> Files;
    } cases[] = {
        {"plain", {Lines(300, [&](int) { return plain; })}},
        {"a big id in one odd record",
         {Lines(300, [](int i) { return "{\"id\": " + QByteArray(i == 201 ? "9007199254740993123" : QByteArray::number(i)) + "}"; })}},
        {"a big id in one even record",
         {Lines(300, [](int i) { return "{\"id\": " + QByteArray(i == 200 ? "4294967296" : QByteArray::number(i)) + "}"; })}},
        {"digit strings, a date in one record",
         {Lines(300, [](int i) { return "{\"zip\": \"" + QByteArray(i == 150 ? "2024-01-31" : "20240131") + "\"}"; })}},
        {"a late member, then in another letter case",
         {Lines(300, [](int i) {
             return i == 151 ? QByteArray(R"({"id": 1, "Late": "x"})")
                    : i == 220 ? QByteArray(R"({"id": 2, "LATE": 7})")
                    : i == 190 ? QByteArray(R"({"id": 3, "other": null, "more": {"a": 1}})")
                               : QByteArray(R"({"id": 4})");
         })}},
        {"the other way round",
         {Lines(300, [](int i) {
             return i == 152 ? QByteArray(R"({"id": 1, "Late": "x"})")
                    : i == 221 ? QByteArray(R"({"id": 2, "LATE": 7})")
                    : i == 132 ? QByteArray(R"({"id": 5, "early": 1})")
                    : i == 141 ? QByteArray(R"({"id": 3, "other": 2})")
                               : QByteArray(R"({"id": 4})");
         })}},
        {"forms mixed, then no date",
         {Lines(300, [](int i) {
             const QByteArray date = i == 11 ? "15/02/2024" : i == 40 ? "later" : "2024-01-31";
             return "{\"d\": \"" + date + "\"}";
         })}},
        {"no date, then forms mixed",
         {Lines(300, [](int i) {
             const QByteArray date = i == 40 ? "15/02/2024" : i == 11 ? "later" : "2024-01-31";
             return "{\"d\": \"" + date + "\"}";
         })}},
        {"broken records and the tree's road",
         {Lines(300, [&](int i) {
             return i % 37 == 0 ? QByteArray("{\"id\": ") : i % 29 == 0 ? QByteArray(R"({"ok": false, "id": 1e3})") : plain;
         })}},
        {"two files",
         {Lines(120, [](int i) { return "{\"d\": \"2024-01-" + QByteArray::number(10 + i % 20) + "\", \"Name\": 1}"; }),
          Lines(130, [](int i) {
              return i == 77 ? QByteArray(R"({"d": "15/02/2024", "name": "x", "new": 1})") : QByteArray(R"({"d": "2024-02-01"})");
          })}},
    };
    TTestDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList files;
        for (const QByteArray& text : c.Files) {
            files << dir.File(QStringLiteral("f%1.jsonl").arg(n++));
            WriteFileBytes(files.back(), text);
        }
        const TScanResult one = Scan(files, std::numeric_limits<qint64>::max());
        const TScanResult two = Scan(files, 0);
        EXPECT_EQ(two.Columns, one.Columns);
        EXPECT_EQ(two.Types, one.Types);
        EXPECT_EQ(two.MixedDates, one.MixedDates);
        EXPECT_EQ(two.Records, one.Records);
        EXPECT_GT(one.Records, 0);
    }
}
