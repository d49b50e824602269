// SPDX-License-Identifier: MIT
#pragma once
// The main window: the logon state of the target database, the import
// wizards, SQL windows in tabs, workspaces, and the small tools of the
// Database, Tools, Options, Window and Help menus. Every action but Logon and
// Exit (and those that need no database) is disabled while not logged on.

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QMdiArea;
class QMenu;
class QTabBar;
class QToolButton;
class TDBConvertFormManager;
class TDBFacade;
class TDBObjectView;
class TDBObjectFactory;
class TDialogFactory;
class TMDIPager;
class TSelectSourceFileTypeDlg;
class TWorkspace;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // A session file given on the command line: opened in its wizard after
    // the logon (from its [TargetDB] section when it has one).
    void SetStartupSession(const QString& fileName) { FStartupSession = fileName; }

    bool LoggedOn() const { return FLoggedOn; }
    TMDIPager& Pager() const { return *FPager; }
    TDBConvertFormManager& FormManager() const { return *FFormManager; }
    TDialogFactory& DialogFactory() const { return *FDialogFactory; }

    // The steps behind the actions, after their file dialogs.
    void Logon();
    void Logoff();
    // convertType "JsonToTable" or "JsonSetToTable"; sourceKind "File", "Url" or "".
    void RunNewWizard(const QString& convertType, const QString& sourceKind);
    void RunSessionWizard(const QString& fileName);
    void OpenWorkspace(const QString& fileName);
    void SaveWorkspace(const QString& fileName);

    TDBObjectView& ObjectView() const { return *FObjectView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Says so when an import runs: the connection must not change meanwhile.
    bool ImportRunning();
    void BuildActions();
    void BuildMenus();
    void BuildToolBar();
    void BuildLayout();
    void StartUp();
    void SetLoggedOn(bool loggedOn);
    void LogonFromStartupSession();

    void Start1To1();
    void StartNTo1();
    void Open1To1Session();
    void OpenNTo1Session();
    void OpenSessionOf(const QString& filter, const QString& suffix);
    void NewQuery();
    void OpenSql();
    void OpenWorkspaceFile();
    void SaveWorkspaceFile();
    void CreateBatchFile();
    void ViewTableData();
    void ShowDBInfo();
    void ShowScheduledTasks();
    void ShowSettings();
    void ShowLog();
    void ShowContent();
    void OpenExceptionFile();
    void ShowHomepage();
    void ShowSupportEmail();
    void ShowCheckUpdate();
    void ShowAbout();
    void SelectTask();
    void Exit();
    QString ChooseFile(const QString& title, const QString& filter, const QString& suffix, bool save);

    TDBObjectFactory& FFactory;
    QMdiArea* FArea = nullptr;
    QTabBar* FTabs = nullptr;
    TDBObjectView* FObjectView = nullptr;
    std::unique_ptr<TDBFacade> FFacade;
    TMDIPager* FPager = nullptr;
    std::unique_ptr<TDBConvertFormManager> FFormManager;
    std::unique_ptr<TWorkspace> FWorkspace;
    std::unique_ptr<TDialogFactory> FDialogFactory;
    TSelectSourceFileTypeDlg* FConvertTypeDlg = nullptr;
    QList<QAction*> FDatabaseActions;
    QString FStartupSession;
    bool FLoggedOn = false;
    bool FStarted = false;
};
