// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "TestDatabase.h"

#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UDBConvertObjectFactory.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBOutClasses.h"
#include "UDBWriter.h"
#include "UDateFormatParser.h"
#include "UDestOptionsClassInit.h"
#include "UException.h"
#include "UFieldMapMatcher.h"
#include "UJsonSourceOptions.h"
#include "URttiUtil.h"
#include "USourceTableProposal.h"
#include "UTableDateFormatMatcher.h"
#include "UTableDestOptions.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UValueParseClassInit.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Section every session file here uses; WriteSession writes the matching [Load] header.
const QString Section = QStringLiteral("Load");


// A real Access database file with one table, installed as the target of
// every table destination of the test.
class TableDestTest : public ::testing::Test {
protected:
    // Orders has one column of each kind the tests touch: Long, Text, DateTime and Memo.
    void SetUp() override
    {
        RegisterValueParseClasses();
        RegisterDBConnClasses();
        RegisterDBOutClasses();
        RegisterDestOptionsClasses();
        DBFile = Dir.File(QStringLiteral("target.accdb"));
        AccessEngine::CreateDatabaseFile(DBFile);
        DBFactory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        ASSERT_TRUE(DBFactory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + DBFile})));
        ConvertFactory.SetConnection(&DBFactory->Connection());
        // The provider captures this, so TearDown resets it to nullptr before the fixture is
        // destroyed.
        TTableDestOptions::SetTargetProvider([this] { return TTableDestTarget{DBFactory.get(), &ConvertFactory}; });
        Exec(QStringLiteral("create table Orders (id Long, name Text(20), born DateTime, note Memo)"));
    }
    void TearDown() override { TTableDestOptions::SetTargetProvider(nullptr); }

    void Exec(const QString& sql) { DBFactory->Connection().ExecSQL(sql); }
    // Rows come back as strings with columns joined by | and NULL shown as <null>, the form the
    // writer test compares.
    QStringList Rows(const QString& sql) { return QueryRows(DBFactory->Connection(), sql); }
    // Every call writes the same s.jif, so each overwrites the one before.
    QString WriteSession(const QStringList& lines)
    {
        const QString path = Dir.File(QStringLiteral("s.jif"));
        WriteFileText(path, QStringLiteral("[Load]\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return path;
    }
    QStringList SessionLines(const QString& path)
    {
        QStringList lines = ReadFileText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines.removeFirst();  // [Load]
        return lines;
    }

    TTestDir Dir;
    QString DBFile;
    std::unique_ptr<TDBObjectFactory> DBFactory;
    TDBConvertObjectFactory ConvertFactory;
};

// Saving writes seven keys in a fixed order, and reading them back gives an equal object.
TEST_F(TableDestTest, SaveWritesEveryKeyInOrderAndLoadsBackEqual)
{
    TTableDestOptions saved;
    saved.SetTableName(QStringLiteral("Orders"));
    saved.SetLoadType(QStringLiteral("Upsert"));
    saved.SetUpdateKey(QStringLiteral("id"));
    // AddField takes the field name, its date format and its NULL marker, as FieldDateFormat and
    // FieldNullMarker later return them.
    saved.AddField(QStringLiteral("id"), QString(), QString());
    saved.AddField(QStringLiteral("born"), QStringLiteral("yyyy-mm-dd"), QStringLiteral("N/A"));
    saved.Refresh();  // the type texts of "DestFields" come from the table
    const QString path = Dir.File(QStringLiteral("round.jif"));
    saved.SaveToFile(path, Section);
    // Upsert is saved as LoadType=3; each DestFields entry is name*type*date format*NULL marker,
    // so id with no format or marker ends in **.
    EXPECT_EQ(SessionLines(path), (QStringList{"DestSchema=", "DestTable=Orders", "LoadType=3", "UpdateKey=id",
                                               "SaveToSqlFile=", "SqlToSqlEncoding=",
                                               "DestFields=id*integer**|born*datetime*yyyy-mm-dd*N/A"}));

    TTableDestOptions loaded;
    loaded.LoadFromFile(path, Section);
    EXPECT_TRUE(loaded.IsEqual(saved));
    EXPECT_EQ(loaded.TableOptions().LoadType, QStringLiteral("Upsert"));
    EXPECT_EQ(loaded.FieldDateFormat(1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(loaded.FieldNullMarker(1), QStringLiteral("N/A"));

    // Each change is applied to a fresh copy loaded from the same file and must make it unequal,
    // so every one of these settings takes part in IsEqual.
    struct Row { const char* Name; std::function<void(TTableDestOptions&)> Change; };
    const Row changes[] = {
        {"schema", [](TTableDestOptions& o) { o.SetSchema(QStringLiteral("dbo")); }},
        {"table", [](TTableDestOptions& o) { o.SetTableName(QStringLiteral("Other")); }},
        {"load type", [](TTableDestOptions& o) { o.SetLoadType(QStringLiteral("Update")); }},
        {"update key", [](TTableDestOptions& o) { o.SetUpdateKey(QStringLiteral("name")); }},
        {"sql file", [](TTableDestOptions& o) { o.SetSqlFile(QStringLiteral("/tmp/a.sql"), QString()); }},
        {"field map", [](TTableDestOptions& o) { o.AddField(QStringLiteral("name"), QString(), QString()); }},
    };
    for (const Row& row : changes) {
        SCOPED_TRACE(row.Name);
        TTableDestOptions other;
        other.LoadFromFile(path, Section);
        row.Change(other);
        EXPECT_FALSE(other.IsEqual(saved));
    }
}

TEST_F(TableDestTest, LoadTypeDefaultsAndTheUpdateKey)
{
    struct Row { QStringList Lines; QString Loaded; QString SavedLoadType; bool WritesKey; };
    // A missing LoadType loads as Append and saves as 0; 1 is Replace and 2 Update. UpdateKey=id
    // is saved back only in the row that loaded it.
    const Row rows[] = {
        {{"DestTable=Orders"}, "Append", "LoadType=0", false},
        {{"DestTable=Orders", "LoadType=1"}, "Replace", "LoadType=1", false},
        {{"DestTable=Orders", "LoadType=2", "UpdateKey=id"}, "Update", "LoadType=2", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Lines.join(QLatin1Char(' ')).toStdString());
        TTableDestOptions options;
        options.LoadFromFile(WriteSession(row.Lines), Section);
        EXPECT_EQ(options.TableOptions().LoadType, row.Loaded);
        const QString out = Dir.File(QStringLiteral("out.jif"));
        // Removed first so the check sees only what this row's save wrote.
        QFile::remove(out);
        options.SaveToFile(out, Section);
        const QStringList lines = SessionLines(out);
        EXPECT_TRUE(lines.contains(row.SavedLoadType)) << lines.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("UpdateKey=id")), row.WritesKey);
    }
    // A mode that is none of the four would run as another one.
    for (const QString value : {QStringLiteral("7"), QStringLiteral("x")}) {
        SCOPED_TRACE(value.toStdString());
        const QString file = WriteSession({QStringLiteral("DestTable=Orders"), QStringLiteral("LoadType=") + value});
        TTableDestOptions options;
        try {
            options.LoadFromFile(file, Section);
            // Reached only if LoadFromFile returned instead of throwing.
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), file + QStringLiteral(": LoadType=") + value
                                       + QStringLiteral(" is none of 0 (Append), 1 (Replace), 2 (Update), 3 (Upsert)."));
        }
    }
    // Saving an empty mode sets it to the one written.
    TTableDestOptions fresh;
    fresh.SaveToFile(Dir.File(QStringLiteral("fresh.jif")), Section);
    EXPECT_EQ(fresh.TableOptions().LoadType, QStringLiteral("Replace"));
}

