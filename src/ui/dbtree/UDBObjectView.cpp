// SPDX-License-Identifier: MIT
#include "UDBObjectView.h"

#include "UCreateTableCommand.h"
#include "UCreateTableDlg.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBTypeNames.h"
#include "UDestTableCreator.h"
#include "UImageList.h"
#include "UTableCreator.h"
#include "UTableInfo.h"
#include "UUniConnection.h"
#include "UUniSqlExecutor.h"
#include "UWaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The folder kind stored under FolderRole is this same caption, so FillFolders and IsTable compare
// against the text the folder node shows.
const QString TablesText = QStringLiteral("Tables");
const QString ViewsText = QStringLiteral("Views");
// Item data: a folder's kind (TablesText or ViewsText), and the schema of a
// schema node and of its folders.
constexpr int FolderRole = Qt::UserRole;
// Schema nodes and their two folders carry SchemaRole, but table and view items do not. Without
// schemas the root's folders carry an empty string, which is still a valid variant, so SchemaOf
// returns "" for their items rather than FSchema.
constexpr int SchemaRole = Qt::UserRole + 1;

// Each popup action gets an object name so it can be looked up by name. A hint, when one is given,
// becomes both the tooltip and the status-bar text.
QAction* NewEntry(QObject* parent, const QString& name, const QString& text, const QString& hint = QString())
{
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    return action;
}

}  // namespace

TDBObjectView::TDBObjectView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBObjectView"));
    FSchemaLabel = new QLabel(QStringLiteral("&Schema"), this);
    FSchemaLabel->setObjectName(QStringLiteral("lblSchema"));
    FSchemaBox = new QComboBox(this);
    FSchemaBox->setObjectName(QStringLiteral("cbbSchema"));
    FSchemaLabel->setBuddy(FSchemaBox);
    // The schema caption and box stay hidden until Bind finds a dictionary that supports schemas.
    FSchemaLabel->hide();
    FSchemaBox->hide();

    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("tvDB"));
    FTree->setHeaderHidden(true);
    FTree->setColumnCount(1);
    FTree->setUniformRowHeights(true);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->setAccessibleName(QStringLiteral("Database objects"));

    FImages = new TImageList(this);
    FImages->setObjectName(QStringLiteral("ilDBObject"));
    FillDBObjectImages(*FImages);

    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("pmTree"));
    BuildPopup();
    FCreateTableDlg = new TCreateTableDlg(this);
    // Every creation announced through the shared notice refreshes this tree while it is bound,
    // whichever dialog created the table.
    connect(&TTableCreatedNotice::Instance(), &TTableCreatedNotice::Created, this, [this] {
        if (IsBound())
            Refresh();
    });

    auto* schemaRow = new QHBoxLayout;
    // The caption keeps off the window's edge; the tree below has a frame of its own.
    schemaRow->setContentsMargins(6, 4, 0, 2);
    schemaRow->addWidget(FSchemaLabel);
    schemaRow->addWidget(FSchemaBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(schemaRow);
    layout->addWidget(FTree, 1);

    // The current node drives FCurrentTable and FSchema through SelectionChanged. A double-click
    // opens whatever node is current, and ViewTableData refuses nodes that are not tables or
    // views.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { ViewTableData(); });
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowPopupAt(pos); });
    // activated is emitted only for a choice the user makes, so the index changes made in
    // RefreshSchemas and SelectionChanged do not come back here.
    connect(FSchemaBox, &QComboBox::activated, this, [this](int index) { SchemaChosen(index); });
    // Nothing is bound yet, so all five entries start disabled.
    EnableEntries();
}

TDBObjectView::~TDBObjectView() = default;

