// SPDX-License-Identifier: MIT
#include "UFolderChoiceView.h"

#include "UFolderChoiceUIPackage.h"
#include "UOpenFolderDlg.h"
#include "UWizardDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

// For example, the filter "*.json" gives "No *.json file in this folder."
QString TFolderChoiceRules::NoFileMessage(const QString& filter)
{
    return QStringLiteral("No ") + filter + QStringLiteral(" file in this folder.");
}

// Checks run in a fixed order and the first one that fails wins. The final test compares the
// strings exactly, so "C:/data" and "C:/data/" count as different folders.
QString TFolderChoiceRules::MoveToFolderProblem(const QString& dataFolder, const QString& moveToFolder)
{
    if (moveToFolder.isEmpty())
        return QStringLiteral("Please select Move To Folder.");
    if (!QDir(moveToFolder).exists())
        return QStringLiteral("The Move To Folder \"%1\" not exists.").arg(moveToFolder);
    if (moveToFolder == dataFolder)
        return QStringLiteral("The Move To Folder can not same to Data Folder.");
    return {};
}

// The folder, filter and recursion controls share one handler that discards the last preview. The
// move-to edit and the extension box only report a change. The two checkboxes with dependants
// switch the enabled state of those dependants before reporting.
TFolderChoiceView::TFolderChoiceView(TFolderChoiceUIPackage& controls) : FControls(controls)
{
    const auto scanInput = [this](QObject* sender) { OnScanInputChanged(sender); };
    RegisterEvent(FControls.edtDataFolder, QStringLiteral("OnChange"), scanInput);
    RegisterEvent(FControls.cbbFilter, QStringLiteral("OnChange"), scanInput);
    RegisterEvent(FControls.chkRecursive, QStringLiteral("OnClick"), scanInput);
    RegisterEvent(FControls.chkMoveFiles, QStringLiteral("OnClick"), [this](QObject* sender) {
        FControls.SetMoveToEnabled(FControls.chkMoveFiles->isChecked());
        DoChange(sender);
    });
    RegisterEvent(FControls.edtMoveToFolder, QStringLiteral("OnChange"));
    RegisterEvent(FControls.chkFileNameAsColumn, QStringLiteral("OnClick"), [this](QObject* sender) {
        FControls.chkWithoutExt->setEnabled(FControls.chkFileNameAsColumn->isChecked());
        DoChange(sender);
    });
    RegisterEvent(FControls.chkWithoutExt, QStringLiteral("OnClick"));
    // The button is the connection's context object, so the connection ends when the button is
    // destroyed. Errors from PreviewFolder go through TWizardDlg::Guarded.
    QObject::connect(FControls.btnPreview, &QPushButton::clicked, FControls.btnPreview,
                     [this] { TWizardDlg::Guarded([this] { PreviewFolder(); }); });
}

QString TFolderChoiceView::DataFolder() const
{
    return FControls.edtDataFolder->text().trimmed();
}

QString TFolderChoiceView::Filter() const
{
    return FControls.cbbFilter->currentText();
}

QString TFolderChoiceView::MoveToFolder() const
{
    return FControls.edtMoveToFolder->text().trimmed();
}

void TFolderChoiceView::ShowMessage(const QString& text) const
{
    TWizardDlg::ShowMessage(FControls.Form(), text);
}

void TFolderChoiceView::ShowCount(int count, const QString& firstFile)
{
    // lblFirstFile may be null, so only the count label is set unconditionally.
    FControls.lblFileCount->setText(TFolderChoiceRules::FileCountText(count));
    if (FControls.lblFirstFile)
        FControls.lblFirstFile->setText(TFolderChoiceRules::FirstFileText(firstFile));
}

// A fresh scanner makes FileCount 0 again, so IsViewValid must preview again before Next can go
// on. The labels lose their numbers and the hint points at Preview for HintMilliseconds (5000 ms).
void TFolderChoiceView::OnScanInputChanged(QObject* sender)
{
    FScanner = TFolderScanner();
    FControls.lblFileCount->setText(QStringLiteral("Files :"));
    if (FControls.lblFirstFile)
        FControls.lblFirstFile->setText(QStringLiteral("First File :"));
    FControls.hintPreview->ShowAt(FControls.btnPreview, TFolderChoiceRules::HintText,
                                  TFolderChoiceRules::HintMilliseconds);
    DoChange(sender);
}

// A change is reported only when files were found; otherwise the user gets the no-file message and
// nothing is raised.
void TFolderChoiceView::PreviewFolder()
{
    FControls.hintPreview->Cancel();
    FScanner.ScanFolder(DataFolder(), Filter(), FControls.chkRecursive->isChecked());
    ShowCount(FScanner.FileCount(), FScanner.FirstFile());
    if (FScanner.FileCount() > 0)
        DoChange(FControls.btnPreview);
    else
        ShowMessage(TFolderChoiceRules::NoFileMessage(Filter()));
}

// The checks run in this order: data folder, then the move-to folder (only when moving is on),
// then the scan result.
bool TFolderChoiceView::IsViewValid()
{
    if (DataFolder().isEmpty()) {
        ShowMessage(QStringLiteral("Please select data folder."));
        FControls.edtDataFolder->setFocus();
        return false;
    }
    if (FControls.chkMoveFiles->isChecked()) {
        const QString problem = TFolderChoiceRules::MoveToFolderProblem(DataFolder(), MoveToFolder());
        if (!problem.isEmpty()) {
            ShowMessage(problem);
            FControls.edtMoveToFolder->setFocus();
            return false;
        }
    }
    // click() emits clicked synchronously, so PreviewFolder has finished before the count is read
    // on the next line. A scanner that already holds files is not scanned again.
    if (FScanner.FileCount() == 0)
        FControls.btnPreview->click();
    // When the forced preview finds nothing, PreviewFolder has already shown the no-file message,
    // so only the focus moves here.
    if (FScanner.FileCount() > 0)
        return true;
    FControls.edtDataFolder->setFocus();
    return false;
}

// SetMoveFiles and SetFileNameAsColumn keep each dependent control's enabled state in step with
// its checkbox, matching what the click handlers do.
void TFolderChoiceView::SetMoveFiles(bool value)
{
    FControls.chkMoveFiles->setChecked(value);
    FControls.SetMoveToEnabled(value);
}

void TFolderChoiceView::SetFileNameAsColumn(bool value)
{
    FControls.chkFileNameAsColumn->setChecked(value);
    FControls.chkWithoutExt->setEnabled(value);
}

// An empty filter leaves the current selection alone. An unknown mask is appended once; findText
// keeps a later call from adding it twice.
void TFolderChoiceView::SetFilter(const QString& filter)
{
    if (filter.isEmpty())
        return;
    // A session may carry a mask the list does not offer.
    if (FControls.cbbFilter->findText(filter) < 0)
        FControls.cbbFilter->addItem(filter);
    FControls.cbbFilter->setCurrentText(filter);
}
