// SPDX-License-Identifier: MIT
// The object tree through its real widgets, bound to an engine database in a
// temporary folder.

#include "SqlFormFixture.h"
#include "TestDatabase.h"
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UCreateTableDlg.h"
#include "UAccessEngine.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBObjectView.h"
#include "UQueryTableModel.h"
#include "USqlForm.h"
#include "UStringList.h"
#include "UTableCreatorClasses.h"
#include "UUniConnection.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Runs f once the current handler has returned: the modal-window helper
// hands over nothing more while one of its handlers runs, and a handler that
// presses OK may open the next modal window.
void Later(std::function<void()> f)
{
    // The queued connection posts f to the application object's event queue, so f runs on a later
    // pass of the event loop and not inside the caller's frame.
    QMetaObject::invokeMethod(qApp, std::move(f), Qt::QueuedConnection);
}

// A grid column's texts, or with checks its boxes as "x" and "-".
QStringList GridColumn(QWidget* dialog, const char* grid, int column, bool checks = false)
{
    QStringList texts;
    // The grid is found by object name among the dialog's descendants, and every row must have an
    // item in the given column. With checks, only Qt::Checked gives "x", so a partly checked box
    // also reads "-".
    auto* table = dialog->findChild<QTableWidget*>(QLatin1String(grid));
    for (int r = 0; r < table->rowCount(); ++r) {
        if (checks)
            texts.append(table->item(r, column)->checkState() == Qt::Checked ? QStringLiteral("x") : QStringLiteral("-"));
        else
            texts.append(table->item(r, column)->text());
    }
    return texts;
}

// Each test gets a new database file in a temporary folder. It holds Orders (key Id, rows 1 apple
// and 2 pear), an empty Customers, and BigOrders (Id > 1, so only pear). The test also gets a
// shown TDBObjectView that is not yet bound, whose open-SQL handler records statements in Opened.
class DBObjectViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDBConnClasses();
        RegisterTableCreatorClasses();
        DBFile = Dir.File(QStringLiteral("tree.accdb"));
        // The file is created empty first, then the logon is given its path as a "database="
        // parameter.
        AccessEngine::CreateDatabaseFile(DBFile);
        Factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
        // ASSERT ends SetUp when the logon fails, so none of the create and insert statements
        // below run without a connection.
        ASSERT_TRUE(Factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + DBFile})));
        Exec("create table Orders ([Id] Long, [Item] Text(255), CONSTRAINT pk PRIMARY KEY ([Id]))");
        Exec("insert into Orders values (1, 'apple')");
        Exec("insert into Orders values (2, 'pear')");
        Exec("create table Customers ([Name] Text(50))");
        Exec("create view BigOrders as select * from Orders where Id > 1");
        // The view is built after the schema exists but is not bound here, so a test can check the
        // empty tree before calling Bind itself.
        View = std::make_unique<TDBObjectView>();
        View->SetOpenSqlHandler([this](const QString& sql) { Opened.append(sql); });
        View->resize(300, 500);
        // The view is shown because isVisible, visualItemRect and mouse events on the viewport
        // need a visible widget; a hidden parent makes every child report not visible.
        View->show();
    }

    void Exec(const char* sql) { Factory->Connection().ExecSQL(QLatin1String(sql)); }
    QTreeWidget* Tree() const { return View->findChild<QTreeWidget*>(QStringLiteral("tvDB")); }
    // Root is the first top-level item of the "tvDB" tree, which is the database node once bound.
    // Before Bind the tree is empty and topLevelItem(0) gives null, so the helpers below need a
    // bound view.
    QTreeWidgetItem* Root() const { return Tree()->topLevelItem(0); }
    // Folder does a linear search of the root's direct children by column-0 text, and returns null
    // when no child has that text.
    QTreeWidgetItem* Folder(const char* text) const
    {
        for (int i = 0; i < Root()->childCount(); ++i)
            if (Root()->child(i)->text(0) == QLatin1String(text))
                return Root()->child(i);
        return nullptr;
    }
    QStringList Children(const char* folder) const
    {
        // Checking node in the loop condition makes a missing folder give an empty list instead of
        // a crash.
        QStringList names;
        QTreeWidgetItem* node = Folder(folder);
        for (int i = 0; node && i < node->childCount(); ++i)
            names.append(node->child(i)->text(0));
        return names;
    }
    // Node returns the child of the named folder whose text matches exactly, or null when the
    // folder or the child is missing.
    QTreeWidgetItem* Node(const char* folder, const char* name) const
    {
        QTreeWidgetItem* node = Folder(folder);
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(0) == QLatin1String(name))
                return node->child(i);
        return nullptr;
    }
    // Entry searches the actions of the "pmTree" popup by exact text. Separators have empty text
    // and so never match a name.
    QAction* Entry(const char* text) const
    {
        for (QAction* action : View->findChild<QMenu*>(QStringLiteral("pmTree"))->actions())
            if (action->text() == QLatin1String(text))
                return action;
        return nullptr;
    }
    // Runs the trigger, which must show one message box, and returns its text.
    static QString MessageOf(const std::function<void()>& trigger)
    {
        QString text;
        // The first modal window is cast without a check, so the trigger must open a QMessageBox
        // first. Its text is read before accept closes it.
        WithNextModal(trigger, [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            text = box->text();
            box->accept();
        });
        return text;
    }
    // DatabaseTables asks the dictionary with an empty schema and not the tree, so tests can
    // compare what the database holds with what the tree shows.
    QStringList DatabaseTables() const { return Factory->GetDictionary().GetTables(QString())->List(); }

    TTestDir Dir;
    QString DBFile;
    std::unique_ptr<TDBObjectFactory> Factory;
    std::unique_ptr<TDBObjectView> View;
    // Opened holds each statement the view passed to its open-SQL handler, in order.
    QStringList Opened;
};

