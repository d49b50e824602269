// SPDX-License-Identifier: MIT
#include "UWizardObjectFactory.h"

#include "UConvertSessionExecuteController.h"
#include "UNItemConvertSessionExecuteController.h"
#include "UPartControllers.h"
#include "URttiUtil.h"
#include "USummaryControllers.h"

namespace {

// Forwards the class and its unit name to TRttiUtil, so that create-by-name calls can later find
// the class.
template <class T>
void Register(const QString& unit)
{
    TRttiUtil::RegisterClass<T>(unit);
}

// Creates an object from a qualified "Unit.TClass" name through TRttiUtil, for example
// "UFieldMapUIPackage.TFieldMapUIPackage".
template <class T>
std::unique_ptr<T> CreateAs(const QString& qualifiedName)
{
    return TRttiUtil::CreateObjectAs<T>(qualifiedName);
}

}  // namespace

// Registers every class that this factory or the wizard creates by name. Pages go under "U" +
// object name, because CreateWizardDialog looks them up by the choice's class name without its
// "T".
void RegisterWizardClasses()
{
    Register<TPartUIPackage>(QStringLiteral("UUIPackage"));
    Register<TSourceUIPackage>(QStringLiteral("UUIPackage"));
    Register<TConvertExecuteUIPackage>(QStringLiteral("UConvertSessionExecuteController"));
    Register<TNItemConvertExecuteUIPackage>(QStringLiteral("UNItemConvertSessionExecuteController"));
    Register<TConvertSessionExecuteController>(QStringLiteral("UConvertSessionExecuteController"));
    Register<TNItemConvertSessionExecuteController>(QStringLiteral("UNItemConvertSessionExecuteController"));
    Register<TGridPreviewUIPackage>(QStringLiteral("USummaryControllers"));
    Register<TGridPreviewController>(QStringLiteral("USummaryControllers"));
    Register<TNullPreviewController>(QStringLiteral("UPartControllers"));
    Register<TNullItemMapController>(QStringLiteral("UPartControllers"));
    Register<TNullFieldMapController>(QStringLiteral("UPartControllers"));
    // Pages: unit "U" + name, as the wizard dialog choice names them.
    Register<TPreviewSummaryDlg>(QStringLiteral("UPreviewSummaryDlg"));
    Register<TSimpleSummaryDlg>(QStringLiteral("USimpleSummaryDlg"));
    Register<TOutputDlg>(QStringLiteral("UOutputDlg"));
    Register<TOutputAllDlg>(QStringLiteral("UOutputAllDlg"));
}

TWizardObjectFactory::TWizardObjectFactory(TConvertSessionObjectFactory& factory) : FFactory(factory)
{
    // The function-local static runs RegisterWizardClasses the first time any factory is
    // constructed, and never again. The comma expression only gives the static a value. C++ makes
    // this first run happen once even when several threads race to it.
    static const bool registered = (RegisterWizardClasses(), true);
    (void)registered;
}

// Marked [[noreturn]] in the header, so the New... methods may end on this call without a return.
// For example, operation "NewDestSetController" throws
// "TConvertSessionObjectFactory.NewDestSetController Error ConvertTypeOptions: " followed by the
// options' description.
void TWizardObjectFactory::RaiseConvertTypeError(const QString& operation, const TConvertTypeOptions& options)
{
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation
                    + QStringLiteral(" Error ConvertTypeOptions: ") + options.GetDescription());
}

// The role methods pass the type and a SessionRoles key to the session factory, which owns the
// registries; the cast target here only fixes the returned pointer type.
std::unique_ptr<TUIPackage> TWizardObjectFactory::NewShowSourceUIPackage(const QString& sourceType) const
{
    return FFactory.CreateSourceObjectAs<TUIPackage>(sourceType, SessionRoles::SourceUIPackage);
}

