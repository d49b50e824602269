// SPDX-License-Identifier: MIT
#include "UMainForm.h"

#include "UAccessibility.h"

#include "UConvertApp.h"
#include "UConvertSessionExecuteController.h"
#include "UBatchFileCreator.h"
#include "UConvertTypeOptions.h"
#include "UConvertWizard.h"
#include "UDBConvertApp.h"
#include "UDBFacade.h"
#include "UDBLogon.h"
#include "UDBObjectView.h"
#include "UDBObjectFactory.h"
#include "UDialogFactory.h"
#include "UErrorReport.h"
#include "UException.h"
#include "UFormManager.h"
#include "UHelp.h"
#include "UMDIPager.h"
#include "UMyIniFile.h"
#include "UProductInfo.h"
#include "UTaskSchedulerForm.h"
#include "USmallDialogs.h"
#include "UWorkspace.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The caption shown while logged on. The constructor also sets it before any logon has happened.
const QString KCaption = QStringLiteral("Ambertide");
// The caption after a logoff, or after a failed switch that lost the connection.
const QString KNotLoggedOnCaption = QStringLiteral("Ambertide -- Not Logged On");

// The constructor's initializer calls this, so a TMainForm cannot be built without a target
// database factory.
TDBObjectFactory& TargetFactory()
{
    TDBObjectFactory* factory = TDBConvertApp::DBConvertInstance()->TargetDBObjectFactory();
    if (!factory)
        throw Exception(QStringLiteral("The application has no target database."));
    return *factory;
}

// Side by side (Qt::Horizontal) or one above the other, each child filling its share.
void TileWindows(QMdiArea& area, Qt::Orientation orientation)
{
    // Minimized frames are left out and keep their place.
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : area.subWindowList())
        if (!window->isMinimized())
            windows.append(window);
    if (windows.isEmpty())
        return;
    // For a viewport 1000 wide and three frames side by side, x is 0, 333 and 666, and each frame
    // is 333 wide.
    const QRect room = area.viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows[i];
        // A maximized frame is restored first, so the geometry set next takes effect.
        window->showNormal();
        if (orientation == Qt::Horizontal)
            window->setGeometry(room.width() * i / n, 0, room.width() / n, room.height());
        else
            window->setGeometry(0, room.height() * i / n, room.width(), room.height() / n);
    }
}

}  // namespace

// The order matters. BuildLayout creates the area, the strip and the object view that the pager
// needs. The pager comes before the form manager, and the form manager before the workspace. The
// actions exist before the menus, the tool bar and the launch roads look them up by name.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), FFactory(TargetFactory())
{
    setObjectName(QStringLiteral("MainForm"));
    BuildLayout();
    FFacade = std::make_unique<TDBFacade>(FFactory);
    FPager = new TMDIPager(*FArea, *FTabs, this);
    FFormManager = std::make_unique<TDBConvertFormManager>(*FPager, FFactory);
    FWorkspace = std::make_unique<TWorkspace>(*FFormManager);
    BuildActions();
    BuildMenus();
    BuildToolBar();
    TLaunchRoads roads;
    roads.Wizard1To1 = findChild<QAction*>(QStringLiteral("act1To1"));
    roads.WizardNTo1 = findChild<QAction*>(QStringLiteral("actNTo1"));
    roads.Session1To1 = findChild<QAction*>(QStringLiteral("actOpen1To1Session"));
    roads.SessionNTo1 = findChild<QAction*>(QStringLiteral("actOpenNTo1Session"));
    roads.OpenSessionFile = [this](const QString& file) { RunSessionWizard(file); };
    FDialogFactory = std::make_unique<TDialogFactory>(roads, this);
    // The object view's import entries are the same actions, so they enable and disable with the
    // menu's.
    FObjectView->SetImportActions({roads.Wizard1To1, roads.WizardNTo1});
    // SQL from the object view opens as a "TableData" page: a tab named after the statement, with
    // the statement loaded and run.
    FObjectView->SetOpenSqlHandler([this](const QString& sql) { FFormManager->OpenTableData(sql); });
    setWindowTitle(KCaption);
    FConvertTypeDlg = new TSelectSourceFileTypeDlg(this);
    // Starts logged off: the database actions are disabled and the object view is unbound until
    // StartUp or Logon succeeds.
    SetLoggedOn(false);
    resize(1024, 700);
}