// Older files used Schema, Table and Fields, with # in place of * between the parts of each field.
TEST_F(TableDestTest, LegacyKeysAndSeparators)
{
    TTableDestOptions options;
    options.LoadFromFile(WriteSession({"Schema=old", "Table=Orders", "Fields=id#Long##|born#DateTime#dd/mm/yyyy#-"}),
                         Section);
    EXPECT_EQ(options.SchemaOptions().Schema(), QStringLiteral("old"));
    EXPECT_EQ(options.TableOptions().TableName, QStringLiteral("Orders"));
    EXPECT_EQ(options.FieldNames(), (QStringList{"id", "born"}));
    EXPECT_EQ(options.FieldDateFormat(1), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(options.FieldNullMarker(1), QStringLiteral("-"));

    // Three parts: name, type, NULL marker.
    TTableDestOptions three;
    three.LoadFromFile(WriteSession({"DestTable=Orders", "DestFields=name*VARCHAR(20)*none"}), Section);
    // With three parts the third is the NULL marker, so no date format is set.
    EXPECT_EQ(three.FieldDateFormat(0), QString());
    EXPECT_EQ(three.FieldNullMarker(0), QStringLiteral("none"));

    // broken holds one field before a load whose second entry, "name", has no parts; the load
    // throws and the field list still holds only kept, so a failed load leaves the old fields.
    TTableDestOptions broken;
    broken.AddField(QStringLiteral("kept"), QString(), QString());
    EXPECT_EQ(ErrorOf([&] { broken.LoadFromFile(WriteSession({"DestFields=id*INTEGER|name"}), Section); }),
              QStringLiteral("TTableDestOptions.LoadFromFile, Parse Fields Error."));
    EXPECT_EQ(broken.FieldNames(), QStringList{QStringLiteral("kept")});
}

TEST_F(TableDestTest, RefreshReadsTheTableOrTheMappedFields)
{
    TTableDestOptions all;
    // Spaces around the table name are trimmed, as GetDestName shows. With no mapped fields,
    // Refresh takes every column in table order and no date formats.
    all.SetTableName(QStringLiteral(" Orders "));
    all.Refresh();
    EXPECT_EQ(all.TableStruct().FieldNames.List(), (QStringList{"id", "name", "born", "note"}));
    EXPECT_TRUE(all.TableStruct().DateFormats.IsEmpty());
    EXPECT_EQ(all.GetDestName(), QStringLiteral("Orders"));

    TTableDestOptions mapped;
    mapped.SetTableName(QStringLiteral("Orders"));
    mapped.SetLoadType(QStringLiteral("Update"));
    mapped.SetUpdateKey(QStringLiteral("id"));
    // The date format text "auto detect" is kept as given, and "0" becomes id's NULL marker.
    mapped.AddField(QStringLiteral("born"), QStringLiteral("auto detect"), QString());
    mapped.AddField(QStringLiteral("id"), QString(), QStringLiteral("0"));
    mapped.Refresh();
    TDBTableStruct& ts = mapped.TableStruct();
    // FieldNames keeps the mapping order born, id, while DBFieldNames lists all four table
    // columns.
    EXPECT_EQ(ts.FieldNames.List(), (QStringList{"born", "id"}));
    EXPECT_EQ(ts.DateFormats.Values(QStringLiteral("born")), QStringLiteral("auto detect"));
    EXPECT_EQ(ts.NullIfValues.Values(QStringLiteral("id")), QStringLiteral("0"));
    EXPECT_EQ(ts.LoadType, TLoadType::Update);
    EXPECT_EQ(ts.UpdateKey, QStringLiteral("id"));
    EXPECT_EQ(ts.DBFieldNames.Count(), 4);

    // A table changed between runs is read afresh.
    Exec(QStringLiteral("alter table Orders add column extra Long"));
    all.Refresh();
    EXPECT_EQ(all.TableStruct().FieldNames.Count(), 5);
}

TEST_F(TableDestTest, RefreshWithoutTableOrTarget)
{
    TTableDestOptions options;
    options.Refresh();  // no table: nothing to read, no database needed
    EXPECT_TRUE(options.TableStruct().FieldNames.IsEmpty());
    // Without any setting the load type is Replace.
    EXPECT_EQ(options.TableStruct().LoadType, TLoadType::Replace);

    options.SetTableName(QStringLiteral("Missing"));
    EXPECT_FALSE(ErrorOf([&] { options.Refresh(); }).isEmpty());

    // With a table name but no provider, Refresh throws this message naming the table.
    TTableDestOptions::SetTargetProvider(nullptr);
    EXPECT_EQ(ErrorOf([&] { options.Refresh(); }),
              QStringLiteral("TTableDestOptions.Refresh, no target database to read table Missing from."));
}

TEST_F(TableDestTest, PrepareConvertHandsTheEngineTheBoundAccessWriter)
{
    TTableDestOptions options;
    options.SetTableName(QStringLiteral("Orders"));
    options.SetLoadType(QStringLiteral("Append"));
    options.AddField(QStringLiteral("id"), QString(), QString());
    options.AddField(QStringLiteral("name"), QString(), QStringLiteral("-"));
    // PrepareConvert builds the writer for the Access target; the writer points at the options'
    // own table structure, not a copy, and takes the two mapped fields in order.
    options.PrepareConvert();
    TDataWriter* writer = options.DataWriter();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->ClassName(), QStringLiteral("TAccessWriter"));
    EXPECT_EQ(dynamic_cast<TDBWriter*>(writer)->TableStruct(), &options.TableStruct());
    EXPECT_EQ(writer->GetFieldNames().List(), (QStringList{"id", "name"}));

    // Writer call order: BeforeWork once, then per row NewRecord, SetValue by field index and
    // Write, then AfterWork.
    writer->BeforeWork();
    // The second row's "-" is name's NULL marker, so the database stores NULL there.
    const QStringList values[] = {{"1", "ann"}, {"2", "-"}};
    for (const QStringList& row : values) {
        writer->NewRecord();
        for (int c = 0; c < row.size(); ++c)
            writer->SetValue(c, row[c]);
        writer->Write();
    }
    writer->AfterWork();
    EXPECT_EQ(Rows(QStringLiteral("select id, name from Orders order by id")), (QStringList{"1|ann", "2|<null>"}));

    // After FreeWriters the options hold no writer.
    options.FreeWriters();
    EXPECT_EQ(options.DataWriter(), nullptr);
}

