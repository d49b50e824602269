// SPDX-License-Identifier: MIT
#include "UDataConvertController.h"

#include "UDataConvertModel.h"
#include "UException.h"
#include "ULog.h"

TDataConvertController::TDataConvertController() = default;
TDataConvertController::~TDataConvertController() = default;

void TDataConvertController::InitUIForSubControllers()
{
    // The base class cannot bind sub-controllers, so a controller that holds any must override
    // this; a controller without sub-controllers passes through.
    if (!FSubControllers.empty())
        throw Exception(QStringLiteral("Should inherited InitUIForSubControllers for ") + ClassName());
}

void TDataConvertController::InitUI(TUIPackage* package)
{
    // The bundle is stored before CreateView, because CreateView reads it through Package(). The
    // sub-controllers are bound only after this controller's own view exists.
    FPackage = package;
    CreateView();
    if (FView)
        FView->SetOnChange([this](QObject* sender) { ViewChanged(sender); });
    InitUIForSubControllers();
}

void TDataConvertController::ViewChanged(QObject* sender)
{
    // The options take the view's values before anyone is told, so listeners and Refresh see the
    // new values.
    UpdateOptions();
    NotifyChanged(sender);
}

void TDataConvertController::NotifyChanged(QObject* sender)
{
    // Without a listener, Refresh is skipped as well.
    if (!FOnChange)
        return;
    if (FOptions)
        FOptions->Refresh();
    FOnChange(this);
}

bool TDataConvertController::PageOpening()
{
    bool changed = false;
    // The call comes before `|| changed`, so every sub-controller runs its PageOpening even after
    // an earlier one returned true. Written the other way round, the `||` would skip the rest.
    for (const auto& sub : FSubControllers)
        changed = sub->PageOpening() || changed;
    return changed;
}

QStringList TDataConvertController::SummaryLines()
{
    QStringList lines;
    for (const auto& sub : FSubControllers)
        lines += sub->SummaryLines();
    return lines;
}

void TDataConvertController::LoadSessionOptions()
{
    try {
        // The container's own view is filled before its sub-controllers' views.
        UpdateView();
        for (const auto& sub : FSubControllers)
            sub->LoadSessionOptions();
    } catch (const std::exception& e) {
        TLog::Global().Error(QStringLiteral("Class: ") + ClassName() + QStringLiteral(".LoadSessionOptions, ")
                             + ExceptionMessage(e));
        // The original message goes only to the log. The caller gets the generic text, and only
        // std::exception failures are converted this way.
        throw Exception(QStringLiteral("Can not load session"));
    }
}

void TDataConvertController::SaveSessionOptions()
{
    try {
        // Saving runs in the opposite order to loading: the sub-controllers first, then this
        // controller's own UpdateOptions.
        for (const auto& sub : FSubControllers)
            sub->SaveSessionOptions();
        UpdateOptions();
    } catch (const std::exception& e) {
        TLog::Global().Error(QStringLiteral("Class: ") + ClassName() + QStringLiteral(".SaveSessionOptions, ")
                             + ExceptionMessage(e));
        throw Exception(QStringLiteral("Can not save session"));
    }
}

bool TDataConvertController::ValidateAll()
{
    // A controller without a view counts as valid here. The first failure returns at once, so
    // later sub-controllers never run their checks or show their errors.
    if (FView && !FView->IsViewValid())
        return false;
    if (!IsValid())
        return false;
    for (const auto& sub : FSubControllers)
        if (!sub->ValidateAll())
            return false;
    return true;
}

void TDataConvertController::SaveAndNotify()
{
    SaveSessionOptions();
    // A null sender marks a change that came from saving rather than from a control.
    NotifyChanged(nullptr);
}

void TDataConvertController::AddSubController(std::unique_ptr<TDataConvertController> controller)
{
    // A change on a sub-controller's page is a change of its container, which
    // tells the parts that depend on it.
    controller->SetOnChange([this](TDataConvertController*) { NotifyChanged(nullptr); });
    // The container now owns the controller. The object itself does not move when the vector
    // grows, so raw pointers from KeepSubController stay valid as long as the container lives.
    FSubControllers.push_back(std::move(controller));
}
