// SPDX-License-Identifier: MIT
#pragma once
// "Query": write, load, save and run SQL on the connected database. Rows of a
// select appear in the grid, everything else as lines in the message pane.

#include "UDefinedValuesParser.h"
#include "USqlMruList.h"
#include "UUniQuery.h"
#include "UUniScript.h"

#include <QWidget>

class QAction;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDBObjectFactory;
class TPanDBGrid;
class TQueryTableModel;
class TTextViewerForm;

class TSqlForm : public QWidget {
    Q_OBJECT
public:
    explicit TSqlForm(QWidget* parent = nullptr);
    ~TSqlForm() override;

    // Binds the window to the connection of a database object factory (not owned).
    void SetFactory(TDBObjectFactory* factory);
    // Puts a statement into the editor; the table view's "select * from [T]"
    // of an Access database shows as "select * from T".
    void SetSqlText(const QString& text);
    // The editor's text becomes the file's text.
    void LoadFromFile(const QString& fileName);
    // Runs the editor's statements (actRunSql).
    void RunSql();
    // Runs the editor's statements in a window of its own, then shows it modally.
    void RunModal();

    TUniQuery& Query() { return FQuery; }
    TQueryTableModel& Model() const { return *FModel; }
    int AffectedTotal() const { return FTotal; }

signals:
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildActions();
    void BuildLayout();
    void Execute();
    // DEFINE values and macro prompts; the statement text to run.
    QString ApplyDefinitions(const QString& text);
    void OnScriptError(const Exception& error, TErrorAction& action);
    void OnStatementDone(int rowsAffected, bool hasRows);
    void ShowResultPanel(bool grid);
    void SetMemoColor(const QColor& color);
    void AddMemoLine(const QString& line);
    void DeleteFirstMemoLine();
    void LoadSqlFile();
    void SaveSqlFile();
    void CopyGrid();
    void PasteGrid();
    void ChooseGridFont();
    void ShowEditError(const QString& message);
    QString AskMacroValue(const QString& name);

    TDBObjectFactory* FFactory = nullptr;  // not owned
    QStringList FScriptLines;  // the statement lines the definitions come from
    TDefinedValuesParser FDefinedValuesParser{&FScriptLines};
    TSqlMruList FMruList;
    TTextViewerForm* FTextViewer;  // owned by the window
    int FTotal = 0;
    double FDuration = 0;
    bool FCounting = false;
    bool FRunningModal = false;  // shown by RunModal, a window of its own

    TUniQuery FQuery;    // qrySql
    TUniScript FScript;  // scrSql
    TQueryTableModel* FModel;

    QToolBar* FToolBar;
    QPlainTextEdit* FEditor;
    QSplitter* FSplitter;
    QWidget* FGridPanel;
    QWidget* FInfoPanel;
    QToolBar* FNavigator;
    TPanDBGrid* FGrid;
    QPlainTextEdit* FMemo;
    QStatusBar* FStatusBar;
    QLabel* FStatusPanel;
    QAction* FRunAction;
    QAction* FClearAction;
    QAction* FPauseAction;
    QAction* FCopyGridAction;
    QAction* FPasteGridAction;
};
