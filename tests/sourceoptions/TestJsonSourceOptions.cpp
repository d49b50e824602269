// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "TestHttpServer.h"
#include "UException.h"
#include "UJsonReader.h"
#include "UJsonSourceOptions.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>

#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Name of the session section that every load and save here uses; WriteSession writes the header
// "[Load]" literally, so the two must stay the same.
const QString Section = QStringLiteral("Load");

// A session file holding the given "key=value" lines in section Load.
QString WriteSession(const TTestDir& dir, const QStringList& lines)
{
    // Every call writes to the same s.jif in the directory, so a later session replaces an earlier
    // one.
    const QString path = dir.File(QStringLiteral("s.jif"));
    // Lines are joined with CRLF, and a CRLF also ends the last one. An empty list gives just the
    // header and one blank line.
    WriteFileText(path, QStringLiteral("[Load]\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return path;
}

// Builds {"data":{"items":[...]}} with n records; e.g. Rows(2) gives items {"id":1,"name":"n1"}
// and {"id":2,"name":"n2"}. The data item "{}|data|items" reaches that array, and n = 0 gives an
// empty array.
QString Rows(int n)
{
    QStringList items;
    for (int i = 1; i <= n; ++i)
        items.append(QStringLiteral("{\"id\":%1,\"name\":\"n%1\"}").arg(i));
    return QStringLiteral("{\"data\":{\"items\":[") + items.join(QLatin1Char(',')) + QStringLiteral("]}}");
}

// Paths ending in an element index ("^n", even twice) expect a singular name, e.g. "Address^0"
// gives "Addres" and "STORIES^1^2" gives "story". Paths without one keep the member as written,
// e.g. "{}|data|orders" gives "orders". "people^0" keeps "people".
TEST(JsonSourceOptions, ItemNameOfDataItem)
{
    struct Row { QString Path; QString Name; };
    const Row rows[] = {
        {"{}|data|Categories^0", "category"},
        {"{}|Items^3", "Item"},
        {"{}|data|orders", "orders"},
        {"{}|data|STORIES^1^2", "story"},
        {"[]^0|address", "address"},
        {"{}|Address^0", "Addres"},
        {"people^0", "people"},
        {"items", "items"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path.toStdString());
        EXPECT_EQ(TJsonSourceOptions::ItemNameOfDataItem(row.Path), row.Name);
    }
}

// The data item is stored verbatim. The item name comes from the path, except for a root path
// ("{}", "[]", empty or ending in "|"), where it stays the file's base name.
TEST(JsonSourceOptions, SetDataItemRenamesTheItemUnlessTheRootIsMeant)
{
    struct Row { QString Path; QString ItemName; };
    const Row rows[] = {
        {"{}|data|Categories^0", "category"},
        {"{}", "orders"},
        {"[]", "orders"},
        {"", "orders"},
        {"{}|data|", "orders"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Path.toStdString());
        TJsonSourceOptions options;
        // Set before the data item, so the root cases have the base name "orders" to keep.
        options.SetFileName(QStringLiteral("/tmp/orders.json"));
        options.SetDataItem(row.Path);
        EXPECT_EQ(options.DataItem(), row.Path);
        EXPECT_EQ(options.ItemName(), row.ItemName);
    }
}

TEST(JsonSourceOptions, ACompressedFileIsNamedWithoutItsCompressionSuffix)
{
    // The suffixes are stripped regardless of letter case ("XZ"), and also without a ".json"
    // before them ("orders.bz2"). GetFileName still returns the full path unchanged.
    for (const char* name : {"/tmp/orders.json.gz", "/tmp/orders.json.zst", "/tmp/orders.json.XZ", "/tmp/orders.bz2"}) {
        SCOPED_TRACE(name);
        TJsonSourceOptions options;
        options.SetFileName(QString::fromLatin1(name));
        EXPECT_EQ(options.ItemName(), QStringLiteral("orders"));
        EXPECT_EQ(options.GetFileName(), QString::fromLatin1(name));
    }
}

TEST(JsonSourceOptions, LoadReadsItsKeysAndRefreshReadsColumnsAndSamples)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, Rows(3));
    const QString session = WriteSession(dir, {"SourceFile=" + json, "DataItem={}|data|items"});
    TJsonSourceOptions options;
    options.LoadFromFile(session, Section);
    // A session without the key loads Sublevel as 1.
    EXPECT_EQ(options.Sublevel(), 1);  // no "Sublevel" key
    EXPECT_EQ(options.DataItem(), QStringLiteral("{}|data|items"));
    EXPECT_EQ(options.ItemName(), QStringLiteral("items"));
    // Columns and samples are checked only after Refresh, which reads the file named by
    // SourceFile. Sample values come back as text, e.g. id 3 as "3".
    options.Refresh();
    EXPECT_EQ(options.ColumnNames(), (QStringList{"id", "name"}));
    ASSERT_EQ(options.SampleRows().size(), 3);
    EXPECT_EQ(options.SampleRows()[2], (QStringList{"3", "n3"}));
}

