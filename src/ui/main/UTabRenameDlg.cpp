// SPDX-License-Identifier: MIT
#include "UTabRenameDlg.h"

#include "UAccessibility.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTabRenameDlg::TTabRenameDlg(const QString& currentName, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TabRenameDlg"));
    setWindowTitle(QStringLiteral("Rename Tab Name"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The old name is shown read-only, for comparison with the new one.
    auto* current = new QLineEdit(currentName, this);
    current->setObjectName(QStringLiteral("edtCurrentName"));
    current->setReadOnly(true);
    FNewName = new QLineEdit(currentName, this);
    FNewName->setObjectName(QStringLiteral("edtNewName"));
    // Selecting the whole name lets the first keystroke replace it.
    FNewName->selectAll();
    auto* currentLabel = new QLabel(QStringLiteral("Current Tab name: "), this);
    currentLabel->setBuddy(current);
    auto* newLabel = new QLabel(QStringLiteral("&New Tab name: "), this);
    newLabel->setBuddy(FNewName);
    form->addRow(currentLabel, current);
    form->addRow(newLabel, FNewName);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The fields were made before their captions: read each caption first.
    ReadInLayoutOrder(layout);
    // The width is fixed at 380 and the height comes from the layout's size hint, so no empty
    // space is added below the buttons.
    resize(380, sizeHint().height());
}

QString TTabRenameDlg::NewName() const
{
    // The text is returned as typed, without trimming. It may be empty or equal to the current
    // name, and the caller decides what to do with it.
    return FNewName->text();
}
