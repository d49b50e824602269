// SPDX-License-Identifier: MIT
#pragma once
// "Set Target": the wizards' target page. It only holds the controls; the
// destination and field-map controllers bind them by name.

#include "UWizardDlg.h"

class TSetTableDlg : public TWizardDlg {
    Q_OBJECT
    AMBERTIDE_CLASS(TSetTableDlg)
public:
    explicit TSetTableDlg(QWidget* parent = nullptr);
};