TEST_F(DBObjectViewTest, BindingListsTablesAndViewsAndRefreshSeesNewOnes)
{
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    View->Bind(Factory->GetLogon());
    ASSERT_EQ(Tree()->topLevelItemCount(), 1);
    // The root node's caption is the database file path that was passed at logon.
    EXPECT_EQ(Root()->text(0), DBFile);
    EXPECT_TRUE(Root()->isExpanded());
    ASSERT_EQ(Root()->childCount(), 2);
    EXPECT_EQ(Root()->child(0)->text(0), QStringLiteral("Tables"));
    EXPECT_EQ(Root()->child(1)->text(0), QStringLiteral("Views"));
    // In the order the dictionary reads them.
    EXPECT_EQ(Children("Tables"), QStringList({QStringLiteral("Orders"), QStringLiteral("Customers")}));
    EXPECT_EQ(Children("Views"), QStringList({QStringLiteral("BigOrders")}));
    // Access has no schemas: no schema choice.
    EXPECT_FALSE(View->findChild<QWidget*>(QStringLiteral("lblSchema"))->isVisible());
    EXPECT_FALSE(View->findChild<QWidget*>(QStringLiteral("cbbSchema"))->isVisible());

    // A table made from an SQL window appears on Refresh, not before.
    TSqlForm sql;
    // The SQL form runs on the same factory connection, so Archive exists in the database while
    // the tree still shows the list it read at Bind.
    sql.SetFactory(Factory.get());
    sql.SetSqlText(QStringLiteral("create table Archive ([Id] Long)"));
    sql.RunSql();
    // Two tables are expected here because the tree does not re-read the dictionary on its own,
    // only through Refresh.
    EXPECT_EQ(Children("Tables").size(), 2);
    Entry("Refresh")->trigger();
    EXPECT_EQ(Children("Tables"), QStringList({QStringLiteral("Orders"), QStringLiteral("Customers"), QStringLiteral("Archive")}));

    // Unbind clears the tree and disables all five entries, including Refresh and Create Table.
    View->Unbind();
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    for (const char* entry : {"Refresh", "Create Table", "Drop Table", "View Table Struct", "View Table Data"})
        EXPECT_FALSE(Entry(entry)->isEnabled()) << entry;
}

