// SPDX-License-Identifier: MIT
#include "TargetFixture.h"

#include "UCreateTableDlg.h"
#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UJsonSourceOptions.h"
#include "USourceTableProposal.h"
#include "UTableInfo.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Both grids are looked up with a non-fatal expectation, so a missing grid is reported by name.
QTableWidget* Columns(QWidget* dialog) { return TTargetTest::Find<QTableWidget>(dialog, QStringLiteral("grdColumns")); }
QTableWidget* Indexes(QWidget* dialog) { return TTargetTest::Find<QTableWidget>(dialog, QStringLiteral("grdIndexes")); }

// ColumnTexts returns one column of grdColumns, top to bottom; every row must have an item in that
// column.
QStringList ColumnTexts(QWidget* dialog, int column)
{
    QStringList texts;
    QTableWidget* grid = Columns(dialog);
    for (int r = 0; r < grid->rowCount(); ++r)
        texts.append(grid->item(r, column)->text());
    return texts;
}

// The type is read through the accessible cell because the data type cell can be a choice cell.
QString DataType(QWidget* dialog, int row)
{
    return CellText(Columns(dialog), row, TCreateTableDlg::clmDataType);
}

void SetDataType(QWidget* dialog, int row, const QString& type)
{
    SetCellText(Columns(dialog), row, TCreateTableDlg::clmDataType, type);
}

