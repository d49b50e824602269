// SPDX-License-Identifier: MIT
#include "USourceSetOptions.h"

#include "UException.h"
#include "UFileSourceOptions.h"
#include "ULog.h"

// The set owns the source options for its lifetime.
TSourceSetOptions::TSourceSetOptions(const QString& sourceType, std::unique_ptr<TSourceOptions> sourceOptions)
    : FSourceType(sourceType), FSourceOptions(std::move(sourceOptions))
{
}

TSourceSetOptions::~TSourceSetOptions() = default;

T1ItemSourceSetOptions::T1ItemSourceSetOptions(const QString& sourceType, std::unique_ptr<TSourceOptions> sourceOptions)
    : TSourceSetOptions(sourceType, std::move(sourceOptions))
{
}

void T1ItemSourceSetOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // One item writes only its source options, straight into the section.
    SourceOptions().SaveToIni(ini, section);
}

void T1ItemSourceSetOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // The source must name something before Refresh runs. An empty display name throws with the
    // file and section, so no columns are read from nothing.
    SourceOptions().LoadFromIni(ini, section);
    if (SourceOptions().GetDisplayName().isEmpty())
        throw Exception(QStringLiteral("Session file \"%1\" names no source file: the key \"SourceFile\" of section [%2] "
                                       "is missing or empty.").arg(ini.FileName(), section));
    SourceOptions().Refresh();
}

bool T1ItemSourceSetOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const T1ItemSourceSetOptions*>(&other);
    return o && SourceOptions().IsEqual(o->SourceOptions());
}

QString T1ItemSourceSetOptions::GetDescription() const
{
    return SourceOptions().GetDisplayName();
}

QString T1ItemSourceSetOptions::GetItemName(int index) const
{
    // The index is not used: a single-item set answers with its one source's name for every index.
    return SourceOptions().GetDisplayName();
}

TNItemSourceSetOptions::TNItemSourceSetOptions(const QString& sourceType, const QString& setType,
                                               std::unique_ptr<TSourceOptions> sourceOptions,
                                               std::unique_ptr<TSourceSetChoiceOptions> choiceOptions)
    : TSourceSetOptions(sourceType, std::move(sourceOptions)), FSetType(setType), FChoiceOptions(std::move(choiceOptions))
{
    // The set type is passed on at construction, so the source options agree with the set from the
    // start.
    SourceOptions().SetSetType(setType);
}

TNItemSourceSetOptions::~TNItemSourceSetOptions() = default;

void TNItemSourceSetOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // The choice options and the source options share one section, choice options first.
    FChoiceOptions->SaveToIni(ini, section);
    SourceOptions().SaveToIni(ini, section);
}

void TNItemSourceSetOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    FChoiceOptions->LoadFromIni(ini, section);
    // NToOne always loads the source options. NToN loads them only when "MapColumns=" appears
    // anywhere in the session file's text, not just this section. Any other type skips them.
    bool loadSource = FSetType == SourceSetTypes::NToOne;
    if (FSetType == SourceSetTypes::NToN)
        loadSource = ReadSessionFileText(ini.FileName()).contains(QLatin1String("MapColumns="));
    if (loadSource)
        SourceOptions().LoadFromIni(ini, section);
    // The set name is applied before SetSourceName so that, for NToOne, the item name already
    // comes from the folder.
    NameSourceAfterSet();
    // A set without items has nothing to sample; the run then finds no item.
    const QString first = FChoiceOptions->FirstItemName();
    if (first.isEmpty())
        return;
    SourceOptions().SetSourceName(first);
    // The first file only lends the session its columns; a broken one fails
    // its own item at run time, like any other file of the set.
    try {
        SourceOptions().Refresh();
    } catch (const std::exception& e) {
        TLog::Global().Debug(QStringLiteral("TNItemSourceSetOptions.LoadFromIni, ") + first + QStringLiteral(": ")
                             + ExceptionMessage(e));
    }
}

bool TNItemSourceSetOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TNItemSourceSetOptions*>(&other);
    // Equal only when both the item lists' options and the source options are equal.
    return o && FChoiceOptions->IsEqual(*o->FChoiceOptions) && SourceOptions().IsEqual(o->SourceOptions());
}

void TNItemSourceSetOptions::Refresh()
{
    // Reloads the item list and reapplies the set name; the source's columns are not re-read here.
    FChoiceOptions->Refresh();
    NameSourceAfterSet();
}

// For types other than NToOne the set name becomes "", and SetSetName then leaves the current item
// name as it is.
void TNItemSourceSetOptions::NameSourceAfterSet()
{
    // Every file goes to one table: the folder names it, not its first file.
    SourceOptions().SetSetName(FSetType == SourceSetTypes::NToOne ? FChoiceOptions->SetName() : QString());
}

QString TNItemSourceSetOptions::GetDescription() const
{
    return FChoiceOptions->GetDescription();
}

void TNItemSourceSetOptions::FinishItems(const QStringList& convertedItems)
{
    // Only the items that converted are handed to the choice options after the run.
    FChoiceOptions->AfterRun(convertedItems);
}

void TNItemSourceSetOptions::SelectItem(int index)
{
    // For NToN without MapColumns the selection is cleared, so each item's own columns get
    // selected (PrepareConvert selects all when empty). With MapColumns or NToOne the selection
    // carries over to the next item.
    FChoiceOptions->ConfigureItem(SourceOptions(), index);
    if (FSetType == SourceSetTypes::NToN && !SourceOptions().MapColumns())
        SourceOptions().ClearSelection();
    // Re-reads columns and sample rows from the item just configured.
    SourceOptions().Refresh();
}

int TNItemSourceSetOptions::GetItemCount() const
{
    // The count and names come from the choice options; the source options hold only the current
    // item.
    return FChoiceOptions->ItemCount();
}

QString TNItemSourceSetOptions::GetItemName(int index) const
{
    return FChoiceOptions->ItemName(index);
}
