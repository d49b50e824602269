// SPDX-License-Identifier: MIT
#include "UTaskSchedulerForm.h"

#include "UBatchDialogs.h"
#include "UException.h"
#include "UNewTaskDlg.h"
#include "UTaskScheduler.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Each button is appended to the layout, so the order of the calls sets their order from left to
// right.
QPushButton* AddButton(QWidget* parent, QLayout* layout, const QString& caption, const QString& name)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

}  // namespace

TTaskSchedulerForm::TTaskSchedulerForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TaskSchedulerForm"));
    setWindowTitle(QStringLiteral("Task Scheduler"));
    resize(760, 360);
    // The grid starts with no rows and three columns, in the order Refresh fills them: name,
    // schedule, batch file.
    FGrid = new QTableWidget(0, 3, this);
    FGrid->setObjectName(QStringLiteral("grdTasks"));
    // Tab leaves the grid in one step; the arrow keys move inside it.
    FGrid->setTabKeyNavigation(false);
    FGrid->setAccessibleName(QStringLiteral("Scheduled tasks"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Schedule"), QStringLiteral("Batch File")});
    // Whole rows are selected, one at a time, so selectedItems holds the cells of at most one row.
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->verticalHeader()->hide();
    FGrid->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = AddButton(this, buttons, QStringLiteral("&New Task..."), QStringLiteral("btnNewTask"));
    FRun = AddButton(this, buttons, QStringLiteral("&Run Now"), QStringLiteral("btnRunTask"));
    FDelete = AddButton(this, buttons, QStringLiteral("&Delete"), QStringLiteral("btnDeleteTask"));
    QPushButton* refresh = AddButton(this, buttons, QStringLiteral("Re&fresh"), QStringLiteral("btnRefreshTasks"));
    buttons->addStretch(1);
    QPushButton* close = AddButton(this, buttons, QStringLiteral("Close"), QStringLiteral("btnClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addLayout(buttons);

    connect(add, &QPushButton::clicked, this, &TTaskSchedulerForm::NewTask);
    connect(FRun, &QPushButton::clicked, this, &TTaskSchedulerForm::RunTask);
    connect(FDelete, &QPushButton::clicked, this, &TTaskSchedulerForm::DeleteTask);
    connect(refresh, &QPushButton::clicked, this, &TTaskSchedulerForm::Refresh);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(FGrid, &QTableWidget::itemSelectionChanged, this, &TTaskSchedulerForm::UpdateButtons);
    // Running this once here makes Run and Delete start disabled, before any list is loaded.
    UpdateButtons();
}

void TTaskSchedulerForm::Execute(QWidget* parent)
{
    // The grid is filled before the form is shown.
    TTaskSchedulerForm form(parent);
    form.Refresh();
    form.exec();
}

void TTaskSchedulerForm::Refresh()
{
    QList<TScheduledTask> tasks;
    try {
        // When listing fails, tasks stays empty: the message is shown and the grid is cleared
        // rather than left with the old rows.
        tasks = TTaskScheduler().List();
    } catch (const Exception& e) {
        ShowBatchMessage(this, e.Message());
    }
    // Setting the count to zero first drops every old item before the new rows are made.
    FGrid->setRowCount(0);
    FGrid->setRowCount(int(tasks.size()));
    for (int row = 0; row < tasks.size(); ++row) {
        const TScheduledTask& task = tasks[row];
        int column = 0;
        // The cells follow the header's column order.
        for (const QString& text : {task.Name, task.Schedule, task.BatchFile})
            FGrid->setItem(row, column++, new QTableWidgetItem(text));
    }
    FGrid->resizeColumnsToContents();
    // Selecting the first row keeps Run and Delete usable right after a refresh; an empty list
    // leaves nothing selected.
    if (!tasks.isEmpty())
        FGrid->selectRow(0);
    UpdateButtons();
}

QString TTaskSchedulerForm::SelectedTask() const
{
    const QList<QTableWidgetItem*> selected = FGrid->selectedItems();
    // The name is read from column 0 of the selected cell's row, so any selected cell of a row
    // yields its task name; with no selection it is empty.
    return selected.isEmpty() ? QString() : FGrid->item(selected.first()->row(), 0)->text();
}

void TTaskSchedulerForm::UpdateButtons()
{
    // A selected row whose name cell is empty counts as no selection and disables both buttons.
    const bool any = !SelectedTask().isEmpty();
    FRun->setEnabled(any);
    FDelete->setEnabled(any);
}

void TTaskSchedulerForm::NewTask()
{
    TNewTaskDlg dialog(QString(), this);
    // The list is reloaded only when a task was created; cancelling leaves the grid as it is.
    if (dialog.exec() == QDialog::Accepted)
        Refresh();
}

void TTaskSchedulerForm::RunTask()
{
    const QString name = SelectedTask();
    try {
        // A successful start returns at once without a reload. A false result or an exception
        // shows a message and then reloads the list.
        if (TTaskScheduler().RunNow(name))
            return;
        ShowBatchMessage(this, QStringLiteral("The task \"%1\" could not be started.").arg(name));
    } catch (const Exception& e) {
        ShowBatchMessage(this, e.Message());
    }
    Refresh();
}

void TTaskSchedulerForm::DeleteTask()
{
    const QString name = SelectedTask();
    // Declining changes nothing. After a delete attempt, whether or not it succeeds, the list is
    // reloaded.
    if (!ConfirmBatchAction(this, QStringLiteral("Delete the task \"%1\"?").arg(name)))
        return;
    try {
        TTaskScheduler().DeleteTask(name);
    } catch (const Exception& e) {
        ShowBatchMessage(this, e.Message());
    }
    Refresh();
}