// The check state is set on the item itself, and the dialog reacts to it; for example, clearing
// Not Null also clears the key, as a test below shows.
void SetCheck(QWidget* dialog, int row, int column, bool checked)
{
    Columns(dialog)->item(row, column)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void Click(QWidget* dialog, const QString& name)
{
    TTargetTest::Find<QPushButton>(dialog, name)->click();
}

// Adds a column row after the selected one and fills it.
void AddColumn(QWidget* dialog, const QString& name, const QString& type)
{
    Click(dialog, QStringLiteral("btnInsertColumn"));
    QTableWidget* grid = Columns(dialog);
    // The inserted row becomes current, so its index is read from currentRow before it is filled.
    const int row = grid->currentRow();
    grid->item(row, TCreateTableDlg::clmFieldName)->setText(name);
    SetDataType(dialog, row, type);
}

QString Statements(QWidget* form)
{
    // memSql holds the statements, both in the result form and in the dialog's SQL view.
    return TTargetTest::Find<QPlainTextEdit>(form, QStringLiteral("memSql"))->toPlainText();
}

class CreateTableDlgTest : public TTargetTest {
protected:
    // The dialog over a proposal from a JSON file, as the target page opens it.
    bool ShowProposal(const std::vector<TModalHandler>& handlers, QStringList* texts = nullptr)
    {
        // The keys "Order Date" and "Order_Date" both map to Order_Date, so the proposal renames
        // the second one to Order_Date_001. The file name my-table gives the table name my_table.
        const QString file = WriteJson(QStringLiteral("my-table.json"),
                                       "[{\"ID\":1,\"Order Date\":\"2020-01-31\",\"Order_Date\":\"x\",\"price\":1.5},\n"
                                       " {\"ID\":2,\"Order Date\":\"2020-02-29\",\"Order_Date\":\"y\",\"price\":2}]");
        TJsonSourceOptions source;
        source.SetFileName(file);
        // Refresh reads the file before the proposal is built from it.
        source.Refresh();
        TSourceTableProposal proposal(source);
        TDestTableCreator creator(Factory());
        TCreateTableDlg dialog;
        // The creator uses the dialog as its view over the proposal, and CreateTable runs inside
        // WithModals so the handlers drive the dialog.
        creator.SetView(&dialog);
        creator.SetSource(&proposal);
        bool created = false;
        const QStringList seen = WithModals([&] { created = creator.CreateTable(); }, handlers);
        if (texts)
            *texts = seen;
        return created;
    }
};

TEST_F(CreateTableDlgTest, ShowsTheSourceProposalAndCreatesTheTable)
{
    QString statements;
    QStringList proposedNames, proposedTypes;
    const bool created = ShowProposal({
        [&](QWidget* dialog) {
            EXPECT_EQ(Find<QLineEdit>(dialog, QStringLiteral("edtTableName"))->text(), QStringLiteral("my_table"));
            EXPECT_FALSE(Find<QLabel>(dialog, QStringLiteral("lblSchema"))->isVisible());
            EXPECT_EQ(Find<QComboBox>(dialog, QStringLiteral("cbbFieldTypeMode"))->currentText(), QStringLiteral("Auto Detect"));
            // The Default and AutoIncrement columns are hidden for this database.
            EXPECT_TRUE(Columns(dialog)->isColumnHidden(TCreateTableDlg::clmDefault));
            EXPECT_TRUE(Columns(dialog)->isColumnHidden(TCreateTableDlg::clmAutoIncrement));
            proposedNames = ColumnTexts(dialog, TCreateTableDlg::clmFieldName);
            for (int r = 0; r < Columns(dialog)->rowCount(); ++r)
                proposedTypes.append(DataType(dialog, r));
            // Not Null is checked before Primary Key on row 0 (ID), matching the rule that a key
            // column must be not null.
            SetCheck(dialog, 0, TCreateTableDlg::clmNotNull, true);
            SetCheck(dialog, 0, TCreateTableDlg::clmPrimaryKey, true);
            Click(dialog, QStringLiteral("btnOK"));
        },
        [&](QWidget* form) {
            // The second modal window is the result form, which reports the outcome and lists the
            // statements it ran.
            EXPECT_EQ(form->objectName(), QStringLiteral("SqlMessageForm"));
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Sql Message"));
            EXPECT_EQ(Find<QLabel>(form, QStringLiteral("lblResult"))->text(), QStringLiteral("Table created."));
            statements = Statements(form);
            CloseModal(form);
        },
    });
    EXPECT_TRUE(created);
    EXPECT_EQ(proposedNames, (QStringList{"ID", "Order_Date", "Order_Date_001", "price"}));
    // The detected types are: integer for the ID values, datetime for the dates, text(255) for "x"
    // and "y", and number for 1.5 and 2.
    EXPECT_EQ(proposedTypes, (QStringList{"integer", "datetime", "text(255)", "number"}));
    EXPECT_TRUE(statements.startsWith(QStringLiteral("create table [my_table] (\n[ID] integer not null ,\n")));
    EXPECT_TRUE(statements.contains(QStringLiteral("CONSTRAINT pk_my_table PRIMARY KEY([ID])")));
    // The database's columns must match the proposed names in the same order.
    EXPECT_EQ(Factory().GetDictionary().GetFieldNames(QString(), QStringLiteral("my_table"))->List(), proposedNames);
}

// With arrays going to child tables the proposal adds the key _row, View SQL
// shows every table, and OK creates them all in one message.
TEST_F(CreateTableDlgTest, ArraysAsChildTablesAreProposedAndCreatedWithTheTable)
{
    // In films.json, cast is an array of strings and crew is an array of objects holding a nested
    // jobs array; the second record has a null cast.
    const QString file = WriteJson(QStringLiteral("films.json"),
                                   "[{\"title\":\"A\",\"cast\":[\"Ann\",\"Bob\"],\"crew\":[{\"name\":\"Cy\",\"jobs\":[\"x\"]}]},\n"
                                   " {\"title\":\"B\",\"cast\":null}]");
    TJsonSourceOptions source;
    source.SetFileName(file);
    // Array tables are switched on before Refresh and ScanSchema, so the scan produces the child
    // tables.
    source.SetArrayTables(true);
    source.Refresh();
    source.ScanSchema();
    TSourceTableProposal proposal(source);
    TDestTableCreator creator(Factory());
    TCreateTableDlg dialog;
    creator.SetView(&dialog);
    creator.SetSource(&proposal);
    QStringList names;
    QString viewed, statements;
    bool created = false;
    WithModals([&] { created = creator.CreateTable(); },
               {[&](QWidget* d) {
                    names = ColumnTexts(d, TCreateTableDlg::clmFieldName);
                    // Row 1 is the added _row column, and it is proposed as the primary key.
                    EXPECT_EQ(Columns(d)->item(1, TCreateTableDlg::clmPrimaryKey)->checkState(), Qt::Checked);
                    // actViewSql switches the dialog to its SQL view, which fills memSql;
                    // actViewForm switches back before OK.
                    Find<QAction>(d, "actViewSql")->trigger();
                    viewed = Statements(d);
                    Find<QAction>(d, "actViewForm")->trigger();
                    Click(d, QStringLiteral("btnOK"));
                },
                [&](QWidget* form) {
                    EXPECT_EQ(Find<QLabel>(form, QStringLiteral("lblResult"))->text(), QStringLiteral("Table created."));
                    statements = Statements(form);
                    CloseModal(form);
                }});
    EXPECT_TRUE(created);
    EXPECT_EQ(names, (QStringList{"title", "_row"}));
    // The viewed SQL and the executed statements must each create all four tables: films,
    // films_cast, films_crew and films_crew_jobs.
    for (const QString& text : {viewed, statements})
        for (const char* table : {"create table [films] (", "create table [films_cast] (", "create table [films_crew] (",
                                  "create table [films_crew_jobs] ("})
            EXPECT_TRUE(text.contains(QLatin1String(table))) << table << "\n" << text.toStdString();
    // The child table films_crew holds the parent's films_id, a position _pos, its own name field,
    // and its own _row.
    EXPECT_EQ(Factory().GetDictionary().GetFieldNames(QString(), QStringLiteral("films_crew"))->List(),
              (QStringList{"films_id", "_pos", "name", "_row"}));
}

// Each refused design: its message, and the control that holds the focus afterwards.
TEST_F(CreateTableDlgTest, RefusesAnInvalidDesignAndFocusesTheOffendingCell)
{
    // 70 characters is over the 64-character limit the message names.
    const QString longName = QString(70, QLatin1Char('n'));
    const struct {
        const char* name;
        std::function<void(QWidget*)> edit;
        QString message;
        const char* focus;  // object name, or "grdColumns"/"grdIndexes" for a cell
        int row;
    } cases[] = {
        {"typed table name", [](QWidget* d) { Find<QLineEdit>(d, "edtTableName")->setText("my-table"); },
         "Table Name can not contain char \" -  \".", "edtTableName", -1},
        {"typed field name",
         [](QWidget* d) { Columns(d)->item(1, TCreateTableDlg::clmFieldName)->setText("Order Date"); },
         "Field Name can not contain char \"    \". Row: 2", "grdColumns", 1},
        {"long field name",
         [&](QWidget* d) { Columns(d)->item(2, TCreateTableDlg::clmFieldName)->setText(longName); },
         "Field Name length can not > 64. Row: 3", "grdColumns", 2},
        {"memo key",
         [](QWidget* d) {
             // Memo on row 3 (price), marked Not Null and key, is refused at the type cell, which
             // the test reports as "dataType".
             SetDataType(d, 3, "Memo");
             SetCheck(d, 3, TCreateTableDlg::clmNotNull, true);
             SetCheck(d, 3, TCreateTableDlg::clmPrimaryKey, true);
         },
         "can not set primary key to data type Memo", "dataType", 3},
        {"index without columns",
         [](QWidget* d) {
             // The index gets a name but no columns, so it fails on its first row.
             Click(d, "btnInsertIndex");
             Indexes(d)->item(0, TCreateTableDlg::clmIndexName)->setText("ix_price");
         },
         "Please input Columns, Row: 1", "grdIndexes", 0},
        {"no columns",
         [](QWidget* d) {
             // Row 0 is deleted four times, once for each proposed column, which leaves the grid
             // empty.
             for (int i = 0; i < 4; ++i) {
                 Columns(d)->setCurrentCell(0, 0);
                 Click(d, "btnDeleteColumn");
             }
         },
         "No Field, Please add", "grdColumns", -1},
    };
    // Each case rebuilds the file, proposal and dialog through ShowProposal, and rejects the
    // dialog at the end, so the database stays empty, as checked after the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString focus;
        // row starts at -2 so an unset value differs from -1, which means no current row.
        int row = -2;
        QStringList texts;
        const bool created = ShowProposal(
            {[&](QWidget* dialog) {
                 c.edit(dialog);
                 Click(dialog, QStringLiteral("btnOK"));
             },
             [&](QWidget* box) {
                 // Closing the message box makes the dialog the active modal window again, so its
                 // focus can be read.
                 CloseModal(box);
                 QWidget* dialog = QApplication::activeModalWidget();
                 QWidget* focused = dialog->focusWidget();
                 focus = focused ? focused->objectName() : QString();
                 // When focus is on grdColumns in the data type column, it is reported as
                 // "dataType".
                 if (focused == Columns(dialog) && Columns(dialog)->currentColumn() == TCreateTableDlg::clmDataType)
                     focus = QStringLiteral("dataType");
                 QTableWidget* grid = focus == QLatin1String("grdIndexes") ? Indexes(dialog) : Columns(dialog);
                 row = grid->currentRow();
                 // An index error must switch the design tab to the second page, index 1, where
                 // grdIndexes is.
                 if (focus == QLatin1String("grdIndexes"))
                     EXPECT_EQ(Find<QTabWidget>(dialog, "pgcDesign")->currentIndex(), 1);
                 qobject_cast<QDialog*>(dialog)->reject();
             }},
            &texts);
        EXPECT_FALSE(created);
        EXPECT_EQ(texts, QStringList{c.message});
        EXPECT_EQ(focus, QLatin1String(c.focus));
        // The row is compared only when the case gives one of 0 or more; -1 means no row is
        // expected.
        if (c.row >= 0)
            EXPECT_EQ(row, c.row);
    }
    EXPECT_TRUE(Factory().GetDictionary().GetTables(QString())->IsEmpty());
}

