// SPDX-License-Identifier: MIT
#pragma once
// "Task Scheduler": the Ambertide tasks of the user's crontab with their
// schedule and batch file; a new task, run now, delete and refresh.

#include <QDialog>

class QPushButton;
class QTableWidget;

class TTaskSchedulerForm : public QDialog {
    Q_OBJECT
public:
    explicit TTaskSchedulerForm(QWidget* parent = nullptr);

    // The main window's "Tools > Scheduled Tasks": the list, modal.
    static void Execute(QWidget* parent);

    // Reads the crontab again; an error is shown and leaves the list empty.
    void Refresh();

private:
    QString SelectedTask() const;
    void NewTask();
    void RunTask();
    void DeleteTask();
    void UpdateButtons();

    QTableWidget* FGrid;
    QPushButton* FRun;
    QPushButton* FDelete;
};
