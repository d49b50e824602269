/*
 * Exercises matching of a JSON-lines source's fields to the columns of an Access table in a
 * temporary file, then saving the matches back into source and destination options. The fixture
 * registers classes, logs on and installs a static target provider that returns this fixture's two
 * factories. Prepare fixes the order: the source is read, the table is optionally created, the
 * destination is refreshed, and then the matcher gets the table's columns, builds rows and
 * auto-matches. TearDown drops the matcher before the destination it was given and clears the
 * provider, so no later test reaches this fixture's objects.
 */
#include "TestUtil.h"

#include "UAccessEngine.h"
#include "UCreateTableCommand.h"
#include "UDBConvertObjectFactory.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBOutClasses.h"
#include "UDestOptionsClassInit.h"
#include "UException.h"
#include "UFieldMapMatcher.h"
#include "UJsonSourceOptions.h"
#include "USourceTableProposal.h"
#include "UTableDestOptions.h"
#include "UUniConnection.h"
#include "UValueParseClassInit.h"
#include "UAccessDBClassInit.h"

#include <gtest/gtest.h>

namespace {

// A real database as the target, a real JSON-lines file as the source.
class FieldMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterValueParseClasses();
        RegisterDBConnClasses();
        RegisterDBOutClasses();
        RegisterDestOptionsClasses();
        const QString db = Dir.File(QStringLiteral("target.accdb"));
        AccessEngine::CreateDatabaseFile(db);
        DBFactory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        // Logon takes a parameter list of "name=value" lines; the database parameter points at the
        // new file.
        ASSERT_TRUE(DBFactory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + db})));
        ConvertFactory.SetConnection(&DBFactory->Connection());
        // The provider captures this, which is why TearDown sets it back to nullptr.
        TTableDestOptions::SetTargetProvider([this] { return TTableDestTarget{DBFactory.get(), &ConvertFactory}; });
        Dest = std::make_unique<TTableDestOptions>();
        // The matcher is built last because it is given both the source and the destination.
        Matcher = std::make_unique<TFieldMapMatcher>(Source, *Dest);
    }
    // Members are reset in this order because the matcher refers to Dest.
    void TearDown() override
    {
        Matcher.reset();
        Dest.reset();
        TTableDestOptions::SetTargetProvider(nullptr);
    }

    // The source reads lines; the destination is table (created by sql when given).
    void Prepare(const QString& lines, const QString& sql, const QString& table)
    {
        const QString file = Dir.File(QStringLiteral("source.jsonl"));
        WriteFileText(file, lines);
        Source.SetFileName(file);
        // The first test expects nested objects to be read, for example created.at matched to
        // created_at.
        Source.SetSublevel(2);
        Source.Refresh();
        if (!sql.isEmpty())
            DBFactory->Connection().ExecSQL(sql);
        Dest->SetTableName(table);
        Dest->Refresh();
        Matcher->SetDBFieldNames(Dest->TableStruct().DBFieldNames.List());
        Matcher->BuildRows();
        Matcher->AutoMatchIfReady();
    }
    // Each row becomes "table field/format/NULLIF", for example "created_at/yyyy-mm-dd/NULL". An
    // unmatched row shows "//NULL".
    QStringList Fields() const
    {
        QStringList fields;
        for (const TFieldMapRow& row : Matcher->Rows())
            fields.append(row.TableField + QLatin1Char('/') + row.Format + QLatin1Char('/') + row.NullIf);
        return fields;
    }

    TTestDir Dir;
    std::unique_ptr<TDBObjectFactory> DBFactory;
    TDBConvertObjectFactory ConvertFactory;
    TJsonSourceOptions Source;
    std::unique_ptr<TTableDestOptions> Dest;
    std::unique_ptr<TFieldMapMatcher> Matcher;
};

