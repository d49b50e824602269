// SPDX-License-Identifier: MIT
#include "UDestSchemaOptions.h"

void TDestSchemaOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, QStringLiteral("DestSchema"), FSchema);
}

void TDestSchemaOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // A session without a DestSchema value falls back to the legacy Schema key, so older ini files
    // keep their schema.
    FSchema = ReadSessionStringOrLegacy(ini, section, QStringLiteral("DestSchema"), QStringLiteral("Schema"));
}

bool TDestSchemaOptions::IsEqual(const TDataConvertModel& other) const
{
    // Equal only when other is schema options too and the schema texts match exactly, letter case
    // included.
    auto* o = dynamic_cast<const TDestSchemaOptions*>(&other);
    return o && FSchema == o->FSchema;
}