// The children close first: an SQL window may still talk to the database.
TMainForm::~TMainForm()
{
    FPager->CloseAll();
}

void TMainForm::BuildLayout()
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splMain"));
    FObjectView = new TDBObjectView(splitter);
    FObjectView->setMinimumWidth(200);
    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    FTabs = new QTabBar(right);
    FTabs->setObjectName(QStringLiteral("pgcChild"));
    FTabs->setAccessibleName(QStringLiteral("Open windows"));
    FTabs->setExpanding(false);
    FTabs->setDocumentMode(true);
    FArea = new QMdiArea(right);
    FArea->setObjectName(QStringLiteral("mdiArea"));
    rightLayout->addWidget(FTabs);
    rightLayout->addWidget(FArea, 1);
    splitter->addWidget(FObjectView);
    splitter->addWidget(right);
    ReadSplitterInOrder(splitter);
    // Stretch factor 1 gives all extra width to the right pane. The starting widths 240 and 780
    // roughly fill the 1024 window.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 780});
    setCentralWidget(splitter);
}

void TMainForm::BuildActions()
{
    // Each row becomes a QAction named by its name and triggering its slot. Rows with
    // needsDatabase go into FDatabaseActions, which SetLoggedOn enables and disables. The names
    // must be unique, since later code finds the actions with findChild.
    const struct {
        const char* name;
        const char* caption;
        void (TMainForm::*slot)();
        bool needsDatabase;
    } actions[] = {
        {"actLogon", "Logon", &TMainForm::Logon, false},
        {"actLogoff", "Logoff", &TMainForm::Logoff, true},
        {"act1To1", "Import 1 File to 1 Table", &TMainForm::Start1To1, true},
        {"actNTo1", "Import N Files to 1 Table", &TMainForm::StartNTo1, true},
        {"actOpen1To1Session", "Open 1 To 1 Session", &TMainForm::Open1To1Session, true},
        {"actOpenNTo1Session", "Open N To 1 Session", &TMainForm::OpenNTo1Session, true},
        {"actQuery", "Sql Query", &TMainForm::NewQuery, true},
        {"actOpenSql", "Open Sql File", &TMainForm::OpenSql, true},
        {"actOpenWorkspace", "Open Workspace", &TMainForm::OpenWorkspaceFile, true},
        {"actSaveWorkspace", "Save Workspace", &TMainForm::SaveWorkspaceFile, true},
        {"actCreateBatchFile", "Create Batch File", &TMainForm::CreateBatchFile, true},
        {"actViewTableData", "View Table Data", &TMainForm::ViewTableData, true},
        {"actDBInfo", "Database Information", &TMainForm::ShowDBInfo, true},
        {"actSelectTask", "Select Task", &TMainForm::SelectTask, true},
        {"actExit", "Exit", &TMainForm::Exit, false},
        {"actScheduledTasks", "Scheduled Tasks", &TMainForm::ShowScheduledTasks, false},
        {"actSettings", "Settings", &TMainForm::ShowSettings, false},
        {"actHelpContent", "Content", &TMainForm::ShowContent, false},
        {"actShowLog", "Show Log", &TMainForm::ShowLog, false},
        {"actOpenExceptionFile", "Open Exception File", &TMainForm::OpenExceptionFile, false},
        {"actHomepage", "Homepage", &TMainForm::ShowHomepage, false},
        {"actSupportEmail", "Support Email", &TMainForm::ShowSupportEmail, false},
        {"actCheckUpdate", "Check Update", &TMainForm::ShowCheckUpdate, false},
        {"actAbout", "About Ambertide", &TMainForm::ShowAbout, false},
    };
    for (const auto& a : actions) {
        auto* action = new QAction(QLatin1String(a.caption), this);
        action->setObjectName(QLatin1String(a.name));
        connect(action, &QAction::triggered, this, a.slot);
        if (a.needsDatabase)
            FDatabaseActions.append(action);
    }
}

