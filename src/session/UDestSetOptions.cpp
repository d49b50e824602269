// SPDX-License-Identifier: MIT
#include "UDestSetOptions.h"

// Takes ownership of destOptions. DestOptions() dereferences it without a check, so the caller
// must pass a non-null object.
TDestSetOptions::TDestSetOptions(const QString& destType, std::unique_ptr<TDestOptions> destOptions)
    : FDestType(destType), FDestOptions(std::move(destOptions))
{
}

TDestSetOptions::~TDestSetOptions() = default;

T1ItemDestSetOptions::T1ItemDestSetOptions(const QString& destType, std::unique_ptr<TDestOptions> destOptions)
    : TDestSetOptions(destType, std::move(destOptions))
{
}

void T1ItemDestSetOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // Only the destination options are saved, into the same section; the set adds no keys of its
    // own.
    DestOptions().SaveToIni(ini, section);
}

void T1ItemDestSetOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    DestOptions().LoadFromIni(ini, section);
    // Refresh runs only after the whole load succeeds; a parse error thrown by LoadFromIni skips
    // it.
    DestOptions().Refresh();
}

bool T1ItemDestSetOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const T1ItemDestSetOptions*>(&other);
    // Equal only to another one-item set whose destination options compare equal; destType is not
    // compared.
    return o && DestOptions().IsEqual(o->DestOptions());
}

TNItemDestSetOptions::TNItemDestSetOptions(const QString& destType, std::unique_ptr<TDestOptions> destOptions,
                                           std::unique_ptr<TDestSetContainOptions> containOptions)
    : TDestSetOptions(destType, std::move(destOptions)), FContainOptions(std::move(containOptions))
{
}

TNItemDestSetOptions::~TNItemDestSetOptions() = default;

// Saving, loading, comparing and SetItems all go to the contain options alone; the destination
// options take no part in them.
void TNItemDestSetOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    FContainOptions->SaveToIni(ini, section);
}

void TNItemDestSetOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    FContainOptions->LoadFromIni(ini, section);
}

bool TNItemDestSetOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TNItemDestSetOptions*>(&other);
    return o && FContainOptions->IsEqual(*o->FContainOptions);
}

void TNItemDestSetOptions::SetItems(const QStringList& items)
{
    FContainOptions->SetItems(items);
}