void TDBObjectView::BuildPopup()
{
    FRefreshEntry = NewEntry(this, QStringLiteral("mniRefresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh Object Tree"));
    FCreateTableEntry = NewEntry(this, QStringLiteral("mniCreateTable"), QStringLiteral("Create Table"), QStringLiteral("Create New Table"));
    FDropTableEntry = NewEntry(this, QStringLiteral("mniDropTable"), QStringLiteral("Drop Table"));
    FViewStructEntry = NewEntry(this, QStringLiteral("mniViewTableStruct"), QStringLiteral("View Table Struct"));
    FViewDataEntry = NewEntry(this, QStringLiteral("mniViewTableData"), QStringLiteral("View Table Data"));
    connect(FRefreshEntry, &QAction::triggered, this, [this] { Refresh(); });
    connect(FCreateTableEntry, &QAction::triggered, this, [this] { CreateTable(); });
    connect(FDropTableEntry, &QAction::triggered, this, [this] { DropTable(); });
    connect(FViewStructEntry, &QAction::triggered, this, [this] { ViewTableStruct(); });
    connect(FViewDataEntry, &QAction::triggered, this, [this] { ViewTableData(); });
    FPopup->addActions({FRefreshEntry, FCreateTableEntry, FDropTableEntry, FViewStructEntry, FViewDataEntry});
    // The separator stays hidden until SetImportActions supplies at least one action.
    FImportSeparator = FPopup->addSeparator();
    FImportSeparator->setVisible(false);
}

// The earlier import actions are taken out of the popup before the new set is appended after the
// separator, so repeated calls replace the set rather than add to it. An empty list hides the
// separator again.
void TDBObjectView::SetImportActions(const QList<QAction*>& actions)
{
    for (QAction* action : FImportActions)
        FPopup->removeAction(action);
    FImportActions = actions;
    FPopup->addActions(actions);
    FImportSeparator->setVisible(!actions.isEmpty());
}

void TDBObjectView::SetOpenSqlHandler(std::function<void(const QString& sqlText)> handler)
{
    FOpenSql = std::move(handler);
}

// Unbind comes first, so binding to another logon drops the old dictionary and executor. The
// dictionary is created from the connection's provider name. FLogon is set before Refresh is
// called, because Refresh does nothing while IsBound is false.
void TDBObjectView::Bind(TDBLogon& logon)
{
    Unbind();
    TUniConnection& connection = logon.Connection();
    FDictionary = CreateDBObject<TDBDictionary>(connection.ProviderName(), DBRoles::DBDictionary);
    FDictionary->SetConnection(&connection);
    FExecutor = std::make_unique<TUniSqlExecutor>(&connection);
    FLogon = &logon;
    const bool schemas = FDictionary->SupportsSchemas();
    FSchemaLabel->setVisible(schemas);
    FSchemaBox->setVisible(schemas);
    // The dictionary's default schema is the first choice, and the first Refresh opens that
    // schema's node.
    FSchema = schemas ? FDictionary->GetDefaultSchema() : QString();
    BuildTree(FDictionary->DatabaseName());
    Refresh();
}

// FLogon is set to null before EnableEntries runs, so every entry ends up disabled. The import
// actions stay in the popup.
void TDBObjectView::Unbind()
{
    FTree->clear();
    FCurrentTable.clear();
    FSchema.clear();
    FSchemaBox->clear();
    FSchemaLabel->hide();
    FSchemaBox->hide();
    FLogon = nullptr;
    FExecutor.reset();
    FDictionary.reset();
    EnableEntries();
}

void TDBObjectView::SchemaChosen(int index)
{
    // An index of -1 comes from an empty box. A name with no schema node does nothing. Making the
    // node current runs SelectionChanged, which sets FSchema.
    if (!IsBound() || index < 0)
        return;
    if (QTreeWidgetItem* node = SchemaNode(FSchemaBox->itemText(index))) {
        node->setExpanded(true);
        FTree->setCurrentItem(node);
        FTree->scrollToItem(node, QAbstractItemView::PositionAtTop);
    }
}

// Only the root is built here. With schemas, its schema children are made by RefreshSchemas on
// each Refresh. Without schemas, the two folders hang from the root for the whole binding, and
// only their contents are refilled.
void TDBObjectView::BuildTree(const QString& rootText)
{
    FTree->clear();
    auto* root = new QTreeWidgetItem(FTree, {rootText});
    root->setIcon(0, FImages->Icon(imgDatabase));
    if (!FDictionary->SupportsSchemas())
        AddFolders(root, QString());
}