void TMainForm::Exit()
{
    close();
}

void TMainForm::BuildMenus()
{
    menuBar()->setObjectName(QStringLiteral("mnuMain"));
    menuBar()->setAccessibleName(QStringLiteral("Menu"));
    // Menu entries are found by object name. An empty string adds a separator instead of an
    // action.
    const auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
    const auto addMenu = [this, &action](const QString& name, const QString& title, std::initializer_list<const char*> names) {
        QMenu* menu = menuBar()->addMenu(title);
        menu->setObjectName(name);
        for (const char* n : names) {
            if (*n)
                menu->addAction(action(n));
            else
                menu->addSeparator();
        }
        return menu;
    };
    // Standard key sequences, so Exit and Content use the platform's usual keys.
    action("actExit")->setShortcut(QKeySequence::Quit);
    action("actHelpContent")->setShortcut(QKeySequence::HelpContents);
    addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"),
            {"act1To1", "actNTo1", "", "actOpen1To1Session", "actOpenNTo1Session", "", "actQuery", "actOpenSql", "",
             "actOpenWorkspace", "actSaveWorkspace", "", "actExit"});
    QMenu* database =
        addMenu(QStringLiteral("mnuDatabase"), QStringLiteral("&Database"), {"actLogon", "actLogoff", "", "actDBInfo"});
    // The object tree's entries are reachable from the menu bar too, not only from its popup.
    database->addSeparator();
    // Entries the object view does not have are skipped.
    for (const char* entry : {"mniRefresh", "mniCreateTable", "mniDropTable", "mniViewTableStruct"})
        if (QAction* a = FObjectView->findChild<QAction*>(QLatin1String(entry)))
            database->addAction(a);
    database->addAction(action("actViewTableData"));
    addMenu(QStringLiteral("mnuTools"), QStringLiteral("&Tools"), {"actCreateBatchFile", "actScheduledTasks"});
    addMenu(QStringLiteral("mnuOptions"), QStringLiteral("&Options"), {"actSettings"});

    // None of these actions is in FDatabaseActions, so they stay enabled whether or not a database
    // is connected.
    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    const struct {
        const char* name;
        const char* caption;
        std::function<void()> run;
    } windowActions[] = {
        {"actWindowArrange", "Arrange", [this] { FArea->tileSubWindows(); }},
        {"actWindowCascade", "Cascade", [this] { FArea->cascadeSubWindows(); }},
        {"actWindowClose", "Close", [this] { FPager->Close(FPager->ActiveIndex()); }},
        {"actWindowRename", "Rename", [this] {
             if (FPager->ActiveIndex() >= 0)
                 FPager->AskRename(FPager->ActiveIndex());
         }},
        {"actWindowMinimizeAll", "Minimize All",
         [this] {
             for (QMdiSubWindow* w : FArea->subWindowList())
                 w->showMinimized();
         }},
        {"actWindowTileHorizontal", "Tile Horizontally", [this] { TileWindows(*FArea, Qt::Vertical); }},
        {"actWindowTileVertical", "Tile Vertically", [this] { TileWindows(*FArea, Qt::Horizontal); }},
    };
    for (const auto& w : windowActions) {
        QAction* a = window->addAction(QLatin1String(w.caption));
        a->setObjectName(QLatin1String(w.name));
        connect(a, &QAction::triggered, this, w.run);
    }
    addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"),
            {"actHelpContent", "actShowLog", "actOpenExceptionFile", "", "actHomepage", "actSupportEmail",
             "actCheckUpdate", "", "actAbout"});
}

