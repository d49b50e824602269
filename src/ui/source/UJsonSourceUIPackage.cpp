// SPDX-License-Identifier: MIT
#include "UJsonSourceUIPackage.h"

#include "USourceOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>

// The base package binds first, and its ConvertTypeName is read afterwards. The file box and its
// browse button are enabled only for SourceSetTypes::OneToOne. The browse button is looked up with
// findChild and may be absent.
void TJsonSourceUIPackage::BindControls(QWidget* form)
{
    TSourceUIPackage::BindControls(form);
    lblDataFile = FindControl<QLabel>(form, QStringLiteral("lblDataFile"));
    edtDataFile = FindControl<QLineEdit>(form, QStringLiteral("edtDataFile"));
    cbbShowAs = FindControl<QComboBox>(form, QStringLiteral("cbbShowAs"));
    tvNodes = FindControl<QTreeWidget>(form, QStringLiteral("tvNodes"));
    edtFileContent = FindControl<QPlainTextEdit>(form, QStringLiteral("edtFileContent"));
    lblValueNode = FindControl<QLabel>(form, QStringLiteral("lblValueNode"));
    lblRows = FindControl<QLabel>(form, QStringLiteral("lblRows"));
    cbbSublevel = FindControl<QComboBox>(form, QStringLiteral("cbbSublevel"));
    grdSheet = FindControl<QTableWidget>(form, QStringLiteral("grdSheet"));
    chkArrayTables = FindControl<QCheckBox>(form, QStringLiteral("chkArrayTables"));
    const bool enabled = ConvertTypeName == SourceSetTypes::OneToOne;
    edtDataFile->setEnabled(enabled);
    if (auto* browse = form->findChild<QToolButton*>(QStringLiteral("edtDataFileBrowse")))
        browse->setEnabled(enabled);
}

bool TJsonSourceUIPackage::FileBoxEnabled() const
{
    // The answer is the box's enabled state, so anything that later enables or disables the box
    // changes it.
    return edtDataFile->isEnabled();
}