TEST_F(TableDestTest, SqlFileTakesTheStatementsAndTheTableStaysUntouched)
{
    // Row 9 is inserted first so the test can show that Replace, whose delete lands in the SQL
    // file, leaves the table as it was.
    Exec(QStringLiteral("insert into Orders (id, name) values (9, 'old')"));
    TTableDestOptions options;
    options.LoadFromFile(WriteSession({"DestTable=Orders", "LoadType=1", "SaveToSqlFile=" + Dir.File("out.sql"),
                                       "SqlToSqlEncoding=UTF-8", "DestFields=id*integer**|name*varchar(20)**"}),
                         Section);
    options.PrepareConvert();
    TDataWriter* writer = options.DataWriter();
    ASSERT_NE(writer, nullptr);
    // SaveToSqlFile being set selects an SQL writer in place of the Access one.
    EXPECT_EQ(writer->ClassName(), QStringLiteral("TSqlWriter"));
    writer->BeforeWork();
    writer->NewRecord();
    writer->SetValue(0, QStringLiteral("1"));
    writer->SetValue(1, QStringLiteral("ann"));
    writer->Write();
    writer->AfterWork();
    const QString sql = ReadFileText(Dir.File("out.sql"));
    // LoadType=1 (Replace) makes the file start with a delete statement before the inserted row.
    EXPECT_TRUE(sql.startsWith(QStringLiteral("delete from"))) << sql.toStdString();
    EXPECT_TRUE(sql.contains(QStringLiteral("ann"))) << sql.toStdString();
    EXPECT_EQ(Rows(QStringLiteral("select id, name from Orders")), QStringList{QStringLiteral("9|old")});
}

