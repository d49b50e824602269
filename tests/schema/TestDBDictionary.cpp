// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBDictionary.h"
#include "UAccessEngine.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "USchemaClassInit.h"
#include "UTableInfo.h"
#include "UUniConnection.h"
#include "UUniSqlExecutor.h"

#include <gtest/gtest.h>

namespace {


// One engine file with a table of every Access column type.
class DBDictionary : public ::testing::Test {
protected:
    // Each test gets a new database file in its own TTestDir. The log is cleared after Initialize,
    // so the log checks see nothing left over from earlier tests.
    void SetUp() override
    {
        RegisterSchemaClasses();
        TDebugHelper::Initialize();
        TDebugHelper::Clear();
        const QString file = FDir.File(QStringLiteral("dict.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        FConnection.SetProviderName(QStringLiteral("Access"));
        FConnection.SetDatabase(file);
        FConnection.Open();
        // Orders has one column per Access type and a counter ID as primary key. It also has
        // columns the tests look up: Name is not null, Code gets a unique index, and Qty with
        // Small gets a two-column index.
        FConnection.ExecSQL(QStringLiteral(
            "create table [Orders] ([ID] Counter, [Name] Text(255) not null, [Code] Char(10), [Note] Memo,"
            " [Qty] Integer, [Small] Short, [Tiny] Byte, [Price] Currency, [Amount] Decimal(10,2),"
            " [Ratio] Double, [R] Single, [When] DateTime, [Flag] YesNo, [Pic] LongBinary,"
            " CONSTRAINT [pk_orders] PRIMARY KEY([ID]))"));
        FConnection.ExecSQL(QStringLiteral("create unique index [ux_code] on [Orders] ([Code])"));
        FConnection.ExecSQL(QStringLiteral("create index [ix_qty] on [Orders] ([Qty], [Small])"));
        // Items has a declared key on Sku and no ID column. Loose has no key at all and a quoted
        // default on B.
        FConnection.ExecSQL(QStringLiteral(
            "create table [Items] ([Name] Text(50), [Sku] Text(20), CONSTRAINT [pk_items] PRIMARY KEY([Sku]))"));
        FConnection.ExecSQL(QStringLiteral("create table [Loose] ([A] Integer, [B] Text(5) default 'n/a')"));
        FConnection.ExecSQL(QStringLiteral("create view [BigOrders] as select [ID], [Name] from [Orders] where [Qty] > 10"));
        // The dictionary is given the connection only after all the tables and the view exist.
        FDictionary.SetConnection(&FConnection);
    }

    TTestDir FDir;
    TUniConnection FConnection;
    TAccessDBDictionary FDictionary;
};

struct TColumnRow { const char* name; const char* type; };
// These are the type texts the engine reports, not the words in the create statement. Text and
// Char both become varchar(n), Memo becomes longchar, Short becomes smallint, Single becomes real,
// and YesNo becomes bit.
const TColumnRow OrderColumns[] = {
    {"ID", "counter"},       {"Name", "varchar(255)"}, {"Code", "varchar(10)"}, {"Note", "longchar"},
    {"Qty", "integer"},      {"Small", "smallint"},    {"Tiny", "byte"},        {"Price", "currency"},
    {"Amount", "decimal(10,2)"}, {"Ratio", "double"},  {"R", "real"},           {"When", "datetime"},
    {"Flag", "bit"},         {"Pic", "longbinary"},
};

TEST_F(DBDictionary, FieldTypesAsTypeTexts)
{
    auto types = FDictionary.GetDBFieldTypes(QString(), QStringLiteral("Orders"));
    // The count must match exactly, and index i pairs each name with its type. So the field types
    // must come back in the order the columns were created.
    ASSERT_EQ(types->Count(), static_cast<int>(std::size(OrderColumns)));
    for (int i = 0; i < types->Count(); ++i) {
        SCOPED_TRACE(OrderColumns[i].name);
        EXPECT_EQ(types->Names(i), QLatin1String(OrderColumns[i].name));
        EXPECT_EQ(types->ValueFromIndex(i), QLatin1String(OrderColumns[i].type));
    }
    // The logged call names the schema and table joined by a dot. With an empty schema that gives
    // ".Orders".
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("TDBDictionary.GetDBFieldTypes: .Orders")));
}

TEST_F(DBDictionary, TableInfoWithIndexesAndTheIdKey)
{
    // The table is asked for in lower case. TableName keeps the caller's spelling, while field
    // names come back as they were created.
    auto info = FDictionary.GetTableInfo(QString(), QStringLiteral("orders"));
    EXPECT_EQ(info->TableName, QStringLiteral("orders"));
    ASSERT_EQ(info->FieldNames.Count(), static_cast<int>(std::size(OrderColumns)));
    for (int i = 0; i < info->FieldNames.Count(); ++i) {
        SCOPED_TRACE(OrderColumns[i].name);
        EXPECT_EQ(info->FieldNames[i], QLatin1String(OrderColumns[i].name));
        EXPECT_EQ(info->FieldTypes.Values(info->FieldNames[i]), QLatin1String(OrderColumns[i].type));
    }
    EXPECT_TRUE(info->IsNotNull(QStringLiteral("Name")));
    EXPECT_FALSE(info->IsNotNull(QStringLiteral("Qty")));
    // A nullable column is still listed in NotNulls, with the value "0".
    EXPECT_EQ(info->NotNulls.Values(QStringLiteral("Qty")), QStringLiteral("0"));
    EXPECT_EQ(info->IndexTypes.Values(QStringLiteral("ux_code")), QStringLiteral("UNIQUE"));
    EXPECT_EQ(info->IndexTypes.Values(QStringLiteral("ix_qty")), QStringLiteral("NON_UNIQUE"));
    EXPECT_EQ(info->IndexColumns.Values(QStringLiteral("ix_qty")), QStringLiteral("Qty,Small"));
    EXPECT_EQ(info->IndexColumns.Values(QStringLiteral("ux_code")), QStringLiteral("Code"));
    // PrimaryKeys is a name=value list whose Text() ends each entry with CRLF. The log lines show
    // the key was reached by the id-column guess in GetConstraints.
    EXPECT_EQ(info->PrimaryKeys.Text(), QStringLiteral("ID=-1\r\n"));
    const QString log = TDebugHelper::GetLogText();
    EXPECT_TRUE(log.contains(QStringLiteral("TDBDictionary.GetTableInfo: .orders")));
    EXPECT_TRUE(log.contains(QStringLiteral("TAccessDBDictionary.GetConstraints: .orders")));
    EXPECT_TRUE(log.contains(QStringLiteral("TAccessDBDictionary.GetConstraints: guess pk is id column.")));
}

TEST_F(DBDictionary, PrimaryKeyGuessWithoutAnIdColumn)
{
    struct TRow { const char* table; const char* keys; };
    const TRow rows[] = {{"Items", "Sku=-1\r\n"}, {"Loose", ""}};
    // The default comes back as the SQL literal, quotes included.
    EXPECT_EQ(FDictionary.GetTableInfo(QString(), QStringLiteral("Loose"))->DefaultValues.Values(QStringLiteral("B")),
              QStringLiteral("'n/a'"));
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.table);
        // The log is cleared for each row, so a guess logged for another table cannot make this
        // row pass or fail.
        TDebugHelper::Clear();
        auto info = FDictionary.GetTableInfo(QString(), QLatin1String(row.table));
        // Items gets Sku from its declared key, and Loose gets an empty list.
        EXPECT_EQ(info->PrimaryKeys.Text(), QLatin1String(row.keys));
        EXPECT_FALSE(TDebugHelper::GetLogText().contains(QStringLiteral("guess pk is id column.")));
    }
}