TEST(JsonSourceOptions, SampleStopsAtTenRows)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("big.json"));
    WriteFileText(json, Rows(500));
    TJsonSourceOptions options;
    options.SetFileName(json);
    options.SetDataItem(QStringLiteral("{}|data|items"));
    options.Refresh();
    // 500 records are present, but the sample holds only the first ten, in file order, so the
    // tenth row is id 10.
    ASSERT_EQ(options.SampleRows().size(), 10);
    EXPECT_EQ(options.SampleRows()[9], (QStringList{"10", "n10"}));
}

TEST(JsonSourceOptions, SaveThenLoadGivesEqualOptions)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, Rows(2));
    TJsonSourceOptions saved;
    saved.SetFileName(json);
    saved.SetDataItem(QStringLiteral("{}|data|items"));
    saved.SetSublevel(3);
    // Indexes and names are given in reverse column order, so the round trip must keep the order
    // as set, not resort it.
    saved.SetSelectedIndexes({1, 0});
    saved.SetSelectedNames({"name", "id"});
    const QString session = dir.File(QStringLiteral("round.jif"));
    saved.SaveToFile(session, Section);

    TJsonSourceOptions loaded;
    loaded.LoadFromFile(session, Section);
    EXPECT_EQ(loaded.Sublevel(), 3);
    EXPECT_EQ(loaded.DataItem(), saved.DataItem());
    // Checked both ways, so neither side's IsEqual can ignore a field that only the other side
    // compares.
    EXPECT_TRUE(loaded.IsEqual(saved));
    EXPECT_TRUE(saved.IsEqual(loaded));

    // Each change starts from a fresh load and alters one setting, so each failed IsEqual pins
    // down that setting alone. "selection order" keeps the same names, only swapped.
    struct Row { const char* Name; std::function<void(TJsonSourceOptions&)> Change; };
    const Row changes[] = {
        {"data item", [](TJsonSourceOptions& o) { o.SetDataItem(QStringLiteral("{}|data")); }},
        {"sublevel", [](TJsonSourceOptions& o) { o.SetSublevel(2); }},
        {"file", [](TJsonSourceOptions& o) { o.SetFileName(QStringLiteral("/tmp/other.json")); }},
        {"selection order", [](TJsonSourceOptions& o) { o.SetSelectedNames({"id", "name"}); }},
    };
    for (const Row& row : changes) {
        SCOPED_TRACE(row.Name);
        TJsonSourceOptions other;
        other.LoadFromFile(session, Section);
        row.Change(other);
        EXPECT_FALSE(other.IsEqual(saved));
    }
}

TEST(JsonSourceOptions, PartialSelectionReadsThroughTheColumnFilter)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, Rows(2));
    TJsonSourceOptions options;
    options.SetFileName(json);
    options.SetDataItem(QStringLiteral("{}|data|items"));
    // Index 2 and the name "missing" match nothing in this two-column file, yet the filter still
    // gives two columns.
    options.SetSelectedIndexes({1, 2});
    options.SetSelectedNames({"name", "missing"});
    options.PrepareConvert();
    TDataReader* reader = options.DataReader();
    // With a partial selection, the convert reader is a separate object wrapping the plain one.
    ASSERT_NE(reader, &options.Reader());
    reader->Open();
    ASSERT_EQ(reader->ColumnCount(), 2);
    // Index 1 lands on the record with id 1. The missing column reads as an empty string.
    reader->GotoIndex(1);
    EXPECT_EQ(reader->ColumnValue(0), QStringLiteral("n1"));
    EXPECT_EQ(reader->ColumnValue(1), QString());
    reader->Close();

    options.SelectAll();
    // After SelectAll, the plain reader is handed out directly again.
    EXPECT_EQ(options.DataReader(), &options.Reader());
}

