// SPDX-License-Identifier: MIT
#include "UConvertMiscOptions.h"

namespace {
const QString KeyErrorsToAllow = QStringLiteral("ErrorsToAllow");
const QString KeyLogFile = QStringLiteral("LogFile");
}  // namespace

void TConvertMiscOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // 0 is written and read back as 0, meaning no limit. Only a file without the key loads as 50.
    ini.WriteInteger(section, KeyErrorsToAllow, FErrorsToAllow);
    ini.WriteString(section, KeyLogFile, FLogFile);
}

void TConvertMiscOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    FErrorsToAllow = ReadSessionInteger(ini, section, KeyErrorsToAllow, DefaultErrorsToAllowOnLoad);
    FLogFile = ReadSessionString(ini, section, KeyLogFile);
}

// A model of any other class is never equal, so comparing it with misc options gives false instead
// of failing.
bool TConvertMiscOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TConvertMiscOptions*>(&other);
    return o && FErrorsToAllow == o->FErrorsToAllow && FLogFile == o->FLogFile;
}
