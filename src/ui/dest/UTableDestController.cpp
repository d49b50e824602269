// SPDX-License-Identifier: MIT
#include "UTableDestController.h"

#include "UDBDictionary.h"
#include "UDBGlobalStore.h"
#include "UDBObjectFactory.h"
#include "UDestTableView.h"
#include "UImportDefaults.h"
#include "USchemaScanDialog.h"
#include "USourceSetOptions.h"
#include "USqlForm.h"
#include "UTableDestOptions.h"
#include "UTableDestUIPackage.h"

#include <QApplication>

namespace {

// Throws instead of returning null, so view creation, table proposal and "View" all stop with "No
// target database" when no target is set.
TDBObjectFactory& TargetFactory()
{
    TDBObjectFactory* factory = TDBGlobalStore::TargetDBObjectFactory();
    if (!factory)
        throw Exception(QStringLiteral("No target database"));
    return *factory;
}

}  // namespace

// A null set also clears the source, through the virtual SetSourceOptions.
void TDestController::SetSourceSet(TSourceSetOptions* sourceSet)
{
    FSourceSet = sourceSet;
    SetSourceOptions(sourceSet ? &sourceSet->SourceOptions() : nullptr);
}

// Changes to any part other than the source are ignored here.
void TDestController::PartChanged(TChangedPart part)
{
    if (part == TChangedPart::Source)
        SourceChanged();
}

// SetView takes ownership of the view; FView keeps a plain pointer for later calls.
void TDestSchemaController::CreateView()
{
    auto* controls = UICast<TDestSchemaUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TDestSchemaView>(*controls, TargetFactory().GetDictionary());
    FView = view.get();
    SetView(std::move(view));
}

TDestSchemaOptions& TDestSchemaController::SchemaOptions() const
{
    return *UICast<TDestSchemaOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

// The schema is selected between DisableEvents and EnableEvents.
void TDestSchemaController::UpdateView()
{
    FView->DisableEvents();
    FView->SelectSchema(SchemaOptions().Schema());
    FView->EnableEvents();
}

void TDestSchemaController::UpdateOptions()
{
    SchemaOptions().SetSchema(FView->Schema());
}

// SetSourceOptions forwards only while a view exists, so a source set earlier is handed to the
// view here.
void TDestTableController::CreateView()
{
    auto* controls = UICast<TDestTableUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TDestTableView>(*controls, TargetFactory());
    FView = view.get();
    SetView(std::move(view));
    FView->SetSource(FSource);
}

TDestTableOptions& TDestTableController::TableOptions() const
{
    return *UICast<TDestTableOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

// The schema is set before the table is selected, since the schema decides which tables the table
// box lists.
void TDestTableController::UpdateView()
{
    const TDestTableOptions& options = TableOptions();
    FView->DisableEvents();
    FView->SetSchema(options.Schema);
    FView->SelectTable(options.TableName);
    FView->SelectLoadType(options.LoadType);
    FView->SelectUpdateKey(options.UpdateKey);
    FView->EnableEvents();
}

// The schema is not written here; the schema controller keeps it.
void TDestTableController::UpdateOptions()
{
    TDestTableOptions& options = TableOptions();
    options.TableName = FView->TableName();
    options.LoadType = FView->LoadType();
    options.UpdateKey = FView->UpdateKey();
}

// Stores the source even without a view; CreateView passes it on later.
void TDestTableController::SetSourceOptions(TSourceOptions* source)
{
    FSource = source;
    if (FView)
        FView->SetSource(source);
}

void TDestTableController::SetSchema(const TDestSchemaOptions& schema)
{
    if (FView)
        FView->SetSchema(schema.Schema());
}

// Does nothing until both a view and a source exist; FindTable searches the view's current schema
// for the source item's name, and the view gets what it returns.
void TDestTableController::ProposeTable()
{
    if (FView && FSource)
        FView->ProposeTable(
            TImportDefaults(TargetFactory()).FindTable(FView->CurrentSchema(), FSource->ItemName()));
}

// KeepSubController keeps ownership and returns a plain pointer, so FSchema and FTable live as
// long as this controller.
TTableDestController::TTableDestController()
    : FSchema(KeepSubController(std::make_unique<TDestSchemaController>())),
      FTable(KeepSubController(std::make_unique<TDestTableController>()))
{
    // The schema decides which tables the table box lists; a change of the
    // table part refreshes the destination (its structure is read from the
    // database) and goes on to the parts that depend on it.
    FSchema->SetOnChange([this](TDataConvertController*) { FTable->SetSchema(FSchema->SchemaOptions()); });
    // Any table change is passed on as a change of this whole part.
    FTable->SetOnChange([this](TDataConvertController*) { ViewChanged(nullptr); });
}

// The base stores the options first; each sub-controller then gets its own part of the
// TTableDestOptions.
void TTableDestController::SetOptions(TDataConvertModel* options)
{
    TDestController::SetOptions(options);
    FDestOptions = UICast<TTableDestOptions>(options, QStringLiteral("TDataConvertModel"));
    FSchema->SetOptions(&FDestOptions->SchemaOptions());
    FTable->SetOptions(&FDestOptions->TableOptions());
}

// The table controller gets the source only after InitUI, so a view created there also gets it,
// not only the stored pointer.
void TTableDestController::InitUIForSubControllers()
{
    auto* package = UICast<TTableDestUIPackage>(Package(), QStringLiteral("TUIPackage"));
    FSchema->InitUI(&package->Schema());
    FTable->InitUI(&package->Table());
    FTable->SetSourceOptions(SourceOptions());
}

void TTableDestController::SourceChanged()
{
    FTable->ProposeTable();
}

// Returns true only when a pass was run; false without a source set or when NeedsScan finds
// nothing to read.
bool TTableDestController::PageOpening()
{
    // Before the field map lists the columns, members of late records become
    // columns too. The pass over every record runs as the page opens, not at
    // every change on the source page: a large file is not read whole while
    // the user picks its node, nor when the wizard is cancelled.
    if (!SourceSet() || !TImportDefaults::NeedsScan(*SourceSet()))
        return false;
    // The active window parents the dialog; without one, it opens with no parent.
    ScanSourceRecords(QApplication::activeWindow(), *SourceSet());
    return true;
}

// The table name is trimmed before building the query, the schema is used as stored; the form runs
// modally and is destroyed on return.
void TTableDestController::ShowTargetData()
{
    TDBObjectFactory& factory = TargetFactory();
    const TDestTableOptions& table = FDestOptions->TableOptions();
    TSqlForm form;
    form.SetFactory(&factory);
    form.SetSqlText(factory.GetDictionary().SelectAllSQL(table.Schema, table.TableName.trimmed()));
    form.RunModal();
}
