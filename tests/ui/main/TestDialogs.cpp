// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UAccessEngineNotifyDlg.h"
#include "UAmbertide.h"
#include "UAppFolders.h"
#include "UAppSettings.h"
#include "UDBGlobalStore.h"
#include "UDBObjectFactory.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "UHelp.h"
#include "ULog.h"
#include "UMainForm.h"
#include "UMyIniFile.h"
#include "USmallDialogs.h"
#include "UStartTaskDlg.h"
#include "URecentFileList.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QAccessible>
#include <QPushButton>
#include <QToolButton>
#include <QTimer>
#include <QUrl>

namespace {

class Dialogs : public TMainFixture {
public:
    // Looks up one of the main window's actions by object name; null when there is none.
    static QAction* Action(TMainForm& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }
};

// Receives the URLs the program asks the desktop to open.
class TUrlCatcher : public QObject {
    Q_OBJECT
public:
    // With a handler for the file scheme, QDesktopServices::openUrl calls the Open slot instead of
    // the desktop; the destructor removes it so later tests get the default again.
    TUrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TUrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.append(url); }
};

class TThrowingObject : public QObject {
protected:
    // Throws on a User event so the exception escapes from event delivery.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw Exception(QStringLiteral("handler failed"));
        return QObject::event(e);
    }
};

TEST_F(Dialogs, EscapingErrorsReachTheHook)
{
    // The body runs inside App->Run(), so the escaping exception goes through the application's
    // error handling and lands in Reports via the fixture's hook.
    InApp([] {
        TThrowingObject target;
        QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(Reports, QStringList({QStringLiteral("handler failed")}));
}

TEST_F(Dialogs, SettingsWritesTheDefaultFieldType)
{
    LogonDirectly();
    TMainForm form;
    QStringList offered;
    WithModals([&] { Action(form, "actSettings")->trigger(); },
               [&](QWidget* modal) {
                   EXPECT_EQ(modal->windowTitle(), QStringLiteral("Options"));
                   auto* types = modal->findChild<QComboBox*>(QStringLiteral("cbbDefaultFieldType"));
                   for (int i = 0; i < types->count(); ++i)
                       offered.append(types->itemText(i));
                   // The preselected type is compared case-insensitively.
                   EXPECT_EQ(types->currentText().toLower(), QStringLiteral("text(255)"));
                   types->setCurrentText(QStringLiteral("memo"));
                   modal->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
               });
    // Exactly these two choices, in this order.
    EXPECT_EQ(offered, QStringList({"text(255)", "memo"}));
    EXPECT_EQ(GetDefaultFieldType(), QStringLiteral("memo"));
    // The choice is also written to the config INI, section DBImport, key DefaultFieldType.
    TMyIniFile ini(ConfigIniFileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("DBImport"), QStringLiteral("DefaultFieldType"), QString()),
              QStringLiteral("memo"));
    // Undoes the change so later tests of the process don't start with "memo".
    SetDefaultFieldType(QString());
}

TEST_F(Dialogs, DatabaseInformationListsTheTargetAndCopiesIt)
{
    // Empty parts give empty text; with both, each part gets a bracketed heading and is followed
    // by CRLF and a blank line, as the worked "S"/"T" case shows.
    EXPECT_EQ(TDBInfoDlg::InfoText(QString(), QString()), QString());
    EXPECT_EQ(TDBInfoDlg::InfoText(QStringLiteral("S"), QStringLiteral("T")),
              QStringLiteral("[Source DB]\r\nS\r\n\r\n[Target DB]\r\nT\r\n\r\n"));
    LogonDirectly();
    // Without the launch dialog, StartLoggedOn only has the start-up's remaining windows to
    // cancel.
    SetShowLaunch(false);
    TMainForm form;
    StartLoggedOn(form);
    QString text;
    WithModals([&] { Action(form, "actDBInfo")->trigger(); },
               [&](QWidget* modal) {
                   text = modal->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->toPlainText();
                   modal->findChild<QPushButton*>(QStringLiteral("btnCopy"))->click();
                   modal->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
               });
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Target DB]\nDB Type: Access\nVersion: "))) << text.toStdString();
    // Copy puts exactly the shown text on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), text);
}

TEST_F(Dialogs, ShowLogShowsTheInMemoryLog)
{
    TLog::Global().Debug(QStringLiteral("a line for the log window"));
    LogonDirectly();
    TMainForm form;
    // The log window is not run modally: after the trigger it is found as a child of the main
    // window, with no WithModals.
    Action(form, "actShowLog")->trigger();
    auto* log = form.findChild<QDialog*>(QStringLiteral("LogViewerForm"));
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->windowTitle(), QStringLiteral("Log"));
    auto* memo = log->findChild<QPlainTextEdit*>(QStringLiteral("memLog"));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("a line for the log window")));
}

