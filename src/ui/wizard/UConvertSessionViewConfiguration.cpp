// SPDX-License-Identifier: MIT
#include "UConvertSessionViewConfiguration.h"

#include "UConvertSession.h"
#include "UConvertSessionExecuteController.h"
#include "UPartControllers.h"
#include "USummaryControllers.h"
#include "UUIPackage.h"
#include "UWizardObjectFactory.h"

// Copies every page's values into the session's options, one controller at a time, in the order
// they were added (the role order of the configuration).
void TConvertSessionFormMapper::PagesToOptions()
{
    for (TDataConvertController* c : FControllers)
        c->SaveSessionOptions();
}

// The reverse of PagesToOptions: each controller fills its page from the session's options, as
// after a session has been loaded.
void TConvertSessionFormMapper::OptionsToPages()
{
    for (TDataConvertController* c : FControllers)
        c->LoadSessionOptions();
}

// Later controllers are not checked once one fails, and the caller gets false; an empty list gives
// true.
bool TConvertSessionFormMapper::ValidatePages()
{
    for (TDataConvertController* c : FControllers)
        if (!c->ValidateAll())
            return false;
    return true;
}

TConvertSessionViewConfiguration::TConvertSessionViewConfiguration(const TWizardObjectFactory& factory,
                                                                   TConvertSession& session,
                                                                   TConvertUIPackage& package,
                                                                   TSessionManager& manager)
    : FSession(session), FPackage(package)
{
    // The factory chooses every controller from the session's convert type, so one configuration
    // serves all convert types.
    const TConvertTypeOptions& type = session.ConvertTypeOptions();
    // One slot per role: the enum values serve as indices, and RoleCount is the size.
    FControllers.resize(RoleCount);
    FControllers[SourceSet] = factory.NewSourceSetController(type);
    FControllers[DestSet] = factory.NewDestSetController(type);
    FControllers[ItemMap] = factory.NewItemMapController(type);
    // The factory may return no item-map controller for a type. A null-object controller takes its
    // place, so later calls through this slot and the change wiring need no null checks.
    if (!FControllers[ItemMap])
        FControllers[ItemMap] = std::make_unique<TNullItemMapController>();
    FControllers[FieldMap] = factory.NewFieldMapController(type);
    FControllers[Preview] = factory.NewPreviewController(type.DestType());
    FControllers[RowsSelect] = std::make_unique<TConvertRowsSelectController>();
    FControllers[Execute] = factory.NewExcuteController(type);
    FControllers[Misc] = std::make_unique<TConvertMiscController>();
    // The mapper holds raw pointers while the unique_ptrs here keep ownership, so the mapper is
    // only valid as long as this configuration.
    for (const auto& c : FControllers)
        FMapper.AddController(c.get());

    // A source change reaches the destination, the item map, the field map and
    // the preview; a destination change the item map and the field map; a
    // field-map change the preview.
    const auto tell = [this](std::initializer_list<TRole> roles, TDataConvertController::TChangedPart part) {
        // The roles are copied into a vector because an initializer_list's array does not outlive
        // the call. The handler ignores which controller changed and sends the same part to each
        // listed role.
        return [this, roles = std::vector<TRole>(roles), part](TDataConvertController*) {
            for (TRole r : roles)
                FControllers[r]->PartChanged(part);
        };
    };
    using TPart = TDataConvertController::TChangedPart;
    FControllers[SourceSet]->SetOnChange(tell({DestSet, ItemMap, FieldMap, Preview}, TPart::Source));
    FControllers[DestSet]->SetOnChange(tell({ItemMap, FieldMap}, TPart::Dest));
    FControllers[FieldMap]->SetOnChange(tell({Preview}, TPart::FieldMap));

    // Each controller points at its own option object inside the session. The destination
    // controller also reads the source-set options, and the field-map and preview controllers read
    // the single source and destination item options.
    FControllers[SourceSet]->SetOptions(&session.SourceSetOptions());
    FControllers[DestSet]->SetOptions(&session.DestSetOptions());
    FControllers[DestSet]->SetSourceSet(&session.SourceSetOptions());
    FControllers[ItemMap]->SetOptions(&session.ItemMapOptions());
    for (TRole r : {FieldMap, Preview})
        FControllers[r]->SetItemOptions(&session.SourceSetOptions().SourceOptions(),
                                        &session.DestSetOptions().DestOptions());
    FControllers[RowsSelect]->SetOptions(&session.RowsSelectOptions());
    // The execute controller gets the whole session rather than one option object.
    ExecuteController().SetSession(&session);
    FControllers[Misc]->SetOptions(&session.MiscOptions());
    // The agent loads and saves through the mapper, so a load or save reaches every page.
    FAgent = std::make_unique<TConvertSessionSaveLoadAgent>(session, FMapper, manager);

    // These parts are listed in TRole order, so index r binds controller r to its part. Reordering
    // one list without the other would bind controllers to the wrong parts.
    const TConvertUIPackage::TPart parts[] = {TConvertUIPackage::Source,   TConvertUIPackage::Dest,
                                              TConvertUIPackage::ItemMap,  TConvertUIPackage::FieldMap,
                                              TConvertUIPackage::Preview,  TConvertUIPackage::RowsSelect,
                                              TConvertUIPackage::Execute,  TConvertUIPackage::Misc};
    for (int r = 0; r < RoleCount; ++r)
        FControllers[r]->InitUI(&package.Part(parts[r]));
    // The summary page's own options show their values from the start (no
    // errors allowed, the proposed log file); a loaded session fills them again.
    for (TRole r : {RowsSelect, Misc})
        FControllers[r]->LoadSessionOptions();
}

TConvertSessionViewConfiguration::~TConvertSessionViewConfiguration() = default;

// Returns the Execute slot as its concrete controller class through UICast, which is given the
// base class name as text.
TConvertSessionExecuteController& TConvertSessionViewConfiguration::ExecuteController() const
{
    return *UICast<TConvertSessionExecuteController>(FControllers[Execute].get(),
                                                     QStringLiteral("TDataConvertController"));
}

// The factory's creation operation lives with the class it creates, so that
// the two units do not include each other.
std::unique_ptr<TConvertSessionViewConfiguration> TWizardObjectFactory::NewViewConfiguration(
    TConvertSession& session, TConvertUIPackage& package, TSessionManager& manager) const
{
    // The factory passes itself, so the new configuration builds all its controllers with this
    // same factory.
    return std::make_unique<TConvertSessionViewConfiguration>(*this, session, package, manager);
}
