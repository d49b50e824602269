// SPDX-License-Identifier: MIT
// What assistive technology finds in real widgets (offscreen), through the
// same accessibility interfaces the desktop bridge serves.

#include "UAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    auto* app = new QApplication(argc, argv);
    InstallAccessibility();
    return app;
}

namespace {

QAccessibleInterface* Of(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList Actions(QAccessibleInterface* iface)
{
    return iface && iface->actionInterface() ? iface->actionInterface()->actionNames() : QStringList();
}

// A grid of the product's kind: a check column and a text column.
struct TGrid {
    QTableWidget Grid{2, 2};
    QStringList Changes;

    TGrid()
    {
        Grid.setHorizontalHeaderLabels({QStringLiteral("Include"), QStringLiteral("File Column")});
        for (int r = 0; r < 2; ++r) {
            auto* check = new QTableWidgetItem;
            check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            check->setCheckState(r == 0 ? Qt::Checked : Qt::Unchecked);
            Grid.setItem(r, 0, check);
            Grid.setItem(r, 1, new QTableWidgetItem(QStringLiteral("col%1").arg(r)));
        }
        QObject::connect(&Grid, &QTableWidget::cellChanged, &Grid,
                         [this](int row, int column) { Changes.append(QStringLiteral("%1,%2").arg(row).arg(column)); });
        Grid.resize(400, 200);
        Grid.show();
    }
    QAccessibleInterface* Cell(int row, int column) { return Of(&Grid)->tableInterface()->cellAt(row, column); }
};

}  // namespace

TEST(AccessibleGrid, CheckCellsAreNamedByTheirColumnAndToggleTheirCheck)
{
    TGrid g;
    const struct {
        int row;
        bool checkedBefore;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        QAccessibleInterface* cell = g.Cell(c.row, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("Include"));
        EXPECT_TRUE(cell->state().checkable);
        EXPECT_EQ(cell->state().checked, c.checkedBefore);
        EXPECT_EQ(Actions(cell).value(0), QAccessibleActionInterface::toggleAction());
        cell->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(g.Grid.item(c.row, 0)->checkState() == Qt::Checked, !c.checkedBefore);
        EXPECT_EQ(cell->state().checked, !c.checkedBefore);
        // Toggling does not move the selection.
        EXPECT_FALSE(cell->state().selected);
    }
    EXPECT_EQ(g.Changes, (QStringList{"0,0", "1,0"}));
}

TEST(AccessibleGrid, TextCellsReadTheirTextAndTheirActionMakesThemCurrent)
{
    TGrid g;
    QAccessibleInterface* cell = g.Cell(1, 1);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("col1"));
    EXPECT_FALSE(cell->state().checkable);
    EXPECT_EQ(Actions(cell), QStringList{QAccessibleActionInterface::setFocusAction()});
    cell->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(g.Grid.currentRow(), 1);
    EXPECT_EQ(g.Grid.currentColumn(), 1);
    // A value given through the cell reaches the item.
    cell->setText(QAccessible::Value, QStringLiteral("renamed"));
    EXPECT_EQ(g.Grid.item(1, 1)->text(), QStringLiteral("renamed"));
}

// The views number their cells in focus events as the toolkit does: a header
// row first, a header column first when the row numbers show.
TEST(AccessibleGrid, ChildrenAreNumberedAsTheViewsFocusEventsNumberThem)
{
    TGrid g;
    QAccessibleInterface* grid = Of(&g.Grid);
    const struct {
        bool rowNumbers;
        int columns;  // per child row
    } cases[] = {{true, 3}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowNumbers);
        g.Grid.verticalHeader()->setVisible(c.rowNumbers);
        EXPECT_EQ(grid->childCount(), 3 * c.columns);
        const int lead = c.rowNumbers ? 1 : 0;
        for (int r = 0; r < 2; ++r)
            for (int col = 0; col < 2; ++col) {
                const int index = (r + 1) * c.columns + col + lead;
                EXPECT_EQ(grid->child(index), g.Cell(r, col));
                EXPECT_EQ(grid->indexOfChild(g.Cell(r, col)), index);
            }
        EXPECT_EQ(grid->child(lead)->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(grid->child(lead)->text(QAccessible::Name), QStringLiteral("Include"));
    }
}