void TMainForm::BuildToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Main"));
    bar->setObjectName(QStringLiteral("tbMain"));
    // The button that shows the buttons a narrow window has no room for.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More tools"));
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->setMovable(false);
    const auto action = [this](const char* name) { return findChild<QAction*>(QLatin1String(name)); };
    // InstantPopup opens the menu on the first click, and the menu is parented to its button.
    const auto dropDown = [this, bar, &action](const QString& name, const QString& caption,
                                               std::initializer_list<const char*> names) {
        auto* button = new QToolButton(bar);
        button->setObjectName(name);
        button->setText(caption);
        button->setAccessibleName(caption);
        button->setPopupMode(QToolButton::InstantPopup);
        auto* menu = new QMenu(button);
        menu->setObjectName(name + QStringLiteral("Menu"));
        for (const char* n : names)
            menu->addAction(action(n));
        button->setMenu(menu);
        bar->addWidget(button);
        return button;
    };
    bar->addAction(action("actLogon"));
    bar->addAction(action("actLogoff"));
    bar->addSeparator();
    dropDown(QStringLiteral("btnImportJson"), QStringLiteral("Import JSON"), {"act1To1", "actNTo1"});
    bar->addAction(action("actQuery"));
    dropDown(QStringLiteral("btnOpenSession"), QStringLiteral("Open Session"), {"actOpen1To1Session", "actOpenNTo1Session"});
    bar->addSeparator();
    bar->addAction(action("actSelectTask"));
    // The menu and the tool bar stand above the window's contents: they are read first.
    ReadBefore(menuBar(), centralWidget());
    ReadBefore(bar, centralWidget());
}

void TMainForm::SetLoggedOn(bool loggedOn)
{
    // FLoggedOn is what StartUp and Logon test afterwards. When logged on, the object view binds
    // to the factory's current logon.
    FLoggedOn = loggedOn;
    if (loggedOn)
        FObjectView->Bind(FFactory.GetLogon());
    else
        FObjectView->Unbind();
    for (QAction* action : FDatabaseActions)
        action->setEnabled(loggedOn);
    // The drop-down buttons hold only database actions.
    for (const char* name : {"btnImportJson", "btnOpenSession"})
        if (auto* button = findChild<QToolButton*>(QLatin1String(name)))
            button->setEnabled(loggedOn);
}

void TMainForm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // FStarted makes StartUp run once, however often the window is shown again.
    if (FStarted)
        return;
    FStarted = true;
    // After the window is on the screen: the logon window opens over it.
    QTimer::singleShot(0, this, &TMainForm::StartUp);
}

void TMainForm::StartUp()
{
    // If the facade is already connected, it is only recorded. Otherwise the startup session's
    // logon is tried first, and the logon window opens only if that does not connect. Still logged
    // off after this, nothing more happens.
    if (FFacade->IsConnected()) {
        SetLoggedOn(true);
    } else {
        if (!FStartupSession.isEmpty())
            LogonFromStartupSession();
        if (!FLoggedOn)
            Logon();
    }
    if (!FLoggedOn)
        return;
    if (!FStartupSession.isEmpty()) {
        // The session is copied and cleared before the wizard runs, so it is used only once.
        const QString session = FStartupSession;
        FStartupSession.clear();
        RunSessionWizard(session);
        return;
    }
    FDialogFactory->ShowLaunchOnStart();
}

