// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UAccessLogonForm.h"
#include "UAmbertide.h"
#include "UAppSettings.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UErrorReport.h"
#include "UException.h"
#include "UInteractiveApplication.h"
#include "UMainForm.h"
#include "UPostgresLogonForm.h"
#include "UStartup.h"
#include "UStringList.h"
#include "USourcePages.h"
#include "UTargetClasses.h"
#include "UWizardDlg.h"
#include "UWizardStandIns.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

// Returns the application object the tests run under, a TInteractiveApplication; argc is passed on
// by reference because Qt keeps a reference to it, so it must outlive the application.
QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    return new TInteractiveApplication(argc, argv);
}

namespace {
// The logon window belongs to the application object: it goes while the
// QApplication is still there.
class TFreeApplication : public ::testing::Environment {
public:
    // Google Test runs this once after the last test, so the instance is freed before the
    // application object created above is deleted.
    void TearDown() override { TAmbertide::FreeInstance(); }
};
}  // namespace

void TMainFixture::SetUp()
{
    // The static flag makes the registrations below happen once per process, on the first test's
    // SetUp, while App and the report handler are set again for every test.
    static bool started = false;
    if (!started) {
        started = true;
        ::testing::AddGlobalTestEnvironment(new TFreeApplication);
        // Kept in this order: the startup registrations are added, then the unit startup is run,
        // then the logon forms and page roles are registered.
        TAmbertide::AddStartupRegistrations();
        RunUnitStartup();
        RegisterAccessLogonForm();
        RegisterPostgresLogonForm();
        // The real pages first; the stand-ins only fill roles still free.
        RegisterSourcePages();
        RegisterTargetClasses();
        RegisterWizardStandIns();
    }
    // Each test takes App afresh from the shared instance.
    App = TAmbertide::Instance();
    // Every error report raised during the test is appended to Reports for the test to compare;
    // the lambda captures this, which is why TearDown removes the handler.
    SetErrorReportHandler([this](const QString& m) { Reports.append(m); });
    // The launch dialog is on by default; a test that wants a start-up without it calls
    // SetShowLaunch(false) after SetUp.
    SetShowLaunch(true);
}

void TMainFixture::TearDown()
{
    // The global target logon is disconnected so the next test starts with no connection, which
    // the logon tests rely on.
    TDBGlobalStore::TargetDBObjectFactory()->GetLogon().Disconnect();
    SetErrorReportHandler(nullptr);
}

// The action runs on this thread, so the timer only fires while the action spins an event loop,
// such as the exec() of a modal window; the locals captured by reference stay valid because the
// timer is stopped before they go.
QStringList TMainFixture::WithModals(const std::function<void()>& action,
                                     const std::function<void(QWidget* modal)>& handler)
{
    QStringList texts;
    // Only the last window answered is remembered, so a window that comes back after another one
    // was answered is handed to the handler again.
    QWidget* handled = nullptr;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // One answer per window: the handler may leave work queued for it.
        if (!modal || modal == handled)
            return;
        handled = modal;
        // Only message boxes add a text; every other modal is passed to the handler without one.
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts.append(box->text());
        handler(modal);
    });
    timer.start();
    action();
    timer.stop();
    return texts;
}

void TMainFixture::AnswerLogon(QWidget* modal, const QString& file, const QString& username)
{
    // Modals other than logon forms are ignored, so this can serve as the handler for every window
    // of a start-up.
    auto* form = dynamic_cast<TDBLogonForm*>(modal);
    if (!form)
        return;
    form->findChild<QLineEdit*>(QStringLiteral("edtAccessFile"))->setText(file);
    form->findChild<QLineEdit*>(QStringLiteral("edtUsername"))->setText(username);
    // Queued: a notice the connect opens is answered by the next timer tick.
    QTimer::singleShot(0, form, [this, form] {
        // LogonError receives the error text of the connect as ErrorOf reports it; tests treat an
        // empty value as a logon that raised nothing.
        LogonError = ErrorOf([form] { form->Connect(); });
        // A form left open by a failed connect is rejected so the exec() that showed it returns.
        if (form->isVisible())
            form->reject();
    });
}

void TMainFixture::LogonDirectly(const QString& name)
{
    TDBLogon& logon = TDBGlobalStore::TargetDBObjectFactory()->GetLogon();
    // ASSERT_TRUE in a void helper returns only from LogonDirectly, not from the calling test; the
    // database parameter names a file of the temporary folder.
    ASSERT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + Dir.File(name)})));
}

QStringList TMainFixture::StartWithSession(TMainForm& form, const QString& sessionFile)
{
    // The session is set before the window is shown so its start-up opens it.
    form.SetStartupSession(sessionFile);
    QStringList seen;
    QTimer closer;
    closer.setInterval(10);
    // Summary pages are looked for among the visible top-level windows on a timer of their own,
    // not among the modals, and each one found is recorded and closed.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* page = dynamic_cast<TSummaryDlg*>(widget); page && page->isVisible()) {
                seen.append(QStringLiteral("summary"));
                page->close();
            }
    });
    closer.start();
    // Each modal is recorded by object name and rejected; the cast assumes every modal the
    // start-up opens is a QDialog.
    Start(form, [&](QWidget* modal) {
        seen.append(modal->objectName());
        static_cast<QDialog*>(modal)->reject();
    });
    return seen;
}

QStringList TMainFixture::Start(TMainForm& form, const std::function<void(QWidget* modal)>& handler)
{
    return WithModals(
        [&] {
            form.show();
            // Lets the queued start-up work run; any modal it opens runs its own loop, in which
            // the WithModals timer answers it.
            QApplication::processEvents();
        },
        handler);
}

void TMainFixture::StartLoggedOn(TMainForm& form)
{
    Start(form, [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
}

QWidget* TMainFixture::TopLevel(const QString& name)
{
    // Returns the first visible match in topLevelWidgets() order.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

void TMainFixture::InApp(const std::function<void()>& body)
{
    // The body is handed to the interactive road that App->Run() follows, then cleared so a later
    // Run does not carry it.
    TMarrowick::SetInteractiveRoad(body);
    App->Run();
    TMarrowick::SetInteractiveRoad(nullptr);
}