TEST_F(CreateTableDlgTest, EditsTheDesignAndShowsItsStatements)
{
    QString created;
    QString viewed;
    // Four windows come in turn: the empty dialog, the box about Delete Column, the same dialog
    // again once the box closes, and the result form.
    QStringList texts = WithModals(
        [&] { EXPECT_TRUE(TCreateTableDlg::CreateNewTable(Factory(), &created)); },
        {[&](QWidget* d) {
             EXPECT_EQ(Columns(d)->rowCount(), 0);
             Click(d, QStringLiteral("btnDeleteColumn"));  // nothing selected: a message
         },
         CloseModal,
         [&](QWidget* d) {
             Find<QLineEdit>(d, "edtTableName")->setText("Orders");
             AddColumn(d, "id", "Integer");
             AddColumn(d, "name", "Text(255)");
             AddColumn(d, "note", "Memo");
             // Clearing "Not Null" clears the key as well.
             SetCheck(d, 2, TCreateTableDlg::clmNotNull, true);
             SetCheck(d, 2, TCreateTableDlg::clmPrimaryKey, true);
             SetCheck(d, 2, TCreateTableDlg::clmNotNull, false);
             EXPECT_EQ(Columns(d)->item(2, TCreateTableDlg::clmPrimaryKey)->checkState(), Qt::Unchecked);
             // Deleting row 2 (note) leaves id and name.
             Columns(d)->setCurrentCell(2, 0);
             Click(d, "btnDeleteColumn");
             // A plain type for every row, then back to what each row had.
             auto* mode = Find<QComboBox>(d, "cbbFieldTypeMode");
             // Choosing "memo" in the mode box sets every row's type to memo. activated is emitted
             // by hand because setCurrentIndex emits only currentIndexChanged.
             mode->setCurrentIndex(mode->findText("memo"));
             emit mode->activated(mode->currentIndex());
             EXPECT_EQ(DataType(d, 0), QStringLiteral("memo"));
             // Index 0 returns each row to its detected type; rows typed by hand had none, so they
             // come back empty.
             mode->setCurrentIndex(0);
             emit mode->activated(0);
             EXPECT_EQ(DataType(d, 1), QString());  // typed rows had no detected type
             SetDataType(d, 0, "Integer");
             SetDataType(d, 1, "Text(255)");
             SetCheck(d, 0, TCreateTableDlg::clmNotNull, true);
             SetCheck(d, 0, TCreateTableDlg::clmPrimaryKey, true);
             Find<QAction>(d, "actViewSql")->trigger();
             viewed = Statements(d);
             // The tool button's text follows the last view action: "View SQL" after actViewSql,
             // "View Form" after actViewForm.
             EXPECT_EQ(Find<QToolButton>(d, "btnViewSql")->text(), QStringLiteral("View SQL"));
             Find<QAction>(d, "actViewForm")->trigger();
             EXPECT_EQ(Find<QToolButton>(d, "btnViewSql")->text(), QStringLiteral("View Form"));
             Click(d, "btnOK");
         },
         CloseModal});
    EXPECT_EQ(texts, QStringList{"Please select the COLUMN you want to delete."});
    // Only id carries "not null" and the key constraint; the deleted note row does not appear.
    EXPECT_EQ(viewed, QStringLiteral("create table [Orders] (\n[id] Integer not null ,\n[name] Text(255),\n"
                                     "CONSTRAINT pk_Orders PRIMARY KEY([id])\n)\n"));
    EXPECT_EQ(created, QStringLiteral("Orders"));
    // The database table gets exactly the two remaining columns.
    EXPECT_EQ(Factory().GetDictionary().GetFieldNames(QString(), created)->List(), (QStringList{"id", "name"}));
}

