// SPDX-License-Identifier: MIT
#pragma once
// "Create Batch File" with the database logons: a panel for the source and
// one for the target database shows the logon the batch file will carry,
// with the password hidden.

#include "UBatchFileCreateDlg.h"

class TLogonBatchOptions;
class TLogonOption;

class TLogonBatchFileCreateDlg : public TBatchFileCreateDlg {
    Q_OBJECT
public:
    explicit TLogonBatchFileCreateDlg(TLogonBatchOptions& options, QWidget* parent = nullptr);

    // Shows the dialog over options; true when a batch file was made.
    static bool Run(TLogonBatchOptions& options, QWidget* parent);
    // The main window's "Create Batch File": the application's logons, with
    // the session file (and its log and batch file) preset when given.
    static bool Execute(QWidget* parent, const QString& sessionFile = QString());

private:
    void AddLogonPanel(const QString& kind, const QString& caption, const TLogonOption* option);
};

// Makes the application's batch-file creator show this dialog, as the
// session save dialog's "Save && Make Batch File" asks it to.
void InstallBatchFileDialog();
