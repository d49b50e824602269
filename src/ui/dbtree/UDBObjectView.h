// SPDX-License-Identifier: MIT
#pragma once
// The database object tree of the main window: the connected database with
// its tables and views, and a popup to refresh, create, drop, inspect and open
// them. The main window embeds it, binds it after logon and clears it at logoff.

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TCreateTableDlg;
class TDBDictionary;
class TDBLogon;
class TImageList;
class TSqlExecutor;

class TDBObjectView : public QWidget {
    Q_OBJECT
public:
    // Image indexes of ilDBObject.
    enum TImage { imgDatabase, imgTables, imgViews, imgTable, imgView };

    explicit TDBObjectView(QWidget* parent = nullptr);
    ~TDBObjectView() override;

    // After logon: the root node names the database (its file path), with the
    // children "Tables" and "Views" listing what the database holds. A
    // database with schemas has a node per schema between them, and the
    // schema box beside the tree, which follows the selected node.
    void Bind(TDBLogon& logon);  // not owned; must outlive the binding
    // After logoff: an empty tree and disabled entries.
    void Unbind();
    bool IsBound() const { return FLogon != nullptr; }
    // Lists the schemas, tables and views again.
    void Refresh();

    // The main window's two import actions, shown below the five entries of the popup.
    void SetImportActions(const QList<QAction*>& actions);
    // "View Table Data" and a double-click hand the statement that selects all
    // rows of the chosen table or view ("select * from [X]") to the main window,
    // which opens an SQL tab captioned " " + statement and runs it at once.
    void SetOpenSqlHandler(std::function<void(const QString& sqlText)> handler);

    // The popup entries; each shows its message when nothing fitting is selected.
    void CreateTable();
    void DropTable();
    void ViewTableStruct();
    void ViewTableData();

    // The selected table ("" unless a node under "Tables" is selected).
    const QString& CurrentTable() const { return FCurrentTable; }
    const QString& CurrentSchema() const { return FSchema; }
    QTreeWidget* Tree() const { return FTree; }
    QMenu* Popup() const { return FPopup; }

private:
    void BuildPopup();
    void SchemaChosen(int index);
    void BuildTree(const QString& rootText);
    // Rebuilds the schema nodes, keeping those that were open open.
    void RefreshSchemas(QTreeWidgetItem* root);
    // "Tables" and "Views" below parent, for the schema ("" without schemas).
    void AddFolders(QTreeWidgetItem* parent, const QString& schema);
    void FillFolders(QTreeWidgetItem* parent);
    void FillNode(QTreeWidgetItem* node, const QStringList& names, TImage image);
    QTreeWidgetItem* SchemaNode(const QString& schema) const;
    // The schema a node belongs to; the chosen one for a node above the schemas.
    QString SchemaOf(const QTreeWidgetItem* node) const;
    void SelectionChanged();
    void EnableEntries();
    bool IsTable(const QTreeWidgetItem* node) const;
    bool IsTableOrView(const QTreeWidgetItem* node) const;
    void ShowMessage(const QString& text);
    // Whether a table is selected; says so when not.
    bool TableChosen();
    void ShowPopupAt(const QPoint& pos);

    TDBLogon* FLogon = nullptr;                    // not owned
    std::unique_ptr<TDBDictionary> FDictionary;    // over the logon's connection
    std::unique_ptr<TSqlExecutor> FExecutor;       // over the logon's connection
    QString FSchema;
    QString FCurrentTable;
    std::function<void(const QString&)> FOpenSql;

    QLabel* FSchemaLabel;
    QComboBox* FSchemaBox;
    QTreeWidget* FTree;
    TImageList* FImages;
    QMenu* FPopup;
    // Created once; "Create Table" shows it for a new table, "View Table
    // Struct" in its display mode.
    TCreateTableDlg* FCreateTableDlg;
    QAction* FRefreshEntry;
    QAction* FCreateTableEntry;
    QAction* FDropTableEntry;
    QAction* FViewStructEntry;
    QAction* FViewDataEntry;
    QAction* FImportSeparator;
    QList<QAction*> FImportActions;  // the main window's
};