void TDBObjectView::AddFolders(QTreeWidgetItem* parent, const QString& schema)
{
    // This list sets the folder order: Tables comes first, then Views.
    for (const auto& [text, image] : {std::pair{TablesText, imgTables}, std::pair{ViewsText, imgViews}}) {
        auto* folder = new QTreeWidgetItem(parent, {text});
        folder->setIcon(0, FImages->Icon(image));
        folder->setData(0, FolderRole, text);
        folder->setData(0, SchemaRole, schema);
        // Both folders show that they can be opened before their lists are read.
        folder->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

// Open schema nodes are remembered by their text. If "public" and "sales" were expanded, both are
// expanded again after the rebuild, as long as they are still listed. When none was open, as on
// the first Refresh, the node of FSchema is opened. The tables and views of every schema are read
// here, not when a node is expanded.
void TDBObjectView::RefreshSchemas(QTreeWidgetItem* root)
{
    QStringList open;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->isExpanded())
            open.append(root->child(i)->text(0));
    if (open.isEmpty())
        open.append(FSchema);
    // The old schema nodes are detached and freed, including the current item if it was among
    // them.
    qDeleteAll(root->takeChildren());
    const QStringList names = FDictionary->GetSchemas()->List();
    for (const QString& name : names) {
        auto* node = new QTreeWidgetItem(root, {name});
        node->setIcon(0, FImages->Icon(imgDatabase));
        node->setData(0, SchemaRole, name);
        AddFolders(node, name);
        FillFolders(node);
        node->setExpanded(open.contains(name));
    }
    // The box's signals are blocked while it is cleared and refilled.
    const QSignalBlocker blocker(FSchemaBox);
    FSchemaBox->clear();
    FSchemaBox->addItems(names);
    // If the chosen schema is no longer listed, the default replaces it. If findText also misses
    // that one, it gives -1 and the box is left with no current entry.
    if (!names.contains(FSchema))
        FSchema = FDictionary->GetDefaultSchema();
    FSchemaBox->setCurrentIndex(FSchemaBox->findText(FSchema));
}

void TDBObjectView::FillFolders(QTreeWidgetItem* parent)
{
    // For the root of a database without schemas no SchemaRole is set, and toString gives "".
    const QString schema = parent->data(0, SchemaRole).toString();
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* folder = parent->child(i);
        // Any child that is not the Tables folder is filled as the Views folder.
        if (folder->data(0, FolderRole).toString() == TablesText)
            FillNode(folder, FDictionary->GetTables(schema)->List(), imgTable);
        else
            FillNode(folder, FDictionary->GetViews(schema)->List(), imgView);
    }
}

void TDBObjectView::Refresh()
{
    if (!IsBound())
        return;
    // The wait cursor covers the dictionary queries, and updates are off so the tree repaints
    // once, after all folders are refilled.
    TWaitCursor wait;
    QTreeWidgetItem* root = FTree->topLevelItem(0);
    FTree->setUpdatesEnabled(false);
    if (FDictionary->SupportsSchemas())
        RefreshSchemas(root);
    else
        FillFolders(root);
    FTree->setUpdatesEnabled(true);
    FTree->expandItem(root);
    FTree->scrollToTop();
    // The rebuild may have deleted the current item, so the selection state is read again from
    // whatever node is now current.
    SelectionChanged();
}

// Old children are freed first. New items are created without a parent and are inserted together
// below.
void TDBObjectView::FillNode(QTreeWidgetItem* node, const QStringList& names, TImage image)
{
    qDeleteAll(node->takeChildren());
    const QIcon icon = FImages->Icon(image);
    QList<QTreeWidgetItem*> items;
    items.reserve(names.size());
    for (const QString& name : names) {
        auto* item = new QTreeWidgetItem(QStringList{name});
        item->setIcon(0, icon);
        items.append(item);
    }
    // One insertion for the whole list keeps a database of thousands of tables quick.
    node->addChildren(items);
}

// Only the root's direct children are searched. The FolderRole test skips the root-level folders
// of a database without schemas, which also carry SchemaRole. Returns nullptr when the tree is
// empty or the name is not found.
QTreeWidgetItem* TDBObjectView::SchemaNode(const QString& schema) const
{
    QTreeWidgetItem* root = FTree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        if (root->child(i)->data(0, SchemaRole).toString() == schema && root->child(i)->data(0, FolderRole).isNull())
            return root->child(i);
    return nullptr;
}

// Example: for a table "orders" under Tables under "sales", the item has no SchemaRole, its Tables
// parent has "sales", and so "sales" is returned. For the root or a null node the result is
// FSchema.
QString TDBObjectView::SchemaOf(const QTreeWidgetItem* node) const
{
    for (; node; node = node->parent())
        if (node->data(0, SchemaRole).isValid())
            return node->data(0, SchemaRole).toString();
    return FSchema;
}

