// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBOutClasses.h"
#include "UDestOptionsClassInit.h"
#include "UImportDefaults.h"
#include "UUniConnection.h"
#include "UValueParseClassInit.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new Access database file in its own test directory, logged on through a
// factory, with three empty tables whose names are the ones FindTable is expected to return.
class ImportDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterValueParseClasses();
        RegisterDBConnClasses();
        RegisterDBOutClasses();
        RegisterDestOptionsClasses();
        const QString file = Dir.File(QStringLiteral("target.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        Factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        ASSERT_TRUE(Factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file})));
        // The brackets in the statement let the table name "Order Lines" keep its space.
        for (const char* table : {"my_table", "Orders", "Order Lines"})
            Factory->Connection().ExecSQL(QStringLiteral("create table [%1] (id Long)").arg(QLatin1String(table)));
    }

    TTestDir Dir;
    std::unique_ptr<TDBObjectFactory> Factory;
};

// The wizard's target page and import= find a source's table alike: by its
// name, else by the name a new table for it would get.
TEST_F(ImportDefaultsTest, FindsTheTableBySourceNameThenByCleanedName)
{
    // Traced: "orders" finds Orders with the case ignored; "my-table" and "my table" find no table
    // by name and fall back to my_table; "pets" and the empty name give an empty result.
    const struct {
        const char* wanted;
        const char* table;
    } rows[] = {
        {"Orders", "Orders"},       {"orders", "Orders"},     {"my-table", "my_table"}, {"my table", "my_table"},
        {"Order Lines", "Order Lines"}, {"pets", ""},         {"", ""},
    };
    const TImportDefaults defaults(*Factory);
    for (const auto& row : rows)
        EXPECT_EQ(defaults.FindTable(QString(), QLatin1String(row.wanted)), QLatin1String(row.table)) << row.wanted;
}

// Update and Upsert offer the table's unique columns first.
TEST_F(ImportDefaultsTest, UpdateKeyCandidatesPutTheUniqueColumnsFirst)
{
    // The primary key column code comes last in the table but first in the expected list; name and
    // born follow in table order.
    Factory->Connection().ExecSQL(
        QStringLiteral("create table Keys (name Text(10), born DateTime, code Long, CONSTRAINT pk PRIMARY KEY (code))"));
    EXPECT_EQ(TImportDefaults::UpdateKeyCandidates(Factory->GetDictionary(), QString(), QStringLiteral("Keys")),
              (QStringList{"code", "name", "born"}));
}

}  // namespace
