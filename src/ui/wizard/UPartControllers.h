// SPDX-License-Identifier: MIT
#pragma once
// The container controllers of the source and destination sides, and the
// parts this product leaves empty (item map, field map of a set destination,
// preview of a destination without a grid).

#include "UDataConvertController.h"

class TSourceOptions;
class TDestOptions;

// One source item: the source controller of the source type under it.
class T1ItemSourceSetController : public TDataConvertController {
    AMBERTIDE_CLASS(T1ItemSourceSetController)
public:
    explicit T1ItemSourceSetController(std::unique_ptr<TSourceController> source);
    void InitUIForSubControllers() override;
    // The source set; its source options go to the source controller.
    void SetOptions(TDataConvertModel* options) override;
    TSourceController& Source() const { return *FSource; }

private:
    TSourceController* FSource;
};

// A set of source items: the set-choice controller (the folder page) and the
// source controller of the first item (the first-file page, when bound).
class TNItemSourceSetController : public TDataConvertController {
    AMBERTIDE_CLASS(TNItemSourceSetController)
public:
    TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice, std::unique_ptr<TSourceController> first);
    // The bundle must be a TNItemSourceSetUIPackage.
    void InitUIForSubControllers() override;
    void SetOptions(TDataConvertModel* options) override;
    // Rescans the set's items.
    void RefreshItems();
    TDataConvertController& Choice() const { return *FChoice; }
    TSourceController& First() const { return *FFirst; }

private:
    TDataConvertController* FChoice;
    TSourceController* FFirst;
};

// The destination of one or many source items.
class T1ItemDestSetController : public TDataConvertController {
    AMBERTIDE_CLASS(T1ItemDestSetController)
public:
    explicit T1ItemDestSetController(std::unique_ptr<TDataConvertController> dest);
    void InitUIForSubControllers() override;
    void SetOptions(TDataConvertModel* options) override;
    void SetSourceSet(TSourceSetOptions* sourceSet) override;
    void PartChanged(TChangedPart part) override;
    void ViewAction() override;
    TDataConvertController& Dest() const { return *FDest; }

private:
    TDataConvertController* FDest;
};

class TNullItemMapController : public TDataConvertController {
    AMBERTIDE_CLASS(TNullItemMapController)
};

class TNullFieldMapController : public TDataConvertController {
    AMBERTIDE_CLASS(TNullFieldMapController)
};

class TNullPreviewController : public TDataConvertController {
    AMBERTIDE_CLASS(TNullPreviewController)
};
