// SPDX-License-Identifier: MIT
#include "ULoadType.h"

namespace {
// The array position is the session-file integer, so this order must stay fixed.
const QString* const Names[] = {&LoadTypes::Append, &LoadTypes::Replace, &LoadTypes::Update, &LoadTypes::Upsert};
}

int LoadTypeToInt(const QString& loadType)
{
    // The comparison is case-sensitive, so "append" gives -1.
    for (int i = 0; i < 4; ++i)
        if (*Names[i] == loadType)
            return i;
    return -1;
}

QString LoadTypeFromInt(int value)
{
    return value >= 0 && value < 4 ? *Names[value] : QString();
}

QString LoadTypeFromKey(int value, const QString& current)
{
    const QString mode = LoadTypeFromInt(value);
    return mode.isEmpty() ? current : mode;
}

int LoadTypeForSave(QString& loadType)
{
    int value = LoadTypeToInt(loadType);
    if (value < 0) {
        // An unknown mode becomes Replace, both in the returned integer and in the caller's
        // string.
        loadType = LoadTypes::Replace;
        value = 1;
    }
    return value;
}

bool LoadTypeUsesKey(const QString& loadType)
{
    return loadType == LoadTypes::Update || loadType == LoadTypes::Upsert;
}