TEST(AccessibleTree, ItemsWithChildrenExpandAndCollapseThroughTheirAction)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("Tables")});
    new QTreeWidgetItem(root, {QStringLiteral("Orders")});
    new QTreeWidgetItem(&tree, {QStringLiteral("Views")});
    tree.show();
    QAccessibleInterface* iface = Of(&tree);
    EXPECT_EQ(iface->role(), QAccessible::Tree);
    QAccessibleTableInterface* rows = iface->tableInterface();
    ASSERT_NE(rows, nullptr);
    const struct {
        QString action;
        bool expanded;
        QStringList names;
    } steps[] = {{QStringLiteral("Expand"), true, {"Tables", "Orders", "Views"}},
                 {QStringLiteral("Collapse"), false, {"Tables", "Views"}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action.toStdString());
        QAccessibleInterface* item = rows->cellAt(0, 0);
        EXPECT_TRUE(item->state().expandable);
        EXPECT_EQ(Actions(item).value(0), step.action);
        item->actionInterface()->doAction(step.action);
        EXPECT_EQ(root->isExpanded(), step.expanded);
        QStringList names;
        for (int r = 0; r < rows->rowCount(); ++r)
            names.append(rows->cellAt(r, 0)->text(QAccessible::Name));
        EXPECT_EQ(names, step.names);
    }
    // A leaf has nothing to expand.
    EXPECT_FALSE(Actions(rows->cellAt(1, 0)).contains(QStringLiteral("Expand")));
}

// A tree counts a header row in its focus events even when its header is
// hidden: its cells are numbered the same way, so that a focus event names
// the item that got the focus (and the last one is no missing child).
TEST(AccessibleTree, ChildrenCountTheHeaderRowAsTheTreesFocusEventsDo)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    new QTreeWidgetItem(&tree, {QStringLiteral("a")});
    new QTreeWidgetItem(&tree, {QStringLiteral("b")});
    tree.show();
    QAccessibleInterface* iface = Of(&tree);
    EXPECT_EQ(iface->childCount(), 3);
    for (int r = 0; r < 2; ++r) {
        QAccessibleInterface* cell = iface->tableInterface()->cellAt(r, 0);
        EXPECT_EQ(iface->child(r + 1), cell);
        EXPECT_EQ(iface->indexOfChild(cell), r + 1);
    }
}

// A cell stays the cell of its item while the rows move (items above it open
// and get children): whoever holds it, a screen reader or a test tool between
// two steps, reaches the same item, and an item's cell comes back when its
// branch opens again.
TEST(AccessibleTree, ACellStaysWithItsItemWhileTheRowsMove)
{
    QTreeWidget tree;
    tree.setHeaderHidden(true);
    auto* data = new QTreeWidgetItem(&tree, {QStringLiteral("data")});
    data->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    new QTreeWidgetItem(&tree, {QStringLiteral("total")});
    // Children made as the item opens, as the source page makes them.
    QObject::connect(&tree, &QTreeWidget::itemExpanded, &tree, [data](QTreeWidgetItem* item) {
        if (item == data && data->childCount() == 0) {
            new QTreeWidgetItem(data, {QStringLiteral("items")});
            new QTreeWidgetItem(data, {QStringLiteral("count")});
        }
    });
    tree.show();
    QAccessibleTableInterface* rows = Of(&tree)->tableInterface();
    QAccessibleInterface* dataCell = rows->cellAt(0, 0);
    QAccessibleInterface* totalCell = rows->cellAt(1, 0);
    const QAccessible::Id totalId = QAccessible::uniqueId(totalCell);
    dataCell->actionInterface()->doAction(QStringLiteral("Expand"));
    QAccessibleInterface* itemsCell = rows->cellAt(1, 0);
    ASSERT_NE(itemsCell, nullptr);
    EXPECT_EQ(itemsCell->text(QAccessible::Name), QStringLiteral("items"));
    EXPECT_EQ(QAccessible::accessibleInterface(totalId), totalCell);
    EXPECT_EQ(rows->cellAt(3, 0), totalCell);
    EXPECT_EQ(totalCell->text(QAccessible::Name), QStringLiteral("total"));
    EXPECT_EQ(rows->cellAt(0, 0), dataCell);
    dataCell->actionInterface()->doAction(QStringLiteral("Collapse"));
    EXPECT_EQ(rows->cellAt(1, 0), totalCell);
    dataCell->actionInterface()->doAction(QStringLiteral("Expand"));
    EXPECT_EQ(rows->cellAt(1, 0), itemsCell);
}

