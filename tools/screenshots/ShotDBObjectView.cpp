// SPDX-License-Identifier: MIT
#include "UScreenshots.h"

#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBObjectView.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTreeWidget>

namespace {

// A small shop database, once per run; it outlives every window.
TDBObjectFactory& ShopDatabase(const QString& workFolder)
{
    // The factory is static and built only on the first call. Later calls return it whatever
    // workFolder they pass, so the file and its tables are created once per run.
    static std::unique_ptr<TDBObjectFactory> factory;
    if (factory)
        return *factory;
    const QString file = workFolder + QStringLiteral("/shop.accdb");
    AccessEngine::CreateDatabaseFile(file);
    factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file}));
    TUniConnection& connection = factory->Connection();
    // Five tables and two views are created. The column order is bracketed because ORDER is a
    // reserved word in SQL.
    for (const char* sql : {
             "create table Customers (id Long, name Text(50), city Text(50), CONSTRAINT pk_customers PRIMARY KEY (id))",
             "create table Orders (id Long, customer Long, ordered DateTime, amount Double, CONSTRAINT pk_orders PRIMARY KEY (id))",
             "create table OrderLines (id Long, [order] Long, product Long, quantity Long)",
             "create table Products (id Long, title Text(100), price Currency)",
             "create table Suppliers (id Long, name Text(50))",
             "create view LargeOrders as select * from Orders where amount > 100",
             "create view CustomerCities as select distinct city from Customers",
         })
        connection.ExecSQL(QLatin1String(sql));
    return *factory;
}

// The tree beside its popup, opened on a table as a right-click opens it.
class TTreeWithPopup : public QWidget {
public:
    // The widget is 460 wide. The tree takes the left 300 pixels and the popup picture overlays
    // the rest.
    explicit TTreeWithPopup(TDBObjectFactory& factory)
    {
        resize(460, 420);
        auto* import1 = new QAction(QStringLiteral("Import 1 File to 1 Table"), this);
        auto* importN = new QAction(QStringLiteral("Import N Files to 1 Table"), this);
        View = new TDBObjectView(this);
        View->setGeometry(0, 0, 300, 420);
        View->SetImportActions({import1, importN});
        View->Bind(factory.GetLogon());
        QTreeWidget* tree = View->Tree();
        // The tree's first top-level item holds groups: its first child is expanded as the tables,
        // and its second is expanded too. The second table under the tables group becomes current.
        QTreeWidgetItem* tables = tree->topLevelItem(0)->child(0);
        tables->setExpanded(true);
        tree->topLevelItem(0)->child(1)->setExpanded(true);
        tree->setCurrentItem(tables->child(1));
        // The window is shown before the popup is grabbed and the item rectangle read, so both
        // come from the laid-out view.
        show();
        QMenu* popup = View->Popup();
        popup->adjustSize();
        auto* picture = new QLabel(this);
        // The popup is never opened. Its pixmap goes on a label placed 8 right and 4 down from the
        // centre of the selected node, mapped from viewport coordinates into this widget.
        picture->setPixmap(popup->grab());
        const QRect node = tree->visualItemRect(tables->child(1));
        picture->move(tree->viewport()->mapTo(this, node.center()) + QPoint(8, 4));
        picture->adjustSize();
        picture->show();
    }
    // The view is a Qt child of this widget, which owns and deletes it.
    TDBObjectView* View;
};

const TShotRegistrar tree(QStringLiteral("DBObjectView"), [](const QString& workFolder) {
    return std::make_unique<TTreeWithPopup>(ShopDatabase(workFolder));
});

}  // namespace