TEST_F(TableDestTest, DescriptionsNameTheDatabaseAndTheFields)
{
    TTableDestOptions options;
    // The trailing space is trimmed; a schema, also trimmed, goes before the table with a dot.
    options.SetTableName(QStringLiteral("Orders "));
    EXPECT_EQ(options.GetSetDescription(), QStringLiteral("DB: ") + DBFile + QStringLiteral(", Table: Orders"));
    options.SetSchema(QStringLiteral(" dbo "));
    EXPECT_EQ(options.GetSetDescription(), QStringLiteral("DB: ") + DBFile + QStringLiteral(", Table: dbo.Orders"));

    TTableDestOptions described;
    described.SetTableName(QStringLiteral("Orders"));
    described.AddField(QStringLiteral("id"), QString(), QString());
    described.AddField(QStringLiteral("born"), QString(), QString());
    described.Refresh();
    // GetDescription is CRLF-separated: the class line, a line not checked here, the mapped fields
    // with their field types, a header, then every table column with its database type text.
    const QStringList lines = described.GetDescription().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.value(0), QStringLiteral("DataConvertModel class TTableDestOptions"));
    EXPECT_EQ(lines.value(2), QStringLiteral("id=ftInteger"));
    EXPECT_EQ(lines.value(3), QStringLiteral("born=ftDateTime"));
    EXPECT_EQ(lines.value(4), QStringLiteral("Dest All Field DB Type:"));
    EXPECT_EQ(lines.value(5), QStringLiteral("id=integer"));
    // A table destination with mapped fields reports that it writes data.
    EXPECT_TRUE(described.WritesData());
}