// A cell the user can edit (F2, typing) takes its value through the text
// interfaces, as a line edit does: a screen reader or a desktop test tool
// sets it; a cell that cannot be edited offers none.
TEST(AccessibleGrid, EditableCellsTakeTheirTextThroughTheEditableTextInterface)
{
    TGrid g;
    QAccessibleInterface* cell = g.Cell(1, 1);
    ASSERT_NE(cell->textInterface(), nullptr);
    ASSERT_NE(cell->editableTextInterface(), nullptr);
    EXPECT_TRUE(cell->state().editable);
    EXPECT_EQ(cell->textInterface()->characterCount(), 4);
    EXPECT_EQ(cell->textInterface()->text(0, 3), QStringLiteral("col"));
    const struct {
        const char* name;
        std::function<void(QAccessibleEditableTextInterface*)> edit;
        const char* text;
    } edits[] = {
        {"replace all", [](QAccessibleEditableTextInterface* e) { e->replaceText(0, 4, QStringLiteral("name")); }, "name"},
        {"insert", [](QAccessibleEditableTextInterface* e) { e->insertText(4, QStringLiteral("s")); }, "names"},
        {"delete", [](QAccessibleEditableTextInterface* e) { e->deleteText(0, 1); }, "ames"},
        {"past the end", [](QAccessibleEditableTextInterface* e) { e->replaceText(2, 99, QStringLiteral("y")); }, "amy"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        g.Changes.clear();
        e.edit(cell->editableTextInterface());
        EXPECT_EQ(g.Grid.item(1, 1)->text(), QLatin1String(e.text));
        EXPECT_EQ(g.Changes, QStringList{QStringLiteral("1,1")});
    }
    // A check cell is toggled, not typed into; a grid that edits nothing offers no text to set.
    EXPECT_EQ(g.Cell(0, 0)->editableTextInterface(), nullptr);
    g.Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(cell->editableTextInterface(), nullptr);
    EXPECT_FALSE(cell->state().editable);
}

// A split button (a press with a menu beside it, "View SQL"): a screen
// reader can press it, not only open its menu.
TEST(AccessibleButton, ASplitButtonOffersItsPressBesideItsMenu)
{
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* press = new QAction(QStringLiteral("View &SQL"), button);
    auto* menu = new QMenu(button);
    menu->addAction(press);
    menu->addAction(QStringLiteral("View Form"));
    button->setMenu(menu);
    button->setDefaultAction(press);
    int pressed = 0;
    QObject::connect(press, &QAction::triggered, button, [&] { ++pressed; });
    window.show();
    QAccessibleInterface* iface = Of(button);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("View SQL"));
    EXPECT_EQ(Actions(iface),
              (QStringList{QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::showMenuAction()}));
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(menu->isVisible());
}