TEST_F(DBObjectViewTest, PopupHoldsTheFiveEntriesAboveTheImportActions)
{
    // The import actions live on the test's stack; the view only places them in its popup below a
    // separator.
    QAction import1(QStringLiteral("Import 1 File to 1 Table"));
    QAction importN(QStringLiteral("Import N Files to 1 Table"));
    View->SetImportActions({&import1, &importN});
    View->Bind(Factory->GetLogon());
    // Setting the same actions a second time, after Bind, must still leave one copy of each in the
    // popup.
    View->SetImportActions({&import1, &importN});  // set again: still once
    QStringList texts;
    for (QAction* action : View->findChild<QMenu*>(QStringLiteral("pmTree"))->actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, QStringList({"Refresh", "Create Table", "Drop Table", "View Table Struct", "View Table Data", "-",
                                  "Import 1 File to 1 Table", "Import N Files to 1 Table"}));
    EXPECT_EQ(Entry("Refresh")->toolTip(), QStringLiteral("Refresh Object Tree"));
    EXPECT_EQ(Entry("Create Table")->toolTip(), QStringLiteral("Create New Table"));
    EXPECT_NE(View->findChild<QObject*>(QStringLiteral("ilDBObject")), nullptr);
}

TEST_F(DBObjectViewTest, TableEntriesFollowTheSelection)
{
    View->Bind(Factory->GetLogon());
    // Each case pairs a tree node with the name CurrentTable should give; an empty name means the
    // node is not a table.
    const struct {
        const char* Name;
        QTreeWidgetItem* Node;
        const char* Table;
    } cases[] = {
        {"root", Root(), ""},
        {"Tables", Folder("Tables"), ""},
        {"Views", Folder("Views"), ""},
        {"a view", Node("Views", "BigOrders"), ""},
        {"a table", Node("Tables", "Orders"), "Orders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Tree()->setCurrentItem(c.Node);
        EXPECT_EQ(View->CurrentTable(), QLatin1String(c.Table));
        // Drop Table and View Table Struct follow whether a table is selected. View Table Data
        // stays enabled for every node because it handles views and answers folders and the root
        // with a message, as the later test shows.
        const bool table = *c.Table != 0;
        EXPECT_EQ(Entry("Drop Table")->isEnabled(), table);
        EXPECT_EQ(Entry("View Table Struct")->isEnabled(), table);
        EXPECT_TRUE(Entry("View Table Data")->isEnabled());
    }
}

TEST_F(DBObjectViewTest, RightClickOpensThePopupOnTheNodeUnderThePointer)
{
    View->Bind(Factory->GetLogon());
    // Expanding Tables lays out Customers, so visualItemRect gives it a real position to click.
    Folder("Tables")->setExpanded(true);
    // Starting on a view proves that the later current table comes from the right click and not
    // from an earlier selection.
    Tree()->setCurrentItem(Node("Views", "BigOrders"));
    const QPoint at = Tree()->visualItemRect(Node("Tables", "Customers")).center();
    // The right click moves the selection. The separate context-menu event then makes the view
    // show its popup, because the synthetic click alone brings no context-menu event here.
    QTest::mouseClick(Tree()->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, Tree()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(Tree()->viewport(), &menuEvent);
    EXPECT_TRUE(View->Popup()->isVisible());
    EXPECT_EQ(View->CurrentTable(), QStringLiteral("Customers"));
    EXPECT_TRUE(Entry("Drop Table")->isEnabled());
    // The popup is closed so that no open menu is left behind for the next test.
    View->Popup()->close();
}

TEST_F(DBObjectViewTest, DropTableAsksAndDropsOnlyTables)
{
    View->Bind(Factory->GetLogon());
    // A view selected: the entry is disabled, and the operation itself refuses.
    Tree()->setCurrentItem(Node("Views", "BigOrders"));
    // Calling the operations directly skips the disabled entries, yet each still refuses a view
    // with a message box.
    EXPECT_EQ(MessageOf([&] { View->DropTable(); }), QStringLiteral("Please select a table."));
    EXPECT_EQ(MessageOf([&] { View->ViewTableStruct(); }), QStringLiteral("Please select a table."));

    const struct {
        const char* Name;
        QMessageBox::StandardButton Answer;
        QStringList Tables;
    } answers[] = {
        {"cancel changes nothing", QMessageBox::Cancel, {QStringLiteral("Orders"), QStringLiteral("Customers")}},
        {"ok drops the table", QMessageBox::Ok, {QStringLiteral("Customers")}},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.Name);
        Tree()->setCurrentItem(Node("Tables", "Orders"));
        QString question;
        WithNextModal([&] { Entry("Drop Table")->trigger(); }, [&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            question = box->text();
            // The handler clicks the standard button the case names, which decides whether the
            // confirmation goes ahead.
            box->button(a.Answer)->click();
        });
        EXPECT_EQ(question, QStringLiteral("Drop table Orders?"));
        EXPECT_EQ(Children("Tables"), a.Tables);
        // Both lists are compared: the drop must reach the database, and the tree must drop the
        // node too.
        EXPECT_EQ(DatabaseTables(), a.Tables);
    }
}

TEST_F(DBObjectViewTest, ViewTableDataOpensTheSelectStatement)
{
    View->Bind(Factory->GetLogon());
    const struct {
        const char* Name;
        QTreeWidgetItem* Node;
        const char* Message;
        const char* Statement;
    } cases[] = {
        {"a table", Node("Tables", "Orders"), "", "select * from [Orders]"},
        {"a view", Node("Views", "BigOrders"), "", "select * from [BigOrders]"},
        {"the Tables folder", Folder("Tables"), "Please select a table or view.", nullptr},
        {"the root", Root(), "Please select a table or view.", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Opened is cleared before each case, so the expectation sees only the statements of that
        // case's trigger.
        Opened.clear();
        Tree()->setCurrentItem(c.Node);
        if (*c.Message)
            EXPECT_EQ(MessageOf([&] { Entry("View Table Data")->trigger(); }), QLatin1String(c.Message));
        else
            Entry("View Table Data")->trigger();
        // A folder or the root shows its message and opens nothing, so the expected list is empty.
        EXPECT_EQ(Opened, c.Statement ? QStringList{QLatin1String(c.Statement)} : QStringList());
    }

    // A double-click does the same; the main window's tab shows and runs the statement.
    std::unique_ptr<TSqlForm> tab;
    // The handler is replaced by one that plays the main window's tab. It shows an SQL form titled
    // with the statement, sets its text and runs it, while the test keeps ownership through tab.
    View->SetOpenSqlHandler([&](const QString& sql) {
        tab = std::make_unique<TSqlForm>();
        tab->setWindowTitle(QStringLiteral(" ") + sql);
        tab->SetFactory(Factory.get());
        tab->show();
        tab->SetSqlText(sql);
        tab->RunSql();
    });
    QTreeWidgetItem* orders = Node("Tables", "Orders");
    Folder("Tables")->setExpanded(true);
    const QRect rect = Tree()->visualItemRect(orders);
    // The single click selects Orders first, so the double-click that follows acts on that node.
    QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->windowTitle(), QStringLiteral(" select * from [Orders]"));
    // The title keeps the bracketed statement as passed, while the editor is expected to show
    // "select * from Orders" without brackets.
    EXPECT_EQ(tab->findChild<QPlainTextEdit*>(QStringLiteral("edtSql"))->toPlainText(), QStringLiteral("select * from Orders"));
    // Two rows come back, apple and pear, which shows the statement ran against Orders.
    EXPECT_EQ(tab->Model().rowCount(), 2);
}

TEST_F(DBObjectViewTest, ViewTableStructShowsTheTableReadOnly)
{
    // Products gets Id as its primary key and a unique index on Code, so the dialog has two index
    // rows to show.
    Exec("create table Products ([Id] Long, [Code] Text(20), [Title] Text(100), CONSTRAINT pk_products PRIMARY KEY ([Id]))");
    Exec("create unique index ix_code on Products ([Code])");
    View->Bind(Factory->GetLogon());
    Tree()->setCurrentItem(Node("Tables", "Products"));
    WithNextModal([&] { Entry("View Table Struct")->trigger(); }, [&](QWidget* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("CreateTableDlg"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("edtTableName"))->text(), QStringLiteral("Products"));
        // Types are expected as the dialog renders them: Long as integer and Text(n) as
        // varchar(n), in column order.
        EXPECT_EQ(GridColumn(dialog, "grdColumns", TCreateTableDlg::clmFieldName), QStringList({"Id", "Code", "Title"}));
        EXPECT_EQ(GridColumn(dialog, "grdColumns", TCreateTableDlg::clmDataType),
                  QStringList({"integer", "varchar(20)", "varchar(100)"}));
        // Only Id, the key column, shows Not Null and Primary Key checked; Code's unique index
        // does not mark it.
        EXPECT_EQ(GridColumn(dialog, "grdColumns", TCreateTableDlg::clmNotNull, true), QStringList({"x", "-", "-"}));
        EXPECT_EQ(GridColumn(dialog, "grdColumns", TCreateTableDlg::clmPrimaryKey, true), QStringList({"x", "-", "-"}));
        EXPECT_EQ(GridColumn(dialog, "grdIndexes", TCreateTableDlg::clmIndexName), QStringList({"pk_products", "ix_code"}));
        EXPECT_EQ(GridColumn(dialog, "grdIndexes", TCreateTableDlg::clmIndexColumns), QStringList({"Id", "Code"}));
        EXPECT_EQ(GridColumn(dialog, "grdIndexes", TCreateTableDlg::clmIndexType), QStringList({"UNIQUE", "UNIQUE"}));
        // In display mode the four edit buttons are not visible, so the structure cannot be
        // changed.
        for (const char* button : {"btnInsertColumn", "btnDeleteColumn", "btnInsertIndex", "btnDeleteIndex"})
            EXPECT_FALSE(dialog->findChild<QPushButton*>(QLatin1String(button))->isVisible()) << button;
        dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // OK in display mode creates nothing, so the table list still has exactly the three tables.
    EXPECT_EQ(DatabaseTables(), QStringList({"Orders", "Customers", "Products"}));
}

// Fills the create-table dialog with one Integer column and presses OK; returns the outcome text.
QString CreateArchiveTable(const std::function<void()>& trigger)
{
    // Two modal windows come in turn: the create-table dialog, then a form whose lblResult text is
    // returned.
    QString result;
    WithModals(trigger,
               {[&](QWidget* dialog) {
                    // A new dialog starts with no name and no column rows.
                    EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("edtTableName"))->text(), QString());
                    EXPECT_EQ(dialog->findChild<QTableWidget*>(QStringLiteral("grdColumns"))->rowCount(), 0);
                    dialog->findChild<QLineEdit*>(QStringLiteral("edtTableName"))->setText(QStringLiteral("Archive"));
                    // Insert Column adds row 0 with items ready to be filled with the name and
                    // type.
                    dialog->findChild<QPushButton*>(QStringLiteral("btnInsertColumn"))->click();
                    auto* columns = dialog->findChild<QTableWidget*>(QStringLiteral("grdColumns"));
                    columns->item(0, TCreateTableDlg::clmFieldName)->setText(QStringLiteral("Id"));
                    columns->item(0, TCreateTableDlg::clmDataType)->setText(QStringLiteral("Integer"));
                    // OK is pressed through Later, so this handler has returned before OK opens
                    // the result form, which then goes to the second handler.
                    Later([dialog] { dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
                },
                [&](QWidget* form) {
                    result = form->findChild<QLabel*>(QStringLiteral("lblResult"))->text();
                    static_cast<QDialog*>(form)->accept();
                }});
    return result;
}

TEST_F(DBObjectViewTest, ATableCreatedByAWizardAppearsInTheTreeAtOnce)
{
    View->Bind(Factory->GetLogon());
    // The wizard's target page creates its table through the same dialog, outside the tree.
    EXPECT_EQ(CreateArchiveTable([&] { TCreateTableDlg::CreateNewTable(*Factory); }), QStringLiteral("Table created."));
    EXPECT_EQ(Children("Tables"), QStringList({"Orders", "Customers", "Archive"}));
}

TEST_F(DBObjectViewTest, CreateTableMakesATableThatTheTreeShows)
{
    View->Bind(Factory->GetLogon());
    const QString result = CreateArchiveTable([&] { Entry("Create Table")->trigger(); });
    EXPECT_EQ(result, QStringLiteral("Table created."));
    EXPECT_EQ(Children("Tables"), QStringList({"Orders", "Customers", "Archive"}));
    // The dialog shown once more for the structure keeps its display mode to itself.
    Tree()->setCurrentItem(Node("Tables", "Archive"));
    WithNextModal([&] { Entry("View Table Struct")->trigger(); }, [&](QWidget* dialog) {
        EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("btnInsertColumn"))->isVisible());
        static_cast<QDialog*>(dialog)->reject();
    });
    WithNextModal([&] { Entry("Create Table")->trigger(); }, [&](QWidget* dialog) {
        EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("btnInsertColumn"))->isVisible());
        static_cast<QDialog*>(dialog)->reject();
    });
    // Both dialogs were rejected, so no table was added and the count stays at three.
    EXPECT_EQ(Children("Tables").size(), 3);
}

}  // namespace