TEST_F(CreateTableDlgTest, AUniqueSingleColumnIndexMakesItsColumnNotNull)
{
    QString viewed;
    WithModals([&] { TCreateTableDlg::CreateNewTable(Factory()); },
               {[&](QWidget* d) {
                   Find<QLineEdit>(d, "edtTableName")->setText("T");
                   AddColumn(d, "code", "Text(255)");
                   Click(d, "btnInsertIndex");
                   Indexes(d)->item(0, TCreateTableDlg::clmIndexName)->setText("ix_code");
                   Indexes(d)->item(0, TCreateTableDlg::clmIndexColumns)->setText("code");
                   // The index type is a choice cell, so it is set through the accessible
                   // interface.
                   SetCellText(Indexes(d), 0, TCreateTableDlg::clmIndexType, "UNIQUE");
                   Find<QAction>(d, "actViewSql")->trigger();
                   viewed = Statements(d);
                   // Rejecting after reading the SQL view creates nothing, because only the
                   // generated text is checked.
                   qobject_cast<QDialog*>(d)->reject();
               }});
    // The unique index on the single column code makes code "not null", and the index is created
    // in a separate statement.
    EXPECT_EQ(viewed, QStringLiteral("create table [T] (\n[code] Text(255) not null \n)\ncreate unique index ix_code on [T] ([code])\n"));
}

