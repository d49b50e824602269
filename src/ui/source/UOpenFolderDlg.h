// SPDX-License-Identifier: MIT
#pragma once
// TOpenFolderDlg: the first page of "Import N Files to 1 Table": the folder,
// its file mask and recursion, the preview of what it holds, and what
// happens to the files. TFolderChoiceView runs the controls.

#include "UWizardDlg.h"

#include <QLabel>

class QTimer;

// A note that points at a control for a while, then goes away by itself.
class TBalloonHint : public QLabel {
    Q_OBJECT
public:
    explicit TBalloonHint(QWidget* parent);
    void ShowAt(QWidget* anchor, const QString& text, int milliseconds);
    void Cancel();

private:
    QTimer* FTimer;
};

class TOpenFolderDlg : public TWizardDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TOpenFolderDlg)
public:
    explicit TOpenFolderDlg(QWidget* parent = nullptr);
    // "*.json;*.dat;*.*": the filter's items, the first one chosen.
    void SetFileMask(const QString& mask) override;
};