std::unique_ptr<TSourceController> TWizardObjectFactory::NewSourceController(const QString& sourceType) const
{
    return FFactory.CreateSourceObjectAs<TSourceController>(sourceType, SessionRoles::SourceController);
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewSourceSetChoiceUIPackage(const QString& sourceType) const
{
    return FFactory.CreateSourceObjectAs<TUIPackage>(sourceType, SessionRoles::SourceSetChoiceUIPackage);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewSourceSetChoiceController(
    const QString& sourceType) const
{
    return FFactory.CreateSourceObjectAs<TDataConvertController>(sourceType, SessionRoles::SourceSetChoiceController);
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewDestUIPackage(const QString& destType) const
{
    return FFactory.CreateDestObjectAs<TUIPackage>(destType, SessionRoles::DestUIPackage);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewDestController(const QString& destType) const
{
    return FFactory.CreateDestObjectAs<TDataConvertController>(destType, SessionRoles::DestController);
}

// One-to-one shows the source type's own package. N-to-one builds the packages for the set's base
// type and wraps them in a set package. Every other kind raises.
std::unique_ptr<TUIPackage> TWizardObjectFactory::NewSourceAreaUIPackage(const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne())
        return NewShowSourceUIPackage(options.SourceType());
    if (options.IsNToOne()) {
        const QString base = TConvertTypeOptions::BaseTypeOfSet(options.SourceType());
        auto first = NewShowSourceUIPackage(base);
        // A package that is not a TSourceUIPackage makes the cast give null and keeps its
        // ConvertTypeName; a TSourceUIPackage is marked as part of an N-to-one set.
        if (auto* source = dynamic_cast<TSourceUIPackage*>(first.get()))
            source->ConvertTypeName = SourceSetTypes::NToOne;
        // The set-choice package comes first and the show-source package second; this is the order
        // TNItemSourceSetUIPackage takes them in.
        return std::make_unique<TNItemSourceSetUIPackage>(NewSourceSetChoiceUIPackage(base), std::move(first));
    }
    RaiseConvertTypeError(QStringLiteral("NewSourceAreaUIPackage"), options);
}

// The destination side is the same for one-to-one and N-to-one: the destination type's own
// package. N-to-N raises.
std::unique_ptr<TUIPackage> TWizardObjectFactory::NewDestAreaUIPackage(const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne() || options.IsNToOne())
        return NewDestUIPackage(options.DestType());
    RaiseConvertTypeError(QStringLiteral("NewDestAreaUIPackage"), options);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewSourceSetController(
    const TConvertTypeOptions& options) const
{
    // One source controller is wrapped so that a single item looks like a set to the rest of the
    // session.
    if (options.IsOneToOne())
        return std::make_unique<T1ItemSourceSetController>(NewSourceController(options.SourceType()));
    if (options.IsNToOne()) {
        const QString base = TConvertTypeOptions::BaseTypeOfSet(options.SourceType());
        // N-to-one pairs the base type's set-choice controller with a source controller of that
        // same base type, not of the set type.
        return std::make_unique<TNItemSourceSetController>(NewSourceSetChoiceController(base),
                                                           NewSourceController(base));
    }
    RaiseConvertTypeError(QStringLiteral("NewSourceSetController"), options);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewDestSetController(
    const TConvertTypeOptions& options) const
{
    // Even for N-to-one, the destination gets a one-item set controller, because the N items all
    // convert into one destination.
    if (options.IsOneToOne() || options.IsNToOne())
        return std::make_unique<T1ItemDestSetController>(NewDestController(options.DestType()));
    RaiseConvertTypeError(QStringLiteral("NewDestSetController"), options);
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewExecuteUIPackage(const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne())
        return std::make_unique<TConvertExecuteUIPackage>();
    // Unlike the area and set methods, the execute package and controller also accept N-to-N.
    if (options.IsNToOne() || options.IsNToN())
        return std::make_unique<TNItemConvertExecuteUIPackage>();
    RaiseConvertTypeError(QStringLiteral("NewExecuteUIPackage"), options);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewExcuteController(
    const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne())
        return std::make_unique<TConvertSessionExecuteController>();
    if (options.IsNToOne() || options.IsNToN())
        return std::make_unique<TNItemConvertSessionExecuteController>();
    RaiseConvertTypeError(QStringLiteral("NewExcuteController"), options);
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewItemMapUIPackage(const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne() || options.IsNToOne())
        return std::make_unique<TPartUIPackage>();
    RaiseConvertTypeError(QStringLiteral("NewItemMapUIPackage"), options);
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewItemMapController(
    const TConvertTypeOptions& options) const
{
    if (options.IsOneToOne() || options.IsNToOne())
        return std::make_unique<TNullItemMapController>();
    // Here N-to-N and any other kind give null instead of raising, so callers must check the
    // result.
    return nullptr;
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewPreviewUIPackage(const QString& destType) const
{
    // Only the exact string "Table" gets a grid preview. Any other destination type, including an
    // unknown one, gets a plain part and raises nothing.
    if (destType == QLatin1String("Table"))
        return std::make_unique<TGridPreviewUIPackage>();
    return std::make_unique<TPartUIPackage>();
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewPreviewController(const QString& destType) const
{
    if (destType == QLatin1String("Table"))
        return std::make_unique<TGridPreviewController>();
    return std::make_unique<TNullPreviewController>();
}

std::unique_ptr<TUIPackage> TWizardObjectFactory::NewFieldMapUIPackage(const QString& destType) const
{
    // The two set destinations get a plain part. Every other type gets the field-map package
    // created by its registered name.
    if (destType == QLatin1String("MongoCollectionSet") || destType == QLatin1String("TableSet"))
        return std::make_unique<TPartUIPackage>();
    return CreateAs<TUIPackage>(QStringLiteral("UFieldMapUIPackage.TFieldMapUIPackage"));
}

std::unique_ptr<TDataConvertController> TWizardObjectFactory::NewFieldMapController(
    const TConvertTypeOptions& options) const
{
    // Unlike NewFieldMapUIPackage, this raises for a destination type other than "Table" or the
    // two set types.
    if (options.DestType() == QLatin1String("Table"))
        return CreateAs<TDataConvertController>(QStringLiteral("UTableFieldMapController.TTableFieldMapController"));
    if (options.DestType() == QLatin1String("MongoCollectionSet") || options.DestType() == QLatin1String("TableSet"))
        return std::make_unique<TNullFieldMapController>();
    RaiseConvertTypeError(QStringLiteral("NewFieldMapController"), options);
}

std::unique_ptr<TConvertUIPackage> TWizardObjectFactory::NewConvertUIPackage(const TConvertTypeOptions& options) const
{
    // N-to-N is rejected before any part is built. Some part builders would accept it while others
    // raise, so checking first avoids building half a package.
    if (options.IsNToN())
        RaiseConvertTypeError(QStringLiteral("NewConvertUIPackage"), options);
    // Each slot is filled from the same options. If a later builder throws, the unique_ptr frees
    // the package and the parts already set in it.
    auto package = std::make_unique<TConvertUIPackage>();
    package->SetPart(TConvertUIPackage::Source, NewSourceAreaUIPackage(options));
    package->SetPart(TConvertUIPackage::Dest, NewDestAreaUIPackage(options));
    package->SetPart(TConvertUIPackage::ItemMap, NewItemMapUIPackage(options));
    package->SetPart(TConvertUIPackage::FieldMap, NewFieldMapUIPackage(options.DestType()));
    package->SetPart(TConvertUIPackage::Preview, NewPreviewUIPackage(options.DestType()));
    package->SetPart(TConvertUIPackage::RowsSelect, std::make_unique<TConvertRowsSelectUIPackage>());
    package->SetPart(TConvertUIPackage::Execute, NewExecuteUIPackage(options));
    package->SetPart(TConvertUIPackage::Misc, std::make_unique<TConvertMiscUIPackage>());
    return package;
}

std::unique_ptr<TWizardDlg> TWizardObjectFactory::CreateWizardDialog(const QString& itemType,
                                                                     const QString& dialogName) const
{
    const TWizardDialogChoice choice = FFactory.GetWizardDialogChoice(itemType, dialogName);
    // For example, FormClass "TOutputDlg" becomes "OutputDlg", and that is qualified into the name
    // the page was registered under.
    const QString name = choice.FormClass.mid(1);  // without the leading "T"
    auto form = CreateAs<TWizardDlg>(TConvertSessionObjectFactory::QualifiedClassName(name));
    // An empty mask skips SetFileMask, so the page keeps its own mask; pages other than folder
    // pages ignore the call anyway.
    if (!choice.FileMask.isEmpty())
        form->SetFileMask(choice.FileMask);
    return form;
}

std::unique_ptr<TWizardDlg> TWizardObjectFactory::TryCreateWizardDialog(const QString& itemType,
                                                                        const QString& dialogName) const
{
    // Only the choice lookup is tested here. An exception from creating the page in
    // CreateWizardDialog still reaches the caller.
    try {
        // The result is discarded; the choice is looked up again inside CreateWizardDialog.
        FFactory.GetWizardDialogChoice(itemType, dialogName);
    } catch (const Exception&) {
        return nullptr;
    }
    return CreateWizardDialog(itemType, dialogName);
}
