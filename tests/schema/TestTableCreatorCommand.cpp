// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDatabase.h"
#include "UAccessTableCreator.h"
#include "UAppSettings.h"
#include "UCreateTableCommand.h"
#include "USchemaClassInit.h"
#include "UTableCreateHelper.h"
#include "UTableInfo.h"

#include <gtest/gtest.h>

namespace {

// Checks TCreateTableDesign, the editable column-and-index model behind the create-table command,
// together with TCreateTableCommand, which fills it from a TTableCreateHelper. FillFromProposal
// cleans and de-duplicates proposed "name=type" entries. ApplyMode sets every type to a single
// text type, or puts the proposed types back. Validate returns the first problem along with where
// it is and its row, and Collect and FillFromTableInfo convert the design to and from a
// TTableInfo. Every design gets SetTableCreator before it is filled, because name cleaning,
// default types and mode entries come from the creator. Names flattens the columns into
// "name=type" strings for comparison.
QStringList Names(const TCreateTableDesign& design)
{
    QStringList names;
    for (const TDesignColumn& c : design.Columns)
        names.append(c.Name + QLatin1Char('=') + c.DataType);
    return names;
}

TEST(TableCreatorCommand, ProposesCleanUniqueColumns)
{
    TAccessTableCreator creator;
    const QString long70 = QString(70, QLatin1Char('L'));
    struct TRow {
        const char* label;
        QStringList proposal;
        QStringList grid;
        // The default of {} lets rows without generated names leave this field out.
        std::vector<int> generated = {};  // rows whose names were generated
    };
    // Design duplicates get a suffix such as "_001", unlike the "_2" numbering in BuildStatements.
    // A third "Name" becomes Name_001_001, and its empty type becomes Text(255). For long names, a
    // 70-character name is cut to 64, and its duplicates to 60 so that "_001" and "_002" still fit
    // in 64. Names that clean to nothing become column_N, where N is the 1-based row, and those
    // rows are reported by GeneratedNameRows. A literal "column_2" that comes later then collides
    // with one of these and becomes column_2_001.
    const TRow rows[] = {
        {"names differing in case", {QStringLiteral("ID=integer"), QStringLiteral("id=integer")},
         {QStringLiteral("ID=integer"), QStringLiteral("id_001=integer")}},
        {"a name twice, then a third time", {QStringLiteral("Name=memo"), QStringLiteral("Name=memo"), QStringLiteral("Name=")},
         {QStringLiteral("Name=memo"), QStringLiteral("Name_001=memo"), QStringLiteral("Name_001_001=Text(255)")}},
        {"cleaned before compared", {QStringLiteral("Order Date=datetime"), QStringLiteral("Order-Date=datetime")},
         {QStringLiteral("Order_Date=datetime"), QStringLiteral("Order_Date_001=datetime")}},
        {"long names are cut, a counter continues", {long70 + QStringLiteral("=integer"), long70 + QStringLiteral("=integer"),
                                                     long70 + QStringLiteral("=integer")},
         {QString(64, QLatin1Char('L')) + QStringLiteral("=integer"), QString(60, QLatin1Char('L')) + QStringLiteral("_001=integer"),
          QString(60, QLatin1Char('L')) + QStringLiteral("_002=integer")}},
        {"names that clean to nothing take their position",
         {QStringLiteral("'=integer"), QStringLiteral("=integer"), QStringLiteral(" =memo"), QStringLiteral("column_2=integer")},
         {QStringLiteral("column_1=integer"), QStringLiteral("column_2=integer"), QStringLiteral("column_3=memo"),
          QStringLiteral("column_2_001=integer")},
         {0, 1, 2}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        TCreateTableDesign design;
        design.SetTableCreator(&creator);
        design.FillFromProposal(TStringList(row.proposal));
        EXPECT_EQ(Names(design), row.grid);
        EXPECT_EQ(design.GeneratedNameRows(), row.generated);
        // Filling from a proposal leaves the mode on AutoDetect.
        EXPECT_EQ(design.ModeEntry, TCreateTableDesign::AutoDetect);
    }
}

TEST(TableCreatorCommand, ModeBoxSetsAndRestoresTypes)
{
    TAccessTableCreator creator;
    TCreateTableDesign design;
    design.SetTableCreator(&creator);
    design.FillFromProposal(TStringList(QStringList{QStringLiteral("a=integer"), QStringLiteral("b=datetime")}));
    // The mode entries are "Auto Detect" followed by the creator's plain text types.
    EXPECT_EQ(design.ModeEntries(), (QStringList{QStringLiteral("Auto Detect"), QStringLiteral("text(255)"), QStringLiteral("memo")}));
    design.ApplyMode(QStringLiteral("memo"));
    EXPECT_EQ(Names(design), (QStringList{QStringLiteral("a=memo"), QStringLiteral("b=memo")}));
    design.Columns[1].Name = QStringLiteral("renamed");
    // Going back to AutoDetect restores each proposed type. The renamed column is left with an
    // empty type instead of its proposed datetime, so the restore does not go by row position.
    design.ApplyMode(TCreateTableDesign::AutoDetect);
    EXPECT_EQ(Names(design), (QStringList{QStringLiteral("a=integer"), QStringLiteral("renamed=")}));
    design.Columns[0].PrimaryKey = true;
    design.Columns[0].NotNull = true;
    // Clearing not null on row 0 also clears its primary key flag.
    design.SetNotNull(0, false);
    EXPECT_FALSE(design.Columns[0].PrimaryKey);
    // With no index rows, deleting index 0 returns a prompt instead of deleting; a column index of
    // -1 does the same.
    EXPECT_EQ(design.DeleteIndex(0), QStringLiteral("Please select the INDEX you want to delete."));
    EXPECT_EQ(design.DeleteColumn(-1), QStringLiteral("Please select the COLUMN you want to delete."));
}

TEST(TableCreatorCommand, ValidatesInOrder)
{
    TAccessTableCreator creator;
    // Each case builds a fresh design, so one row's edit never carries into the next.
    auto make = [&](const QString& table) {
        TCreateTableDesign design;
        design.SetTableCreator(&creator);
        design.TableName = table;
        design.FillFromProposal(TStringList(QStringList{QStringLiteral("id=Integer"), QStringLiteral("name=Text(255)")}));
        return design;
    };
    struct TRow {
        const char* label;
        std::function<void(TCreateTableDesign&)> edit;
        QString message;
        TDesignProblem::TPlace place;
        int row;
    };
    // The order of checks is: table name, column count, each column's name, type and key type,
    // duplicate columns, then each index's name and columns, and duplicate indexes. Messages
    // number rows from 1, while Row is 0-based. Typed names are checked, not cleaned, so
    // "my-table" is rejected. Names are trimmed before the checks: "  " counts as no table name,
    // and "id " duplicates "id", which is reported at the later row.
    const TRow rows[] = {
        {"fine", [](TCreateTableDesign&) {}, QString(), TDesignProblem::None, -1},
        {"no table name", [](TCreateTableDesign& d) { d.TableName = QStringLiteral("  "); },
         QStringLiteral("Please input Table Name"), TDesignProblem::TableName, -1},
        {"typed table name with hyphen", [](TCreateTableDesign& d) { d.TableName = QStringLiteral("my-table"); },
         QStringLiteral("Table Name can not contain char \" -  \"."), TDesignProblem::TableName, -1},
        {"no columns", [](TCreateTableDesign& d) { d.Columns.clear(); }, QStringLiteral("No Field, Please add"),
         TDesignProblem::ColumnRow, -1},
        {"more columns than the engine takes",
         [](TCreateTableDesign& d) { d.Columns.resize(size_t(TAccessDatabase::MaxColumns()) + 1); },
         QStringLiteral("%1 columns are too many: a table of the database takes at most %2.")
             .arg(TAccessDatabase::MaxColumns() + 1)
             .arg(TAccessDatabase::MaxColumns()),
         TDesignProblem::ColumnRow, -1},
        {"empty field name", [](TCreateTableDesign& d) { d.Columns[1].Name = QStringLiteral(" "); },
         QStringLiteral("Please input Field Name, Row: 2"), TDesignProblem::ColumnRow, 1},
        {"typed field name with a blank", [](TCreateTableDesign& d) { d.Columns[1].Name = QStringLiteral("Order Date"); },
         QStringLiteral("Field Name can not contain char \"    \". Row: 2"), TDesignProblem::ColumnRow, 1},
        {"70-character field name", [](TCreateTableDesign& d) { d.Columns[0].Name = QString(70, QLatin1Char('x')); },
         QStringLiteral("Field Name length can not > 64. Row: 1"), TDesignProblem::ColumnRow, 0},
        {"no type", [](TCreateTableDesign& d) { d.Columns[0].DataType.clear(); },
         QStringLiteral("Please select Data Type, Row: 1"), TDesignProblem::ColumnRow, 0},
        {"memo key", [](TCreateTableDesign& d) { d.Columns[1].DataType = QStringLiteral("Memo"); d.Columns[1].PrimaryKey = true; },
         QStringLiteral("can not set primary key to data type Memo"), TDesignProblem::ColumnRow, 1},
        {"duplicate column", [](TCreateTableDesign& d) { d.Columns[1].Name = QStringLiteral("id "); },
         QStringLiteral("Duplicate column name \"id\" at row 1 and row 2"), TDesignProblem::ColumnRow, 1},
        {"empty index name", [](TCreateTableDesign& d) { d.InsertIndex(0); d.Indexes[0].Columns = QStringLiteral("id"); },
         QStringLiteral("Please input Index Name, Row: 1"), TDesignProblem::IndexRow, 0},
        {"index name with a dot", [](TCreateTableDesign& d) { d.InsertIndex(0); d.Indexes[0].Name = QStringLiteral("ix.a"); },
         QStringLiteral("Index Name can not contain char \" .  \". Row: 1"), TDesignProblem::IndexRow, 0},
        {"index without columns", [](TCreateTableDesign& d) { d.InsertIndex(0); d.Indexes[0].Name = QStringLiteral("ix"); },
         QStringLiteral("Please input Columns, Row: 1"), TDesignProblem::IndexRow, 0},
        {"duplicate index", [](TCreateTableDesign& d) {
             d.Indexes = {{QStringLiteral("ix"), QStringLiteral("id")}, {QStringLiteral("ix"), QStringLiteral("name")}}; },
         QStringLiteral("Duplicate index name \"ix\" at row 1 and row 2"), TDesignProblem::IndexRow, 1},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        TCreateTableDesign design = make(QStringLiteral("Orders"));
        row.edit(design);
        const TDesignProblem problem = design.Validate();
        EXPECT_EQ(problem.Message, row.message);
        EXPECT_EQ(problem.Place, row.place);
        EXPECT_EQ(problem.Row, row.row);
    }
}

// The source kinds become Access type names here: ftInteger becomes integer, ftString text(255),
// ftTimeStamp timestamp and ftFloat number. PrepareForSource cleans "my-table" to my_table and
// gives the second "id" the design suffix "_001".
TEST(TableCreatorCommand, ProposesFromTheHelper)
{
    RegisterSchemaClasses();
    TAccessTableCreator creator;
    TTableCreateHelper helper;
    helper.TableName = QStringLiteral("my-table");
    helper.BuildFieldTypes(TStringList(QStringList{QStringLiteral("ID=ftInteger"), QStringLiteral("id=ftString"),
                                                   QStringLiteral("when=ftTimeStamp"), QStringLiteral("v=ftFloat")}),
                           QStringLiteral("Access"));
    EXPECT_EQ(helper.FieldDBTypes.List(), (QStringList{QStringLiteral("ID=integer"), QStringLiteral("id=text(255)"),
                                                       QStringLiteral("when=timestamp"), QStringLiteral("v=number")}));
    TCreateTableCommand command;
    command.SetTableCreator(&creator);
    command.SetHelper(&helper);
    command.PrepareForSource();
    EXPECT_EQ(command.GetTableName(), QStringLiteral("my_table"));
    EXPECT_EQ(Names(command.Design()), (QStringList{QStringLiteral("ID=integer"), QStringLiteral("id_001=text(255)"),
                                                    QStringLiteral("when=timestamp"), QStringLiteral("v=number")}));

    // Names only: gaps get a positional name, repeats a number.
    helper.FieldDBTypes.Clear();
    // With no DB types, ProposedColumns falls back to the name list with the default type. An
    // empty name becomes Field_1. The second "a" becomes a_2, and "A", the third match when case
    // is ignored, becomes A_3.
    helper.FieldNameList = TStringList(QStringList{QStringLiteral("a"), QString(), QStringLiteral("a"), QStringLiteral("A")});
    EXPECT_EQ(command.ProposedColumns().List(), (QStringList{QStringLiteral("a=Text(255)"), QStringLiteral("Field_1=Text(255)"),
                                                             QStringLiteral("a_2=Text(255)"), QStringLiteral("A_3=Text(255)")}));
}

TEST(TableCreatorCommand, CollectsTheGridIntoATableDescription)
{
    TAccessTableCreator creator;
    TCreateTableDesign design;
    design.SetTableCreator(&creator);
    design.TableName = QStringLiteral(" Orders ");
    // In each column, the two true flags mark "id" as both primary key and not null.
    design.Columns = {{QStringLiteral(" id "), QStringLiteral(" Integer "), QString(), true, true, false},
                      {QStringLiteral("code"), QStringLiteral("Text(10)"), QString(), false, false, false}};
    design.Indexes = {{QStringLiteral("ux_code"), QStringLiteral(" code "), QStringLiteral("UNIQUE")}};
    // Collect trims the table name, column names, types and index columns, so " Orders ", " id ",
    // " Integer " and " code " come back without blanks.
    const auto info = design.Collect();
    EXPECT_EQ(info->TableName, QStringLiteral("Orders"));
    EXPECT_EQ(info->FieldNames.List(), (QStringList{QStringLiteral("id"), QStringLiteral("code")}));
    EXPECT_EQ(info->FieldTypes.Values(QStringLiteral("id")), QStringLiteral("Integer"));
    EXPECT_TRUE(info->IsPrimaryKey(QStringLiteral("id")));
    EXPECT_FALSE(info->IsNotNull(QStringLiteral("code")));
    EXPECT_EQ(info->IndexColumns.Values(QStringLiteral("ux_code")), QStringLiteral("code"));
    EXPECT_EQ(info->IndexTypes.Values(QStringLiteral("ux_code")), QStringLiteral("UNIQUE"));

    TCreateTableDesign shown;
    shown.SetTableCreator(&creator);
    // Filling a new design from the collected info brings back the table name, the key and
    // not-null flags, and the index type.
    shown.FillFromTableInfo(*info);
    EXPECT_EQ(shown.TableName, QStringLiteral("Orders"));
    EXPECT_TRUE(shown.Columns[0].PrimaryKey && shown.Columns[0].NotNull);
    ASSERT_EQ(shown.Indexes.size(), 1u);
    EXPECT_EQ(shown.Indexes[0].IndexType, QStringLiteral("UNIQUE"));
}

}  // namespace