TEST(AccessibleApplication, AnOpenPopupMenuIsAmongTheApplicationsWindows)
{
    QWidget owner;
    owner.show();
    QMenu menu(&owner);
    menu.addAction(QStringLiteral("View Table Data"));
    QAccessibleInterface* app = Of(qApp);
    const auto popupIndex = [&] {
        for (int i = 0; i < app->childCount(); ++i)
            if (app->child(i) && app->child(i)->object() == &menu)
                return i;
        return -1;
    };
    EXPECT_EQ(popupIndex(), -1);
    menu.popup(QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const int index = popupIndex();
    ASSERT_GE(index, 0);
    QAccessibleInterface* popup = app->child(index);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    EXPECT_EQ(app->indexOfChild(popup), index);
    EXPECT_EQ(popup->child(0)->text(QAccessible::Name), QStringLiteral("View Table Data"));
    menu.hide();
    EXPECT_EQ(popupIndex(), -1);
}

// An action in a window's menu and in a popup: while the popup is open
// every item in it shows (an item's state follows the menu that is open, not
// the one that asked for it first), and its press triggers the action.
TEST(AccessibleApplication, EveryItemOfAnOpenPopupShowsThoughItsActionsAreInClosedMenusToo)
{
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* import = file->addAction(QStringLiteral("&Import 1 File to 1 Table"));
    QAction* query = file->addAction(QStringLiteral("Sql &Query"));
    window.show();
    // The closed menu's items are made first, as a screen reader walking the menu bar makes them.
    QAccessibleInterface* fileMenu = Of(file);
    ASSERT_EQ(fileMenu->childCount(), 2);
    EXPECT_TRUE(fileMenu->child(0)->state().invisible);
    QMenu popup(&window);
    popup.addAction(import);
    popup.addAction(QStringLiteral("Refresh"));
    popup.addAction(query);
    popup.popup(QPoint(20, 20));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    popup.setActiveAction(query);
    QAccessibleInterface* open = Of(&popup);
    ASSERT_EQ(open->childCount(), 3);
    QStringList names;
    for (int i = 0; i < open->childCount(); ++i) {
        QAccessibleInterface* item = open->child(i);
        SCOPED_TRACE(i);
        EXPECT_FALSE(item->state().invisible);
        EXPECT_EQ(item->parent()->object(), &popup);
        EXPECT_EQ(open->indexOfChild(item), i);
        EXPECT_FALSE(item->rect().isEmpty());
        names.append(item->text(QAccessible::Name));
    }
    EXPECT_EQ(names, (QStringList{"Import 1 File to 1 Table", "Refresh", "Sql Query"}));
    EXPECT_TRUE(open->child(2)->state().focused);
    int triggered = 0;
    QObject::connect(import, &QAction::triggered, &window, [&] { ++triggered; });
    ASSERT_EQ(Actions(open->child(0)), QStringList{QAccessibleActionInterface::pressAction()});
    open->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered, 1);
    popup.hide();
    EXPECT_TRUE(open->child(1)->state().invisible);
}

TEST(AccessibleTabStrip, ANamedStripKeepsItsNameWithOrWithoutTabsAndItsTabsPress)
{
    QTabBar bar;
    bar.setAccessibleName(QStringLiteral("Open windows"));
    bar.show();
    QAccessibleInterface* iface = Of(&bar);
    EXPECT_EQ(iface->role(), QAccessible::PageTabList);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Open windows"));
    EXPECT_EQ(iface->childCount(), 0);
    bar.addTab(QStringLiteral("Sql &1"));
    bar.addTab(QStringLiteral("Import"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Open windows"));
    ASSERT_EQ(iface->childCount(), 2);
    QAccessibleInterface* second = iface->child(1);
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Sql 1"));
    EXPECT_EQ(second->role(), QAccessible::PageTab);
    EXPECT_EQ(iface->indexOfChild(second), 1);
    EXPECT_FALSE(second->state().selected);
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(bar.currentIndex(), 1);
    EXPECT_TRUE(second->state().selected);
}

TEST(AccessibleWindow, AMarkedWidgetIsAWindowNamedByItsCaption)
{
    QWidget frame;
    auto* page = new QWidget(&frame);
    page->setWindowTitle(QStringLiteral("Sql 1"));
    MarkAccessibleWindow(page);
    EXPECT_EQ(Of(page)->role(), QAccessible::Window);
    EXPECT_EQ(Of(page)->text(QAccessible::Name), QStringLiteral("Sql 1"));
}

// A screen reader's press returns at once; the dialog the press opens comes after.
TEST(AccessibleButton, APressThatOpensADialogReturnsBeforeTheDialogCloses)
{
    QWidget window;
    auto* button = new QToolButton(&window);
    button->setText(QStringLiteral("..."));
    button->setAccessibleName(QStringLiteral("Access File Browse"));
    QStringList events;
    ConnectOpening(button, [&] {
        events.append(QStringLiteral("opened"));
        QDialog dialog(&window);
        QTimer::singleShot(0, &dialog, &QDialog::reject);
        dialog.exec();
        events.append(QStringLiteral("closed"));
    });
    window.show();
    Of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    events.append(QStringLiteral("press returned"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.size() == 3; }, 2000));
    EXPECT_EQ(events, (QStringList{"press returned", "opened", "closed"}));
}
