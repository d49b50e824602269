// SPDX-License-Identifier: MIT
#include "TargetFixture.h"

#include "UAmbertide.h"
#include "UColumnProfile.h"
#include "UConvertSession.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertWizard.h"
#include "UDestSetOptions.h"
#include "UFieldMapView.h"
#include "UJsonSourceOptions.h"
#include "UMarrowickSessionObjectFactory.h"
#include "USourceSetOptions.h"
#include "UQueryTableModel.h"
#include "USqlForm.h"
#include "UTableDestOptions.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class SetTableDlgTest : public TTargetTest {
protected:
    // A one-file session over a JSON file with the [Load] keys given.
    std::unique_ptr<TConvertWizard> Open(const QByteArray& json, const QStringList& keys = {})
    {
        const QString file = WriteJson(QStringLiteral("orders.json"), json);
        const QString session = Dir.File(QStringLiteral("orders.jif"));
        // The keys given come first: of two equal keys the first one counts.
        QStringList lines = QStringList{"[Load]"} + keys;
        lines << QStringList{"ConvertType=JsonToTable", "SourceType=Json", "DestType=Table",
                          "SourceStoreType=File", "SourceFile=" + file, "DataItem=[]", "Sublevel=1",
                          "LoadRowsType=All", "ErrorsToAllow=0", "LogFile=" + Dir.File(QStringLiteral("run.log"))};
        WriteFileText(session, lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        auto wizard = TConvertWizard::OpenSessionFile(session, *App->SessionObjectFactory(), *App->SessionManager());
        Page = wizard->TargetPage();
        return wizard;
    }

    // A new one-file wizard over file, at the sublevel given, moved on to
    // its target page (Page).
    struct TNewWizard {
        std::unique_ptr<TConvertTypeOptions> Type;  // the wizard keeps a reference to it
        std::unique_ptr<T1To1Wizard> Wizard;
    };
    TNewWizard ToTargetPage(const QString& file, const QString& sublevel = QString())
    {
        TNewWizard opened{TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable), nullptr};
        opened.Type->SetSourceStoreType(QStringLiteral("File"));
        opened.Wizard = std::make_unique<T1To1Wizard>(*opened.Type, *App->SessionObjectFactory(), *App->SessionManager());
        opened.Wizard->Show();
        TWizardDlg* source = opened.Wizard->SourcePage();
        Find<QLineEdit>(source, "edtDataFile")->setText(file);
        if (!sublevel.isEmpty())
            Find<QComboBox>(source, "cbbSublevel")->setCurrentText(sublevel);
        source->NextButton()->click();
        Page = opened.Wizard->TargetPage();
        return opened;
    }

    QTableWidget* Grid() const { return Find<QTableWidget>(Page, QStringLiteral("grdFields")); }
    QComboBox* Box(const QString& name) const { return Find<QComboBox>(Page, name); }
    // The "Table Field" cells, "" for no entry.
    QStringList Fields() const { return Column(TFieldMapView::clmFieldName); }
    // A column's cells as a screen reader reads them.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < Grid()->rowCount(); ++r)
            texts.append(CellText(Grid(), r, column));
        return texts;
    }
    void ChooseTable(const QString& name) { Box("cbbDestTable")->setCurrentIndex(Box("cbbDestTable")->findText(name)); }
    void ChooseField(int row, const QString& name) { SetCellText(Grid(), row, TFieldMapView::clmFieldName, name); }
    void Include(int row, bool included)
    {
        Grid()->item(row, TFieldMapView::clmInclude)->setCheckState(included ? Qt::Checked : Qt::Unchecked);
    }
    // Presses Next on the target page; the message boxes it shows.
    QStringList Next()
    {
        return WithModals([this] { Find<QPushButton>(Page, QStringLiteral("btnNext"))->click(); },
                          {CloseModal, CloseModal}, false);
    }
    TTableDestOptions& Dest(TConvertWizard& wizard) const
    {
        return *dynamic_cast<TTableDestOptions*>(&wizard.Session().DestSetOptions().DestOptions());
    }

    QWidget* Page = nullptr;
};