// Each file of an N-to-N set goes to its own table: a file that lacks the
// configured node is read from its first top-level member instead.
TEST(JsonSourceOptions, NToNFallsBackToTheDefaultDataItem)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("other.json"));
    // The file has no "data" member; its first top-level member is "people", an array of objects
    // with one member "who".
    WriteFileText(json, QStringLiteral(R"({"people":[{"who":"ann"},{"who":"bob"}],"meta":{"v":1}})"));
    // Files of one table share the node: a file without it fails, naming both.
    struct Row { QString SetType; QString ReaderItem; int Columns; QString Error; };
    const Row rows[] = {
        {SourceSetTypes::NToN, "people", 1, {}},
        {SourceSetTypes::NToOne, {}, 0,
         "Data item \"{}|data|items\" not found in file \"" + json + "\": no member \"data\"; the members there are \"people\", \"meta\"."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.SetType.toStdString());
        TJsonSourceOptions options;
        options.SetSetType(row.SetType);
        options.SetSourceName(json);
        options.SetDataItem(QStringLiteral("{}|data|items"));
        // The error row only checks the exact message, which names the node, the file and the
        // members in file order, and then skips the reader checks.
        if (!row.Error.isEmpty()) {
            EXPECT_EQ(ErrorOf([&] { options.Refresh(); }), row.Error);
            continue;
        }
        options.Refresh();
        // Under N-to-N, the reader's data item becomes "people", giving one origin column.
        EXPECT_EQ(options.Reader().DataItem(), row.ReaderItem);
        EXPECT_EQ(options.OriginColumnCount(), row.Columns);
    }
}

TEST(JsonSourceOptions, FileNameColumnFollowsTheFlags)
{
    TTestDir dir;
    const QString json = dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, Rows(1));
    TJsonSourceOptions options;
    options.SetFileName(json);
    options.SetDataItem(QStringLiteral("{}|data|items"));
    options.SetFileNameAsColumn(true);
    options.SetFileNameWithoutExt(true);
    options.Refresh();
    // The FileName column goes after the data columns. With WithoutExt set, its value is "orders",
    // not "orders.json".
    EXPECT_EQ(options.ColumnNames(), (QStringList{"id", "name", "FileName"}));
    EXPECT_EQ(options.SampleRows().value(0), (QStringList{"1", "n1", "orders"}));
}

TEST(JsonSourceOptions, MissingFileFailsTheRefresh)
{
    TTestDir dir;
    TJsonSourceOptions options;
    options.SetFileName(dir.File(QStringLiteral("nothing.json")));
    try {
        options.Refresh();
        FAIL() << "no exception";
    } catch (const Exception& e) {
        // The message is the fixed text followed by the full path as given.
        EXPECT_EQ(e.Message(), QStringLiteral("Can not find file: ") + dir.File(QStringLiteral("nothing.json")));
    }
}