TEST_F(TableDestTest, AddAllFieldsAutoDetectsTheDateFields)
{
    TTableDestOptions options;
    options.SetTableName(QStringLiteral("Orders"));
    options.Refresh();
    // AddAllFieldsAutoDetect needs the refreshed table: it maps every column and gives "auto
    // detect" only to the DateTime column born; Text lists key=value lines ended by CRLF.
    options.AddAllFieldsAutoDetect();
    EXPECT_EQ(options.FieldNames(), (QStringList{"id", "name", "born", "note"}));
    EXPECT_EQ(options.DateFormats().Text(), QStringLiteral("born=auto detect\r\n"));
}

TEST_F(TableDestTest, TableMatcherProposesFormatsForDateFieldsOnly)
{
    TTableDestOptions options;
    options.SetTableName(QStringLiteral("Orders"));
    options.Refresh();
    // After Refresh the matcher counts a field as a date field only when its column is DateTime;
    // an unknown name is not one.
    const TDateFormatMatcher& matcher = options.DateFormatMatcher();
    const QList<QStringList> rows = {{"1", "2024-01-31"}, {"2", "2024-02-29"}};
    EXPECT_TRUE(matcher.IsEnabled());
    EXPECT_TRUE(matcher.IsDateField(QStringLiteral("born")));
    EXPECT_FALSE(matcher.IsDateField(QStringLiteral("name")));
    EXPECT_FALSE(matcher.IsDateField(QStringLiteral("unknown")));
    // MatchFormat reads column 1 of the sample rows, the date strings, and proposes a format only
    // for born.
    EXPECT_FALSE(matcher.MatchFormat(QStringLiteral("born"), 1, rows).isEmpty());
    EXPECT_EQ(matcher.MatchFormat(QStringLiteral("name"), 1, rows), QString());
    EXPECT_EQ(matcher.GetFormatList().value(0), QStringLiteral("Auto Detect"));

    // The checked path keeps a date format only for date fields.
    options.AddFieldChecked(QStringLiteral("name"), QStringLiteral("yyyy-mm-dd"), QString());
    options.AddFieldChecked(QStringLiteral("born"), QStringLiteral("yyyy-mm-dd"), QString());
    EXPECT_EQ(options.DateFormats().Text(), QStringLiteral("born=yyyy-mm-dd\r\n"));
}

// A plain test with no fixture, so it registers the value parsers itself. The file matcher has no
// table to check, so every field counts as a date field and only a sample that parses as a date
// yields a format; the base matcher proposes nothing and lists no formats.
TEST(FileDateFormatMatcher, KeepsOnlyRealDateAnswers)
{
    RegisterValueParseClasses();
    TDateFormatParser parser;
    TFileDateFormatMatcher matcher(&parser);
    EXPECT_TRUE(matcher.IsDateField(QStringLiteral("anything")));
    struct Row { QString Sample; bool Found; };
    const Row rows[] = {{"2024-01-31", true}, {"hello", false}, {"", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Sample.toStdString());
        EXPECT_EQ(!matcher.MatchFormat(QStringLiteral("f"), 0, {{row.Sample}}).isEmpty(), row.Found);
    }
    TDateFormatMatcher neutral;
    EXPECT_EQ(neutral.MatchFormat(QStringLiteral("f"), 0, {{"2024-01-31"}}), QString());
    EXPECT_TRUE(neutral.GetFormatList().isEmpty());
}

TEST_F(TableDestTest, CreatedByItsRegisteredName)
{
    // Creation by the "unit.class" name works because SetUp registered the destination option
    // classes.
    auto options = TRttiUtil::CreateObjectAs<TDestOptions>(QStringLiteral("UTableDestOptions.TTableDestOptions"));
    EXPECT_EQ(options->ClassName(), QStringLiteral("TTableDestOptions"));
}