TEST_F(DBDictionary, UniqueColumnsAreSingleColumnUniqueIndexes)
{
    auto unique = FDictionary.GetUniqueColumns(QString(), QStringLiteral("Orders"));
    // Code has a one-column unique index. Qty and Small share a non-unique index, so neither one
    // counts.
    EXPECT_GE(unique->IndexOf(QStringLiteral("Code")), 0);
    EXPECT_LT(unique->IndexOf(QStringLiteral("Qty")), 0);
    EXPECT_LT(unique->IndexOf(QStringLiteral("Small")), 0);
}

TEST_F(DBDictionary, TablesFieldNamesAndDescription)
{
    QStringList tables = FDictionary.GetTables(QString())->List();
    tables.sort();
    EXPECT_EQ(tables, (QStringList{"Items", "Loose", "Orders"}));
    EXPECT_EQ(FDictionary.GetViews(QString())->List(), QStringList{QStringLiteral("BigOrders")});
    // Access has no schemas, so the list is empty and the default schema is an empty string. The
    // description and database name are both the file path.
    EXPECT_TRUE(FDictionary.GetSchemas()->IsEmpty());
    EXPECT_EQ(FDictionary.GetDefaultSchema(), QString());
    EXPECT_EQ(FDictionary.GetDatabaseDescription(), FConnection.Database());
    EXPECT_EQ(FDictionary.DatabaseName(), FConnection.Database());
    EXPECT_EQ(FDictionary.ProviderName(), QStringLiteral("Access"));
    EXPECT_EQ(FDictionary.GetFieldNames(QString(), QStringLiteral("Loose"))->List(), (QStringList{"A", "B"}));
    EXPECT_TRUE(FDictionary.CanCountRecords(QStringLiteral("Loose")));
}

