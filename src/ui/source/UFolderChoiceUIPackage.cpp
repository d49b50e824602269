// SPDX-License-Identifier: MIT
#include "UFolderChoiceUIPackage.h"

#include "UOpenFolderDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

// The base package binds first. Every control is looked up with FindControl except lblFirstFile,
// which uses findChild and so stays null when the form has no such label.
void TFolderChoiceUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    edtDataFolder = FindControl<QLineEdit>(form, QStringLiteral("edtDataFolder"));
    cbbFilter = FindControl<QComboBox>(form, QStringLiteral("cbbFilter"));
    chkRecursive = FindControl<QCheckBox>(form, QStringLiteral("chkRecursive"));
    btnPreview = FindControl<QPushButton>(form, QStringLiteral("btnPreview"));
    hintPreview = FindControl<TBalloonHint>(form, QStringLiteral("hintPreview"));
    lblFileCount = FindControl<QLabel>(form, QStringLiteral("lblFileCount"));
    lblFirstFile = form->findChild<QLabel*>(QStringLiteral("lblFirstFile"));
    chkMoveFiles = FindControl<QCheckBox>(form, QStringLiteral("chkMoveFiles"));
    lblMoveToFolder = FindControl<QLabel>(form, QStringLiteral("lblMoveToFolder"));
    edtMoveToFolder = FindControl<QLineEdit>(form, QStringLiteral("edtMoveToFolder"));
    chkFileNameAsColumn = FindControl<QCheckBox>(form, QStringLiteral("chkFileNameAsColumn"));
    chkWithoutExt = FindControl<QCheckBox>(form, QStringLiteral("chkWithoutExt"));
}

// Enabling the parent widget switches everything inside it at once; this assumes the edit sits in
// its own container. lblMoveToFolder is not affected.
void TFolderChoiceUIPackage::SetMoveToEnabled(bool enabled)
{
    // The box holds the edit and its browse button.
    edtMoveToFolder->parentWidget()->setEnabled(enabled);
}
