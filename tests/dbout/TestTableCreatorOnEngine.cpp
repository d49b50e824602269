// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessEngine.h"
#include "UAccessWriter.h"
#include "UCreateTableCommand.h"
#include "UDBConvertObjectFactory.h"
#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UDBOutClasses.h"
#include "UDBTableStructBinding.h"
#include "UDestTableCreator.h"
#include "UException.h"
#include "UTableCreateHelper.h"
#include "UTableCreator.h"
#include "UTableInfo.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>

namespace {

// The dialog stand-in: applies an edit, then presses OK once.
class TPressOk : public TCreateTableView {
public:
    // No edit by default, so the proposed design is created unchanged.
    std::function<void(TCreateTableDesign&)> Edit = [](TCreateTableDesign&) {};
    TCreateTableCommand::TOutcome Outcome;
    // The edit is applied to the command's design before Create is called once. The outcome is
    // kept for the test to inspect, and its Created flag is the dialog's result.
    bool ShowModal(TCreateTableCommand& command) override
    {
        Edit(command.Design());
        Outcome = command.Create();
        return Outcome.Created;
    }
};

// Proposes a table name with a space and two columns, ID and id, that clash without regard to
// case. Refreshed counts the RefreshFieldTypes calls.
class TSourceStandIn : public TTableSourceProposal {
public:
    QString ProposedTableName() override { return QStringLiteral("order lines"); }
    void RefreshFieldTypes() override { ++Refreshed; }
    TStringList GetFieldTypeNames() override
    {
        return TStringList(QStringList{QStringLiteral("ID=ftInteger"), QStringLiteral("id=ftString"),
                                       QStringLiteral("Order Date=ftDateTime"), QStringLiteral("price=ftFloat"),
                                       QStringLiteral("note=ftMemo")});
    }
    int Refreshed = 0;
};

class TTableCreatorOnEngine : public ::testing::Test {
protected:
    // Each test gets a fresh database file in its own test directory, opened through an Access
    // factory.
    void SetUp() override
    {
        RegisterDBOutClasses();
        const QString file = FDir.File(QStringLiteral("t.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        FFactory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        FFactory->Connection().SetDatabase(file);
        FFactory->Connection().Open();
    }

    // FFactory is declared after FDir, so the factory and its connection are destroyed before the
    // directory object.
    TTestDir FDir;
    std::unique_ptr<TDBObjectFactory> FFactory;
};

// The proposed "order lines" becomes order_lines, id becomes id_001 after ID, and Order Date
// becomes Order_Date. The index in the edit must therefore name the cleaned column.
TEST_F(TTableCreatorOnEngine, CreatesTheProposedTargetTable)
{
    TSourceStandIn source;
    TPressOk view;
    view.Edit = [](TCreateTableDesign& d) {
        d.Columns[0].NotNull = true;
        d.Columns[0].PrimaryKey = true;
        d.Indexes = {{QStringLiteral("ix_date"), QStringLiteral("Order_Date"), QStringLiteral("NON_UNIQUE")}};
    };
    TDestTableCreator creator(*FFactory);
    creator.SetSource(&source);
    creator.SetView(&view);
    ASSERT_TRUE(creator.CreateTable());
    // CreateTable refreshes the source's field types exactly once.
    EXPECT_EQ(source.Refreshed, 1);
    EXPECT_EQ(creator.GetTableName(), QStringLiteral("order_lines"));
    EXPECT_TRUE(view.Outcome.Text.startsWith(QStringLiteral("Table created.\r\ncreate table [order_lines] (\r\n")))
        << view.Outcome.Text.toStdString();

    const auto info = FFactory->GetDictionary().GetTableInfo(QString(), QStringLiteral("order_lines"));
    EXPECT_EQ(info->FieldNames.List(), (QStringList{QStringLiteral("ID"), QStringLiteral("id_001"), QStringLiteral("Order_Date"),
                                                    QStringLiteral("price"), QStringLiteral("note")}));
    EXPECT_TRUE(info->IsNotNull(QStringLiteral("ID")));
    EXPECT_EQ(info->IndexColumns.Values(QStringLiteral("ix_date")), QStringLiteral("Order_Date"));

    // The new table takes rows through the writer the convert factory makes.
    TDBConvertObjectFactory convert;
    convert.SetConnection(&FFactory->Connection());
    auto writer = convert.CreateWriterAs<TAccessWriter>();
    TDBTableStruct ts;
    SetDBObjectFactory(ts, *FFactory);
    ts.TableName = QStringLiteral("order_lines");
    ts.LoadType = TLoadType::Append;
    // The table struct is filled from the database's column list of order_lines, then bracketed by
    // BeforeWork and AfterWork around one Write.
    ts.FillStruct();
    writer->SetTableStruct(&ts);
    writer->BeforeWork();
    const QStringList row{QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("2020-01-31 10:00:00"),
                          QStringLiteral("2.5"), QStringLiteral("long")};
    for (int c = 0; c < row.size(); ++c)
        writer->SetValue(c, row[c]);
    writer->Write();
    writer->AfterWork();
    // A delete count of 1 shows that the written row reached the table.
    EXPECT_EQ(FFactory->Connection().ExecSQL(QStringLiteral("delete from [order_lines] where [ID]=1")), 1);
}

// The table already exists, so the engine refuses the create and the exception reaches
// CreateTable's caller.
TEST_F(TTableCreatorOnEngine, ADatabaseErrorReachesTheCaller)
{
    FFactory->Connection().ExecSQL(QStringLiteral("create table [Orders] ([id] Integer)"));
    TPressOk view;
    view.Edit = [](TCreateTableDesign& d) {
        d.TableName = QStringLiteral("Orders");
        d.InsertColumn(0);
        d.Columns[0].Name = QStringLiteral("id");
        d.Columns[0].DataType = QStringLiteral("Integer");
    };
    TNewTableCreator creator(*FFactory);
    creator.SetView(&view);
    EXPECT_THROW(creator.CreateTable(), Exception);
}

// TNewTableCreator starts with an empty design. The expected text shows the primary key as a named
// constraint pk_Orders after the columns.
TEST_F(TTableCreatorOnEngine, ANewTableFromTheDatabaseTools)
{
    TPressOk view;
    view.Edit = [](TCreateTableDesign& d) {
        EXPECT_TRUE(d.Columns.empty());
        EXPECT_TRUE(d.TableName.isEmpty());
        d.TableName = QStringLiteral("Orders");
        d.Columns = {{QStringLiteral("id"), QStringLiteral("Integer"), QString(), true, true, false},
                     {QStringLiteral("name"), QStringLiteral("Text(255)")}};
    };
    TNewTableCreator creator(*FFactory);
    creator.SetView(&view);
    ASSERT_TRUE(creator.CreateTable());
    EXPECT_EQ(creator.TableName(), QStringLiteral("Orders"));
    EXPECT_EQ(view.Outcome.Text, QStringLiteral("Table created.\r\ncreate table [Orders] (\r\n[id] Integer not null ,\r\n"
                                                "[name] Text(255),\r\nCONSTRAINT pk_Orders PRIMARY KEY([id])\r\n)\r\n"));
    const auto info = FFactory->GetDictionary().GetTableInfo(QString(), QStringLiteral("Orders"));
    EXPECT_TRUE(info->IsPrimaryKey(QStringLiteral("id")));
    // Refused input never reaches the database.
    view.Edit = [](TCreateTableDesign& d) { d.TableName = QStringLiteral("my-table"); };
    EXPECT_FALSE(creator.CreateTable());
    EXPECT_EQ(view.Outcome.Problem.Message, QStringLiteral("Table Name can not contain char \" -  \"."));
}

}  // namespace
