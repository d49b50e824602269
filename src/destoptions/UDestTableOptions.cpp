// SPDX-License-Identifier: MIT
#include "UDestTableOptions.h"

#include "UException.h"
#include "ULoadType.h"

namespace {
// The ini key names of the section; Table is only read, as the fallback when DestTable is missing.
const QString KeyDestTable = QStringLiteral("DestTable");
const QString KeyTable = QStringLiteral("Table");
const QString KeyLoadType = QStringLiteral("LoadType");
const QString KeyUpdateKey = QStringLiteral("UpdateKey");
const QString KeySqlFile = QStringLiteral("SaveToSqlFile");
const QString KeySqlEncoding = QStringLiteral("SqlToSqlEncoding");
}  // namespace

void TDestTableOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, KeyDestTable, TableName);
    ini.WriteInteger(section, KeyLoadType, LoadTypeForSave(LoadType));
    // The update key is saved only for the modes that use a key, so an Append or Replace session
    // leaves no UpdateKey entry.
    if (LoadTypeUsesKey(LoadType))
        ini.WriteString(section, KeyUpdateKey, UpdateKey);
    ini.WriteString(section, KeySqlFile, SqlFile);
    ini.WriteString(section, KeySqlEncoding, SqlEncoding);
}

void TDestTableOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    TableName = ReadSessionStringOrLegacy(ini, section, KeyDestTable, KeyTable);
    // A mode that is none of the four would run as another one: it is refused.
    const QString loadType = ReadSessionString(ini, section, KeyLoadType).trimmed();
    // An empty text counts as known and reads as 0; any other text must convert with toInt, so "x"
    // sets known to false and is refused.
    bool known = loadType.isEmpty();
    const int value = known ? 0 : loadType.toInt(&known);
    // A number that converts but names no mode, such as 7, gives an empty text from
    // LoadTypeFromInt and is refused as well, with the file name in the message.
    if (!known || LoadTypeFromInt(value).isEmpty())
        throw Exception(ini.FileName() + QStringLiteral(": LoadType=") + loadType
                        + QStringLiteral(" is none of 0 (Append), 1 (Replace), 2 (Update), 3 (Upsert)."));
    // LoadTypeFromKey receives the current LoadType along with the checked number.
    LoadType = LoadTypeFromKey(value, LoadType);
    UpdateKey = ReadSessionString(ini, section, KeyUpdateKey);
    SqlFile = ReadSessionString(ini, section, KeySqlFile);
    SqlEncoding = ReadSessionString(ini, section, KeySqlEncoding);
}

bool TDestTableOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TDestTableOptions*>(&other);
    // Schema is compared too, though neither ini method saves or loads it.
    return o && Schema == o->Schema && TableName == o->TableName && LoadType == o->LoadType
        && UpdateKey == o->UpdateKey && SqlFile == o->SqlFile && SqlEncoding == o->SqlEncoding;
}