TEST_F(SetTableDlgTest, ChoosingATableMatchesTheColumnsByNameCleanedNameOrPosition)
{
    const struct {
        const char* name;
        QByteArray json;
        QString table;
        QStringList fields;
        QStringList messages;  // on Next
    } cases[] = {
        {"by name and cleaned name", R"([{"id":1,"Name":"a","created.at":"x"}])",
         "create table T1 (ID Long, name Text(20), created_at Text(20))", {"ID", "name", "created_at"}, {}},
        {"by position", R"([{"a":1,"b":"a","c":"x"}])", "create table T2 (x Long, y Text(20), z Text(20))",
         {"x", "y", "z"}, {}},
        {"more fields than columns", R"([{"a":1,"b":"a","c":"x"}])",
         "create table T3 (w Long, x Long, y Text(20), z Text(20))", {"", "", ""}, {"please config field #1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(c.table);
        auto wizard = Open(c.json);
        const QString table = c.table.section(QLatin1Char(' '), 2, 2);
        ChooseTable(table);
        EXPECT_EQ(Fields(), c.fields);
        EXPECT_EQ(Column(TFieldMapView::clmNullIf), (QStringList{"NULL", "NULL", "NULL"}));
        EXPECT_EQ(Next(), c.messages);
        EXPECT_EQ(Dest(*wizard).TableOptions().TableName, table);
        if (c.messages.isEmpty())
            EXPECT_EQ(Dest(*wizard).FieldNames(), c.fields);
    }
}

TEST_F(SetTableDlgTest, NextChecksTheTargetAndTheMapInOrder)
{
    Exec(QStringLiteral("create table T (id Long, name Text(20), note Text(20))"));
    auto wizard = Open(R"([{"id":1,"name":"a","note":"x"}])");
    EXPECT_EQ(Next(), QStringList{"select table name"});
    ChooseTable(QStringLiteral("T"));
    EXPECT_FALSE(Find<QLabel>(Page, "lblUpdateKey")->isVisibleTo(Page));
    Box("cbbLoadType")->setCurrentText(QStringLiteral("Upsert"));
    EXPECT_TRUE(Find<QLabel>(Page, "lblUpdateKey")->isVisibleTo(Page));
    EXPECT_EQ(Next(), QStringList{"select update key"});
    Box("cbbUpdateKey")->setCurrentText(QStringLiteral("id"));
    Include(0, false);
    EXPECT_EQ(Next(), QStringList{"Please check Update Key: id"});
    Include(0, true);
    ChooseField(2, QStringLiteral("id"));
    Grid()->setCurrentCell(0, 1);
    EXPECT_EQ(Next(), QStringList{"field #3 should not same as field #1 please change it."});
    EXPECT_EQ(Grid()->currentRow(), 2);
    Find<QPushButton>(Page, "btnSelectNone")->click();
    EXPECT_EQ(Next(), QStringList{"please select table fields."});
    // Another table empties the update key and rebuilds the grid.
    Exec(QStringLiteral("create table U (id Long, name Text(20), note Text(20))"));
    Find<QToolButton>(Page, "btnRefreshTables")->click();
    ChooseTable(QStringLiteral("U"));
    EXPECT_EQ(Box("cbbUpdateKey")->currentText(), QString());
    EXPECT_EQ(Fields(), (QStringList{"id", "name", "note"}));
    EXPECT_EQ(Column(TFieldMapView::clmInclude).size(), 3);
}

TEST_F(SetTableDlgTest, DateFieldsGetTheDetectedFormat)
{
    Exec(QStringLiteral("create table T (d DateTime, t Text(20))"));
    auto wizard = Open(R"([{"d":"2020-01-31","t":"2020-01-31"}])");
    ChooseTable(QStringLiteral("T"));
    EXPECT_EQ(Column(TFieldMapView::clmDataFormat), (QStringList{"yyyy-mm-dd", ""}));
    EXPECT_EQ(CellChoices(Grid(), 0, TFieldMapView::clmDataFormat).value(0), QStringLiteral("Auto Detect"));
    // A text field empties the cell; choosing the date field again detects it.
    ChooseField(0, QStringLiteral("t"));
    EXPECT_EQ(CellText(Grid(), 0, TFieldMapView::clmDataFormat), QString());
    ChooseField(0, QStringLiteral("d"));
    ChooseField(1, QStringLiteral("t"));
    EXPECT_EQ(CellText(Grid(), 0, TFieldMapView::clmDataFormat), QStringLiteral("yyyy-mm-dd"));
    // A format typed for a text field is not stored.
    SetCellText(Grid(), 1, TFieldMapView::clmDataFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(Next(), QStringList{});
    EXPECT_EQ(Dest(*wizard).FieldDateFormat(0), QStringLiteral("yyyy-mm-dd"));
    EXPECT_EQ(Dest(*wizard).FieldDateFormat(1), QString());
}

// A session that puts arrays into child tables: the page lists them, read
// only, under the field map; without the key it shows nothing of them.
TEST_F(SetTableDlgTest, ChildTablesOfArraysAreListedUnderTheFieldMap)
{
    const QByteArray films = R"([{"title": "A", "cast": ["Ann", "Bob"]}, {"title": "B", "crew": [{"name": "Cy", "age": 40}]}])";
    const struct {
        const char* name;
        QStringList keys;
        QString text;  // "" for a hidden list
    } rows[] = {
        {"ArrayTables=1", {"ArrayTables=1"},
         "Child tables, filled with each row:\norders_cast (array cast): orders_id, _pos, value\n"
         "orders_crew (array crew): orders_id, _pos, name, age"},
        {"without the key", {}, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        auto wizard = Open(films, r.keys);
        // A reopened session's target page, reached back from the summary:
        // it reads every record for the child tables it lists.
        wizard->SummaryPage()->BackButton()->click();
        auto* children = Find<QLabel>(Page, QStringLiteral("lblChildTables"));
        EXPECT_EQ(!children->isHidden(), !r.text.isEmpty());
        if (!r.text.isEmpty())
            EXPECT_EQ(children->text(), r.text);
    }
}

// The child tables listed are those a run writes to: of an existing table,
// the first in the counter chain that is linked to it; of a new table, the
// names its creation gives past the tables there are.
TEST_F(SetTableDlgTest, ChildTablesAreListedByTheNamesARunUses)
{
    const QByteArray films = R"([{"title": "A", "cast": ["Ann", "Bob"]}, {"title": "B", "crew": [{"name": "Cy", "age": 40}]}])";
    const QString crew = QStringLiteral("orders_crew (array crew): orders_id, _pos, name, age");
    const struct {
        const char* name;
        QStringList tables;  // created before, dropped after
        QStringList keys;
        QString text;
    } rows[] = {
        {"an existing table",
         {"orders (_row AutoNumber CONSTRAINT pk PRIMARY KEY, title Text(50))",
          "orders_cast (orders_id Long, _pos Long, value Text(255))",
          "orders_cast_001 (orders_id Long, _pos Long, value Text(255))"},
         {"ArrayTables=1", "DestTable=orders"},
         "orders_cast (array cast): orders_id, _pos, value\n" + crew},
        {"a new table beside a table of the name", {"orders_cast (x Long)"}, {"ArrayTables=1"},
         "orders_cast_001 (array cast): orders_id, _pos, value\n" + crew},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        for (const QString& table : r.tables)
            Exec(QStringLiteral("create table ") + table);
        {
            auto wizard = Open(films, r.keys);
            wizard->SummaryPage()->BackButton()->click();
            EXPECT_EQ(Find<QLabel>(Page, QStringLiteral("lblChildTables"))->text(),
                      QStringLiteral("Child tables, filled with each row:\n") + r.text);
        }
        for (const QString& table : r.tables)
            Exec(QStringLiteral("drop table ") + table.section(QLatin1Char(' '), 0, 0));
    }
}

// The summary names the child tables the run fills; the output says how
// many rows each of them received.
TEST_F(SetTableDlgTest, TheSummaryAndTheOutputTellTheChildTables)
{
    Exec(QStringLiteral("create table orders (_row AutoNumber CONSTRAINT pk PRIMARY KEY, title Text(50))"));
    Exec(QStringLiteral("create table orders_cast (orders_id Long, _pos Long, value Text(255))"));
    Exec(QStringLiteral("create table orders_crew (orders_id Long, _pos Long, name Text(50), age Long)"));
    auto wizard = Open(R"([{"title": "A", "cast": ["Ann", "Bob"]}, {"title": "B", "crew": [{"name": "Cy", "age": 40}]}])",
                       {"ArrayTables=1", "DestTable=orders", "Columns=1", "SelectedColumnNames=title", "MapColumns=1",
                        "DestFields=title**NULL"});
    wizard->SummaryPage()->BackButton()->click();
    ASSERT_TRUE(Page->isVisible());
    EXPECT_EQ(Next(), QStringList{});
    TWizardDlg* summary = wizard->SummaryPage();
    ASSERT_TRUE(summary->isVisible());
    const QStringList described = Find<QPlainTextEdit>(summary, "memSummary")->toPlainText().remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    EXPECT_EQ(described.mid(described.size() - 3),
              (QStringList{"Child tables, filled with each row:", "orders_cast (array cast): orders_id, _pos, value",
                           "orders_crew (array crew): orders_id, _pos, name, age"}));
    summary->NextButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->Configuration().ExecuteController().Running(); }, 60000));
    const QStringList output = Find<QPlainTextEdit>(wizard->ConvertPage(), "memOutput")->toPlainText().split(QLatin1Char('\n'));
    const qsizetype total = output.indexOf(QStringLiteral("Total Convert Records: 2"));
    ASSERT_GE(total, 0) << output.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(output.mid(total + 1, 3), (QStringList{"Child Table orders_cast: 2 rows", "Child Table orders_crew: 1 rows",
                                                     "End Convert"}));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from orders_cast")), QStringList{"2"});
}

TEST_F(SetTableDlgTest, ASavedSessionRestoresTheIncludedRows)
{
    Exec(QStringLiteral("create table T (w Long, x Text(20), y Text(20), z Text(20), k Long)"));
    // Column 2 of 4 excluded; the update key is no field of the table.
    auto wizard = Open(R"([{"a":1,"b":"x","c":"y","d":"z"}])",
                       {"Columns=1|3|4", "SelectedColumnNames=a|c|d", "DestTable=T", "LoadType=3",
                        "UpdateKey=w,k", "DestFields=w*INTEGER**NULL|y*VARCHAR(20)**|z*VARCHAR(20)**-"});
    EXPECT_EQ(Box("cbbDestTable")->currentText(), QStringLiteral("T"));
    EXPECT_EQ(Box("cbbLoadType")->currentText(), QStringLiteral("Upsert"));
    EXPECT_EQ(Box("cbbUpdateKey")->currentText(), QString());
    EXPECT_EQ(Column(TFieldMapView::clmInclude).size(), 4);
    QStringList checks;
    for (int r = 0; r < 4; ++r)
        checks.append(Grid()->item(r, TFieldMapView::clmInclude)->checkState() == Qt::Checked ? "1" : "0");
    EXPECT_EQ(checks, (QStringList{"1", "0", "1", "1"}));
    EXPECT_EQ(Fields(), (QStringList{"w", "", "y", "z"}));
    EXPECT_EQ(Column(TFieldMapView::clmNullIf), (QStringList{"NULL", "NULL", "", "-"}));
}

// Both roads ask one place for their choices: the table the wizard proposes
// for a file is the one columns= prints for it, from every record.
TEST_F(SetTableDlgTest, TheWizardProposesWhatTheCommandLinePrints)
{
    QByteArray json = "[";
    for (int i = 1; i <= 12; ++i)
        json += QStringLiteral("%1{\"id\": %2, \"code\": \"00%3\", \"price\": %4%5}")
                    .arg(i > 1 ? QStringLiteral(",\n") : QString())
                    .arg(9007199254740993LL + i)
                    .arg(i)
                    .arg(i == 12 ? QStringLiteral("2.5") : QString::number(i))
                    .arg(i == 12 ? QStringLiteral(", \"late\": true") : QString())
                    .toUtf8();
    json += "]";
    const QString file = WriteJson(QStringLiteral("prices.json"), json);

    const TNewWizard opened = ToTargetPage(file);
    T1To1Wizard& wizard = *opened.Wizard;
    ASSERT_TRUE(Page->isVisible());
    QStringList proposed;
    WithModals([this] { Find<QToolButton>(Page, "btnNewTable")->click(); },
               {[&](QWidget* dialog) {
                    auto* grid = Find<QTableWidget>(dialog, "grdColumns");
                    for (int r = 0; r < grid->rowCount(); ++r)
                        proposed.append(grid->item(r, 0)->text() + QLatin1Char('\t')
                                        + UserTypeName(grid->item(r, 1)->text()));
                    dialog->close();
                }},
               false);

    QProcess columns;
    columns.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("columns=") + file});
    ASSERT_TRUE(columns.waitForFinished(60000));
    QStringList printed;
    for (const QString& line : QString::fromUtf8(columns.readAllStandardOutput()).split(QLatin1Char('\n')).mid(1)) {
        if (!line.contains(QLatin1Char('\t')))
            break;
        printed.append(line.section(QLatin1Char('\t'), 0, 1));
    }
    EXPECT_EQ(proposed, (QStringList{"id\tBigInt", "code\tText(255)", "price\tDouble", "late\tYesNo"}));
    EXPECT_EQ(printed, proposed);
}

