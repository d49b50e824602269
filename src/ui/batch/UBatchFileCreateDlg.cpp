// SPDX-License-Identifier: MIT
#include "UBatchFileCreateDlg.h"

#include "UAccessibility.h"

#include "UBatchDialogs.h"
#include "UBatchOptions.h"
#include "UException.h"
#include "UNewTaskDlg.h"
#include "UTaskSchedulerForm.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// A file box: caption label, line edit named name, browse button name + "Browse".
QLineEdit* AddFileRow(QWidget* parent, QGridLayout* grid, const QString& caption, const QString& labelName,
                      const QString& name, const std::function<void(QLineEdit*)>& browse)
{
    // The new row goes after every row the grid already counts, so the rows appear in call order:
    // session, log, batch.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption, parent);
    label->setObjectName(labelName);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    // The label's shortcut moves the focus to the edit it names.
    label->setBuddy(edit);
    auto* button = new QToolButton(parent);
    button->setObjectName(name + QStringLiteral("Browse"));
    button->setText(QStringLiteral("..."));
    // The button shows only "...", so it takes its accessible name from the caption, e.g. "Log
    // File browse".
    button->setAccessibleName(caption + QStringLiteral(" browse"));
    // The callback is handed this row's own edit. The log and batch rows write their choice into
    // it, while the session row ignores it and goes through BrowseSessionFile.
    ConnectOpening(button, [edit, browse] { browse(edit); });
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(button, row, 2);
    return edit;
}

QString BrowseSave(QWidget* parent, const QString& current, const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, QString(), current, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // An existing name is preselected, so the save dialog opens on it; an empty one leaves the
    // dialog at its default.
    if (!current.isEmpty())
        dialog.selectFile(current);
    // Cancelling yields an empty string, and so does an accepted dialog with no selection, since
    // value(0) on an empty list is empty; callers read empty as "keep the edit".
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

}  // namespace

