// SPDX-License-Identifier: MIT
#pragma once
// The save dialog of a session and the prompter through which the session
// manager asks its questions on the interactive road.

#include "USessionManager.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Save Session": a file name (preset with the session's file), the label
// "Save Session (" + name or description + ")", and OK, "Save && Make Batch
// File" and Cancel. Both saving buttons check the name first: an empty one,
// or a file that cannot be created, keeps the dialog open with its message.
class TSessionSaveDlg : public QDialog {
    Q_OBJECT
public:
    TSessionSaveDlg(TConvertSession& session, QWidget* parent = nullptr);

    // The checked file name after OK.
    const QString& FileName() const { return FFileName; }
    bool MakeBatchFile() const { return FMakeBatchFile; }

private:
    void TryAccept(bool makeBatchFile);

    TConvertSession& FSession;
    QLineEdit* FEdit;
    QString FFileName;
    bool FMakeBatchFile = false;
};

class TSessionPrompterDlg : public TSessionPrompter {
public:
    // "Yes"/"No" message box.
    bool Confirm(const QString& text) override;
    bool ChooseSaveFile(TConvertSession& session, QString& fileName, bool& makeBatchFile) override;
};

// Points the session manager at the dialogs above (one prompter per process).
void InstallSessionPrompter(TSessionManager& manager);
