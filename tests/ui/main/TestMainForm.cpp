// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "TestFileDialog.h"
#include "UAmbertide.h"
#include "UAppSettings.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UErrorReport.h"
#include "UException.h"
#include "UFormManager.h"
#include "UInteractiveApplication.h"
#include "UMDIPager.h"
#include "UMainForm.h"
#include "URecentFileList.h"
#include "URegistry.h"
#include "UStartup.h"
#include "UUniConnection.h"
#include "UWizardDlg.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QStandardPaths>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class MainForm : public TMainFixture {
public:
    // Looks the action up by object name; a missing one records a non-fatal failure that carries
    // the name, and the pointer is still returned as found.
    static QAction* Action(TMainForm& form, const char* name)
    {
        auto* action = form.findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        return action;
    }
    // Reads the tab bar named pgcChild from left to right, so the list follows tab order; the bar
    // is expected to exist on every form.
    static QStringList TabCaptions(TMainForm& form)
    {
        auto* tabs = form.findChild<QTabBar*>(QStringLiteral("pgcChild"));
        QStringList captions;
        for (int i = 0; i < tabs->count(); ++i)
            captions.append(tabs->tabText(i));
        return captions;
    }
    // With no tabs currentIndex is -1, and QTabBar::tabText gives an empty string for it, so this
    // yields "" instead of failing.
    static QString ActiveCaption(TMainForm& form)
    {
        auto* tabs = form.findChild<QTabBar*>(QStringLiteral("pgcChild"));
        return tabs->tabText(tabs->currentIndex());
    }
    // isHidden reports the strip's own hidden flag, so the answer does not depend on whether the
    // form itself has been shown.
    static bool StripVisible(TMainForm& form)
    {
        return !form.findChild<QTabBar*>(QStringLiteral("pgcChild"))->isHidden();
    }
    // Three query tabs renamed A, B, C.
    static void OpenThreeTabs(TMainForm& form)
    {
        // Each trigger of actQuery adds a tab at the end, so Count() - 1 is the tab just opened;
        // renaming it at once leaves the captions A, B, C at indexes 0, 1, 2.
        for (const char* name : {"A", "B", "C"}) {
            Action(form, "actQuery")->trigger();
            form.Pager().Rename(form.Pager().Count() - 1, QLatin1String(name));
        }
    }
};

// The actions that need a connection: the first test checks that each is disabled before logon and
// enabled after it.
const QStringList KDatabaseActions = {"actLogoff",          "act1To1",          "actNTo1",          "actOpen1To1Session",
                                      "actOpenNTo1Session", "actQuery",         "actOpenSql",       "actOpenWorkspace",
                                      "actSaveWorkspace",   "actCreateBatchFile", "actViewTableData"};

