// SPDX-License-Identifier: MIT
// What assistive technology finds in real widgets (offscreen), through the
// same accessibility interfaces the desktop bridge serves.

#include "UAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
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
