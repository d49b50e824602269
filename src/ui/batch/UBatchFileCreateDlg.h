// SPDX-License-Identifier: MIT
#pragma once
// The dialog that turns a session file into a batch file: the session (or
// task) file, the log file and the batch file; OK makes the batch file and
// opens it, "Create && Schedule Task" makes it and schedules it.

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class TBatchOptions;
class TTaskSchedulerForm;

class TBatchFileCreateDlg : public QDialog {
    Q_OBJECT
public:
    // options (not owned) outlive the dialog; the edits start from its names.
    explicit TBatchFileCreateDlg(TBatchOptions& options, QWidget* parent = nullptr);
    ~TBatchFileCreateDlg() override;

    TBatchOptions& Options() const { return FOptions; }

protected:
    // Where derived dialogs put their panels, between the names and the buttons.
    // Adds a panel above the buttons, read before them.
    void AddPanel(QWidget* panel);

private:
    // Copies the edits into the options, validates and makes the batch file;
    // false (with the message shown) when it was not made.
    bool MakeBatchFile();
    void Ok();
    void CreateAndSchedule();
    void BrowseSessionFile();
    void PresetSessionFile(const QString& fileName);

    TBatchOptions& FOptions;
    QLineEdit* FSessionFile;
    QLineEdit* FLogFile;
    QLineEdit* FBatchFile;
    QVBoxLayout* FPanels;
    QWidget* FFirstButton = nullptr;  // the bottom row's first button
    // The task list shown after scheduling.
    std::unique_ptr<TTaskSchedulerForm> FTaskList;
};
