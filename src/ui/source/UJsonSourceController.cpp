// SPDX-License-Identifier: MIT
#include "UJsonSourceController.h"

#include "UJsonSourceOptions.h"
#include "UJsonSourceUIPackage.h"
#include "UJsonSourceView.h"

#include <QCheckBox>

TJsonSourceOptions& TJsonSourceController::JsonOptions() const
{
    // The options are cast again on every call rather than cached.
    return *UICast<TJsonSourceOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

TJsonSourceView& TJsonSourceController::JsonView() const
{
    return *static_cast<TJsonSourceView*>(View());
}

void TJsonSourceController::CreateView()
{
    FControls = UICast<TJsonSourceUIPackage>(Package(), QStringLiteral("TUIPackage"));
    SetView(std::make_unique<TJsonSourceView>(*FControls));
}

// The order matters. The file-name column settings come before the load so that the first preview
// already has that column. The file is loaded before the data item because SelectPath walks the
// tree the load builds. The depth comes last and refreshes the preview once more.
void TJsonSourceController::UpdateView()
{
    const TJsonSourceOptions& options = JsonOptions();
    TJsonSourceView& view = JsonView();
    TEventsDetached detached(view);
    view.SetFileNameColumn(options.FileNameAsColumn(), options.FileNameWithoutExt());
    view.LoadJsonFile(options.GetFileName());
    view.SetDataItem(options.DataItem());
    // A new session holds depth 0, which reads like 1.
    view.SetSublevelValue(options.Sublevel() > 0 ? options.Sublevel() : 1);
    FControls->chkArrayTables->setChecked(options.ArrayTables());
}

void TJsonSourceController::UpdateOptions()
{
    TJsonSourceOptions& options = JsonOptions();
    const TJsonSourceView& view = JsonView();
    // On the first-file page the folder decides the file; its box only shows it.
    if (FControls->FileBoxEnabled() && options.GetFileName() != view.FileName())
        options.SetFileName(view.FileName());
    options.SetDataItem(view.DataItem());
    options.SetSublevel(view.SublevelValue());
    options.SetArrayTables(FControls->chkArrayTables->isChecked());
}

// The downloaded file is loaded with the session's file-name column settings but is not written to
// the options here; UpdateOptions copies it later, when the file box is enabled.
void TJsonSourceController::SetSourceFile(const QString& fileName)
{
    const TJsonSourceOptions& options = JsonOptions();
    JsonView().SetFileNameColumn(options.FileNameAsColumn(), options.FileNameWithoutExt());
    JsonView().LoadJsonFile(fileName);
}
