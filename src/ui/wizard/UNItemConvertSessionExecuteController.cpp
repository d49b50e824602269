// SPDX-License-Identifier: MIT
#include "UNItemConvertSessionExecuteController.h"

#include "UBatchOutputer.h"
#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "UConvertSessionObjectFactory.h"

#include <QLabel>
#include <QProgressBar>

TNItemConvertExecuteUIPackage::TNItemConvertExecuteUIPackage() = default;
TNItemConvertExecuteUIPackage::~TNItemConvertExecuteUIPackage() = default;

void TNItemConvertExecuteUIPackage::BindControls(QWidget* form)
{
    TConvertExecuteUIPackage::BindControls(form);
    pbItems = FindControl<QProgressBar>(form, QStringLiteral("pbItems"));
    lblItemMessage = FindControl<QLabel>(form, QStringLiteral("lblItemMessage"));
    lblItemPercent = FindControl<QLabel>(form, QStringLiteral("lblItemPercent"));
    lblItemNotify = FindControl<QLabel>(form, QStringLiteral("lblItemNotify"));
    // The wrappers are built after the base controls are bound and are owned by the bundle.
    // Calling BindControls again replaces the earlier ones.
    FItemBar = std::make_unique<TQtProgressBarControl>(pbItems);
    FItemStatus = std::make_unique<TQtLabelControl>(lblItemMessage);
    FItemPercent = std::make_unique<TQtLabelControl>(lblItemPercent);
    FItemNotice = std::make_unique<TQtLabelControl>(lblItemNotify);
}

void TNItemConvertExecuteUIPackage::ShowPending()
{
    TConvertExecuteUIPackage::ShowPending();
    // A wrapper is null until BindControls has run. Calling ShowPending before binding skips the
    // item controls and refreshes only the base ones.
    for (TQtWidgetControl* control : std::initializer_list<TQtWidgetControl*>{FItemBar.get(), FItemStatus.get(),
                                                                              FItemPercent.get(), FItemNotice.get()})
        if (control)
            control->ShowPending();
}

TNItemConvertSessionExecuteController::TNItemConvertSessionExecuteController() = default;
TNItemConvertSessionExecuteController::~TNItemConvertSessionExecuteController()
{
    // Members are destroyed after this body runs. Clearing the pointer here keeps the executor
    // from holding the outputer that is freed with this controller.
    Executor().SetBatchOutputer(nullptr);
}

void TNItemConvertSessionExecuteController::CreateView()
{
    auto* controls = UICast<TNItemConvertExecuteUIPackage>(Package(), QStringLiteral("TUIPackage"));
    // ItemGrid in this bundle always returns nullptr, so the progress-bar branch is the one taken.
    // The grid branch would write to columns 0 to 3.
    if (TItemGridControl* grid = controls->ItemGrid()) {
        FBatchOutputer = std::make_unique<TGridBatchOutputer>(grid, 0, 1, 2, 3);
    } else {
        auto progress = std::make_unique<TProgressBatchOutputer>();
        // Without a session there is no source type to name the items, so the noun falls back to
        // "files".
        const QString noun = Session() ? TConvertSessionObjectFactory::GetSetNoun(
                                             Session()->ConvertTypeOptions().SourceType())
                                       : QStringLiteral("files");
        progress->Setup(controls->ItemBar(), controls->ItemStatusLabel(), noun, controls->ItemPercentLabel(),
                        controls->ItemNoticeLabel());
        FBatchOutputer = std::move(progress);
    }
    // The executor gets a pointer it does not own. That is why the destructor clears it.
    Executor().SetBatchOutputer(FBatchOutputer.get());
    TConvertSessionExecuteController::CreateView();
}
