// SPDX-License-Identifier: MIT
#include "UFieldKindTypeMap.h"

#include "UAppSettings.h"
#include "UDBKinds.h"

void TFieldKindTypeMap::SetDBType(const QString& dbKind)
{
    const TDBKind* kind = FindDBKind(dbKind);
    // FSelected lets MapType and SelectedTable tell no kind apart from a kind whose table is
    // empty.
    FSelected = kind != nullptr;
    FTable = kind ? kind->TypeMap : TStringList();
}

QString TFieldKindTypeMap::MapType(const QString& kindName) const
{
    if (!FSelected)
        return QString();
    // "ftFMTBcd(20,2)" lowers to "ftfmtbcd(20,2)" and splits into "fmtbcd" and "(20,2)"; with the
    // Postgres table it maps to "numeric(20,2)".
    QString key = kindName.toLower();
    // A decimal's digits come with its kind: "ftFMTBcd(20,2)".
    QString size;
    const qsizetype open = key.indexOf(QLatin1Char('('));
    if (open >= 0) {
        size = key.mid(open);
        key.truncate(open);
    }
    key.remove(QStringLiteral("ft"));
    // The user-wide default replaces the table's entry whole, and no size is appended to it.
    if (key == QLatin1String("string")) {
        const QString defaultType = GetDefaultFieldType();
        if (!defaultType.isEmpty())
            return defaultType;
    }
    if (FTable.IndexOfName(key) >= 0)
        return FTable.Values(key) + size;
    // The fallback type is returned without the size.
    return FTable.Values(QStringLiteral("unknown"));
}