TBatchFileCreateDlg::TBatchFileCreateDlg(TBatchOptions& options, QWidget* parent) : QDialog(parent), FOptions(options)
{
    setObjectName(QStringLiteral("BatchFileCreateDlg"));
    setWindowTitle(QStringLiteral("Create Batch File"));
    resize(620, 300);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    // Only the parameter name "task" relabels the first row "Task File"; any other name keeps
    // "Session File".
    const bool taskMode = options.SessionParamName == QLatin1String("task");
    FSessionFile = AddFileRow(this, grid, taskMode ? QStringLiteral("Task File") : QStringLiteral("Session File"),
                              QStringLiteral("lblSessionFile"), QStringLiteral("edtSessionFile"),
                              [this](QLineEdit*) { BrowseSessionFile(); });
    FLogFile = AddFileRow(this, grid, QStringLiteral("Log File"), QStringLiteral("lblLogFile"),
                          QStringLiteral("edtLogFile"), [this](QLineEdit* edit) {
        const QString chosen = BrowseSave(this, edit->text(), QStringLiteral("Log files (*.log);;All files (*)"),
                                          QStringLiteral("log"));
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    FBatchFile = AddFileRow(this, grid, QStringLiteral("Batch File"), QStringLiteral("lblBatchFile"),
                            QStringLiteral("edtBatchFile"), [this](QLineEdit* edit) {
        const QString chosen = BrowseSave(this, edit->text(), QStringLiteral("Batch files (*.bat)"), QStringLiteral("bat"));
        if (!chosen.isEmpty())
            edit->setText(chosen);
    });
    FSessionFile->setText(options.SessionFile);
    FLogFile->setText(options.LogFile);
    FBatchFile->setText(options.BatchFile);
    // A typed session brings its names as a browsed one does, on Return or when the box loses the focus.
    connect(FSessionFile, &QLineEdit::editingFinished, this, [this] {
        const QString typed = FSessionFile->text().trimmed();
        // A session is preset only when its name is non-empty and differs from the one the options
        // hold. Leaving the box unchanged therefore keeps any log and batch names typed by hand.
        if (!typed.isEmpty() && typed != FOptions.SessionFile)
            PresetSessionFile(typed);
    });

    // The panel column sits between the file rows and the stretch, so panels added later through
    // AddPanel land above the buttons.
    FPanels = new QVBoxLayout;
    layout->addLayout(FPanels);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* schedule = new QPushButton(QStringLiteral("Create && Schedule Task"), this);
    schedule->setObjectName(QStringLiteral("btnCreateSchedule"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Remembered so that AddPanel can put each panel before this button in reading order.
    FFirstButton = schedule;
    buttons->addWidget(schedule);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TBatchFileCreateDlg::Ok);
    connect(schedule, &QPushButton::clicked, this, &TBatchFileCreateDlg::CreateAndSchedule);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TBatchFileCreateDlg::AddPanel(QWidget* panel)
{
    FPanels->addWidget(panel);
    ReadBefore(panel, FFirstButton);
}

TBatchFileCreateDlg::~TBatchFileCreateDlg()
{
    // The box loses the focus while the dialog goes away: nothing to propose then.
    disconnect(FSessionFile, nullptr, this, nullptr);
}

void TBatchFileCreateDlg::BrowseSessionFile()
{
    // The open dialog starts from whatever the session box holds now.
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), FSessionFile->text(),
                                                        QStringLiteral("Sessions (*.jif *.jin);;All files (*)"), nullptr,
                                                        QFileDialog::DontUseNativeDialog);
    if (!chosen.isEmpty())
        PresetSessionFile(chosen);
}

void TBatchFileCreateDlg::PresetSessionFile(const QString& fileName)
{
    // A newly chosen session brings its own log and batch file names.
    FOptions.PresetSessionFile(fileName);
    // All three edits are refilled from the options after the preset, not from fileName, so they
    // show exactly what the options now hold.
    FSessionFile->setText(FOptions.SessionFile);
    FLogFile->setText(FOptions.LogFile);
    FBatchFile->setText(FOptions.BatchFile);
}

bool TBatchFileCreateDlg::MakeBatchFile()
{
    // The trimmed texts overwrite the options before validation, so the options keep the latest
    // typed names even when the attempt fails.
    FOptions.SessionFile = FSessionFile->text().trimmed();
    FOptions.LogFile = FLogFile->text().trimmed();
    FOptions.BatchFile = FBatchFile->text().trimmed();
    if (!FOptions.Validate()) {
        ShowBatchMessage(this, FOptions.Message);
        // The focus goes to the first empty box in form order. When validation fails and no box is
        // empty, the focus stays where it was.
        for (QLineEdit* edit : {FSessionFile, FLogFile, FBatchFile})
            if (edit->text().trimmed().isEmpty()) {
                edit->setFocus();
                break;
            }
        return false;
    }
    try {
        // Only the project's Exception type is caught and shown here; any other exception leaves
        // this method.
        FOptions.CreateBatchFile();
    } catch (const Exception& e) {
        // A session or batch file that cannot be written: the user picks another.
        ShowBatchMessage(this, e.Message());
        return false;
    }
    return true;
}

void TBatchFileCreateDlg::Ok()
{
    if (!MakeBatchFile())
        return;
    // warning is false, so this success message carries the information icon.
    ShowBatchMessage(this, QStringLiteral("File ") + FOptions.BatchFile + QStringLiteral(" Created."), false);
    // Opening goes through the replaceable opener, so tests can press OK without a program being
    // launched.
    OpenWithDefaultProgram(FOptions.BatchFile);
    accept();
}

void TBatchFileCreateDlg::CreateAndSchedule()
{
    if (!MakeBatchFile())
        return;
    // The new-task dialog's result is not checked: the task list appears whether a task was added
    // or the dialog was cancelled.
    TNewTaskDlg newTask(FOptions.BatchFile, this);
    newTask.exec();
    // The task list is made on first use and reused if scheduling runs again while this dialog
    // lives.
    if (!FTaskList)
        FTaskList = std::make_unique<TTaskSchedulerForm>(this);
    // The list is refreshed before it is shown, so it includes a task that was just added.
    FTaskList->Refresh();
    FTaskList->exec();
    // The dialog is accepted once the task list closes, since the batch file has already been made
    // by then.
    accept();
}
