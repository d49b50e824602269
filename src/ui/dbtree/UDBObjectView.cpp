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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString TablesText = QStringLiteral("Tables");
const QString ViewsText = QStringLiteral("Views");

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
    FSchemaLabel = new QLabel(QStringLiteral("Schema"), this);
    FSchemaLabel->setObjectName(QStringLiteral("lblSchema"));
    FSchemaBox = new QComboBox(this);
    FSchemaBox->setObjectName(QStringLiteral("cbbSchema"));
    FSchemaLabel->setBuddy(FSchemaBox);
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
    connect(&TTableCreatedNotice::Instance(), &TTableCreatedNotice::Created, this, [this] {
        if (IsBound())
            Refresh();
    });

    auto* schemaRow = new QHBoxLayout;
    schemaRow->addWidget(FSchemaLabel);
    schemaRow->addWidget(FSchemaBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(schemaRow);
    layout->addWidget(FTree, 1);

    connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this] { ViewTableData(); });
    connect(FTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) { ShowPopupAt(pos); });
    connect(FSchemaBox, &QComboBox::activated, this, [this](int index) { SchemaChosen(index); });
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
    FImportSeparator = FPopup->addSeparator();
    FImportSeparator->setVisible(false);
}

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

void TDBObjectView::Bind(TDBLogon& logon)
{
    Unbind();
    TUniConnection& connection = logon.Connection();
    FDictionary = CreateDBObject<TDBDictionary>(connection.ProviderName(), DBRoles::DBDictionary);
    FDictionary->SetConnection(&connection);
    FExecutor = std::make_unique<TUniSqlExecutor>(&connection);
    FLogon = &logon;
    FillSchemas();
    BuildTree(FDictionary->DatabaseName());
    Refresh();
}

void TDBObjectView::Unbind()
{
    FTree->clear();
    FTablesNode = nullptr;
    FViewsNode = nullptr;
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

void TDBObjectView::FillSchemas()
{
    const bool visible = FDictionary->SupportsSchemas();
    FSchemaLabel->setVisible(visible);
    FSchemaBox->setVisible(visible);
    FSchema.clear();
    if (!visible)
        return;
    FSchema = FDictionary->GetDefaultSchema();
    FSchemaBox->addItems(FDictionary->GetSchemas()->List());
    FSchemaBox->setCurrentIndex(FSchemaBox->findText(FSchema, Qt::MatchFixedString));
}

void TDBObjectView::SchemaChosen(int index)
{
    if (!IsBound() || index < 0)
        return;
    FSchema = FSchemaBox->itemText(index);
    if (QTreeWidgetItem* root = FTree->topLevelItem(0))
        root->setText(0, FSchema);
    Refresh();
}

void TDBObjectView::BuildTree(const QString& rootText)
{
    FTree->clear();
    auto* root = new QTreeWidgetItem(FTree, {rootText});
    root->setIcon(0, FImages->Icon(imgDatabase));
    FTablesNode = new QTreeWidgetItem(root, {TablesText});
    FTablesNode->setIcon(0, FImages->Icon(imgTables));
    FViewsNode = new QTreeWidgetItem(root, {ViewsText});
    FViewsNode->setIcon(0, FImages->Icon(imgViews));
    // Both folders show that they can be opened before their lists are read.
    FTablesNode->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    FViewsNode->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void TDBObjectView::Refresh()
{
    if (!IsBound())
        return;
    TWaitCursor wait;
    const std::unique_ptr<TStringList> tables = FDictionary->GetTables(FSchema);
    const std::unique_ptr<TStringList> views = FDictionary->GetViews(FSchema);
    FTree->setUpdatesEnabled(false);
    FillNode(FTablesNode, tables->List(), imgTable);
    FillNode(FViewsNode, views->List(), imgView);
    FTree->setUpdatesEnabled(true);
    FTree->expandItem(FTree->topLevelItem(0));
    FTree->scrollToTop();
    SelectionChanged();
}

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

bool TDBObjectView::IsTableOrView(const QTreeWidgetItem* node) const
{
    return node && node->parent() && node->parent()->parent() && !node->parent()->parent()->parent();
}

bool TDBObjectView::IsTable(const QTreeWidgetItem* node) const
{
    return IsTableOrView(node) && node->parent() == FTablesNode;
}

void TDBObjectView::SelectionChanged()
{
    const QTreeWidgetItem* node = FTree->currentItem();
    FCurrentTable = IsTable(node) ? node->text(0) : QString();
    EnableEntries();
}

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
    box.setDefaultButton(QMessageBox::Cancel);
    if (box.exec() != QMessageBox::Ok)
        return;
    FExecutor->ExecSql(FDictionary->DropTableSQL(FSchema, FCurrentTable));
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
    FCreateTableDlg->SetDisplayMode(true);
    command.SetView(FCreateTableDlg);
    command.ShowForTableInfo(*info);
}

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
