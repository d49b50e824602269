// SPDX-License-Identifier: MIT
#include "DacTestUtil.h"

#include "UAccessSelectSource.h"

TEST(AccessSelectSource, OnlyASelectOverOneTableHasASource)
{
    const struct {
        const char* Sql;
        const char* Table;
    } cases[] = {
        {"select * from Orders", "Orders"},
        {"  SELECT a, b FROM [Order Lines] o WHERE a = 1 ORDER BY b;", "Order Lines"},
        {"select top 5 * from T as x order by 1", "T"},
        {"select * from T where id in (select id from U join V on U.a = V.a)", "T"},
        {"select * from A, B", ""},
        {"select * from A inner join B on A.id = B.id", ""},
        {"select distinct a from T", ""},
        {"select a, count(*) from T group by a", ""},
        {"select a from T union select a from U", ""},
        {"select * from (select * from T)", ""},
        {"select a into U from T", ""},
        {"insert into T values (1)", ""},
        {"select 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        EXPECT_EQ(SingleTableSource(QLatin1String(c.Sql)).Table, QLatin1String(c.Table));
    }
}

class UniQueryEditTest : public AccessDbTest {
protected:
    void SetUp() override
    {
        AccessDbTest::SetUp();
        Exec(QStringLiteral("create table Keyed ([Id] Long, [Name] Text(20), [Qty] Long, CONSTRAINT pk PRIMARY KEY ([Id]))"));
        Exec(QStringLiteral("create table Plain ([Name] Text(20), [Qty] Long, [rowid] Text(5))"));
        for (const char* sql : {"insert into Keyed values (7, 'a', 1)", "insert into Keyed values (9, 'b', 2)",
                                "insert into Plain values ('a', 1, 'r1')", "insert into Plain values ('b', 2, 'r2')"})
            Exec(QLatin1String(sql));
    }

    // Opens the statement writable and moves to its row-th row.
    void OpenAt(TUniQuery& query, const QString& sql, int row)
    {
        query.SetReadOnly(false);
        query.SetSQL(sql);
        query.Open();
        for (int i = 0; i < row; ++i)
            query.Next();
    }
};

TEST_F(UniQueryEditTest, WritesOneColumnOfTheRowFoundByKeyOrRowid)
{
    const struct {
        const char* Name;
        const char* Select;
        int Row;
        int Field;
        const char* Value;
        const char* Check;
        const char* Expected;
    } cases[] = {
        {"primary key", "select * from Keyed", 1, 1, "bb", "select Name from Keyed order by Id", "a|bb"},
        {"rowid, a column named rowid", "select * from Plain", 0, 1, "42", "select Qty from Plain", "42|2"},
        {"key not in the result", "select Qty from Keyed where Qty > 0 order by Qty desc", 0, 0, "5", "select Qty from Keyed order by Id", "1|5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TUniQuery query(&Connection);
        OpenAt(query, QLatin1String(c.Select), c.Row);
        EXPECT_FALSE(query.UpdatingTable().isEmpty());
        const QVariantList key = query.RowKey();
        query.Close();
        EXPECT_EQ(query.UpdateValue(key, c.Field, QLatin1String(c.Value)), 1);
        EXPECT_EQ(Rows(QLatin1String(c.Check)).join(QLatin1Char('|')), QLatin1String(c.Expected));
    }
}

TEST_F(UniQueryEditTest, TheHiddenRowidIsNoField)
{
    TUniQuery query(&Connection);
    OpenAt(query, QStringLiteral("select *, Qty + 1 as Next from Plain"), 0);
    EXPECT_EQ(query.FieldNames(), QStringList({"Name", "Qty", "rowid", "Next"}));
    EXPECT_EQ(query.Fields(2).AsString(), QStringLiteral("r1"));
    EXPECT_TRUE(query.FieldUpdatable(1));
    EXPECT_FALSE(query.FieldUpdatable(3));
    EXPECT_EQ(ErrorOf([&] { query.UpdateValue(query.RowKey(), 3, 1); }), QStringLiteral("Field 'Next' cannot be modified"));
}

TEST_F(UniQueryEditTest, ARefusedValueChangesNothing)
{
    TUniQuery query(&Connection);
    OpenAt(query, QStringLiteral("select * from Keyed"), 0);
    const QVariantList key = query.RowKey();
    query.Close();
    EXPECT_EQ(ErrorOf([&] { query.UpdateValue(key, 2, QStringLiteral("many")); }),
              QStringLiteral("Data type mismatch in criteria expression. Field \"Qty\", value \"many\"."));
    EXPECT_EQ(Rows(QStringLiteral("select Qty from Keyed order by Id")), QStringList({"1", "2"}));
}

TEST_F(UniQueryEditTest, JoinsViewsAndReadOnlyQueriesHaveNoUpdatingTable)
{
    Exec(QStringLiteral("create view V as select * from Keyed"));
    for (const char* sql : {"select k.Name from Keyed k inner join Plain p on k.Name = p.Name", "select * from V"}) {
        SCOPED_TRACE(sql);
        TUniQuery query(&Connection);
        OpenAt(query, QLatin1String(sql), 0);
        EXPECT_TRUE(query.UpdatingTable().isEmpty());
        EXPECT_FALSE(query.FieldUpdatable(0));
    }
    TUniQuery readOnly(&Connection);
    readOnly.SetSQL(QStringLiteral("select * from Keyed"));
    readOnly.Open();
    EXPECT_TRUE(readOnly.UpdatingTable().isEmpty());
}

// A trailing comment after the last semicolon cannot go inside the counting
// statement; the caller learns so by the counting message and opens without.
TEST_F(UniQueryEditTest, AStatementThatCannotBeCountedSaysSo)
{
    TUniQuery query(&Connection);
    query.SetSQL(QStringLiteral("select * from Keyed; -- done"));
    query.SetQueryRecCount(true);
    EXPECT_EQ(ErrorOf([&] { query.Open(); }), TUniQuery::KCountError);
    query.SetQueryRecCount(false);
    query.Open();
    EXPECT_EQ(query.Fields(0).AsString(), QStringLiteral("7"));
}
