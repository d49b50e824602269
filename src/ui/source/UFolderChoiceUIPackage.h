// SPDX-License-Identifier: MIT
#pragma once
// The controls of the folder page; the first-file label is optional.

#include "UUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TBalloonHint;

class TFolderChoiceUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TFolderChoiceUIPackage)
public:
    void BindControls(QWidget* form) override;
    // The move-to box with its browse button.
    void SetMoveToEnabled(bool enabled);

    QLineEdit* edtDataFolder = nullptr;
    QComboBox* cbbFilter = nullptr;
    QCheckBox* chkRecursive = nullptr;
    QPushButton* btnPreview = nullptr;
    TBalloonHint* hintPreview = nullptr;
    QLabel* lblFileCount = nullptr;
    QLabel* lblFirstFile = nullptr;  // may be null
    QCheckBox* chkMoveFiles = nullptr;
    QLabel* lblMoveToFolder = nullptr;
    QLineEdit* edtMoveToFolder = nullptr;
    QCheckBox* chkFileNameAsColumn = nullptr;
    QCheckBox* chkWithoutExt = nullptr;
};
