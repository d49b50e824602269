// SPDX-License-Identifier: MIT
#include "BatchFixture.h"

#include "UBatchFileCreateDlg.h"
#include "UBatchOptions.h"
#include "ULogonBatchFileCreateDlg.h"
#include "UNewTaskDlg.h"
#include "UTaskScheduler.h"
#include "UTaskSchedulerForm.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimeEdit>

namespace {

using TTaskFormsTest = TBatchFixture;

// Joins the first three columns of each grid row with "|", e.g. "other|@hourly|/jobs/other.bat".
// Every cell in those columns must hold an item.
QStringList Rows(QWidget* form)
{
    auto* grid = form->findChild<QTableWidget*>(QStringLiteral("grdTasks"));
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows.append(grid->item(r, 0)->text() + QLatin1Char('|') + grid->item(r, 1)->text() + QLatin1Char('|')
                    + grid->item(r, 2)->text());
    return rows;
}

// "Create && Schedule Task" from the main window's entry point: the batch
// file is made, the new-task dialog adds one crontab line that runs it, and
// the task list shows it, runs it now and deletes only that line; the
// user's own lines stay byte for byte.
TEST_F(TTaskFormsTest, CreateAndScheduleThenRunAndDeleteFromTheList)
{
    // The store starts with the user's own lines, including a comment, a blank line and trailing
    // blanks. Every later write must keep them byte for byte.
    const QByteArray foreign("MAILTO=me\n# caf\xe9\n\n0 1 * * *\tbackup.sh  \n");
    WriteFileBytes(CrontabStore, foreign);
    const QString session = WriteSession(QStringLiteral("jobs"), QStringLiteral("daily.jif"));
    const QString batch = Dir.File(QStringLiteral("jobs/daily.bat"));
    const QString log = Dir.File(QStringLiteral("jobs/daily.log"));
    const QString badSchedule = QStringLiteral("every day");
    // The weekday preset at 21:30 gives "30 21 * * 1-5". The batch runs through sh with its path
    // in single quotes, and the name follows a marker comment, with % written as \% because cron
    // treats a bare % in a command as a line break.
    const QByteArray taskLine = "30 21 * * 1-5 sh '" + batch.toUtf8() + "' # Ambertide task: daily 100\\%\n";
    const QByteArray otherLine = "@hourly sh '/jobs/other.bat' # Ambertide task: other\n";

    // The same dialogs come back several times, so stage picks the step. A message at BadSchedule
    // returns to NewTask, and the confirmation at Deleting moves to Deleted.
    enum { Dialog, NewTask, BadSchedule, List, Deleting, Deleted, Done } stage = Dialog;
    bool made = false;
    const QStringList messages = WithModals([&] { made = TLogonBatchFileCreateDlg::Execute(nullptr, session); },
                                            [&](QWidget* modal) {
        const QString name = modal->objectName();
        if (name == QLatin1String("MessageDlg") || name == QLatin1String("ConfirmDlg")) {
            if (stage == BadSchedule)
                stage = NewTask;
            if (stage == Deleting)
                stage = Deleted;
            // done() ends the box's exec with that result: Yes for confirmations, Ok for plain
            // messages.
            static_cast<QDialog*>(modal)->done(name == QLatin1String("ConfirmDlg") ? QMessageBox::Yes : QMessageBox::Ok);
        } else if (name == QLatin1String("LogonBatchFileCreateDlg") && stage == Dialog) {
            stage = NewTask;
            static_cast<TBatchFileCreateDlg*>(modal)->Options().SetProgramPath(QStringLiteral(AMBERTIDE_EXE));
            Press(modal, QStringLiteral("btnCreateSchedule"));
        } else if (name == QLatin1String("NewTaskDlg") && stage == NewTask) {
            // On the first visit the proposals are checked and an invalid schedule is submitted to
            // get its message. The dialog stays open with badSchedule still in the box, which
            // sends the second visit to the else branch.
            if (Text(modal, QStringLiteral("edtSchedule")) != badSchedule) {
                EXPECT_EQ(Text(modal, QStringLiteral("edtTaskProgram")), batch);
                EXPECT_EQ(Text(modal, QStringLiteral("edtTaskName")), QStringLiteral("daily"));
                EXPECT_EQ(Text(modal, QStringLiteral("edtSchedule")), QStringLiteral("0 6 * * *"));
                SetText(modal, QStringLiteral("edtSchedule"), badSchedule);
                stage = BadSchedule;
                Press(modal, QStringLiteral("btnOK"));
            } else {
                // Index 2 at 21:30 is the weekday preset, matching the "30 21 * * 1-5" row of
                // SchedulePresetsFillTheFields.
                modal->findChild<QComboBox*>(QStringLiteral("cbbSchedulePreset"))->setCurrentIndex(2);
                modal->findChild<QTimeEdit*>(QStringLiteral("tmeScheduleTime"))->setTime(QTime(21, 30));
                SetText(modal, QStringLiteral("edtTaskName"), QStringLiteral("daily 100%"));
                stage = List;
                Press(modal, QStringLiteral("btnOK"));
            }
        } else if (name == QLatin1String("TaskSchedulerForm") && stage == List) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Task Scheduler"));
            EXPECT_EQ(Rows(modal), QStringList{QStringLiteral("daily 100%|30 21 * * 1-5|") + batch});
            EXPECT_EQ(ReadFileBytes(CrontabStore), foreign + taskLine);
            // Neither opens a window unless it fails, so they are clicked here.
            modal->findChild<QPushButton*>(QStringLiteral("btnRunTask"))->click();
            // Someone else adds a task meanwhile; Refresh shows it.
            TTaskScheduler().CreateTask({QStringLiteral("other"), QStringLiteral("@hourly"), QStringLiteral("/jobs/other.bat")});
            // The "other" task was written by a second scheduler straight to the store, so the
            // grid shows it only after Refresh re-reads.
            modal->findChild<QPushButton*>(QStringLiteral("btnRefreshTasks"))->click();
            EXPECT_EQ(Rows(modal).size(), 2);
            stage = Deleting;
            // Queued through Press, because the confirmation this click opens must be answered by
            // this handler on a later poll.
            Press(modal, QStringLiteral("btnDeleteTask"));
        } else if (name == QLatin1String("TaskSchedulerForm") && stage == Deleted) {
            EXPECT_EQ(Rows(modal), QStringList{QStringLiteral("other|@hourly|/jobs/other.bat")});
            stage = Done;
            Press(modal, QStringLiteral("btnClose"));
        }
    });
    EXPECT_TRUE(made);
    EXPECT_EQ(stage, Done);
    // The first message is whatever CheckSchedule reports for "every day", so the text is not
    // repeated here.
    EXPECT_EQ(messages, (QStringList{TTaskScheduler::CheckSchedule(badSchedule),
                                     QStringLiteral("Delete the task \"daily 100%\"?")}));
    // Only the deleted task's line is gone. The user's lines and the "other" line stay as written.
    EXPECT_EQ(ReadFileBytes(CrontabStore), foreign + otherLine);
    EXPECT_TRUE(Opened.isEmpty());

