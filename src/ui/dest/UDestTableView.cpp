// SPDX-License-Identifier: MIT
#include "UDestTableView.h"

#include "UCreateTableDlg.h"
#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UGuarded.h"
#include "UImportDefaults.h"
#include "ULoadType.h"
#include "USourceTableProposal.h"
#include "UTableDestUIPackage.h"
#include "UTargetMessage.h"
#include "UWaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The index of the entry equal to the name, letter case ignored; -1 when none.
int EntryOf(const QComboBox* box, const QString& name)
{
    // Scans in list order and returns the first match, so of two entries that differ only in
    // letter case the earlier one wins; callers pass the -1 straight to setCurrentIndex, which
    // leaves nothing selected.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

}  // namespace

// FDefaultSchema stays empty for a database without schemas, so SelectSchema then has no fallback
// name.
TDestSchemaView::TDestSchemaView(TDestSchemaUIPackage& controls, TDBDictionary& dictionary)
    : FControls(controls), FDefaultSchema(dictionary.SupportsSchemas() ? dictionary.GetDefaultSchema() : QString())
{
    const bool schemas = dictionary.SupportsSchemas();
    FControls.lblDestSchema->setVisible(schemas);
    FControls.cbbDestSchema->setVisible(schemas);
    {
        // The blocker keeps the refill and the first selection from raising OnChange, so building
        // the view reports no change; it goes out of scope before the handler is registered.
        const QSignalBlocker blocker(FControls.cbbDestSchema);
        FControls.cbbDestSchema->clear();
        FControls.cbbDestSchema->addItems(dictionary.GetSchemas()->List());
        SelectSchema(FDefaultSchema);
    }
    RegisterEvent(FControls.cbbDestSchema, QStringLiteral("OnChange"), [this](QObject* sender) {
        const TWaitCursor wait;
        DoChange(sender);
    });
}

void TDestSchemaView::SelectSchema(const QString& schema)
{
    // A session without a schema goes to the default one, as it would run.
    const QString name = schema.isEmpty() ? FDefaultSchema : schema;
    QComboBox* box = FControls.cbbDestSchema;
    // With entries "sales" and "hr", the name "dbo" matches nothing and falls back to index 0,
    // "sales"; an empty name with an empty default, or an empty box, keeps -1 and leaves nothing
    // selected.
    int index = EntryOf(box, name);
    if (index < 0 && !name.isEmpty() && box->count() > 0)
        index = 0;
    box->setCurrentIndex(index);
}

QString TDestSchemaView::Schema() const
{
    return FControls.cbbDestSchema->currentText();
}

TDestTableView::TDestTableView(TDestTableUIPackage& controls, TDBObjectFactory& factory)
    : FControls(controls), FDictionary(factory.GetDictionary()),
      FCreator(std::make_unique<TDestTableCreator>(factory))
{
    // The dialog opens after the press has returned (a screen reader's press is not held while it is open).
    RegisterEvent(FControls.btnNewTable, QStringLiteral("OnClick"), [this](QObject*) {
        // NewTable is posted to the event loop with the button as context, so Qt drops the call if
        // the button is destroyed first; RunGuarded wraps the whole creation.
        QMetaObject::invokeMethod(FControls.btnNewTable, [this] { RunGuarded([this] { NewTable(); }); },
                                  Qt::QueuedConnection);
    });
    RegisterEvent(FControls.btnRefreshTables, QStringLiteral("OnClick"), [this](QObject*) { RefreshTables(); });
    // The update keys are refilled before DoChange, so anything reacting to the change already
    // sees the new table's keys.
    RegisterEvent(FControls.cbbDestTable, QStringLiteral("OnChange"), [this](QObject* sender) {
        FillUpdateKeys();
        DoChange(sender);
    });
    RegisterEvent(FControls.cbbLoadType, QStringLiteral("OnChange"), [this](QObject* sender) {
        UpdateKeyVisibility();
        DoChange(sender);
    });
    RegisterEvent(FControls.cbbUpdateKey, QStringLiteral("OnChange"));
    // The schema must be set before FillTables, which lists the tables of FSchema.
    FSchema = FDictionary.GetDefaultSchema();
    FillTables();
    UpdateKeyVisibility();
}

TDestTableView::~TDestTableView()
{
    // FDialog is a QPointer, so it is null when the page already deleted the dialog, and deleting
    // null does nothing.
    delete FDialog.data();
}

void TDestTableView::SetSource(TSourceOptions* source)
{
    // The proposal is owned here and rebuilt on each call; the creator only gets its raw pointer,
    // which stays valid until the next SetSource or destruction, and a null source clears both.
    FProposal = source ? std::make_unique<TSourceTableProposal>(*source) : nullptr;
    FCreator->SetSource(FProposal.get());
}

void TDestTableView::FillTables()
{
    // With signals blocked, clearing and refilling raise no OnChange, and index -1 leaves no table
    // chosen.
    const QSignalBlocker blocker(FControls.cbbDestTable);
    FControls.cbbDestTable->clear();
    FControls.cbbDestTable->addItems(FDictionary.GetTables(FSchema)->List());
    FControls.cbbDestTable->setCurrentIndex(-1);
}