// A table or view item is any node whose parent is a folder. Folders, schema nodes and the root
// fail this test, because their parents carry no FolderRole.
bool TDBObjectView::IsTableOrView(const QTreeWidgetItem* node) const
{
    return node && node->parent() && node->parent()->data(0, FolderRole).isValid();
}

bool TDBObjectView::IsTable(const QTreeWidgetItem* node) const
{
    return IsTableOrView(node) && node->parent()->data(0, FolderRole).toString() == TablesText;
}

void TDBObjectView::SelectionChanged()
{
    const QTreeWidgetItem* node = FTree->currentItem();
    // A view leaves FCurrentTable empty, which disables Drop Table and View Table Struct.
    FCurrentTable = IsTable(node) ? node->text(0) : QString();
    if (IsBound() && FDictionary->SupportsSchemas()) {
        FSchema = SchemaOf(node);
        const QSignalBlocker blocker(FSchemaBox);
        // The box shows the schema of the selected node without emitting its signals.
        FSchemaBox->setCurrentIndex(FSchemaBox->findText(FSchema));
    }
    EnableEntries();
}

// View Table Data is enabled whenever the view is bound, because ViewTableData checks the node
// itself. Drop Table and View Table Struct also need a selected table.
void TDBObjectView::EnableEntries()
{
    const bool bound = IsBound();
    const bool table = bound && !FCurrentTable.isEmpty();
    FRefreshEntry->setEnabled(bound);
    FCreateTableEntry->setEnabled(bound);
    FViewDataEntry->setEnabled(bound);
    FDropTableEntry->setEnabled(table);
    FViewStructEntry->setEnabled(table);
}

void TDBObjectView::ShowPopupAt(const QPoint& pos)
{
    // A right-click has already made the node under the pointer current (the
    // tree selects on any button); the menu key acts on the current node.
    FPopup->popup(FTree->viewport()->mapToGlobal(pos));
}

void TDBObjectView::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Information, QApplication::applicationDisplayName(), text, QMessageBox::Ok, this);
    box.exec();
}

// When unbound it returns false without a message. When bound with no table selected, it tells the
// user before returning false.
bool TDBObjectView::TableChosen()
{
    if (!IsBound())
        return false;
    if (FCurrentTable.isEmpty())
        ShowMessage(QStringLiteral("Please select a table."));
    return !FCurrentTable.isEmpty();
}

void TDBObjectView::CreateTable()
{
    if (!IsBound())
        return;
    TNewTableCreator creator(FLogon->DBType(), *FDictionary, *FExecutor);
    // The shared dialog is switched out of display mode, which ViewTableStruct may have left on.
    FCreateTableDlg->SetDisplayMode(false);
    // The dialog's notice of the new table refreshes the tree.
    creator.SetView(FCreateTableDlg);
    creator.CreateTable();
}

void TDBObjectView::DropTable()
{
    if (!TableChosen())
        return;
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QStringLiteral("Drop table ") + FCurrentTable + QStringLiteral("?"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    // Cancel is the default button, so pressing Enter does not drop the table.
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    // FSchema is the selected table's schema, because SelectionChanged set it from the node.
    FExecutor->ExecSql(FDictionary->DropTableSQL(FSchema, FCurrentTable));
    // The refresh removes the dropped table and recomputes FCurrentTable from the new current
    // node.
    Refresh();
}

void TDBObjectView::ViewTableStruct()
{
    if (!TableChosen())
        return;
    const std::unique_ptr<TTableInfo> info = FDictionary->GetTableInfo(FSchema, FCurrentTable);
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FLogon->DBType());
    TCreateTableCommand command;
    command.SetDictionary(FDictionary.get());
    command.SetTableCreator(creator.get());
    // Display mode makes the shared dialog read-only when Configure runs.
    FCreateTableDlg->SetDisplayMode(true);
    command.SetView(FCreateTableDlg);
    command.ShowForTableInfo(*info);
}

// Tables and views both qualify here. The statement uses the node's text, because FCurrentTable
// stays empty for a view. Without a handler nothing is opened.
void TDBObjectView::ViewTableData()
{
    if (!IsBound())
        return;
    const QTreeWidgetItem* node = FTree->currentItem();
    if (!IsTableOrView(node)) {
        ShowMessage(QStringLiteral("Please select a table or view."));
        return;
    }
    if (FOpenSql)
        FOpenSql(FDictionary->SelectAllSQL(FSchema, node->text(0)));
}
