// SPDX-License-Identifier: MIT
#pragma once
// The controls of the target page's field map: the grid, its two buttons and
// the list of child tables under it.

#include "UUIPackage.h"

class QLabel;
class QPushButton;
class QTableWidget;

class TFieldMapUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TFieldMapUIPackage)
public:
    void BindControls(QWidget* form) override;
    QTableWidget* grdFields = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSelectNone = nullptr;
    QLabel* lblChildTables = nullptr;  // read-only: the child tables of arrays
};
