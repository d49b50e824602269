// SPDX-License-Identifier: MIT
#include "UConvertRowsSelectOptions.h"

namespace {
const QString KeyLoadRowsType = QStringLiteral("LoadRowsType");
const QString KeyLoadRows = QStringLiteral("LoadRows");
const QString KeySkipRows = QStringLiteral("SkipRows");

// Goes through TIniFile::ReadString rather than the session reader, then trims the text and parses
// it. " 25 " gives 25; a missing, empty or non-numeric value such as "25x" gives 0.
int ReadOrdinaryInteger(const TMyIniFile& ini, const QString& section, const QString& key)
{
    bool ok = false;
    const int value = ini.TIniFile::ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? value : 0;
}
}  // namespace

void TConvertRowsSelectOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, KeyLoadRowsType, FLoadRowsType);
    ini.WriteInteger(section, KeyLoadRows, FLoadRows);
    ini.WriteInteger(section, KeySkipRows, FSkipRows);
}

void TConvertRowsSelectOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // A missing key leaves the type empty, and IsPart treats that as not "Part", so every row is
    // converted.
    FLoadRowsType = ini.TIniFile::ReadString(section, KeyLoadRowsType, QString());
    FLoadRows = ReadOrdinaryInteger(ini, section, KeyLoadRows);
    FSkipRows = ReadOrdinaryInteger(ini, section, KeySkipRows);
}

bool TConvertRowsSelectOptions::IsEqual(const TDataConvertModel& other) const
{
    // A model of any other class compares unequal. All three fields must match, including the
    // exact case of the type text.
    auto* o = dynamic_cast<const TConvertRowsSelectOptions*>(&other);
    return o && FLoadRowsType == o->FLoadRowsType && FLoadRows == o->FLoadRows && FSkipRows == o->FSkipRows;
}
