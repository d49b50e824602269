// SPDX-License-Identifier: MIT
#include "UConvertTypeOptions.h"

namespace {
// Key names of the session file; SaveToIni writes all four and LoadFromIni reads them from the
// same section.
const QString KeyConvertType = QStringLiteral("ConvertType");
const QString KeySourceType = QStringLiteral("SourceType");
const QString KeyDestType = QStringLiteral("DestType");
const QString KeySourceStoreType = QStringLiteral("SourceStoreType");
const QString SetWord = QStringLiteral("Set");
}  // namespace

// The search for "To" is case-sensitive and takes the first match: "JsonToTable" has it at 4,
// giving "Json" and mid(6) = "Table".
void TConvertTypeOptions::SplitConvertType(const QString& convertType, QString& sourceType, QString& destType)
{
    const int at = convertType.indexOf(QLatin1String("To"));
    // Without "To" both outputs are cleared, so a caller never keeps values from before the call.
    if (at < 0) {
        sourceType.clear();
        destType.clear();
        return;
    }
    sourceType = convertType.left(at);
    destType = convertType.mid(at + 2);
}

// FSourceStoreType stays empty; only the three names derived from the convert type are set.
std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromConvertType(const QString& convertType)
{
    auto result = std::make_unique<TConvertTypeOptions>();
    result->FConvertType = convertType;
    SplitConvertType(convertType, result->FSourceType, result->FDestType);
    return result;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateFromSessionFile(const QString& fileName)
{
    // FindSectionOfFile raises when the file cannot be read; a file with no marker gives an empty
    // section, so nothing is loaded and the empty types lead to the null return below.
    const QString section = FindSectionOfFile(fileName);
    auto result = std::make_unique<TConvertTypeOptions>();
    if (!section.isEmpty()) {
        const TMyIniFile ini(fileName);
        result->LoadFromIni(ini, section);
    }
    if (result->FSourceType.isEmpty() || result->FDestType.isEmpty())
        return nullptr;
    return result;
}

std::unique_ptr<TConvertTypeOptions> TConvertTypeOptions::CreateCopy(const TConvertTypeOptions& other)
{
    auto result = std::make_unique<TConvertTypeOptions>();
    result->FConvertType = other.FConvertType;
    result->FSourceType = other.FSourceType;
    result->FDestType = other.FDestType;
    result->FSourceStoreType = other.FSourceStoreType;
    // Only missing types are filled from ConvertType: a copy of SourceType "JsonSet", DestType ""
    // and ConvertType "JsonToTable" keeps "JsonSet" and gets DestType "Table".
    if (result->FSourceType.isEmpty() || result->FDestType.isEmpty()) {
        QString source, dest;
        SplitConvertType(result->FConvertType, source, dest);
        if (result->FSourceType.isEmpty())
            result->FSourceType = source;
        if (result->FDestType.isEmpty())
            result->FDestType = dest;
    }
    return result;
}

void TConvertTypeOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // Empty values are written as well, so a later load reads the same four values back.
    ini.WriteString(section, KeyConvertType, FConvertType);
    ini.WriteString(section, KeySourceType, FSourceType);
    ini.WriteString(section, KeyDestType, FDestType);
    ini.WriteString(section, KeySourceStoreType, FSourceStoreType);
}

void TConvertTypeOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    FConvertType = ReadSessionString(ini, section, KeyConvertType);
    FSourceType = ReadSessionString(ini, section, KeySourceType);
    FDestType = ReadSessionString(ini, section, KeyDestType);
    FSourceStoreType = ReadSessionString(ini, section, KeySourceStoreType);
}

bool TConvertTypeOptions::IsEqual(const TDataConvertModel& other) const
{
    // The cast gives null for an object of another class, which then compares as not equal.
    auto* o = dynamic_cast<const TConvertTypeOptions*>(&other);
    return o && FConvertType == o->FConvertType && FSourceType == o->FSourceType
        && FDestType == o->FDestType && FSourceStoreType == o->FSourceStoreType;
}

QString TConvertTypeOptions::GetDescription() const
{
    return QStringLiteral("ConvertType: %1, SourceType: %2, DestType: %3, SourceStoreType: %4")
        .arg(FConvertType, FSourceType, FDestType, FSourceStoreType);
}

bool TConvertTypeOptions::IsSetType(const QString& type)
{
    // Matches "Set" anywhere in the name with exact letter case: "JsonSet" is a set type,
    // "jsonset" is not.
    return type.contains(SetWord);
}

bool TConvertTypeOptions::HasTypes() const
{
    return !FSourceType.isEmpty() && !FDestType.isEmpty();
}

// The three kinds exclude each other; options whose source is not a set but whose destination is a
// set match none of them.
bool TConvertTypeOptions::IsOneToOne() const
{
    return HasTypes() && !IsSetType(FSourceType) && !IsSetType(FDestType);
}

bool TConvertTypeOptions::IsNToOne() const
{
    return HasTypes() && IsSetType(FSourceType) && !IsSetType(FDestType);
}

bool TConvertTypeOptions::IsNToN() const
{
    return HasTypes() && IsSetType(FSourceType) && IsSetType(FDestType);
}

QString TConvertTypeOptions::BaseTypeOfSet(const QString& type)
{
    // Everything from the first "Set" on is dropped: "JsonSet" has "Set" at 4 and gives "Json".
    const int at = type.indexOf(SetWord);
    return at < 0 ? type : type.left(at);
}

QString TConvertTypeOptions::SetNoun(const QString& setType)
{
    // The comparison is exact, so "tableset" falls through to "files".
    if (setType == QLatin1String("TableSet"))
        return QStringLiteral("tables");
    if (setType == QLatin1String("MongoCollectionSet"))
        return QStringLiteral("collections");
    return QStringLiteral("files");
}
