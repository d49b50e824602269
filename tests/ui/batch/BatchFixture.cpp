// SPDX-License-Identifier: MIT
#include "BatchFixture.h"

#include "TestCrontab.h"
#include "TestDatabase.h"
#include "UAccessDBLogonOption.h"
#include "UAccessEngine.h"
#include "UAmbertide.h"
#include "UBatchDialogs.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UInteractiveApplication.h"
#include "UStartup.h"
#include "UStringList.h"
#include "UTaskScheduler.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    return new TInteractiveApplication(argc, argv);
}

void TBatchFixture::SetUp()
{
    // The static flag makes the start-up registrations, the unit start-up and the interactive
    // road's installation run once per test process, while the rest of SetUp runs again before
    // every test.
    static bool started = false;
    if (!started) {
        started = true;
        TAmbertide::AddStartupRegistrations();
        RunUnitStartup();
        // The interactive road's start-up installs the batch-file dialog.
        InstallInteractiveRoad();
    }
    App = TAmbertide::Instance();
    // Replaces the desktop file opener with one that only appends to Opened. Tests can then check
    // which files would have been opened without starting any program. TearDown puts a null opener
    // back, because the opener is process-wide.
    SetFileOpener([this](const QString& file) { Opened.append(file); });

    // Each test gets a fresh database file in its own TTestDir. The target logon is pointed at it
    // with a single "database=<path>" parameter, and the Orders table (id, amount) is what
    // WriteSession's import fills.
    Database = Dir.File(QStringLiteral("target.accdb"));
    AccessEngine::CreateDatabaseFile(Database);
    TDBLogon& logon = TDBGlobalStore::TargetDBObjectFactory()->GetLogon();
    ASSERT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + Database})));
    TDBGlobalStore::TargetDBObjectFactory()->Connection().ExecSQL(
        QStringLiteral("create table Orders (id Long, amount Double)"));

    CrontabStore = Dir.File(QStringLiteral("crontab.txt"));
    // Scheduler calls go through the program WriteCrontabStandIn writes into the test folder. The
    // tests read CrontabStore, crontab.txt in that folder, to see the table, and TearDown restores
    // the plain "crontab" name.
    TTaskScheduler::SetCrontabProgram(WriteCrontabStandIn(Dir.Path()));
}

void TBatchFixture::TearDown()
{
    // Undoes SetUp's process-wide changes: the logon, the scheduler's program and the file opener
    // would otherwise carry into the next test.
    TDBGlobalStore::TargetDBObjectFactory()->GetLogon().Disconnect();
    TTaskScheduler::SetCrontabProgram(QStringLiteral("crontab"));
    SetFileOpener(nullptr);
}

TAccessDBLogonOption& TBatchFixture::TargetLogon() const
{
    // Downcasts the target logon's option to the Access kind these tests log on with.
    return static_cast<TAccessDBLogonOption&>(TDBGlobalStore::TargetDBObjectFactory()->GetLogon().GetLogonOption());
}

QString TBatchFixture::WriteSession(const QString& folder, const QString& name)
{
    QDir().mkpath(Dir.File(folder));
    const QString json = Dir.File(folder + QStringLiteral("/orders.json"));
    // Two JSON lines, one object each, so a complete import leaves two rows in Orders. The tests
    // look for "Total Convert Records: 2" and an OrdersCount of "2".
    WriteFileText(json, QStringLiteral("{\"id\": 1, \"amount\": 9.5}\n{\"id\": 2, \"amount\": 1}\n"));
    const QString session = Dir.File(folder + QLatin1Char('/') + name);
    // The session is INI text with CRLF line ends. %1 becomes the JSON file's absolute path, so
    // the session still resolves when a batch file run by sh starts it from another working
    // directory.
    WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                          "SourceStoreType=File\r\nSourceFile=%1\r\nDestTable=Orders\r\nLoadType=1\r\n"
                                          "DestFields=id***|amount***\r\n")
                               .arg(json));
    return session;
}

QString TBatchFixture::OrdersCount() const
{
    return QueryRows(TDBGlobalStore::TargetDBObjectFactory()->Connection(), QStringLiteral("select count(*) from Orders"))
        .value(0);
}

QStringList TBatchFixture::WithModals(const std::function<void()>& action,
                                      const std::function<void(QWidget* modal)>& handler)
{
    QStringList texts;
    // Polls every 10 ms. action blocks inside each modal's own event loop, and a timer made here
    // still fires from that nested loop, so the handler can reach dialogs that action is waiting
    // on.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A box stays active over several polls until it closes. The seenByTest property makes
        // each box's text be appended only once, in the order the boxes appear.
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && !box->property("seenByTest").toBool()) {
            box->setProperty("seenByTest", true);
            texts.append(box->text());
        }
        // The handler still runs on every poll, including polls for boxes already recorded, so
        // handlers keep their own state to act only once.
        handler(modal);
    });
    timer.start();
    // action runs synchronously. The timer only gets to fire while action spins an event loop, for
    // example in a dialog's exec.
    action();
    timer.stop();
    return texts;
}

void TBatchFixture::Press(QWidget* dialog, const QString& button)
{
    auto* found = dialog->findChild<QPushButton*>(button);
    // ASSERT_NE returns only from this helper, so the calling handler carries on after a failure;
    // the failure is still recorded.
    ASSERT_NE(found, nullptr) << button.toStdString();
    // Queued with a zero delay, so the click runs after the handler has returned to the event
    // loop, not inside the timer slot.
    QTimer::singleShot(0, found, &QPushButton::click);
}

void TBatchFixture::SetText(QWidget* dialog, const QString& edit, const QString& text)
{
    auto* found = dialog->findChild<QLineEdit*>(edit);
    ASSERT_NE(found, nullptr) << edit.toStdString();
    found->setText(text);
}

QString TBatchFixture::Text(QWidget* dialog, const QString& control)
{
    // Line edits are looked up before labels, so a name matching both returns the edit's text. A
    // missing control records a failure and returns an empty string instead of stopping the test.
    if (auto* edit = dialog->findChild<QLineEdit*>(control))
        return edit->text();
    if (auto* label = dialog->findChild<QLabel*>(control))
        return label->text();
    ADD_FAILURE() << "no control " << control.toStdString();
    return QString();
}