TEST_F(Dialogs, HelpOpensTheExceptionFileAndNamesAMissingGuide)
{
    LogonDirectly();
    TMainForm form;
    // The catcher must exist before the trigger so the file URL comes to it and no program is
    // launched.
    TUrlCatcher catcher;
    Action(form, "actOpenExceptionFile")->trigger();
    ASSERT_EQ(catcher.Opened.size(), 1);
    EXPECT_EQ(catcher.Opened[0].toLocalFile(), AppDataFolderPath(QStringLiteral("Ambertide")) + QStringLiteral("exception.log"));
    // The guide must be absent for the message-box branch tested next.
    ASSERT_TRUE(Help::FindGuide().isEmpty());
    const QStringList boxes = WithModals([&] { Action(form, "actHelpContent")->trigger(); },
                                         [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    ASSERT_EQ(boxes.size(), 1);
    // The single box names every candidate place for the guide.
    for (const QString& place : Help::GuideCandidates())
        EXPECT_TRUE(boxes[0].contains(place)) << place.toStdString();
    // Installed in the data folder: opened there.
    const QString guide = AppDataFolderPath(QStringLiteral("Ambertide")) + Help::GuideFileName;
    // With the guide in the data folder, the second trigger opens it directly and shows no box.
    WriteFileText(guide, QStringLiteral("<html></html>"));
    Action(form, "actHelpContent")->trigger();
    ASSERT_EQ(catcher.Opened.size(), 2);
    EXPECT_EQ(catcher.Opened[1].toLocalFile(), guide);
    QFile::remove(guide);
}

TEST_F(Dialogs, TheEngineNoticeNamesTheFileAndItsExtension)
{
    // The extension appears in the notice as written in the file name, here in capitals.
    TAccessEngineNotifyDlg dialog(QStringLiteral("/db/book.XLSX"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Install Microsoft Access Database Engine"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblMessage"))->text(),
              QStringLiteral("Can not open file: /db/book.XLSX. No ODBC driver for .XLSX file."));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblRestart"))->text(), QStringLiteral("2. Restart Ambertide"));
}

TEST_F(Dialogs, TheLaunchDialogOpensARecentSessionAfterClosing)
{
    // Both recent lists are emptied so the menu holds only the entry added below.
    for (const char* name : {"1To1SessionList", "NTo1SessionList"}) {
        TRecentFileList list{QLatin1String(name)};
        for (const QString& item : list.Items())
            list.Remove(item);
    }
    const QString recent = Dir.File(QStringLiteral("recent.jif"));
    TRecentFileList(QStringLiteral("1To1SessionList")).Add(recent);
    QAction wizard;
    int wizardRuns = 0;
    QObject::connect(&wizard, &QAction::triggered, [&] { ++wizardRuns; });
    QStringList opened;
    // All four wizard roads share one action, so wizardRuns counts whichever one runs; the last
    // road records the session files opened.
    TLaunchRoads roads{&wizard, &wizard, &wizard, &wizard, [&](const QString& file) { opened.append(file); }};
    TStartTaskDlg dialog(roads);
    // The NTo1 list is empty, so its button is disabled.
    EXPECT_FALSE(dialog.findChild<QToolButton*>(QStringLiteral("btnRecentNTo1"))->isEnabled());
    QMenu* menu = dialog.findChild<QToolButton*>(QStringLiteral("btnRecent1To1"))->menu();
    ASSERT_EQ(menu->actions().size(), 1);
    // Queued so the menu entry fires once Execute's event loop is running.
    QTimer::singleShot(0, menu->actions()[0], &QAction::trigger);
    dialog.Execute();
    // Picking a recent session closes the dialog and passes the file to the open road.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(opened, QStringList({recent}));
    // ASSERT_EQ in this lambda returns only from the lambda, and the dialog would then stay open.
    QTimer::singleShot(0, &dialog, [&] {
        // A link is a button to assistive technology, pressed by its action.
        QAccessibleInterface* link = QAccessible::queryAccessibleInterface(dialog.findChild<QPushButton*>(QStringLiteral("lnkWizardNTo1")));
        ASSERT_EQ(link->role(), QAccessible::PushButton);
        link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    });
    dialog.Execute();
    // The link ran exactly one wizard road.
    EXPECT_EQ(wizardRuns, 1);
}

}  // namespace

#include "TestDialogs.moc"
