// SPDX-License-Identifier: MIT
#include "ULogonBatchFileCreateDlg.h"

#include "UBatchFileCreator.h"
#include "ULogonBatchOptions.h"
#include "ULogonOption.h"
#include "UConvertApp.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

TLogonBatchFileCreateDlg::TLogonBatchFileCreateDlg(TLogonBatchOptions& options, QWidget* parent)
    : TBatchFileCreateDlg(options, parent)
{
    setObjectName(QStringLiteral("LogonBatchFileCreateDlg"));
    // The source panel is added before the target, and both go above the buttons. kind builds the
    // object names, e.g. "pnlSourceDB", "lblSourceDBType", "lblSourceDBParams".
    AddLogonPanel(QStringLiteral("Source"), QStringLiteral(" (Source DB)"), options.SourceLogonOption);
    AddLogonPanel(QStringLiteral("Target"), QStringLiteral(" (Target DB)"), options.TargetLogonOption);
}

void TLogonBatchFileCreateDlg::AddLogonPanel(const QString& kind, const QString& caption, const TLogonOption* option)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("pnl") + kind + QStringLiteral("DB"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    auto* type = new QLabel(panel);
    type->setObjectName(QStringLiteral("lbl") + kind + QStringLiteral("DBType"));
    QFont bold = type->font();
    bold.setBold(true);
    type->setFont(bold);
    auto* params = new QLabel(panel);
    params->setObjectName(QStringLiteral("lbl") + kind + QStringLiteral("DBParams"));
    params->setWordWrap(true);
    // The parameters can be selected and copied with the mouse but not edited.
    params->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(type);
    layout->addWidget(params);
    // The panel is added before the null check, so both panels are always in the layout; a missing
    // logon only hides its panel.
    AddPanel(panel);
    if (!option) {
        panel->hide();
        return;
    }
    type->setText(option->GetDBType() + caption);
    // The parameter text passes through HidePassword before it is shown.
    params->setText(HidePassword(option->GetParamsText()));
}

bool TLogonBatchFileCreateDlg::Run(TLogonBatchOptions& options, QWidget* parent)
{
    // The dialog works directly on the caller's options, so what it writes stays there after the
    // dialog returns.
    TLogonBatchFileCreateDlg dialog(options, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool TLogonBatchFileCreateDlg::Execute(QWidget* parent, const QString& sessionFile)
{
    // These options live only for this call; the application's batch-file creator fills them,
    // using sessionFile, before the dialog opens.
    TLogonBatchOptions options;
    TConvertApp::ConvertInstance()->BatchFileCreator()->PrepareOptions(options, sessionFile);
    return Run(options, parent);
}

void InstallBatchFileDialog()
{
    // The runner opens the dialog over whichever window is active at that moment and returns true
    // only when it was accepted.
    TLogonBatchFileCreator::SetDialogRunner(
        [](TLogonBatchOptions& options) { return TLogonBatchFileCreateDlg::Run(options, QApplication::activeWindow()); });
}
