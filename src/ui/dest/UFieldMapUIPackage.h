#pragma once
// The controls of the target page's field map: the grid and its two buttons.

#include "UUIPackage.h"

class QPushButton;
class QTableWidget;

class TFieldMapUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TFieldMapUIPackage)
public:
    void BindControls(QWidget* form) override;
    QTableWidget* grdFields = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSelectNone = nullptr;
};