void TDestTableView::SelectTable(const QString& name)
{
    {
        const QSignalBlocker blocker(FControls.cbbDestTable);
        FControls.cbbDestTable->setCurrentIndex(EntryOf(FControls.cbbDestTable, name));
    }
    // The blocker suppressed OnChange, so the keys are refilled here instead of by the handler.
    FillUpdateKeys();
}

void TDestTableView::FillUpdateKeys()
{
    QComboBox* keys = FControls.cbbUpdateKey;
    const QSignalBlocker blocker(keys);
    keys->clear();
    keys->setEditText(QString());
    const QString table = TableName();
    // When no table is chosen, the key list stays empty.
    if (FControls.cbbDestTable->currentIndex() < 0)
        return;
    keys->addItems(TImportDefaults::UpdateKeyCandidates(FDictionary, FSchema, table));
    // The index is reset and the edit text cleared again, so adding the candidates leaves no key
    // preselected.
    keys->setCurrentIndex(-1);
    keys->setEditText(QString());
}

void TDestTableView::UpdateKeyVisibility()
{
    const QString type = FControls.cbbLoadType->currentText();
    // The comparison is exact and case-sensitive against the box's text.
    const bool visible = type == QLatin1String("Update") || type == QLatin1String("Upsert");
    FControls.lblUpdateKey->setVisible(visible);
    FControls.cbbUpdateKey->setVisible(visible);
}

void TDestTableView::SetSchema(const QString& schema)
{
    // An unchanged schema skips the refill, so the chosen table is kept as it is.
    if (schema == FSchema)
        return;
    FSchema = schema;
    // The name is read before FillTables clears the box, and SelectTable then restores it only if
    // the new schema has a table of that name, letter case ignored.
    const QString table = TableName();
    FillTables();
    SelectTable(table);
}

void TDestTableView::ProposeTable(const QString& name)
{
    SelectTable(name);
    if (FControls.cbbDestTable->currentIndex() >= 0)
        DoChange(FControls.cbbDestTable);
}

void TDestTableView::SelectLoadType(const QString& loadType)
{
    FControls.cbbLoadType->setCurrentIndex(FControls.cbbLoadType->findText(loadType));
    UpdateKeyVisibility();
}

void TDestTableView::SelectUpdateKey(const QString& key)
{
    QComboBox* keys = FControls.cbbUpdateKey;
    keys->setCurrentIndex(EntryOf(keys, key));
    // When the key is not an entry, any leftover edit text is cleared as well.
    if (keys->currentIndex() < 0)
        keys->setEditText(QString());
}

QString TDestTableView::TableName() const
{
    return FControls.cbbDestTable->currentText();
}

QString TDestTableView::LoadType() const
{
    return FControls.cbbLoadType->currentText();
}

QString TDestTableView::UpdateKey() const
{
    return FControls.cbbUpdateKey->currentText();
}

bool TDestTableView::IsViewValid()
{
    // Focuses the faulty control, shows the message over its window and returns false, so each
    // check can return it directly; only the first failing check is reported.
    const auto refuse = [](QWidget* control, const QString& message) {
        control->setFocus();
        ShowTargetMessage(control->window(), message);
        return false;
    };
    if (TableName().trimmed().isEmpty())
        return refuse(FControls.cbbDestTable, QStringLiteral("select table name"));
    if (LoadType().trimmed().isEmpty())
        return refuse(FControls.cbbLoadType, QStringLiteral("select load type"));
    const QString type = LoadType();
    if ((type == QLatin1String("Update") || type == QLatin1String("Upsert")) && UpdateKey().isEmpty())
        return refuse(FControls.cbbUpdateKey, QStringLiteral("select update key"));
    return true;
}

void TDestTableView::NewTable()
{
    // The dialog is made once and reused, parented to the button's window; if that window deletes
    // it, the QPointer goes null and a fresh one is made here.
    if (!FDialog)
        FDialog = new TCreateTableDlg(FControls.btnNewTable->window());
    // The creator gets the view and schema again on every press, since the dialog or the schema
    // may have changed since the last one.
    FCreator->SetView(FDialog.data());
    FCreator->SetSchema(FSchema);
    // An update key chosen before the table exists is the new table's primary key.
    FCreator->SetKeyMember(LoadTypeUsesKey(LoadType()) ? UpdateKey().trimmed() : QString());
    // A cancelled or failed creation leaves the lists untouched.
    if (!FCreator->CreateTable())
        return;
    // The list is refilled so the new table is among the entries before it is selected by the
    // creator's name.
    FillTables();
    SelectTable(FCreator->GetTableName());
    // Choosing the table offered its keys afresh: the one just made stays chosen.
    const QString key = FCreator->Command().KeyField();
    if (!key.isEmpty())
        SelectUpdateKey(key);
    DoChange(FControls.btnNewTable);
}

void TDestTableView::RefreshTables()
{
    // As in SetSchema, the chosen name is read before the refill and restored afterwards when it
    // still exists.
    const QString table = TableName();
    FillTables();
    SelectTable(table);
}
