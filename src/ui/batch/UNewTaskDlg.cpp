// SPDX-License-Identifier: MIT
#include "UNewTaskDlg.h"

#include "UAccessibility.h"

#include "UBatchDialogs.h"
#include "UException.h"
#include "UTaskScheduler.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolButton>

namespace {

// Caption and cron fields; "%1" is the minute, "%2" the hour.
const struct {
    const char* caption;
    const char* fields;
} Presets[] = {
    {"Custom", ""},
    {"Every day at", "%1 %2 * * *"},
    {"Every weekday (Monday to Friday) at", "%1 %2 * * 1-5"},
    {"Every Monday at", "%1 %2 * * 1"},
    {"On the first of every month at", "%1 %2 1 * *"},
    {"Every hour, at the minute of", "%1 * * * *"},
};

}  // namespace

TNewTaskDlg::TNewTaskDlg(const QString& batchFile, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NewTaskDlg"));
    setWindowTitle(QStringLiteral("New Task"));
    resize(560, 200);
    auto* form = new QFormLayout;

    // The default task name is the batch file's name without its directory and last suffix:
    // "/home/u/nightly.bat" gives "nightly" and "a.b.bat" gives "a.b". An empty batchFile leaves
    // the name empty.
    FName = new QLineEdit(QFileInfo(batchFile).completeBaseName(), this);
    FName->setObjectName(QStringLiteral("edtTaskName"));
    form->addRow(QStringLiteral("Task &Name"), FName);

    auto* when = new QHBoxLayout;
    FPreset = new QComboBox(this);
    FPreset->setObjectName(QStringLiteral("cbbSchedulePreset"));
    FPreset->setAccessibleName(QStringLiteral("Run"));
    // The combo's indices match those of Presets; index 0, "Custom", maps to an empty schedule in
    // PresetSchedule.
    for (const auto& preset : Presets)
        FPreset->addItem(QString::fromUtf8(preset.caption));
    FTime = new QTimeEdit(QTime(6, 0), this);
    FTime->setObjectName(QStringLiteral("tmeScheduleTime"));
    FTime->setDisplayFormat(QStringLiteral("HH:mm"));
    FTime->setAccessibleName(QStringLiteral("Time"));
    when->addWidget(FPreset, 1);
    when->addWidget(FTime);
    // The "Run" row holds a layout rather than one widget, so it gets its own label, with the
    // combo as buddy, to carry the &R shortcut.
    auto* runLabel = new QLabel(QStringLiteral("&Run"), this);
    runLabel->setBuddy(FPreset);
    form->addRow(runLabel, when);

    FSchedule = new QLineEdit(this);
    FSchedule->setObjectName(QStringLiteral("edtSchedule"));
    FSchedule->setPlaceholderText(QStringLiteral("minute hour day month weekday, or @daily"));
    form->addRow(QStringLiteral("&Schedule"), FSchedule);

    auto* program = new QHBoxLayout;
    FProgram = new QLineEdit(batchFile, this);
    FProgram->setObjectName(QStringLiteral("edtTaskProgram"));
    FProgram->setAccessibleName(QStringLiteral("Batch File"));
    auto* browse = new QToolButton(this);
    browse->setObjectName(QStringLiteral("edtTaskProgramBrowse"));
    browse->setText(QStringLiteral("..."));
    browse->setAccessibleName(QStringLiteral("Batch File browse"));
    program->addWidget(FProgram, 1);
    program->addWidget(browse);
    auto* programLabel = new QLabel(QStringLiteral("&Batch File"), this);
    programLabel->setBuddy(FProgram);
    form->addRow(programLabel, program);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
    ReadInLayoutOrder(layout);

    // Changing either the preset or the time recomputes the schedule and writes it into the box.
    connect(FPreset, &QComboBox::currentIndexChanged, this, &TNewTaskDlg::ApplyPreset);
    connect(FTime, &QTimeEdit::timeChanged, this, &TNewTaskDlg::ApplyPreset);
    // A schedule typed by hand is the user's own: no preset overwrites it.
    connect(FSchedule, &QLineEdit::textEdited, this, [this] {
        // The blocker keeps the switch to "Custom" from running ApplyPreset. textEdited fires only
        // for typing, not for ApplyPreset's setText, so a preset writing the box never falls back
        // to "Custom".
        const QSignalBlocker block(FPreset);
        FPreset->setCurrentIndex(0);
        // The time is disabled because "Custom" ignores it.
        FTime->setEnabled(false);
    });
    ConnectOpening(browse, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), FProgram->text(),
                                                            QStringLiteral("Batch files (*.bat);;All files (*)"),
                                                            nullptr, QFileDialog::DontUseNativeDialog);
        if (!chosen.isEmpty())
            FProgram->setText(chosen);
    });
    connect(ok, &QPushButton::clicked, this, &TNewTaskDlg::Ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This comes after the connections, so the move from index 0, which the first addItem
    // selected, to 1 runs ApplyPreset and fills the schedule with "0 6 * * *".
    FPreset->setCurrentIndex(1);
}

QString TNewTaskDlg::PresetSchedule(int preset, const QTime& time)
{
    // Index 0 ("Custom") and any index out of range, such as -1 from an empty combo, give an empty
    // string, which ApplyPreset reads as "leave the schedule alone".
    if (preset <= 0 || preset >= int(std::size(Presets)))
        return QString();
    // The numbers are not padded: preset 2 at 07:05 gives "5 7 * * 1-5", and preset 5 at 06:30
    // gives "30 * * * *".
    return QString::fromUtf8(Presets[preset].fields)
        .replace(QStringLiteral("%1"), QString::number(time.minute()))
        .replace(QStringLiteral("%2"), QString::number(time.hour()));
}

void TNewTaskDlg::ApplyPreset()
{
    const QString schedule = PresetSchedule(FPreset->currentIndex(), FTime->time());
    // An empty schedule disables the time and leaves the box with the user's own text.
    FTime->setEnabled(!schedule.isEmpty());
    if (!schedule.isEmpty())
        FSchedule->setText(schedule);
}

void TNewTaskDlg::Ok()
{
    const TScheduledTask task{FName->text().trimmed(), FSchedule->text().trimmed(), FProgram->text().trimmed()};
    QString problem;
    QLineEdit* culprit = nullptr;
    // The checks run in form order and stop at the first problem. CheckSchedule returns an empty
    // string for an accepted schedule and its message otherwise.
    if (task.Name.isEmpty()) {
        problem = QStringLiteral("Please enter a task name.");
        culprit = FName;
    } else if (!(problem = TTaskScheduler::CheckSchedule(task.Schedule)).isEmpty()) {
        culprit = FSchedule;
    } else if (task.BatchFile.isEmpty()) {
        problem = QStringLiteral("Please enter batch file name.");
        culprit = FProgram;
    }
    if (culprit) {
        ShowBatchMessage(this, problem);
        culprit->setFocus();
        return;
    }
    try {
        TTaskScheduler scheduler;
        const QList<TScheduledTask> tasks = scheduler.List();
        // Names are compared exactly, with case.
        const bool exists = std::any_of(tasks.begin(), tasks.end(), [&](const TScheduledTask& t) { return t.Name == task.Name; });
        // A name already in the list is replaced only after "Yes"; "No" keeps the dialog open with
        // its inputs as they are.
        if (exists && !ConfirmBatchAction(this, QStringLiteral("Replace the task \"%1\"?").arg(task.Name)))
            return;
        scheduler.CreateTask(task);
    } catch (const Exception& e) {
        ShowBatchMessage(this, e.Message());
        return;
    }
    // The dialog is accepted only after CreateTask has returned.
    accept();
}
