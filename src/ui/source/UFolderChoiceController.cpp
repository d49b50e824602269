// SPDX-License-Identifier: MIT
#include "UFolderChoiceController.h"

#include "UFolderChoiceOptions.h"
#include "UFolderChoiceUIPackage.h"
#include "UFolderChoiceView.h"
#include "UWizardDlg.h"

#include <QCheckBox>
#include <QLineEdit>

// The static_cast relies on CreateView having installed a TFolderChoiceView.
TFolderChoiceView& TFolderChoiceController::FolderView() const
{
    return *static_cast<TFolderChoiceView*>(View());
}

// The package is bound before the view is made, because the view keeps a reference to it and wires
// its events in its constructor.
void TFolderChoiceController::CreateView()
{
    FControls = UICast<TFolderChoiceUIPackage>(Package(), QStringLiteral("TUIPackage"));
    SetView(std::make_unique<TFolderChoiceView>(*FControls));
}

// The base class gets the options first. The typed pointer is kept because UpdateView and
// UpdateOptions dereference it without a check, so SetOptions must run before either of them.
void TFolderChoiceController::SetOptions(TDataConvertModel* options)
{
    TDataConvertController::SetOptions(options);
    FFolderOptions = UICast<TFolderChoiceOptions>(options, QStringLiteral("TDataConvertModel"));
}

void TFolderChoiceController::UpdateView()
{
    const TFolderChoiceOptions& options = *FFolderOptions;
    TFolderChoiceView& view = FolderView();
    // The detached guard lives to the end of the method and covers every control write below.
    TEventsDetached detached(view);
    FControls->edtDataFolder->setText(options.DataFolder());
    // An empty or blank data folder does not stop the load: the user is prompted and the folder
    // box takes focus, and the other settings are still filled in.
    if (options.DataFolder().trimmed().isEmpty()) {
        TWizardDlg::ShowMessage(FControls->Form(), QStringLiteral("Please select a data folder."));
        FControls->edtDataFolder->setFocus();
    }
    view.SetFilter(options.Filter());
    // The recursion and extension boxes are set directly; the move-files and file-name boxes go
    // through view setters because those also enable the box that depends on them.
    FControls->chkRecursive->setChecked(options.Recursive());
    view.SetFileNameAsColumn(options.FileNameAsColumn());
    FControls->chkWithoutExt->setChecked(options.FileNameWithoutExt());
    view.SetMoveFiles(options.MoveFiles());
    FControls->edtMoveToFolder->setText(options.MoveToFolder());
    // The count labels come from the count stored in the options, not from a new scan, so the
    // view's scanner stays empty until Preview runs.
    view.ShowCount(options.ItemCount(), options.FirstItemName());
}

void TFolderChoiceController::UpdateOptions()
{
    TFolderChoiceOptions& options = *FFolderOptions;
    const TFolderChoiceView& view = FolderView();
    // The folder texts arrive trimmed from the view; the filter is taken exactly as the combo box
    // shows it.
    options.SetDataFolder(view.DataFolder());
    options.SetFilter(view.Filter());
    options.SetRecursive(FControls->chkRecursive->isChecked());
    options.SetFileNameAsColumn(FControls->chkFileNameAsColumn->isChecked());
    options.SetFileNameWithoutExt(FControls->chkWithoutExt->isChecked());
    options.SetMoveFiles(FControls->chkMoveFiles->isChecked());
    options.SetMoveToFolder(view.MoveToFolder());
}
