// SPDX-License-Identifier: MIT
#include "UPartControllers.h"

#include "USourceSetOptions.h"
#include "UDestSetOptions.h"

// KeepSubController moves ownership into this container and keeps a typed pointer, valid for the
// container's lifetime.
T1ItemSourceSetController::T1ItemSourceSetController(std::unique_ptr<TSourceController> source)
    : FSource(KeepSubController(std::move(source)))
{
}

void T1ItemSourceSetController::InitUIForSubControllers()
{
    // The source controller binds to the container's own bundle; it has no separate part.
    FSource->InitUI(Package());
}

void T1ItemSourceSetController::SetOptions(TDataConvertModel* options)
{
    TDataConvertController::SetOptions(options);
    // The container keeps the whole set. The source controller gets the source options embedded in
    // that set, which live as long as the set does.
    FSource->SetOptions(&UICast<TSourceSetOptions>(options, QStringLiteral("TDataConvertModel"))->SourceOptions());
}

// The initializers run in declaration order, so the choice controller is added before the
// first-item controller. Loading, saving, validation and summary lines follow that order.
TNItemSourceSetController::TNItemSourceSetController(std::unique_ptr<TDataConvertController> choice,
                                                     std::unique_ptr<TSourceController> first)
    : FChoice(KeepSubController(std::move(choice))), FFirst(KeepSubController(std::move(first)))
{
    // This replaces the default "SetType1To1" convert type, so the first-file page works as part
    // of a many-to-one set.
    FFirst->SetConvertTypeName(SourceSetTypes::NToOne);
}

void TNItemSourceSetController::InitUIForSubControllers()
{
    auto* package = UICast<TNItemSourceSetUIPackage>(Package(), QStringLiteral("TUIPackage"));
    // The choice controller is always bound. Only the first-item page is optional.
    FChoice->InitUI(&package->Choice());
    // Without a first-file page the first item has no view of its own.
    if (package->First() && package->First()->Form())
        FFirst->InitUI(package->First());
}

void TNItemSourceSetController::SetOptions(TDataConvertModel* options)
{
    TDataConvertController::SetOptions(options);
    auto* set = UICast<TNItemSourceSetOptions>(options, QStringLiteral("TDataConvertModel"));
    FChoice->SetOptions(&set->ChoiceOptions());
    // The first-item controller gets its options even when it has no view, so those options still
    // take part in saving and loading.
    FFirst->SetOptions(&set->SourceOptions());
}

void TNItemSourceSetController::RefreshItems()
{
    // Saving pulls the choice view's current values into its options before Refresh rescans.
    // Refresh is called directly, so no change event fires.
    FChoice->SaveSessionOptions();
    if (FChoice->Options())
        FChoice->Options()->Refresh();
}

T1ItemDestSetController::T1ItemDestSetController(std::unique_ptr<TDataConvertController> dest)
    : FDest(KeepSubController(std::move(dest)))
{
}

void T1ItemDestSetController::InitUIForSubControllers()
{
    // The destination controller shares the container's bundle.
    FDest->InitUI(Package());
}

void T1ItemDestSetController::SetOptions(TDataConvertModel* options)
{
    TDataConvertController::SetOptions(options);
    FDest->SetOptions(&UICast<TDestSetOptions>(options, QStringLiteral("TDataConvertModel"))->DestOptions());
}

void T1ItemDestSetController::SetSourceSet(TSourceSetOptions* sourceSet)
{
    FDest->SetSourceSet(sourceSet);
}

void T1ItemDestSetController::PartChanged(TChangedPart part)
{
    FDest->PartChanged(part);
}

void T1ItemDestSetController::ViewAction()
{
    FDest->ViewAction();
}
