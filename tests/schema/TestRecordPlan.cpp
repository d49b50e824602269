// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBDictionary.h"
#include "UAccessEngine.h"
#include "UAccessTableCreator.h"
#include "UException.h"
#include "URecordPlan.h"
#include "USchemaClassInit.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>

namespace {

QStringList List(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// What the fields of a table answer: the table made by the naming rule from
// one source answers another source's members (or the same one's in
// another order) by the rule that made it.
TEST(RecordPlan, FieldsAnswerTheMembersByTheRuleThatMadeThem)
{
    TAccessTableCreator creator;
    const struct {
        const char* name;
        QStringList fields;
        QStringList members;
        QStringList answer;
        bool ambiguous = false;
    } rows[] = {
        {"names in other case, in another order", List({"ID", "id_001"}), List({"id", "ID"}), List({"id_001", "ID"})},
        {"names that clean to one", List({"a_b", "a_b_001"}), List({"a b", "a_b"}), List({"a_b", "a_b_001"})},
        {"a cleaned name", List({"pt_BR", "en"}), List({"pt-BR", "en"}), List({"pt_BR", "en"})},
        {"letter case alone", List({"ID", "name", "created_at"}), List({"id", "Name", "created.at"}),
         List({"ID", "name", "created_at"})},
        {"a colon and a backslash as the field map replaced them", List({"a_b", "c_d"}), List({"a:b", "c\\d"}),
         List({"a_b", "c_d"})},
        {"the other spelling has no field of its own", List({"ID"}), List({"ID", "id"}), List({"ID", ""})},
        {"a counter's name that no field takes", List({"x_y", "z"}), List({"x_y", "z", "x.y"}), List({"x_y", "z", ""})},
        {"names that cleaned to nothing", List({"column_1", "b"}), List({"'", "b"}), List({"column_1", "b"})},
        {"nothing tells which one", List({"ID"}), List({"Id", "iD"}), List({"", ""}), true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        TFieldMatch match(creator, r.fields);
        QString problem;
        QStringList ambiguous;
        EXPECT_EQ(match.MatchAll(r.members, &problem, &ambiguous), r.answer);
        EXPECT_EQ(!problem.isEmpty(), r.ambiguous) << problem.toStdString();
        if (r.ambiguous) {
            EXPECT_EQ(problem, QStringLiteral("Members \"Id\" and \"iD\" both match field ID without regard to letter "
                                              "case, and nothing tells which one it holds."));
            EXPECT_EQ(ambiguous, r.members);
        }
    }
}

// A run meets the members one at a time: the rule gives the same fields in
// any order, and a member that spells a field another took without regard
// to letter case is an error, not a guess.
TEST(RecordPlan, MembersMetOneAtATime)
{
    TAccessTableCreator creator;
    TFieldMatch made(creator, List({"ID", "id_001", "_pos_001"}), List({"t_id", "_pos", "_row"}));
    EXPECT_EQ(made.Match(QStringLiteral("id")), QStringLiteral("id_001"));
    EXPECT_EQ(made.Match(QStringLiteral("_pos")), QStringLiteral("_pos_001"));
    EXPECT_EQ(made.Match(QStringLiteral("ID")), QStringLiteral("ID"));
    EXPECT_EQ(made.Match(QStringLiteral("t_id")), QString());

    TFieldMatch other(creator, List({"ID"}));
    EXPECT_EQ(other.Match(QStringLiteral("id")), QStringLiteral("ID"));
    EXPECT_EQ(ErrorOf([&] { other.Match(QStringLiteral("ID")); }),
              QStringLiteral("Members \"id\" and \"ID\" both match field ID without regard to letter case, and nothing "
                             "tells which one it holds."));

    // A new table's names, with the columns a child table has of its own.
    TFieldNaming naming(creator, List({"t_id", "_pos"}));
    QStringList named;
    for (const QString& member : List({"ID", "id", "_pos", "Order Date", "", "a.b"}))
        named << naming.Add(member);
    EXPECT_EQ(named, List({"ID", "id_001", "_pos_001", "Order_Date", "column_5", "a_b"}));
    EXPECT_EQ(naming.AddOwn(QStringLiteral("_row")), QStringLiteral("_row"));
}

// Child tables found by their link to the parent, on a real database file.
class RecordPlanTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSchemaClasses();
        const QString file = FDir.File(QStringLiteral("plan.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        FConnection.SetProviderName(QStringLiteral("Access"));
        FConnection.SetDatabase(file);
        FConnection.Open();
        FDictionary.SetConnection(&FConnection);
    }
    void Exec(const QString& sql) { FConnection.ExecSQL(sql); }

    TTestDir FDir;
    TUniConnection FConnection;
    TAccessDBDictionary FDictionary;
    TAccessTableCreator FCreator;
};

TEST_F(RecordPlanTables, AnArrayFindsTheTableLinkedToItsParent)
{
    // A record's items, whose elements hold tags, and its own member
    // items_tags: the tables the plan named for them when it made them.
    std::vector<TArrayTable> arrays(2);
    arrays[0].Path = QStringLiteral("items");
    arrays[0].Columns = List({"sku"});
    arrays[0].Children.resize(1);
    arrays[0].Children[0].Path = QStringLiteral("tags");
    arrays[0].Children[0].Columns = List({"value"});
    arrays[1].Path = QStringLiteral("items_tags");
    arrays[1].Columns = List({"value"});
    auto names = [](TRecordPlan& plan) {
        QStringList tables;
        for (const TTablePlan* table : plan.Tables())
            tables << table->FullPath() + QLatin1Char('=') + table->Name() + QLatin1Char('(') + table->KeyColumn()
                          + (table->Exists() ? QStringLiteral(", found)") : QStringLiteral(", new)"));
        return tables;
    };

    TRecordPlan fresh(FCreator, &FDictionary, QString(), QStringLiteral("t"));
    fresh.AddScan(List({"id"}), {}, arrays);
    const QStringList planned = List({"=t(, new)", "items=t_items(t_id, new)", "items/tags=t_items_tags(t_items_id, new)",
                                      "items_tags=t_items_tags_001(t_id, new)"});
    EXPECT_EQ(names(fresh), planned);

    Exec(QStringLiteral("create table t (id Integer, _row Counter, constraint pk_t primary key (_row))"));
    Exec(QStringLiteral("create table t_items (t_id Integer, _pos Integer, sku Text(9), _row Counter, "
                        "constraint pk_t_items primary key (_row))"));
    Exec(QStringLiteral("create table t_items_tags (t_items_id Integer, _pos Integer, [value] Text(9))"));
    Exec(QStringLiteral("create table t_items_tags_001 (t_id Integer, _pos Integer, [value] Text(9))"));
    // Another array's table would come first in the chain of names; the link
    // tells them apart, in any order of meeting.
    std::vector<TArrayTable> reversed{arrays[1], arrays[0]};
    TRecordPlan found(FCreator, &FDictionary, QString(), QStringLiteral("T"));
    found.AddScan(List({"id"}), {}, reversed);
    EXPECT_EQ(names(found), List({"=t(, found)", "items_tags=t_items_tags_001(t_id, found)", "items=t_items(t_id, found)",
                                  "items/tags=t_items_tags(t_items_id, found)"}));
    EXPECT_EQ(found.Root().LinkedTables(), List({"t_items", "t_items_tags_001"}));
    // A member of the elements that the table lacks gets no field; alter names one.
    TTablePlan& items = found.Root().Child(QStringLiteral("items"));
    EXPECT_EQ(items.FieldOf(QStringLiteral("price")), QString());
    EXPECT_EQ(items.Unmatched(), List({"price"}));
    EXPECT_EQ(items.NewFieldName(QStringLiteral("price")), QStringLiteral("price"));
    EXPECT_EQ(items.NewFieldName(QStringLiteral("_pos")), QStringLiteral("_pos_001"));

    // A new parent never takes an existing table for its child, linked as
    // it may look (left by a table dropped since).
    Exec(QStringLiteral("create table n_items (n_id Integer, _pos Integer)"));
    TRecordPlan other(FCreator, &FDictionary, QString(), QStringLiteral("n"));
    other.AddScan({}, {}, {arrays[0]});
    EXPECT_EQ(names(other), List({"=n(, new)", "items=n_items_001(n_id, new)", "items/tags=n_items_001_tags(n_items_001_id, new)"}));
}

}  // namespace