// The field map of the target page, over a real JSON-lines file as the source.
class FieldMapTest : public TableDestTest {
protected:
    // The base SetUp runs first for the database and provider; the matcher is then built over
    // Source and *Dest.
    void SetUp() override
    {
        TableDestTest::SetUp();
        Dest = std::make_unique<TTableDestOptions>();
        Matcher = std::make_unique<TFieldMapMatcher>(Source, *Dest);
    }
    void TearDown() override
    {
        // The matcher is released before Dest, which it was built over, and both before the base
        // TearDown clears the provider.
        Matcher.reset();
        Dest.reset();
        TableDestTest::TearDown();
    }

    // The source reads lines; the destination is table (created by sql when given).
    void Prepare(const QString& lines, const QString& sql, const QString& table)
    {
        const QString file = Dir.File(QStringLiteral("source.jsonl"));
        WriteFileText(file, lines);
        Source.SetFileName(file);
        Source.SetSublevel(2);
        Source.Refresh();
        // An empty sql creates no table, as the proposal test needs.
        if (!sql.isEmpty())
            Exec(sql);
        Dest->SetTableName(table);
        Dest->Refresh();
        // The matcher gets the table's column names, builds one row per source column, then
        // matches automatically.
        Matcher->SetDBFieldNames(Dest->TableStruct().DBFieldNames.List());
        Matcher->BuildRows();
        Matcher->AutoMatchIfReady();
    }
    // One entry per matcher row as TableField/Format/NullIf, e.g. created_at/yyyy-mm-dd/NULL; an
    // unmatched row gives //NULL.
    QStringList Fields() const
    {
        QStringList fields;
        for (const TFieldMapRow& row : Matcher->Rows())
            fields.append(row.TableField + QLatin1Char('/') + row.Format + QLatin1Char('/') + row.NullIf);
        return fields;
    }

    TJsonSourceOptions Source;
    std::unique_ptr<TTableDestOptions> Dest;
    std::unique_ptr<TFieldMapMatcher> Matcher;
};