TEST_F(CreateTableDlgTest, DisplayModeShowsAnExistingTableReadOnly)
{
    Exec(QStringLiteral("create table Orders ([id] Long, [name] Text(20), CONSTRAINT pk PRIMARY KEY ([id]))"));
    Exec(QStringLiteral("create index ix_name on Orders ([name])"));
    QStringList names, indexes;
    bool hidden = false;
    WithModals([&] { TCreateTableDlg::ShowTableStruct(Factory(), QString(), QStringLiteral("Orders")); },
               {[&](QWidget* d) {
                   names = ColumnTexts(d, TCreateTableDlg::clmFieldName);
                   EXPECT_EQ(Columns(d)->item(0, TCreateTableDlg::clmPrimaryKey)->checkState(), Qt::Checked);
                   for (int r = 0; r < Indexes(d)->rowCount(); ++r)
                       indexes.append(Indexes(d)->item(r, TCreateTableDlg::clmIndexName)->text());
                   hidden = true;
                   for (const char* name : {"btnInsertColumn", "btnDeleteColumn", "btnInsertIndex", "btnDeleteIndex"})
                       hidden = hidden && Find<QPushButton>(d, name)->isHidden();
                   EXPECT_TRUE(Find<QLineEdit>(d, "edtTableName")->isReadOnly());
                   Click(d, "btnOK");  // closes without creating anything
               }});
    EXPECT_EQ(names, (QStringList{"id", "name"}));
    // contains is used, so other index rows, such as one for the key, do not fail the check.
    EXPECT_TRUE(indexes.contains(QStringLiteral("ix_name"))) << indexes.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(hidden);
    // Only Orders exists, so OK in display mode created no table.
    EXPECT_EQ(Factory().GetDictionary().GetTables(QString())->List(), QStringList{"Orders"});
}

}  // namespace
