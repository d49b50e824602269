// SPDX-License-Identifier: MIT
#include "UTableDestUIPackage.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

// The base part binds first; the names looked up are those the target page gives its schema label
// and box.
void TDestSchemaUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    lblDestSchema = FindControl<QLabel>(form, QStringLiteral("lblDestSchema"));
    cbbDestSchema = FindControl<QComboBox>(form, QStringLiteral("cbbDestSchema"));
}

// These six names are the ones TSetTableDlg sets; the update key's label and box start hidden
// there.
void TDestTableUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    cbbDestTable = FindControl<QComboBox>(form, QStringLiteral("cbbDestTable"));
    btnNewTable = FindControl<QToolButton>(form, QStringLiteral("btnNewTable"));
    btnRefreshTables = FindControl<QToolButton>(form, QStringLiteral("btnRefreshTables"));
    cbbLoadType = FindControl<QComboBox>(form, QStringLiteral("cbbLoadType"));
    lblUpdateKey = FindControl<QLabel>(form, QStringLiteral("lblUpdateKey"));
    cbbUpdateKey = FindControl<QComboBox>(form, QStringLiteral("cbbUpdateKey"));
}

// All three bind against the same form: this package's own part, then the schema bundle, then the
// table bundle.
void TTableDestUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    FSchema.BindControls(form);
    FTable.BindControls(form);
}
