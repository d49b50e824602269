// SPDX-License-Identifier: MIT
#pragma once
// The controls of the JSON source page. Outside "Import 1 File to 1 Table"
// the file comes from the folder, so the file box is disabled.

#include "UUIPackage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;

class TJsonSourceUIPackage : public TSourceUIPackage {
    AMBERTIDE_CLASS(TJsonSourceUIPackage)
public:
    void BindControls(QWidget* form) override;
    bool FileBoxEnabled() const;

    QLabel* lblDataFile = nullptr;
    QLineEdit* edtDataFile = nullptr;
    QComboBox* cbbShowAs = nullptr;
    QTreeWidget* tvNodes = nullptr;
    QPlainTextEdit* edtFileContent = nullptr;
    QLabel* lblValueNode = nullptr;
    QLabel* lblRows = nullptr;
    QComboBox* cbbSublevel = nullptr;
    QCheckBox* chkArrayTables = nullptr;
    QTableWidget* grdSheet = nullptr;
};