// Matching tries the name without case, then the cleaned name, then position when the counts are
// equal. With 3 fields and 4 columns nothing matches, and validation asks for field #1. Two fields
// landing on x_y are reported as a duplicate.
TEST_F(FieldMapTest, MatchesByNameThenCleanedNameThenPosition)
{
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
        {"two columns on one field", QStringLiteral("{\"x_y\": 1, \"z\": 2, \"x\": {\"y\": 3}}\n"),
         QStringLiteral("create table t (x_y Long, z Long)"),
         {QStringLiteral("x_y//NULL"), QStringLiteral("z//NULL"), QStringLiteral("x_y//NULL")},
         QStringLiteral("field #3 should not same as field #1 please change it.")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Each case recreates table t from its own SQL.
        DBFactory->Connection().ExecSQL(QStringLiteral("drop table if exists t"));
        Prepare(r.lines, r.sql, QStringLiteral("t"));
        EXPECT_EQ(Fields(), r.fields);
        EXPECT_EQ(Matcher->Validate().Message, r.problem);
    }
}

// Row 1 is excluded, so the source keeps indexes 0, 2 and 3, and the destination keeps three
// names. The format typed on the text column name is dropped while born keeps its format. An
// excluded column is refused as update key.
TEST_F(FieldMapTest, SavingKeepsIncludedRowsAndDateFormatsOfDateFieldsOnly)
{
    Prepare(QStringLiteral("{\"id\": 1, \"skip\": 0, \"born\": \"2020-01-31\", \"name\": \"a\"}\n"),
            QStringLiteral("create table t (id Long, skip Long, born DateTime, name Text(20))"), QStringLiteral("t"));
    Matcher->Rows()[1].Include = false;
    Matcher->Rows()[3].Format = QStringLiteral("yyyy-mm-dd");  // typed on a text field
    Matcher->UpdateOptions();
    EXPECT_EQ(Source.SelectedIndexes(), QList<int>({0, 2, 3}));
    EXPECT_EQ(Dest->FieldNames(), QStringList({QStringLiteral("id"), QStringLiteral("born"), QStringLiteral("name")}));
    EXPECT_EQ(Dest->FieldDateFormat(1), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(Dest->FieldDateFormat(2), QString());
    EXPECT_EQ(Dest->FieldNullMarker(0), QStringLiteral("NULL"));
    EXPECT_EQ(Matcher->CheckUpdateKey(QStringLiteral("skip")), QStringLiteral("Please check Update Key: skip"));
    EXPECT_EQ(Matcher->CheckUpdateKey(QStringLiteral("id")), QString());
}

// The create-table dialog's proposal, accepted without a window.
TEST_F(FieldMapTest, ProposalCreatesTheTableTheDialogWouldPropose)
{
    // An empty SQL and an empty table name leave the destination without a table, so the proposal
    // decides the design.
    Prepare(QStringLiteral("{\"Order Date\": \"2020-01-31\", \"ID\": 1, \"id\": 2, \"ok\": true}\n"), QString(), QString());
    TSourceTableProposal proposal(Source);
    proposal.SetTableName(QStringLiteral("my-table"));
    TDestTableCreator creator(*DBFactory);
    creator.SetSource(&proposal);
    TAcceptProposalView view;
    creator.SetView(&view);
    ASSERT_TRUE(creator.CreateTable());
    EXPECT_EQ(creator.GetTableName(), QStringLiteral("my_table"));
    // The proposal cleans "my-table" to my_table and renames the duplicate id to id_001. The JSON
    // true value gives a yesno column.
    EXPECT_TRUE(view.OutcomeText().startsWith(QStringLiteral(
        "Table created.\r\ncreate table [my_table] (\r\n[Order_Date] datetime,\r\n[ID] integer,\r\n[id_001] integer,\r\n[ok] yesno\r\n)")))
        << view.OutcomeText().toStdString();
    // The table exists now: the engine's refusal reaches the caller.
    EXPECT_FALSE(ErrorOf([&] { creator.CreateTable(); }).isEmpty());
}

}  // namespace