// A URL source is downloaded again when an unattended run loads the session.
// The pass over every record decides the child tables' columns and types from
// every element; a member that is null where others hold an array is no column.
TEST(JsonSourceOptions, ScanWithArrayTablesProfilesEveryElement)
{
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("films.json"));
    // Record 1 has a null cast, record 2 the only array cast, record 3 no cast. Crew ages mix 40
    // and "old", roles mix 1 and 2.5, and tags is an empty array.
    WriteFileText(file, QStringLiteral(R"([
 {"id": 1, "cast": null, "crew": [{"name": "a", "age": 40}]},
 {"id": 2, "cast": ["x", "y"], "crew": [{"name": "b", "age": "old", "roles": [1, 2.5]}], "tags": []},
 {"id": 3, "crew": []}
])"));
    const struct {
        const char* name;
        bool arrayTables;
        QStringList columns;
        // Each entry reads "path: name=kind, ...", with child tables indented two more spaces
        // under their parent.
        QStringList tables;  // path: columns with their kinds; children indented
    } rows[] = {
        // Without: the arrays are columns (an array of objects gives its first element's members).
        {"off", false, {"id", "cast", "crew.name", "crew.age", "crew.roles", "tags", "crew"}, {}},
        // In order of the first array met: the first record's cast is null.
        {"on", true, {"id"},
         {"crew: name=ftString, age=ftString", "  roles: value=ftFloat", "cast: value=ftString", "tags: "}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TJsonSourceOptions options;
        options.SetFileName(file);
        options.SetSublevel(2);
        options.SetArrayTables(r.arrayTables);
        options.Refresh();
        // ScanSchema runs after Refresh and passes over every record, not just the sample.
        options.ScanSchema();
        EXPECT_EQ(options.ScannedColumns(), r.columns);
        QStringList tables;
        // Walks the tree depth first. Columns and Types are paired by position, so each type
        // matches the column at the same index.
        std::function<void(const std::vector<TArrayTable>&, const QString&)> list =
            [&](const std::vector<TArrayTable>& arrays, const QString& indent) {
                for (const TArrayTable& array : arrays) {
                    QStringList columns;
                    for (qsizetype i = 0; i < array.Columns.size(); ++i)
                        columns << array.Columns[i] + QLatin1Char('=') + array.Types[i].KindText();
                    tables << indent + array.Path + QStringLiteral(": ") + columns.join(QStringLiteral(", "));
                    list(array.Children, indent + QStringLiteral("  "));
                }
            };
        list(options.ScannedArrayTables(), QString());
        EXPECT_EQ(tables, r.tables);
    }
}

// The server starts before each test, and a failed start stops that test. Dir and Server live as
// long as the fixture.
class JsonSourceUrlTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Server.Start()); }
    QString LoadWithUrl(const QString& path)
    {
        // The session names a local target, the URL to fetch into it, and the data item inside the
        // downloaded JSON.
        return WriteSession(Dir, {"SourceFile=" + Target(), "SourceUrl=" + Server.Url(path), "DataItem={}|data|items"});
    }
    QString Target() const { return Dir.File(QStringLiteral("download.json")); }

    TTestDir Dir;
    TTestHttpServer Server;
};

TEST_F(JsonSourceUrlTest, LoadDownloadsTheFileEvenWhenItExists)
{
    // The target already exists with one record while the server serves four. Four sample rows
    // after loading prove the file was fetched again.
    WriteFileText(Target(), Rows(1));
    Server.SetRoute(QStringLiteral("/orders"), {.Body = Rows(4).toUtf8()});
    TJsonSourceOptions options;
    options.LoadFromFile(LoadWithUrl(QStringLiteral("/orders")), Section);
    options.Refresh();
    EXPECT_EQ(options.SampleRows().size(), 4);
    EXPECT_EQ(options.GetDisplayName(), Server.Url(QStringLiteral("/orders")));
    // The display name is the URL, while the DataFile property stays the local path.
    EXPECT_EQ(options.GetProperty(QStringLiteral("DataFile")), Target());
}

TEST_F(JsonSourceUrlTest, FailedDownloadFailsTheLoadAndKeepsTheFile)
{
    const QString good = Rows(1);
    struct Row { const char* Name; QString Path; TTestRoute Route; QString MessagePart; };
    const Row rows[] = {
        {"missing", "/missing", {.Status = 404, .Reason = "Not Found"}, "Not Found"},
        {"html", "/login", {.Headers = {{"Content-Type", "text/html"}}, .Body = "<html></html>"}, "HTML page"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // The target is rewritten with one good record before each case, so a failed download can
        // be shown to leave it byte for byte.
        WriteFileText(Target(), good);
        if (row.Route.Status == 200)
            Server.SetRoute(row.Path, row.Route);
        TJsonSourceOptions options;
        try {
            options.LoadFromFile(LoadWithUrl(row.Path), Section);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            // Both messages carry the "Download exception: " prefix, plus a case-specific part:
            // the HTTP reason, or a note that an HTML page came back.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Download exception: "))) << e.what();
            EXPECT_TRUE(e.Message().contains(row.MessagePart)) << e.what();
        }
        EXPECT_EQ(ReadFileText(Target()), good);
        // Exactly two files remain, so no partial or temporary download is left beside the target.
        EXPECT_EQ(QDir(Dir.Path()).entryList(QDir::Files).size(), 2);  // the session and the target
    }
}

}  // namespace
