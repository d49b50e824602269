// SPDX-License-Identifier: MIT
#pragma once
// TWizardObjectFactory: the user-interface creation operations of the session
// object factory. The session layer keeps the registries (roles, types, the
// wizard dialog choice) but cannot name widgets, so the wizard creates its
// bundles, controllers and pages here, by the registered names through
// TRttiUtil: a page or source controller of another issue plugs in by
// registering its class name, and a test can register a stand-in for a role.

#include "UConvertSessionObjectFactory.h"
#include "UDataConvertController.h"
#include "UUIPackage.h"
#include "UWizardDlg.h"

#include <memory>

class TConvertSession;
class TConvertSessionViewConfiguration;
class TSessionManager;

class TWizardObjectFactory {
public:
    // Registers the wizard's own classes with TRttiUtil (once).
    explicit TWizardObjectFactory(TConvertSessionObjectFactory& factory);

    TConvertSessionObjectFactory& SessionFactory() const { return FFactory; }

    // By role and type.
    std::unique_ptr<TUIPackage> NewShowSourceUIPackage(const QString& sourceType) const;
    std::unique_ptr<TSourceController> NewSourceController(const QString& sourceType) const;
    std::unique_ptr<TUIPackage> NewSourceSetChoiceUIPackage(const QString& sourceType) const;
    std::unique_ptr<TDataConvertController> NewSourceSetChoiceController(const QString& sourceType) const;
    std::unique_ptr<TUIPackage> NewDestUIPackage(const QString& destType) const;
    std::unique_ptr<TDataConvertController> NewDestController(const QString& destType) const;

    // By convert type; a type of no kind raises "TConvertSessionObjectFactory."
    // + operation + " Error ConvertTypeOptions: " + its description.
    std::unique_ptr<TUIPackage> NewSourceAreaUIPackage(const TConvertTypeOptions& options) const;
    std::unique_ptr<TUIPackage> NewDestAreaUIPackage(const TConvertTypeOptions& options) const;
    std::unique_ptr<TDataConvertController> NewSourceSetController(const TConvertTypeOptions& options) const;
    std::unique_ptr<TDataConvertController> NewDestSetController(const TConvertTypeOptions& options) const;
    std::unique_ptr<TUIPackage> NewExecuteUIPackage(const TConvertTypeOptions& options) const;
    std::unique_ptr<TDataConvertController> NewExcuteController(const TConvertTypeOptions& options) const;
    std::unique_ptr<TUIPackage> NewItemMapUIPackage(const TConvertTypeOptions& options) const;
    std::unique_ptr<TDataConvertController> NewItemMapController(const TConvertTypeOptions& options) const;

    // By destination type.
    std::unique_ptr<TUIPackage> NewPreviewUIPackage(const QString& destType) const;
    std::unique_ptr<TDataConvertController> NewPreviewController(const QString& destType) const;
    std::unique_ptr<TUIPackage> NewFieldMapUIPackage(const QString& destType) const;
    // "Table": the field-map page's "UTableFieldMapController.TTableFieldMapController".
    std::unique_ptr<TDataConvertController> NewFieldMapController(const TConvertTypeOptions& options) const;

    std::unique_ptr<TConvertUIPackage> NewConvertUIPackage(const TConvertTypeOptions& options) const;
    std::unique_ptr<TConvertSessionViewConfiguration> NewViewConfiguration(TConvertSession& session,
                                                                          TConvertUIPackage& package,
                                                                          TSessionManager& manager) const;

    // The page for an item type and a dialog name (the session factory's
    // choice), created by name; raises "Error ItemType/DlgType: ..." for an
    // unknown pair and "Can not find class type: ..." for a page not built yet.
    std::unique_ptr<TWizardDlg> CreateWizardDialog(const QString& itemType, const QString& dialogName) const;
    // The same, or null when the factory has no page for the pair.
    std::unique_ptr<TWizardDlg> TryCreateWizardDialog(const QString& itemType, const QString& dialogName) const;

private:
    [[noreturn]] static void RaiseConvertTypeError(const QString& operation, const TConvertTypeOptions& options);

    TConvertSessionObjectFactory& FFactory;
};

// The wizard's own bundles, controllers and pages under their unit names.
void RegisterWizardClasses();