    // Run Now started the batch file, which imports by itself.
    QElapsedTimer waited;
    waited.start();
    // Run Now starts the batch file in the background, so the log is polled every 100 ms for up to
    // 120 s.
    while (!ReadFileText(log).contains(QStringLiteral("Total Convert Records")) && waited.elapsed() < 120000)
        QThread::msleep(100);
    EXPECT_TRUE(ReadFileText(log).contains(QStringLiteral("Total Convert Records: 2"))) << ReadFileText(log).toStdString();
}

// The presets write the five fields at the chosen time; a schedule typed by
// hand is kept when the time changes.
TEST_F(TTaskFormsTest, SchedulePresetsFillTheFields)
{
    const struct {
        int preset;
        QTime time;
        const char* schedule;
    } rows[] = {
        {1, QTime(6, 0), "0 6 * * *"},
        {2, QTime(21, 30), "30 21 * * 1-5"},
        {3, QTime(7, 5), "5 7 * * 1"},
        {4, QTime(0, 0), "0 0 1 * *"},
        {5, QTime(9, 15), "15 * * * *"},
    };
    TNewTaskDlg dialog(QStringLiteral("/jobs/a.bat"));
    auto* preset = dialog.findChild<QComboBox*>(QStringLiteral("cbbSchedulePreset"));
    auto* time = dialog.findChild<QTimeEdit*>(QStringLiteral("tmeScheduleTime"));
    auto* schedule = dialog.findChild<QLineEdit*>(QStringLiteral("edtSchedule"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.schedule);
        preset->setCurrentIndex(row.preset);
        time->setTime(row.time);
        EXPECT_EQ(schedule->text(), QString::fromUtf8(row.schedule));
        EXPECT_TRUE(TTaskScheduler::CheckSchedule(schedule->text()).isEmpty());
    }
    // Typing into the box resets the preset to 0, after which a time change leaves the typed text
    // alone.
    QTest::keyClicks(schedule, QStringLiteral("x"));  // typed: now the user's own
    const QString typed = schedule->text();
    EXPECT_EQ(preset->currentIndex(), 0);
    time->setTime(QTime(3, 3));
    EXPECT_EQ(schedule->text(), typed);
}

