// SPDX-License-Identifier: MIT
#include "SqlFormFixture.h"

#include "TestDatabase.h"
#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QStatusBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Returns a QApplication rather than a bare core application, because the fixture creates, shows
// and clicks widgets, and those need a GUI application object.
QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    return new QApplication(argc, argv);
}

void SqlFormTest::SetUp()
{
    RegisterDBConnClasses();
    DBFile = Dir.File(QStringLiteral("data.accdb"));
    AccessEngine::CreateDatabaseFile(DBFile);
    Factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    // Logs on with one "database=" parameter naming the new file; ASSERT_TRUE ends SetUp at once
    // if the logon fails, so no statement below runs without a connection.
    ASSERT_TRUE(Factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + DBFile})));
    // Every test starts from these two rows, (1, apple, 3) and (2, pear, 5); counts such as "2
    // record(s)" or "2 Affected" in the tests come from them.
    Exec(QStringLiteral("create table Orders ([Id] Long, [Item] Text(255), [Qty] Long, CONSTRAINT pk PRIMARY KEY ([Id]))"));
    Exec(QStringLiteral("insert into Orders values (1, 'apple', 3)"));
    Exec(QStringLiteral("insert into Orders values (2, 'pear', 5)"));
    Form = std::make_unique<TSqlForm>();
    // The form keeps only the raw pointer, so Factory must outlive Form; TearDown resets them in
    // that order.
    Form->SetFactory(Factory.get());
    Form->resize(900, 600);
    // Shown so that isVisible() on the panels can be true; a widget whose window is hidden is
    // never visible, and GridShown and InfoShown depend on this.
    Form->show();
}

void SqlFormTest::TearDown()
{
    // Form goes first because it still points at the factory's connection.
    Form.reset();
    Factory.reset();
}

int SqlFormTest::Exec(const QString& sql)
{
    return Factory->Connection().ExecSQL(sql);
}

QStringList SqlFormTest::Rows(const QString& sql)
{
    return QueryRows(Factory->Connection(), sql);
}

QPlainTextEdit* SqlFormTest::Editor() const
{
    return Form->findChild<QPlainTextEdit*>(QStringLiteral("edtSql"));
}

void SqlFormTest::Run(const QString& text)
{
    Editor()->setPlainText(text);
    // Calls RunSql directly, not through an action or key, so the run finishes before this returns
    // unless a dialog opens.
    Form->RunSql();
}

QString SqlFormTest::Memo() const
{
    return Form->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->toPlainText();
}

QColor SqlFormTest::MemoColor() const
{
    return Form->findChild<QPlainTextEdit*>(QStringLiteral("memInfo"))->palette().color(QPalette::Text);
}

QString SqlFormTest::Status() const
{
    // Reads the first QLabel found under the status bar, which holds the record count and timing
    // text.
    return Form->findChild<QStatusBar*>(QStringLiteral("SqlStatusBar"))->findChild<QLabel*>()->text();
}

bool SqlFormTest::GridShown() const
{
    return Form->findChild<QWidget*>(QStringLiteral("pnlGrid"))->isVisible();
}

bool SqlFormTest::InfoShown() const
{
    return Form->findChild<QWidget*>(QStringLiteral("pnlInfo"))->isVisible();
}

void WithModals(const std::function<void()>& trigger, const std::vector<TModalHandler>& handlers)
{
    size_t next = 0;
    // The modal window handled last; a QPointer turns null if that window is deleted, so a new
    // window at the same address still counts as new.
    QPointer<QWidget> last;
    // A press may open its dialog after it has returned; a window the
    // handlers leave open is closed at the deadline, so that the test fails
    // instead of waiting in that window's own loop for ever.
    const QDeadlineTimer deadline(5000);
    QStringList leftOpen;
    QTimer poll;
    poll.setInterval(10);
    // The timer fires inside any nested event loop that a modal dialog runs, so windows opened
    // from within trigger() are handled while trigger() is still blocked.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A window not yet handled goes to the next handler. A window that stays open, or one that
        // appears after every handler has run, is closed only once the five seconds have passed.
        if (modal != last && next < handlers.size()) {
            last = modal;
            handlers[next++](modal);
        } else if (deadline.hasExpired()) {
            leftOpen << modal->objectName();
            modal->close();
        }
    });
    poll.start();
    trigger();
    // Waits until every handler has run and no modal window is left, or until the deadline; with
    // two handlers and one window, next stays 1 and the check below fails.
    while ((next < handlers.size() || QApplication::activeModalWidget()) && !deadline.hasExpired())
        QTest::qWait(10);
    poll.stop();
    EXPECT_EQ(next, handlers.size()) << "modal windows handled";
    EXPECT_TRUE(leftOpen.isEmpty()) << "left open: " << leftOpen.join(QLatin1Char(' ')).toStdString();
}
