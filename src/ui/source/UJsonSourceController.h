// SPDX-License-Identifier: MIT
#pragma once
// TJsonSourceController copies the JSON source page to and from the
// session's TJsonSourceOptions: the file, the data item and the depth.

#include "UDataConvertController.h"

class TJsonSourceOptions;
class TJsonSourceUIPackage;
class TJsonSourceView;

class TJsonSourceController : public TSourceController {
    AMBERTIDE_CLASS(TJsonSourceController)
public:
    void CreateView() override;
    // LoadJsonFile, the data item, then the depth, with the view's events detached.
    void UpdateView() override;
    // The file (only where the page chooses it), the data item, the depth.
    void UpdateOptions() override;
    // The URL page hands over the file it downloaded.
    void SetSourceFile(const QString& fileName) override;

    TJsonSourceView& JsonView() const;

private:
    TJsonSourceOptions& JsonOptions() const;
    TJsonSourceUIPackage* FControls = nullptr;
};
