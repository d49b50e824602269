// SPDX-License-Identifier: MIT
#pragma once
// TFolderChoiceController copies the folder page to and from the session's
// TFolderChoiceOptions.

#include "UDataConvertController.h"

class TFolderChoiceOptions;
class TFolderChoiceUIPackage;
class TFolderChoiceView;

class TFolderChoiceController : public TDataConvertController {
    AMBERTIDE_CLASS(TFolderChoiceController)
public:
    void CreateView() override;
    void UpdateView() override;
    // Folder, filter, recursion, the two file-name flags, moving and the move-to folder.
    void UpdateOptions() override;
    // The options must be TFolderChoiceOptions.
    void SetOptions(TDataConvertModel* options) override;

    TFolderChoiceView& FolderView() const;

private:
    TFolderChoiceOptions* FFolderOptions = nullptr;
    TFolderChoiceUIPackage* FControls = nullptr;
};
