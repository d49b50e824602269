// SPDX-License-Identifier: MIT
#include "MainFixture.h"
#include "UserWalk.h"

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

class Journey : public TMainFixture {};

// From the start of the program to a second run of a saved session in
// "Upsert" mode, on the demo data, through the real windows.
TEST_F(Journey, ImportTheDemoFileSaveTheSessionAndUpsertItAgainFromTheLaunchDialog)
{
    const QString json = Dir.File(QStringLiteral("orders.json"));
    QFile::copy(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"), json);
    const QString database = Dir.File(QStringLiteral("journey.accdb"));
    const QString session = Dir.File(QStringLiteral("orders.jif"));
    // -1 shows that the SQL view never opened.
    int viewed = -1;
    TMainForm form;
    const auto toSummary = [](QWidget* page) { Click(page, "btnNext"); };
    // Steps are answered in order by window name; the flag is true on the logon, launch and other
    // separate windows and false on the wizard's pages, and the OutputDlg steps marked RunDone are
    // where the import has finished running.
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
    // Start's own handler ignores every modal, leaving each window to the steps.
    EXPECT_EQ(Walk([&] { Start(form, [](QWidget*) {}); }, first), QStringList());
    EXPECT_TRUE(LogonError.isEmpty()) << LogonError.toStdString();
    TUniConnection& connection = TDBGlobalStore::TargetDBObjectFactory()->Connection();
    // The target connection is the database file given in the logon window.
    EXPECT_EQ(connection.Database(), database);
    const QStringList stored = QueryRows(connection, QStringLiteral("select id from orders order by id"));
    ASSERT_FALSE(stored.isEmpty());
    // The SQL view showed as many rows as the table holds.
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
             // Switching to Upsert keyed on id makes the second run update the rows it loaded
             // before.
             Find<QComboBox>(page, "cbbLoadType")->setCurrentText(QStringLiteral("Upsert"));
             Find<QComboBox>(page, "cbbUpdateKey")->setCurrentText(QStringLiteral("id"));
             Click(page, "btnNext");
         }},
        {"PreviewSummaryDlg", false, [](QWidget* page) { Click(page, "btnNext"); }},
        {"OutputDlg", false, [](QWidget* page) { Click(page, "btnClose"); }, RunDone},
    };
    // The second run starts from the launch dialog through actSelectTask, not through a fresh
    // start-up.
    EXPECT_EQ(Walk([&] { form.findChild<QAction*>(QStringLiteral("actSelectTask"))->trigger(); }, second), QStringList());
    // Same ids as after the first run: nothing was added.
    EXPECT_EQ(QueryRows(connection, QStringLiteral("select id from orders order by id")), stored);
    // Neither run raised an error report.
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(QLatin1Char('|')).toStdString();
}

}  // namespace