void TMainForm::LogonFromStartupSession()
{
    const QString section = QStringLiteral("TargetDB");
    // A session file without a "TargetDB" section leaves the logon to the logon window.
    const TMyIniFile session(FStartupSession);
    if (!session.SectionExists(section))
        return;
    try {
        // The session's database may be of another kind than the last logon's.
        const QString kind = session.ReadString(section, QStringLiteral("DBType"), QString());
        if (!kind.isEmpty())
            FFactory.SetDBType(kind);
        // A false result leaves FLoggedOn false, so StartUp falls back to the logon window.
        if (FFactory.GetLogon().LogonFromIni(FStartupSession, section)) {
            setWindowTitle(KCaption);
            SetLoggedOn(true);
        }
    } catch (const std::exception& e) {
        // The logon window follows, so the user can still choose a database.
        ShowErrorReport(ExceptionMessage(e));
    }
}

// Returns true, after telling the user, when any import runs; Logon and Logoff then do nothing.
bool TMainForm::ImportRunning()
{
    // The run writes through this connection on its own thread.
    if (!TConvertSessionExecuteController::AnyRunning())
        return false;
    QMessageBox::information(this, KCaption, QStringLiteral("An import is running. Stop it or let it end first."));
    return true;
}

void TMainForm::Logon()
{
    if (ImportRunning())
        return;
    // A false result means a cancel or a failure. The window changes only when it was logged on
    // before and the connection is now gone.
    if (FFacade->Logon()) {
        setWindowTitle(KCaption);
        SetLoggedOn(true);
    } else if (FLoggedOn && !FFacade->IsConnected()) {
        // A failed attempt to switch databases has closed the old connection.
        SetLoggedOn(false);
        setWindowTitle(KNotLoggedOnCaption);
        FPager->CloseAll();
    }
}

void TMainForm::Logoff()
{
    // If Logoff returns false, nothing has changed, and the window stays as it was.
    if (ImportRunning() || !FFacade->Logoff())
        return;
    SetLoggedOn(false);
    setWindowTitle(KNotLoggedOnCaption);
    FPager->CloseAll();
}

void TMainForm::RunNewWizard(const QString& convertType, const QString& sourceKind)
{
    // The options come from the convert type. A non-empty source kind replaces their source store
    // type. Afterwards the main window is raised and activated again.
    TConvertApp* app = TConvertApp::ConvertInstance();
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromConvertType(convertType);
    if (!sourceKind.isEmpty())
        options->SetSourceStoreType(sourceKind);
    std::unique_ptr<TConvertWizard> wizard =
        TConvertWizard::Create(*options, *app->SessionObjectFactory(), *app->SessionManager());
    wizard->Show();
    wizard->Execute();
    raise();
    activateWindow();
}

void TMainForm::RunSessionWizard(const QString& fileName)
{
    TConvertApp* app = TConvertApp::ConvertInstance();
    // This opens the wizard from a session file and, unlike RunNewWizard, makes no Show call
    // before Execute.
    std::unique_ptr<TConvertWizard> wizard =
        TConvertWizard::OpenSessionFile(fileName, *app->SessionObjectFactory(), *app->SessionManager());
    wizard->Execute();
    raise();
    activateWindow();
}

void TMainForm::Start1To1()
{
    // For 1 to 1 the dialog's format choice is hidden. The chosen source kind goes to the wizard
    // only when the dialog is accepted.
    FConvertTypeDlg->SetFormatVisible(false);
    if (FConvertTypeDlg->exec() == QDialog::Accepted)
        RunNewWizard(QStringLiteral("JsonToTable"), FConvertTypeDlg->SourceKind());
}

void TMainForm::StartNTo1()
{
    // An empty kind leaves the options' own source store type in place.
    RunNewWizard(QStringLiteral("JsonSetToTable"), QString());
}