TEST_F(SetTableDlgTest, AChangedSourceProposesTheTableNamedLikeItsItem)
{
    Exec(QStringLiteral("create table T (id Long)"));
    Exec(QStringLiteral("create table people (id Long, name Text(20))"));
    auto wizard = Open(R"({"people":[{"id":1,"name":"a"}],"pets":[{"id":1}]})", {"DestTable=T"});
    EXPECT_EQ(Box("cbbDestTable")->currentText(), QStringLiteral("T"));
    TDataConvertController& source = wizard->Configuration().Controller(TConvertSessionViewConfiguration::SourceSet);
    auto& json = dynamic_cast<TJsonSourceOptions&>(wizard->Session().SourceSetOptions().SourceOptions());
    const struct {
        const char* item;
        QString table;
        QStringList fields;
    } cases[] = {{"{}|people", "people", {"id", "name"}},
                 // No table is chosen; the rows still match the fields of the last one.
                 {"{}|pets", "", {"id"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // What the source page does when another node is chosen.
        json.SetDataItem(QLatin1String(c.item));
        json.Refresh();
        source.NotifyChanged();
        EXPECT_EQ(Box("cbbDestTable")->currentText(), c.table);
        EXPECT_EQ(Fields(), c.fields);
    }
}

// The pass over every record that the target page needs runs when the user
// goes on to it: not while a file is picked on the source page, and not when
// the wizard is cancelled there.
TEST_F(SetTableDlgTest, ThePassOverTheRecordsRunsWhenTheTargetPageOpens)
{
    QByteArray lines;
    for (int i = 1; i <= 30; ++i)
        lines += "{\"id\":" + QByteArray::number(i) + "}\n";
    const QString file = WriteJson(QStringLiteral("lines.json"), lines + "{\"id\":31,\"late\":\"x\"}\n");
    for (const bool next : {false, true}) {
        SCOPED_TRACE(next ? "next" : "cancel");
        auto type = TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable);
        type->SetSourceStoreType(QStringLiteral("File"));
        T1To1Wizard wizard(*type, *App->SessionObjectFactory(), *App->SessionManager());
        wizard.Show();
        TWizardDlg* source = wizard.SourcePage();
        auto& options = *dynamic_cast<TJsonSourceOptions*>(&wizard.Session().SourceSetOptions().SourceOptions());
        EXPECT_EQ(WithModals([&] { Find<QLineEdit>(source, "edtDataFile")->setText(file); }, {}), QStringList{});
        EXPECT_FALSE(options.HasScannedSchema());
        if (next) {
            source->NextButton()->click();
            ASSERT_TRUE(wizard.TargetPage()->isVisible());
            EXPECT_TRUE(options.HasScannedSchema());
            // The last record's member is a column of the map.
            Page = wizard.TargetPage();
            EXPECT_EQ(Column(TFieldMapView::clmFileData), (QStringList{"id", "late"}));
        } else {
            source->CancelButton()->click();
            EXPECT_TRUE(wizard.Closed());
            EXPECT_FALSE(options.HasScannedSchema());
        }
    }
}

// The whole journey: the nested demo file through the source page, a new
// table proposed from it, the grid matched to it, the run, and the convert
// page's View.
TEST_F(SetTableDlgTest, ANewTableFromTheSourceTakesTheImport)
{
    const TNewWizard opened = ToTargetPage(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"), QStringLiteral("2"));
    T1To1Wizard& wizard = *opened.Wizard;
    ASSERT_TRUE(Page->isVisible());

    QStringList proposed;
    QString result, statements;
    WithModals([this] { Find<QToolButton>(Page, "btnNewTable")->click(); },
               {[&](QWidget* dialog) {
                    auto* grid = Find<QTableWidget>(dialog, "grdColumns");
                    for (int r = 0; r < grid->rowCount(); ++r)
                        proposed.append(grid->item(r, 0)->text() + QLatin1Char(' ')
                                        + grid->item(r, 1)->text());
                    Find<QPushButton>(dialog, "btnOK")->click();
                },
                [&](QWidget* form) {
                    result = Find<QLabel>(form, "lblResult")->text();
                    statements = Find<QPlainTextEdit>(form, "memSql")->toPlainText();
                    CloseModal(form);
                }});
    // "ordered" holds "not a date" among its dates and "amount" "n/a" among
    // its numbers: text keeps every value as written.
    EXPECT_EQ(proposed, (QStringList{"id integer", "ordered text(255)", "customer_name text(255)",
                                     "customer_city text(255)", "amount text(255)", "paid yesno"}));
    EXPECT_EQ(result, QStringLiteral("Table created."));
    EXPECT_TRUE(statements.startsWith(QStringLiteral("create table [orders] (\n[id] integer,\n"))) << statements.toStdString();
    EXPECT_EQ(Box("cbbDestTable")->currentText(), QStringLiteral("orders"));
    EXPECT_EQ(Fields(), (QStringList{"id", "ordered", "customer_name", "customer_city", "amount", "paid"}));

    EXPECT_EQ(Next(), QStringList{});
    ASSERT_TRUE(wizard.SummaryPage()->isVisible());
    Find<QLineEdit>(wizard.SummaryPage(), "edtErrorsToAllow")->setText(QStringLiteral("50"));
    wizard.SummaryPage()->NextButton()->click();
    // The run goes on a worker thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.Configuration().ExecuteController().Running(); }, 120000));
    const QStringList stored = Rows(QStringLiteral("select id, customer_name from orders order by id"));
    ASSERT_EQ(stored.size(), 11);
    EXPECT_EQ(stored.first(), QStringLiteral("1|Ada Byrne"));
    EXPECT_EQ(Rows(QStringLiteral("select ordered, amount from orders where id = 6 or id = 3 order by id")),
              (QStringList{"March 3, 2024|n/a", "not a date|42"}));

    int shown = -1;
    WithModals([&] { Find<QPushButton>(wizard.ConvertPage(), "btnView")->click(); },
               {[&](QWidget* window) {
                   auto* form = qobject_cast<TSqlForm*>(window);
                   ASSERT_NE(form, nullptr);
                   shown = form->Model().rowCount();
                   form->close();
               }});
    EXPECT_EQ(shown, stored.size());
}

// An update key chosen before the table exists becomes the new table's
// primary key, and stays the chosen update key.
TEST_F(SetTableDlgTest, TheUpdateKeyOfANewTableIsItsPrimaryKey)
{
    const TNewWizard opened = ToTargetPage(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"));
    T1To1Wizard& wizard = *opened.Wizard;
    Box("cbbLoadType")->setCurrentText(QStringLiteral("Upsert"));
    Box("cbbUpdateKey")->setEditText(QStringLiteral("id"));
    QString statements;
    WithModals([this] { Find<QToolButton>(Page, "btnNewTable")->click(); },
               {[&](QWidget* dialog) { Find<QPushButton>(dialog, "btnOK")->click(); },
                [&](QWidget* form) {
                    statements = Find<QPlainTextEdit>(form, "memSql")->toPlainText();
                    CloseModal(form);
                }});
    EXPECT_TRUE(statements.contains(QStringLiteral("PRIMARY KEY([id])"))) << statements.toStdString();
    EXPECT_EQ(Box("cbbUpdateKey")->currentText(), QStringLiteral("id"));
    EXPECT_EQ(Next(), QStringList{});
}

// One file through the wizard's pages (a new table proposed and created,
// the field map matched, the run) and through import= into another
// database: the two tables are the same, column for column and value for
// value, and a second import= appends to the wizard's table.
TEST_F(SetTableDlgTest, TheWizardAndImportMakeTheSameTable)
{
    const QString file = WriteJson(QStringLiteral("mixed.json"), R"([
 {"ID": 1, "id": 10, "a b": "x", "a_b": "y", "pt-BR": "Ol\u00e1", "user": {"name": "ann"}, "n": 1.5, "d": "2024-01-31", "t": "null"},
 {"ID": 2, "id": 20, "a b": null, "pt-BR": "Tchau", "user": null, "n": null},
 {"ID": 3, "id": 30, "a_b": "z", "user": {"name": null}, "d": "2024-02-29", "t": ""}
])");
    const TNewWizard opened = ToTargetPage(file, QStringLiteral("2"));
    T1To1Wizard& wizard = *opened.Wizard;
    ASSERT_TRUE(Page->isVisible());
    WithModals([this] { Find<QToolButton>(Page, "btnNewTable")->click(); },
               {[&](QWidget* dialog) { Find<QPushButton>(dialog, "btnOK")->click(); }, CloseModal});
    ASSERT_EQ(Box("cbbDestTable")->currentText(), QStringLiteral("mixed"));
    EXPECT_EQ(Next(), QStringList{});
    ASSERT_TRUE(wizard.SummaryPage()->isVisible());
    wizard.SummaryPage()->NextButton()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard.Configuration().ExecuteController().Running(); }, 120000));

    const QString other = Dir.File(QStringLiteral("other.accdb"));
    QProcess import;
    import.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("import=") + file, QStringLiteral("sublevel=2"),
                                                 QStringLiteral("access_database=") + other});
    ASSERT_TRUE(import.waitForFinished(60000));
    ASSERT_EQ(import.exitCode(), 0) << import.readAllStandardError().toStdString();

    auto table = [](const QString& db, const QString& sql) {
        QProcess query;
        query.start(QStringLiteral("sqlite3"), {QStringLiteral("-nullvalue"), QStringLiteral("<null>"), db, sql});
        query.waitForFinished(60000);
        return QString::fromUtf8(query.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    };
    const QString columns = QStringLiteral("select name, type from pragma_table_info('mixed')");
    const QString values = QStringLiteral("select * from mixed order by ID");
    EXPECT_EQ(table(Database, columns), table(other, columns));
    EXPECT_EQ(table(other, columns),
              (QStringList{"ID|INT", "id_001|INT", "a_b|VARCHAR(255)", "a_b_001|VARCHAR(255)", "pt_BR|VARCHAR(255)",
                           "user_name|VARCHAR(255)", "n|DOUBLE", "d|DATETIME", "t|VARCHAR(255)"}));
    EXPECT_EQ(table(Database, values), table(other, values));
    EXPECT_EQ(table(other, values),
              (QStringList{QString::fromUtf8("1|10|x|y|Ol\u00e1|ann|1.5|2024-01-31 00:00:00|null"),
                           "2|20|<null>|<null>|Tchau|<null>|<null>|<null>|<null>",
                           "3|30|<null>|z|<null>|<null>|<null>|2024-02-29 00:00:00|"}));

    // The wizard's table takes the same file again from the command line.
    QProcess again;
    again.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("import=") + file, QStringLiteral("sublevel=2"),
                                                QStringLiteral("access_database=") + Database});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_EQ(again.exitCode(), 0) << again.readAllStandardError().toStdString();
    EXPECT_EQ(table(Database, QStringLiteral("select count(*), count(distinct ID) from mixed")), QStringList{"6|3"});
}

}  // namespace

