// SPDX-License-Identifier: MIT
#pragma once
// "New Task": a task name, a schedule (the five cron time fields, or one of
// a few presets at a time of day) and the batch file to run. OK checks them
// and adds the task to the user's crontab.

#include <QDialog>
#include <QTime>

class QComboBox;
class QLineEdit;
class QTimeEdit;

class TNewTaskDlg : public QDialog {
    Q_OBJECT
public:
    // batchFile is preset as the program; the task name is its base name.
    explicit TNewTaskDlg(const QString& batchFile = QString(), QWidget* parent = nullptr);

    // The schedule of preset index (of the presets box) at time; "" for "Custom".
    static QString PresetSchedule(int preset, const QTime& time);

private:
    void ApplyPreset();
    void Ok();

    QLineEdit* FName;
    QComboBox* FPreset;
    QTimeEdit* FTime;
    QLineEdit* FSchedule;
    QLineEdit* FProgram;
};
