// SPDX-License-Identifier: MIT
#include "UFieldMapUIPackage.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

// The base part binds first; lblChildTables is looked up with plain findChild, so it stays null on
// a form without that label.
void TFieldMapUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    grdFields = FindControl<QTableWidget>(form, QStringLiteral("grdFields"));
    btnSelectAll = FindControl<QPushButton>(form, QStringLiteral("btnSelectAll"));
    btnSelectNone = FindControl<QPushButton>(form, QStringLiteral("btnSelectNone"));
    lblChildTables = form->findChild<QLabel*>(QStringLiteral("lblChildTables"));
}