TEST_F(MainForm, StartsWithTheLogonThenTheLaunchDialogOnce)
{
    TMainForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ambertide"));
    for (const QString& name : KDatabaseActions)
        EXPECT_FALSE(form.findChild<QAction*>(name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(Action(form, "actLogon")->isEnabled());
    EXPECT_TRUE(Action(form, "actExit")->isEnabled());
    QStringList seen;
    // The handler sees every modal window in the order shown. Only the logon form gets an answer
    // and anything else is rejected, so an unexpected window ends up in seen instead of blocking
    // the run.
    Start(form, [&](QWidget* modal) {
        seen.append(modal->objectName());
        if (modal->objectName() == QLatin1String("AccessLogonForm"))
            AnswerLogon(modal, Dir.File(QStringLiteral("start.accdb")));
        else
            static_cast<QDialog*>(modal)->reject();
    });
    // The order is part of the rule: the logon form comes first, and the launch dialog follows
    // only after a successful logon.
    EXPECT_EQ(seen, QStringList({"AccessLogonForm", "StartTaskDlg"}));
    EXPECT_TRUE(form.LoggedOn());
    // The new file is there, and the tree shows it.
    auto* tree = form.findChild<QTreeWidget*>(QStringLiteral("tvDB"));
    // One root per database, captioned with the full path given to the logon form, holding exactly
    // the folders Tables and Views.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), Dir.File(QStringLiteral("start.accdb")));
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_EQ(root->child(0)->text(0), QStringLiteral("Tables"));
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Views"));
    for (const QString& name : KDatabaseActions)
        EXPECT_TRUE(form.findChild<QAction*>(name)->isEnabled()) << name.toStdString();
    // Logging off and on again does not bring the launch dialog back.
    Action(form, "actLogoff")->trigger();
    // A second logon through the menu shows the logon form alone: the launch dialog belongs to the
    // start of the run, not to each logon.
    seen.clear();
    WithModals([&] { Action(form, "actLogon")->trigger(); },
               [&](QWidget* modal) {
                   seen.append(modal->objectName());
                   AnswerLogon(modal, Dir.File(QStringLiteral("start.accdb")));
               });
    EXPECT_EQ(seen, QStringList({"AccessLogonForm"}));
}

TEST_F(MainForm, DoNotShowOnStartHoldsForTheNextRun)
{
    // LogonDirectly connects before the form starts, so the only modal the first form shows is the
    // launch dialog.
    LogonDirectly();
    {
        TMainForm form;
        Start(form, [&](QWidget* modal) {
            ASSERT_EQ(modal->objectName(), QStringLiteral("StartTaskDlg"));
            modal->findChild<QCheckBox*>(QStringLiteral("chkNotShowOnStart"))->setChecked(true);
            static_cast<QDialog*>(modal)->reject();
        });
        EXPECT_TRUE(form.LoggedOn());
    }
    TRegistry registry;
    registry.OpenKey(AppSettings::RegistryKey, false);
    // The checked box is stored as the string "-1" under NotShowLaunch.
    EXPECT_EQ(registry.ReadString(QStringLiteral("NotShowLaunch")), QStringLiteral("-1"));
    // SetShowLaunch(true) turns the flag back on in memory; the empty list below then shows that
    // LoadAppSettings takes the stored "-1" over it, and the next form opens no launch dialog.
    SetShowLaunch(true);
    LoadAppSettings();  // what the next run reads
    TMainForm next;
    QStringList seen;
    Start(next, [&](QWidget* modal) {
        seen.append(modal->objectName());
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char(',')).toStdString();
}

TEST_F(MainForm, LogoffClosesTheWindowsAndAFailedLogonKeepsTheState)
{
    LogonDirectly();
    SetShowLaunch(false);
    TMainForm form;
    StartLoggedOn(form);
    ASSERT_TRUE(form.LoggedOn());
    // Three open tabs give logoff something to close; afterwards the pager is empty, the strip
    // hidden, the tree empty, the query action disabled and the title ends in " -- Not Logged On".
    OpenThreeTabs(form);
    Action(form, "actLogoff")->trigger();
    EXPECT_FALSE(form.LoggedOn());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ambertide -- Not Logged On"));
    EXPECT_EQ(form.Pager().Count(), 0);
    EXPECT_FALSE(StripVisible(form));
    EXPECT_FALSE(Action(form, "actQuery")->isEnabled());
    EXPECT_EQ(form.findChild<QTreeWidget*>(QStringLiteral("tvDB"))->topLevelItemCount(), 0);
    // The logon window cancelled: still logged off.
    WithModals([&] { Action(form, "actLogon")->trigger(); },
               [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // Rejecting the logon window leaves the form as it was: still logged off, with the same title.
    EXPECT_FALSE(form.LoggedOn());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ambertide -- Not Logged On"));
    // A refused database while logged on: the old connection stays.
    WithModals([&] { Action(form, "actLogon")->trigger(); },
               [&](QWidget* modal) { AnswerLogon(modal, Dir.File(QStringLiteral("main.accdb"))); });
    // Logging on to main.accdb first gives the next, refused logon a live connection to keep.
    ASSERT_TRUE(form.LoggedOn());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Ambertide"));
    // The logon form is answered with sheet.xlsx while any message box and the
    // AccessEngineNotifyDlg are rejected; afterwards the form is still logged on and the target
    // factory's connection is still connected.
    WithModals([&] { Action(form, "actLogon")->trigger(); },
               [&](QWidget* modal) {
                   if (qobject_cast<QMessageBox*>(modal) || modal->objectName() == QLatin1String("AccessEngineNotifyDlg"))
                       static_cast<QDialog*>(modal)->reject();
                   else
                       AnswerLogon(modal, Dir.File(QStringLiteral("sheet.xlsx")));
               });
    EXPECT_TRUE(form.LoggedOn());
    EXPECT_TRUE(TDBGlobalStore::TargetDBObjectFactory()->Connection().Connected());
}

TEST_F(MainForm, TabsFollowTheirChildWindows)
{
    LogonDirectly();
    SetShowLaunch(false);
    struct TRow {
        const char* name;
        int close;
        QStringList left;
        QString active;
    };
    // Each row starts from tabs A, B, C with B active. Closing index 0 leaves B, C with C active;
    // closing index 1, the active B, leaves A, C with A active; closing index 2 leaves A, B with B
    // active.
    const TRow rows[] = {
        {"first closed: the last is active", 0, {"B", "C"}, "C"},
        {"middle closed: the one before", 1, {"A", "C"}, "A"},
        {"last closed: the one before", 2, {"A", "B"}, "B"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh form for each row, so no tab or activation carries over from one row to the
        // next.
        TMainForm form;
        StartLoggedOn(form);
        OpenThreeTabs(form);
        form.Pager().Activate(1);
        form.Pager().Close(row.close);
        EXPECT_EQ(TabCaptions(form), row.left);
        EXPECT_EQ(ActiveCaption(form), row.active);
        // The pager's active child has the same title as the active tab, so the strip and the
        // windows agree.
        EXPECT_EQ(form.Pager().ActiveChild()->windowTitle(), row.active);
    }
    TMainForm form;
    StartLoggedOn(form);
    // With no child window the strip stays hidden; it appears with the first tab.
    EXPECT_FALSE(StripVisible(form));
    Action(form, "actQuery")->trigger();
    // A new query tab is captioned " Query", with a leading space.
    EXPECT_EQ(TabCaptions(form), QStringList({" Query"}));
    EXPECT_TRUE(StripVisible(form));
    // A name of spaces only is ignored, and the caption stays " Query".
    form.Pager().Rename(0, QStringLiteral("   "));
    EXPECT_EQ(TabCaptions(form), QStringList({" Query"}));
    // Through the tab popup and "Rename Tab Name".
    WithModals([&] { form.Pager().AskRename(0); },
               [](QWidget* modal) {
                   // AskRename shows a dialog whose edtNewName field takes the new name; accepting
                   // it renames both the tab and the child window's title.
                   modal->findChild<QLineEdit*>(QStringLiteral("edtNewName"))->setText(QStringLiteral("Orders"));
                   static_cast<QDialog*>(modal)->accept();
               });
    EXPECT_EQ(TabCaptions(form), QStringList({"Orders"}));
    EXPECT_EQ(form.Pager().Child(0)->windowTitle(), QStringLiteral("Orders"));
    auto* tabs = form.findChild<QTabBar*>(QStringLiteral("pgcChild"));
    // Emitting the signal at the centre of tab 0 opens the tab menu for that tab without a real
    // click; its actTabClose then closes tab 0, and the menu is closed by hand.
    emit tabs->customContextMenuRequested(tabs->tabRect(0).center());
    form.Pager().TabMenu()->findChild<QAction*>(QStringLiteral("actTabClose"))->trigger();
    form.Pager().TabMenu()->close();
    // Closing the only tab hides the strip again.
    EXPECT_EQ(form.Pager().Count(), 0);
    EXPECT_FALSE(StripVisible(form));
}

TEST_F(MainForm, AWindowThatCannotBeMadeShowsTheSystemError)
{
    LogonDirectly();
    TMainForm form;
    QString title;
    const QStringList boxes = WithModals(
        [&] {
            // The factory throws instead of returning a widget. OpenChild returns nullptr, shows
            // one box titled "System Error" and adds no tab.
            EXPECT_EQ(form.Pager().OpenChild([]() -> std::unique_ptr<QWidget> { throw Exception(QStringLiteral("no")); },
                                             QStringLiteral("x")),
                      nullptr);
        },
        [&](QWidget* modal) {
            title = modal->windowTitle();
            static_cast<QDialog*>(modal)->accept();
        });
    EXPECT_EQ(title, QStringLiteral("System Error"));
    ASSERT_EQ(boxes.size(), 1);
    // The box text is checked only at its start and at its final '!', not for the mail address in
    // between.
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Form create error, please send mail to ")));
    EXPECT_TRUE(boxes[0].endsWith(QLatin1Char('!')));
    EXPECT_EQ(form.Pager().Count(), 0);
}

TEST_F(MainForm, WorkspacesReopenTheSqlWindows)
{
    LogonDirectly();
    // Orders is created so that the select run by the TableData window names a real table.
    TDBGlobalStore::TargetDBObjectFactory()->Connection().ExecSQL(QStringLiteral("create table Orders (id Long)"));
    const QString sqlFile = Dir.File(QStringLiteral("report.sql"));
    WriteFileText(sqlFile, QStringLiteral("select * from Orders"));
    const QString workspace = Dir.File(QStringLiteral("work.xtw"));
    {
        // The form saves and is destroyed inside the braces, so the file is read after the form is
        // gone.
        TMainForm form;
        form.FormManager().OpenQuery();
        form.FormManager().OpenSqlFile(sqlFile);
        form.FormManager().OpenTableData(QStringLiteral("select * from [Orders]"));
        form.SaveWorkspace(workspace);
    }
    // One line per child window in tab order, written as "Kind=argument": Query has no argument,
    // SqlFile holds the full path, and TableData holds the SQL text.
    EXPECT_EQ(ReadFileText(workspace), QStringLiteral("Query=\nSqlFile=") + sqlFile
                                           + QStringLiteral("\nTableData=select * from [Orders]\n"));
    TMainForm form;
    form.OpenWorkspace(workspace);
    // Reopening rebuilds the same three windows; the SQL file's tab shows only its file name, "
    // report.sql".
    EXPECT_EQ(TabCaptions(form), QStringList({" Query", " report.sql", " select * from [Orders]"}));
    // A file that is not a workspace opens nothing.
    const QString other = Dir.File(QStringLiteral("other.xtw"));
    WriteFileText(other, QStringLiteral("Query=\nsomething else\n"));
    // CloseAll runs first, so a count of 0 afterwards shows that even the valid Query= line before
    // the unknown one opened no window.
    form.Pager().CloseAll();
    EXPECT_EQ(ErrorOf([&] { form.OpenWorkspace(other); }), QStringLiteral("Unknown workspace line: something else"));
    EXPECT_EQ(form.Pager().Count(), 0);
    // A missing file fails with a message that starts "Cannot read workspace file \"".
    EXPECT_TRUE(ErrorOf([&] { form.OpenWorkspace(Dir.File(QStringLiteral("none.xtw"))); })
                    .startsWith(QStringLiteral("Cannot read workspace file \"")));
}

TEST_F(MainForm, FileDialogsOpenSqlFilesAndSessions)
{
    LogonDirectly();
    SetShowLaunch(false);
    const QString sqlFile = Dir.File(QStringLiteral("q.sql"));
    WriteFileText(sqlFile, QStringLiteral("select 1"));
    TMainForm form;
    StartLoggedOn(form);
    // choose(file) builds a handler that fails fatally unless the modal is a QFileDialog and then
    // picks the file in it; the same builder serves both the open dialog and the save dialog.
    const auto choose = [](const QString& file) {
        return [file](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            ChooseFile(dialog, file);
        };
    };
    WithModals([&] { Action(form, "actOpenSql")->trigger(); }, choose(sqlFile));
    EXPECT_EQ(TabCaptions(form), QStringList({" q.sql"}));
    const QString workspace = Dir.File(QStringLiteral("w.xtw"));
    WithModals([&] { Action(form, "actSaveWorkspace")->trigger(); }, choose(workspace));
    // Only the SQL window is open, so the saved workspace has a single SqlFile line.
    EXPECT_EQ(ReadFileText(workspace), QStringLiteral("SqlFile=") + sqlFile + QLatin1Char('\n'));
}

TEST_F(MainForm, BothWizardsStartFromTheFileMenu)
{
    LogonDirectly();
    SetShowLaunch(false);
    TMainForm form;
    StartLoggedOn(form);
    struct TRow {
        const char* action;
        QStringList modals;  // what appears, in order
        const char* page;
    };
    // act1To1 first shows the modal SelectSourceFileTypeDlg, accepted here, and then the
    // OpenJsonDlg page; actNTo1 goes straight to OpenFolderDlg with no modal.
    const TRow rows[] = {
        {"act1To1", {"SelectSourceFileTypeDlg"}, "OpenJsonDlg"},
        {"actNTo1", {}, "OpenFolderDlg"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.action);
        QStringList modals;
        QString page;
        // The wizard's pages are not modal: a timer finds the first and closes it.
        QTimer closer;
        // Every 10 ms while the action runs, the timer looks for the row's page among top-level
        // windows, records its name and closes it; the timer is local, so it stops at the end of
        // each row.
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* shown = TopLevel(QLatin1String(row.page))) {
                page = shown->objectName();
                shown->close();
            }
        });
        closer.start();
        WithModals([&] { Action(form, row.action)->trigger(); },
                   [&](QWidget* modal) {
                       modals.append(modal->objectName());
                       static_cast<QDialog*>(modal)->accept();
                   });
        // The modal list and the page name are checked separately, since the page never passes
        // through the modal handler.
        EXPECT_EQ(modals, row.modals);
        EXPECT_EQ(page, QLatin1String(row.page));
    }
}

TEST_F(MainForm, BothOpenSessionActionsLoadTheSessionIntoItsWizard)
{
    LogonDirectly();
    SetShowLaunch(false);
    TDBGlobalStore::TargetDBObjectFactory()->Connection().ExecSQL(QStringLiteral("create table Orders (id Long)"));
    const QString json = Dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, QStringLiteral("{\"id\":1}\n"));
    // Keys shared by both session files: the destination is the table Orders created above. Lines
    // end in CRLF.
    const QString common = QStringLiteral("DestType=Table\r\nDataItem=\r\nSublevel=1\r\nDestTable=Orders\r\nLoadType=0\r\n");
    const QString jif = Dir.File(QStringLiteral("one.jif"));
    // A .jif session names one source file, with ConvertType JsonToTable.
    WriteFileText(jif, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nSourceStoreType=File\r\nSourceFile=")
                           + json + QStringLiteral("\r\n") + common);
    const QString jin = Dir.File(QStringLiteral("set.jin"));
    // A .jin session names a data folder and a *.json filter, with ConvertType JsonSetToTable.
    WriteFileText(jin, QStringLiteral("[Load]\r\nConvertType=JsonSetToTable\r\nSourceType=JsonSet\r\nDataFolder=") + Dir.Path()
                           + QStringLiteral("\r\nFilter=*.json\r\n") + common);
    TMainForm form;
    StartLoggedOn(form);
    struct TRow {
        const char* action;
        QString file;
        const char* recentList;
    };
    const TRow rows[] = {{"actOpen1To1Session", jif, "1To1SessionList"}, {"actOpenNTo1Session", jin, "NTo1SessionList"}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.action);
        QString summary;
        QTimer closer;
        closer.setInterval(10);
        // The summary page is found by type with dynamic_cast among visible top-level widgets; its
        // memSummary text is kept and the page is closed.
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* page = dynamic_cast<TSummaryDlg*>(widget); page && page->isVisible()) {
                    summary = page->findChild<QPlainTextEdit*>(QStringLiteral("memSummary"))->toPlainText();
                    page->close();
                }
        });
        closer.start();
        WithModals([&] { Action(form, row.action)->trigger(); },
                   [&](QWidget* modal) {
                       auto* dialog = qobject_cast<QFileDialog*>(modal);
                       ASSERT_NE(dialog, nullptr);
                       ChooseFile(dialog, row.file);
                   });
        // A non-empty summary shows that the session got as far as the wizard's summary page.
        EXPECT_FALSE(summary.isEmpty());
        // The opened file heads the row's recent list; value(0) gives an empty string on an empty
        // list, so a miss fails the comparison instead of crashing.
        EXPECT_EQ(TRecentFileList(QLatin1String(row.recentList)).Items().value(0), row.file);
    }
    // Neither session may have produced an error report.
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('|')).toStdString();
}

