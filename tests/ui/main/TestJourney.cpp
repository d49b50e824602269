// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UDBGlobalStore.h"
#include "UDBObjectFactory.h"
#include "UMainForm.h"
#include "UQueryTableModel.h"
#include "USqlForm.h"
#include "UUniConnection.h"
#include "UWizardDlg.h"

#include "TestDatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <deque>

namespace {

// One step of a user's walk: when the window named Window is the one the user
// faces (the active modal window, or a visible page when Modal is false), Act
// runs, posted, so that a window it opens gets its own step.
struct TStep {
    QString Window;
    bool Modal;
    std::function<void(QWidget*)> Act;
    // Whether the window is ready for the step (a convert page until its run ends is not).
    std::function<bool(QWidget*)> Ready = nullptr;
};

// Runs trigger while the steps are taken in order; returns the steps not taken.
QStringList Walk(const std::function<void()>& trigger, std::deque<TStep> steps)
{
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (steps.empty()) {
            // A question on closing (save the session again?) is answered No.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTimer::singleShot(0, box, [box] { box->reject(); });
            return;
        }
        const TStep& step = steps.front();
        QWidget* window = nullptr;
        if (step.Modal) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->objectName() == step.Window)
                window = modal;
        } else if (!QApplication::activeModalWidget()) {
            window = TMainFixture::TopLevel(step.Window);
        }
        if (window && step.Ready && !step.Ready(window))
            window = nullptr;
        if (!window)
            return;
        auto act = step.Act;
        steps.pop_front();
        QTimer::singleShot(0, window, [act, window] { act(window); });
    });
    timer.start();
    trigger();
    timer.stop();
    QStringList left;
    for (const TStep& step : steps)
        left.append(step.Window);
    return left;
}

template <class T>
T* Find(QWidget* window, const char* name)
{
    T* found = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void Click(QWidget* window, const char* name)
{
    if (auto* button = Find<QAbstractButton>(window, name))
        button->click();
}

void Accept(QWidget* window)
{
    static_cast<QDialog*>(window)->accept();
}

bool RunDone(QWidget* page)
{
    auto* view = page->findChild<QAbstractButton*>(QStringLiteral("btnView"));
    return view && view->isEnabled();
}

class Journey : public TMainFixture {};

// From the start of the program to a second run of a saved session in
// "Upsert" mode, on the demo data, through the real windows.
TEST_F(Journey, ImportTheDemoFileSaveTheSessionAndUpsertItAgainFromTheLaunchDialog)
{
    const QString json = Dir.File(QStringLiteral("orders.json"));
    QFile::copy(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"), json);
    const QString database = Dir.File(QStringLiteral("journey.accdb"));
    const QString session = Dir.File(QStringLiteral("orders.jif"));
    int viewed = -1;
    TMainForm form;
    const auto toSummary = [](QWidget* page) { Click(page, "btnNext"); };
    std::deque<TStep> first = {
        {"AccessLogonForm", true, [&](QWidget* w) { AnswerLogon(w, database); }},
        {"StartTaskDlg", true,
         [](QWidget* w) { Click(w, "lnkWizard1To1"); }},
        {"SelectSourceFileTypeDlg", true, [](QWidget* w) { Click(w, "btnOK"); }},
        {"OpenJsonDlg", false,
         [&](QWidget* page) {
             Find<QLineEdit>(page, "edtDataFile")->setText(json);
             Find<QComboBox>(page, "cbbSublevel")->setCurrentText(QStringLiteral("2"));
             Click(page, "btnNext");
         }},
        {"SetTableDlg", false, [](QWidget* page) { Click(page, "btnNewTable"); }},
        {"CreateTableDlg", true, [](QWidget* w) { Click(w, "btnOK"); }},
        {"SqlMessageForm", true, Accept},
        {"SetTableDlg", false, toSummary},
        {"PreviewSummaryDlg", false, [](QWidget* page) { Click(page, "btnNext"); }},
        {"OutputDlg", false, [](QWidget* page) { Click(page, "btnView"); }, RunDone},
        {"SqlForm", true,
         [&](QWidget* w) {
             viewed = static_cast<TSqlForm*>(w)->Model().rowCount();
             w->close();
         }},
        {"OutputDlg", false, [](QWidget* page) { Click(page, "btnSaveSession"); }},
        {"SessionSaveDlg", true,
         [&](QWidget* w) {
             Find<QLineEdit>(w, "edtFileName")->setText(session);
             Click(w, "btnOK");
         }},
        {"OutputDlg", false, [](QWidget* page) { Click(page, "btnClose"); }},
    };
    EXPECT_EQ(Walk([&] { Start(form, [](QWidget*) {}); }, first), QStringList());
    EXPECT_TRUE(LogonError.isEmpty()) << LogonError.toStdString();
    TUniConnection& connection = TDBGlobalStore::TargetDBObjectFactory()->Connection();
    EXPECT_EQ(connection.Database(), database);
    const QStringList stored = QueryRows(connection, QStringLiteral("select id from orders order by id"));
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(viewed, stored.size());
    ASSERT_TRUE(QFile::exists(session));

    // Again, from the launch dialog's recent sessions, switched to "Upsert" on
    // id: the stored rows are updated in place, none is added.
    std::deque<TStep> second = {
        {"StartTaskDlg", true,
         [](QWidget* w) { Find<QToolButton>(w, "btnRecent1To1")->menu()->actions().first()->trigger(); }},
        {"PreviewSummaryDlg", false, [](QWidget* page) { Click(page, "btnBack"); }},
        {"SetTableDlg", false,
         [](QWidget* page) {
             Find<QComboBox>(page, "cbbLoadType")->setCurrentText(QStringLiteral("Upsert"));
             Find<QComboBox>(page, "cbbUpdateKey")->setCurrentText(QStringLiteral("id"));
             Click(page, "btnNext");
         }},
        {"PreviewSummaryDlg", false, [](QWidget* page) { Click(page, "btnNext"); }},
        {"OutputDlg", false, [](QWidget* page) { Click(page, "btnClose"); }, RunDone},
    };
    EXPECT_EQ(Walk([&] { form.findChild<QAction*>(QStringLiteral("actSelectTask"))->trigger(); }, second), QStringList());
    EXPECT_EQ(QueryRows(connection, QStringLiteral("select id from orders order by id")), stored);
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('|')).toStdString();
}

}  // namespace