TEST_F(DBDictionary, FieldNamesOfAMissingTableAreEmptyAndLogged)
{
    // A missing table gives an empty list rather than an error. The log shows the probe query,
    // whose where 1=0 returns no rows.
    EXPECT_TRUE(FDictionary.GetFieldNames(QString(), QStringLiteral("Nope"))->IsEmpty());
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(
        QStringLiteral("TDBDictionary.GetFieldNames: select * from [Nope] where 1=0")));
}

TEST_F(DBDictionary, MetadataErrorsReachTheCaller)
{
    // A closed connection is opened again by a metadata read; a vanished file cannot be.
    FConnection.Close();
    // The file is gone, so the reopen that a metadata read attempts fails. ErrorOf returns that
    // message, and a non-empty message shows the error reached the caller.
    QFile::remove(FConnection.Database());
    EXPECT_FALSE(ErrorOf([&] { FDictionary.GetTables(QString()); }).isEmpty());
    EXPECT_FALSE(ErrorOf([&] { FDictionary.GetTableInfo(QString(), QStringLiteral("Orders")); }).isEmpty());
}

TEST_F(DBDictionary, ScriptStopsAtTheFirstFailingStatement)
{
    TUniSqlExecutor executor(&FConnection);
    // Statements are split at ";\r\n" and run one after another.
    EXPECT_TRUE(executor.ExecSql(QStringLiteral("insert into [Loose] ([A]) values (1);\r\ninsert into [Loose] ([A]) values (2)")));
    const QString error = ErrorOf([&] {
        // The second statement puts text into an Integer column and fails, so the statement after
        // it never runs.
        executor.ExecSql(QStringLiteral("insert into [Loose] ([A]) values (3);\r\n"
                                        "insert into [Loose] ([A]) values ('not a number');\r\n"
                                        "insert into [Loose] ([A]) values (5)"));
    });
    EXPECT_FALSE(error.isEmpty());
    TUniConnection& c = FConnection;
    // The row inserted before the failure is still there, so statements that ran before a failing
    // one are not rolled back.
    EXPECT_EQ(c.ExecSQL(QStringLiteral("update [Loose] set [B] = 'x'")), 3);  // 1, 2 and 3, not 5
    EXPECT_TRUE(executor.ExecSql(QStringLiteral("delete from [Loose]")));
    // The executor writes each statement it runs to the debug log.
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("delete from [Loose]")));
}

}  // namespace