namespace {

// Keys as the user types them: to the control that has the focus.
void Type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Alt+N: a mnemonic presses its button after a short animation.
void PressNext()
{
    QWidget* before = QApplication::activeWindow();
    Press(Qt::Key_N, Qt::AltModifier);
    QTest::qWaitFor([before] { return QApplication::activeWindow() && QApplication::activeWindow() != before; }, 2000);
}

// The page in front with the focus in it.
QWidget* ActivePage()
{
    QTest::qWait(10);
    QWidget* window = QApplication::activeWindow();
    EXPECT_NE(window, nullptr);
    EXPECT_NE(QApplication::focusWidget(), nullptr);
    return window;
}

class KeyboardWizardTest : public TTargetTest {};

// Both wizards from the first page to the end of the run with the keyboard
// alone: each page puts the focus in its first input, Alt+N is Next, Tab
// leaves a box, typing picks a table, Escape leaves the wizard.
TEST_F(KeyboardWizardTest, EachWizardCanBeCompletedWithTheKeyboardAlone)
{
    Exec(QStringLiteral("create table people ([id] Long, [name] Text(50))"));
    const QString one = WriteJson(QStringLiteral("in/a.json"), "{\"id\":1,\"name\":\"Ann\"}\n{\"id\":2,\"name\":\"Bo\"}\n");
    WriteJson(QStringLiteral("in/b.json"), "{\"id\":3,\"name\":\"Cy\"}\n");
    const struct {
        const char* name;
        QString type;
        QString firstInput;  // the first page's focused control
        QString path;        // typed into it
        int pagesBeforeTarget;
        int rows;
    } wizards[] = {
        {"1 file", ConvertTypes::JsonToTable, QStringLiteral("edtDataFile"), one, 1, 2},
        {"N files", ConvertTypes::JsonSetToTable, QStringLiteral("edtDataFolder"), QFileInfo(one).path(), 2, 3},
    };
    for (const auto& w : wizards) {
        SCOPED_TRACE(w.name);
        Exec(QStringLiteral("delete from people"));
        auto wizard = TConvertWizard::Create(*TConvertTypeOptions::CreateFromConvertType(w.type),
                                             *App->SessionObjectFactory(), *App->SessionManager());
        wizard->Show();
        QWidget* page = ActivePage();
        ASSERT_EQ(QApplication::focusWidget()->objectName(), w.firstInput);
        Type(w.path);
        Press(Qt::Key_Tab);
        for (int i = 0; i < w.pagesBeforeTarget; ++i)
            PressNext();
        page = ActivePage();
        ASSERT_EQ(page, wizard->TargetPage()) << (page ? page->objectName().toStdString() : "none") << " focus "
                                              << QApplication::focusWidget()->objectName().toStdString();
        ASSERT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cbbDestTable"));
        Type(QStringLiteral("people"));
        EXPECT_EQ(Find<QComboBox>(page, "cbbDestTable")->currentText(), QStringLiteral("people"));
        PressNext();
        ASSERT_EQ(ActivePage(), wizard->SummaryPage());
        PressNext();
        ASSERT_EQ(ActivePage(), wizard->ConvertPage());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !wizard->Configuration().ExecuteController().Running(); }, 60000));
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from people")), QStringList{QString::number(w.rows)});
        // Escape on the convert page leaves the wizard; the unsaved session is not kept.
        WithModals([&] { Press(Qt::Key_Escape); }, {[](QWidget* box) {
                        QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
                    }});
        QTest::qWaitFor([&] { return wizard->Closed(); }, 2000);
        EXPECT_TRUE(wizard->Closed());
    }
}

}  // namespace