// There is no LogonDirectly here: the form starts logged off, and the [TargetDB] section of the
// session file, with DBType Access and Database desk.accdb, decides what it logs on to.
TEST_F(MainForm, ASessionFileFromTheDesktopLogsOnFromItsTargetAndOpensItsWizard)
{
    const QString database = Dir.File(QStringLiteral("desk.accdb"));
    const QString json = Dir.File(QStringLiteral("orders.json"));
    WriteFileText(json, QStringLiteral("{\"id\":1}\n"));
    const QString jif = Dir.File(QStringLiteral("desk.jif"));
    WriteFileText(jif, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                      "SourceStoreType=File\r\nSourceFile=")
                           + json + QStringLiteral("\r\n[TargetDB]\r\nDBType=Access\r\nDatabase=") + database
                           + QStringLiteral("\r\n"));
    TMainForm form;
    // The start path is expected to show the summary and nothing else.
    EXPECT_EQ(StartWithSession(form, jif), QStringList({"summary"}));
    EXPECT_TRUE(form.LoggedOn());
    EXPECT_EQ(TDBGlobalStore::TargetDBObjectFactory()->Connection().Database(), database);
}

TEST_F(MainForm, AnErrorInAMenuHandlerIsLoggedAndShownOnce)
{
    LogonDirectly();
    SetShowLaunch(false);
    const QString missing = Dir.File(QStringLiteral("missing.xtw"));
    InApp([&] {
        TMainForm form;
        // Queued, the call runs from the event loop as a menu handler would, and processEvents
        // delivers it; the missing workspace makes it fail there.
        QMetaObject::invokeMethod(&form, [&] { form.OpenWorkspace(missing); }, Qt::QueuedConnection);
        QApplication::processEvents();
    });
    // The failure is reported exactly once and names the missing file; the same path is written to
    // exception.log under GenericDataLocation/Ambertide.
    ASSERT_EQ(Reports.size(), 1);
    EXPECT_TRUE(Reports[0].contains(missing));
    EXPECT_TRUE(ReadFileText(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                                 .filePath(QStringLiteral("Ambertide/exception.log")))
                    .contains(missing));
}

// DesktopSessionFile returns the path only for a single argument that names an existing session
// file; job.JIF shows that the extension is matched without regard to case.
TEST(DesktopSession, OnlyASingleExistingSessionFileOpensAWindow)
{
    TTestDir dir;
    const QString jif = dir.File(QStringLiteral("job.JIF"));
    const QString jin = dir.File(QStringLiteral("set.jin"));
    WriteFileText(jif, QStringLiteral("[Load]\r\n"));
    WriteFileText(jin, QStringLiteral("[Load]\r\n"));
    struct TRow {
        const char* name;
        QStringList arguments;
        QString session;
    };
    // These rows yield an empty string: a session file that does not exist, a name=value argument,
    // two files at once, and a folder.
    const TRow rows[] = {
        {"one file session", {jif}, jif},
        {"folder session", {jin}, jin},
        {"missing file", {dir.File(QStringLiteral("none.jif"))}, QString()},
        {"name=value", {QStringLiteral("session=") + jif}, QString()},
        {"two arguments", {jif, jin}, QString()},
        {"another kind", {dir.Path()}, QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DesktopSessionFile(row.arguments), row.session);
    }
}

}  // namespace
