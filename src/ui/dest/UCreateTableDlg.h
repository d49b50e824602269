// SPDX-License-Identifier: MIT
#pragma once
// "Create Table": shows and edits the design of a TCreateTableCommand (its
// columns, indexes and the plain-type mode box), shows the statements on
// "View SQL", and on OK lets the command check and create the table. In
// display mode it shows an existing table's structure: nothing can be added
// or removed and OK only closes.

#include "UCreateTableCommand.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;
class TDBObjectFactory;

// Tells the views of the database's objects (the main window's tree) that a
// table was created, wherever it was: from the tree or from a wizard's target page.
class TTableCreatedNotice : public QObject {
    Q_OBJECT
public:
    static TTableCreatedNotice& Instance();

signals:
    void Created();
};

class TCreateTableDlg : public QDialog, public TCreateTableView {
    Q_OBJECT
public:
    // The positions of the column grid's columns.
    enum TColumn { clmFieldName, clmDataType, clmDefault, clmNotNull, clmPrimaryKey, clmAutoIncrement };
    enum TIndexColumn { clmIndexName, clmIndexColumns, clmIndexType };

    explicit TCreateTableDlg(QWidget* parent = nullptr);
    ~TCreateTableDlg() override;

    // Fills the dialog from the command's design and runs it modally; true
    // when a table was created.
    bool ShowModal(TCreateTableCommand& command) override;
    void SetDisplayMode(bool display) { FDisplayMode = display; }
    bool DisplayMode() const { return FDisplayMode; }

    // The main window's "Create Table": an empty design on the factory's
    // database. True when a table was created; its name goes to tableName.
    static bool CreateNewTable(TDBObjectFactory& factory, QString* tableName = nullptr, QWidget* parent = nullptr);
    // "View Table Struct": an existing table's columns and indexes, read only.
    static void ShowTableStruct(TDBObjectFactory& factory, const QString& schema, const QString& table,
                                QWidget* parent = nullptr);

private:
    void BuildLayout();
    void Configure();
    // The grids into the design and back.
    void GridToDesign();
    void DesignToGrid();
    void WriteColumnRow(int row);
    void WriteIndexRow(int row);

    void ModeChosen(const QString& entry);
    void ColumnItemChanged(int row, int column);
    void InsertColumn();
    void DeleteColumn();
    void InsertIndex();
    void DeleteIndex();
    void ViewSql();
    void ViewForm();
    void OkPressed();
    void ShowProblem(const TDesignProblem& problem);
    void ShowMessage(const QString& text);

    TCreateTableCommand* FCommand = nullptr;  // not owned; set while shown
    bool FDisplayMode = false;
    bool FCreated = false;
    bool FFilling = false;
    // The entries of the "Data Type" drop-down.
    QStringList FTypeChoices;

    QLabel* FSchemaLabel;
    QComboBox* FSchema;
    QLineEdit* FTableName;
    QComboBox* FMode;
    QStackedWidget* FPanels;
    QTabWidget* FPages;
    QTableWidget* FColumns;
    QTableWidget* FIndexes;
    QPushButton* FInsertColumn;
    QPushButton* FDeleteColumn;
    QPushButton* FInsertIndex;
    QPushButton* FDeleteIndex;
    QPlainTextEdit* FSql;
    QToolButton* FViewSql;
    QAction* FViewSqlAction;
    QAction* FViewFormAction;
    QPushButton* FOK;
    QPushButton* FCancel;
};