TEST_F(FieldMapTest, MatchesByNameThenCleanedNameThenPosition)
{
    // Traced per row: id finds ID with case ignored and the nested created/at finds its cleaned
    // name created_at, with a date format proposed for the DateTime column; with no name match
    // three fields take three columns by position, and z, a Text column, gets no format; three
    // fields against four columns match nothing; x_y takes its column by name, so nested x/y,
    // cleaned to the same name, stays unmatched; duplicate names take _001 suffixes; two members
    // differing only in case leave ID to neither.
    const struct {
        const char* name;
        QString lines;
        QString sql;
        QStringList fields;
        QString problem;
    } rows[] = {
        {"name, case ignored, then cleaned name",
         QStringLiteral("{\"id\": 1, \"Name\": \"a\", \"created\": {\"at\": \"2020-01-31\"}}\n"),
         QStringLiteral("create table t (ID Long, name Text(20), created_at DateTime)"),
         {QStringLiteral("ID//NULL"), QStringLiteral("name//NULL"), QStringLiteral("created_at/yyyy-mm-dd/NULL")},
         QString()},
        {"by position when the counts match", QStringLiteral("{\"a\": 1, \"b\": 2, \"c\": \"2020-01-31\"}\n"),
         QStringLiteral("create table t (x Long, y Text(9), z Text(9))"),
         {QStringLiteral("x//NULL"), QStringLiteral("y//NULL"), QStringLiteral("z//NULL")}, QString()},
        {"no position match when they differ", QStringLiteral("{\"a\": 1, \"b\": 2, \"c\": 3}\n"),
         QStringLiteral("create table t (w Long, x Long, y Long, z Long)"),
         {QStringLiteral("//NULL"), QStringLiteral("//NULL"), QStringLiteral("//NULL")},
         QStringLiteral("please config field #1")},
        {"no second column on one field", QStringLiteral("{\"x_y\": 1, \"z\": 2, \"x\": {\"y\": 3}}\n"),
         QStringLiteral("create table t (x_y Long, z Long)"),
         {QStringLiteral("x_y//NULL"), QStringLiteral("z//NULL"), QStringLiteral("//NULL")},
         QStringLiteral("please config field #3")},
        {"the fields a proposal of these columns made", QStringLiteral("{\"ID\": 1, \"id\": 2, \"a b\": 3, \"a_b\": 4, \"pt-BR\": 5}\n"),
         QStringLiteral("create table t (ID Long, id_001 Long, a_b Long, a_b_001 Long, pt_BR Long)"),
         {QStringLiteral("ID//NULL"), QStringLiteral("id_001//NULL"), QStringLiteral("a_b//NULL"), QStringLiteral("a_b_001//NULL"),
          QStringLiteral("pt_BR//NULL")},
         QString()},
        {"letter case alone cannot tell two columns apart", QStringLiteral("{\"Id\": 1, \"iD\": 2}\n"),
         QStringLiteral("create table t (ID Long)"), {QStringLiteral("//NULL"), QStringLiteral("//NULL")},
         QStringLiteral("please config field #1: Members \"Id\" and \"iD\" both match field ID without regard to letter case, "
                        "and nothing tells which one it holds.")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // All rows reuse table t, so it is dropped before each.
        Exec(QStringLiteral("drop table if exists t"));
        Prepare(r.lines, r.sql, QStringLiteral("t"));
        EXPECT_EQ(Fields(), r.fields);
        EXPECT_EQ(Matcher->Validate().Message, r.problem);
    }
}

TEST_F(FieldMapTest, SavingKeepsIncludedRowsAndDateFormatsOfDateFieldsOnly)
{
    Prepare(QStringLiteral("{\"id\": 1, \"skip\": 0, \"born\": \"2020-01-31\", \"name\": \"a\"}\n"),
            QStringLiteral("create table t (id Long, skip Long, born DateTime, name Text(20))"), QStringLiteral("t"));
    // Row 1, skip, is left out; row 3, name, a Text column, gets a date format that saving must
    // drop.
    Matcher->Rows()[1].Include = false;
    Matcher->Rows()[3].Format = QStringLiteral("yyyy-mm-dd");  // typed on a text field
    Matcher->UpdateOptions();
    // Source indexes keep their original numbers, while destination fields are renumbered: index 1
    // is now born, which keeps the format auto matching proposed for its DateTime column.
    EXPECT_EQ(Source.SelectedIndexes(), QList<int>({0, 2, 3}));
    EXPECT_EQ(Dest->FieldNames(), QStringList({QStringLiteral("id"), QStringLiteral("born"), QStringLiteral("name")}));
    EXPECT_EQ(Dest->FieldDateFormat(1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(Dest->FieldDateFormat(2), QString());
    // Each row's NULL marker defaults to NULL.
    EXPECT_EQ(Dest->FieldNullMarker(0), QStringLiteral("NULL"));
    // An excluded column is refused as the update key.
    EXPECT_EQ(Matcher->CheckUpdateKey(QStringLiteral("skip")), QStringLiteral("Please check Update Key: skip"));
    EXPECT_EQ(Matcher->CheckUpdateKey(QStringLiteral("id")), QString());
}

// The create-table dialog's proposal, accepted without a window.
TEST_F(FieldMapTest, ProposalCreatesTheTableTheDialogWouldPropose)
{
    // No sql and no table name: Prepare reads only the source, and the destination has no table to
    // refresh.
    Prepare(QStringLiteral("{\"Order Date\": \"2020-01-31\", \"ID\": 1, \"id\": 2, \"ok\": true}\n"), QString(), QString());
    TSourceTableProposal proposal(Source);
    // Traced: my-table becomes my_table, "Order Date" Order_Date, the second id id_001, a date
    // string datetime and true yesno.
    proposal.SetTableName(QStringLiteral("my-table"));
    TDestTableCreator creator(*DBFactory);
    creator.SetSource(&proposal);
    TAcceptProposalView view;
    creator.SetView(&view);
    ASSERT_TRUE(creator.CreateTable());
    EXPECT_EQ(creator.GetTableName(), QStringLiteral("my_table"));
    EXPECT_TRUE(view.OutcomeText().startsWith(QStringLiteral(
        "Table created.\r\ncreate table [my_table] (\r\n[Order_Date] datetime,\r\n[ID] integer,\r\n[id_001] integer,\r\n[ok] yesno\r\n)")))
        << view.OutcomeText().toStdString();
    // The table exists now: the engine's refusal reaches the caller.
    EXPECT_FALSE(ErrorOf([&] { creator.CreateTable(); }).isEmpty());
}

}  // namespace