// OK refuses an empty name, and replaces a task of the same name only when
// the user agrees.
TEST_F(TTaskFormsTest, NewTaskChecksTheNameAndAsksBeforeReplacing)
{
    // A task named nightly exists beforehand, and the store's bytes are kept so the test can show
    // nothing changed.
    TTaskScheduler().CreateTask({QStringLiteral("nightly"), QStringLiteral("@daily"), QStringLiteral("/jobs/old.bat")});
    const QByteArray before = ReadFileBytes(CrontabStore);
    enum { Form, Unnamed, Named, Closing, Done } stage = Form;
    const QStringList messages = WithModals([] { TTaskSchedulerForm::Execute(nullptr); }, [&](QWidget* modal) {
        const QString name = modal->objectName();
        if (name == QLatin1String("MessageDlg") || name == QLatin1String("ConfirmDlg")) {
            // Every message and question is answered No, so the replace question is declined and
            // the dialog stays open.
            static_cast<QDialog*>(modal)->done(QMessageBox::No);
        } else if (name == QLatin1String("TaskSchedulerForm") && stage == Form) {
            stage = Unnamed;
            Press(modal, QStringLiteral("btnNewTask"));
        } else if (name == QLatin1String("NewTaskDlg") && stage == Unnamed) {
            // A new task from the list starts with an empty name, so the first OK brings the
            // empty-name message.
            EXPECT_TRUE(Text(modal, QStringLiteral("edtTaskName")).isEmpty());
            SetText(modal, QStringLiteral("edtTaskProgram"), QStringLiteral("/jobs/new.bat"));
            stage = Named;
            Press(modal, QStringLiteral("btnOK"));
        } else if (name == QLatin1String("NewTaskDlg") && stage == Named) {
            SetText(modal, QStringLiteral("edtTaskName"), QStringLiteral("nightly"));
            stage = Closing;
            Press(modal, QStringLiteral("btnOK"));
        } else if (name == QLatin1String("NewTaskDlg") && stage == Closing) {
            // After the declined replace the dialog is still open; Cancel closes it without adding
            // a task.
            Press(modal, QStringLiteral("btnCancel"));
        } else if (name == QLatin1String("TaskSchedulerForm") && stage == Closing) {
            EXPECT_EQ(Rows(modal), QStringList{QStringLiteral("nightly|@daily|/jobs/old.bat")});
            stage = Done;
            Press(modal, QStringLiteral("btnClose"));
        }
    });
    EXPECT_EQ(stage, Done);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Please enter a task name."), QStringLiteral("Replace the task \"nightly\"?")}));
    // The store is byte-identical: neither the refused name nor the declined replace wrote
    // anything.
    EXPECT_EQ(ReadFileBytes(CrontabStore), before);
}

}  // namespace