QString TMainForm::ChooseFile(const QString& title, const QString& filter, const QString& suffix, bool save)
{
    // A non-native dialog named after its mode. The default suffix is added to a typed name
    // without one, so "work" becomes "work.xtw". In open mode only existing files are accepted. A
    // cancel gives "".
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setObjectName(save ? QStringLiteral("dlgSaveFile") : QStringLiteral("dlgOpenFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setDefaultSuffix(suffix);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TMainForm::Open1To1Session()
{
    const QString file = ChooseFile(QStringLiteral("Open 1 To 1 Session"),
                                    QStringLiteral("1 To 1 Json Import Session (*.jif)"), QStringLiteral("jif"), false);
    // An empty name means the dialog was cancelled.
    if (!file.isEmpty())
        RunSessionWizard(file);
}

void TMainForm::OpenNTo1Session()
{
    const QString file = ChooseFile(QStringLiteral("Open N To 1 Session"),
                                    QStringLiteral("N To 1 Json Import Session (*.jin)"), QStringLiteral("jin"), false);
    if (!file.isEmpty())
        RunSessionWizard(file);
}

void TMainForm::NewQuery()
{
    // The new page's pointer is not needed here.
    FFormManager->OpenQuery();
}

void TMainForm::OpenSql()
{
    const QString file = ChooseFile(QStringLiteral("Open Sql File"), QStringLiteral("Sql File (*.sql)"),
                                    QStringLiteral("sql"), false);
    // The file opens in a tab named after the file, with its text loaded.
    if (!file.isEmpty())
        FFormManager->OpenSqlFile(file);
}

void TMainForm::OpenWorkspace(const QString& fileName)
{
    // All page handling belongs to the workspace, which works through the form manager.
    FWorkspace->Open(fileName);
}

void TMainForm::SaveWorkspace(const QString& fileName)
{
    FWorkspace->Save(fileName);
}

void TMainForm::OpenWorkspaceFile()
{
    const QString file = ChooseFile(QStringLiteral("Open Workspace"), QStringLiteral("Workspace File (*.xtw)"),
                                    QStringLiteral("xtw"), false);
    if (!file.isEmpty())
        OpenWorkspace(file);
}

void TMainForm::SaveWorkspaceFile()
{
    const QString file = ChooseFile(QStringLiteral("Save Workspace"), QStringLiteral("Workspace File (*.xtw)"),
                                    QStringLiteral("xtw"), true);
    if (!file.isEmpty())
        SaveWorkspace(file);
}

void TMainForm::CreateBatchFile()
{
    // The dialog comes from the convert application's batch file creator.
    TConvertApp::ConvertInstance()->BatchFileCreator()->CreateDialog();
}

void TMainForm::ViewTableData()
{
    FObjectView->ViewTableData();
}

void TMainForm::ShowDBInfo()
{
    // A modal dialog, on the stack until it closes.
    TDBInfoDlg dialog(this);
    dialog.exec();
}

void TMainForm::ShowScheduledTasks()
{
    TTaskSchedulerForm::Execute(this);
}

void TMainForm::ShowSettings()
{
    // The settings dialog is given the target factory's current database type.
    TLoadOptionDlg dialog(FFactory.GetDBType(), this);
    dialog.exec();
}

void TMainForm::ShowLog()
{
    // A non-modal window, deleted when closed. Each trigger creates a new one.
    auto* log = new TLogViewerForm(this);
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->show();
}

void TMainForm::ShowContent()
{
    Help::OpenGuide(this);
}

void TMainForm::OpenExceptionFile()
{
    Help::OpenExceptionFile();
}

void TMainForm::ShowHomepage()
{
    // This opens the same guide at its top, like Content.
    Help::OpenGuide(this);
}

void TMainForm::ShowSupportEmail()
{
    // The desktop's mail handler opens with the support address filled in.
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + ProductInfo::SupportAddress));
}

void TMainForm::ShowCheckUpdate()
{
    // A fixed message; nothing is looked up.
    QMessageBox::information(this, QStringLiteral("Check Update"),
                             QStringLiteral("Ambertide has no update service: new versions come with the source."));
}

void TMainForm::ShowAbout()
{
    // The about box comes from the dialog factory.
    FDialogFactory->ShowAbout();
}

void TMainForm::SelectTask()
{
    // Opens the launch dialog, the same one StartUp shows through ShowLaunchOnStart.
    FDialogFactory->ShowLaunch();
}
