// SPDX-License-Identifier: MIT
#include "UFieldKindTypeMap.h"

#include "UAppSettings.h"
#include "UDBTypeNames.h"

namespace {
TStringList AccessTable()
{
    return TStringList(QStringList{
        QStringLiteral("integer=integer"),
        QStringLiteral("largeint=bigint"),
        QStringLiteral("fmtbcd=decimal"),
        QStringLiteral("bytes=longbinary"),
        QStringLiteral("boolean=yesno"),
        QStringLiteral("string=text(255)"),
        QStringLiteral("datetime=datetime"),
        QStringLiteral("date=date"),
        QStringLiteral("time=time"),
        QStringLiteral("timestamp=timestamp"),
        QStringLiteral("float=number"),
        QStringLiteral("blob=longbinary"),
        QStringLiteral("widestring=text(255)"),
        QStringLiteral("memo=memo"),
        QStringLiteral("adt=memo"),
        QStringLiteral("unknown=text(255)"),
    });
}
// The server's own names, which its table creator passes unchanged.
TStringList PostgresTable()
{
    return TStringList(QStringList{
        QStringLiteral("integer=integer"),
        QStringLiteral("largeint=bigint"),
        QStringLiteral("fmtbcd=numeric"),
        QStringLiteral("bytes=bytea"),
        QStringLiteral("boolean=boolean"),
        QStringLiteral("string=varchar(255)"),
        QStringLiteral("datetime=timestamp"),
        QStringLiteral("date=date"),
        QStringLiteral("time=time"),
        QStringLiteral("timestamp=timestamp"),
        QStringLiteral("float=double precision"),
        QStringLiteral("blob=bytea"),
        QStringLiteral("widestring=varchar(255)"),
        QStringLiteral("memo=text"),
        QStringLiteral("adt=jsonb"),
        QStringLiteral("unknown=varchar(255)"),
    });
}
}  // namespace

TFieldKindTypeMap::TFieldKindTypeMap()
{
    FTables.insert(QStringLiteral("access"), AccessTable());
    FTables.insert(QStringLiteral("postgres"), PostgresTable());
}

void TFieldKindTypeMap::SetDBType(const QString& dbKind)
{
    auto it = FTables.constFind(NormalizeDBType(dbKind).toLower());
    FSelected = it == FTables.constEnd() ? nullptr : &it.value();
}

QString TFieldKindTypeMap::MapType(const QString& kindName) const
{
    if (!FSelected)
        return QString();
    QString key = kindName.toLower();
    // A decimal's digits come with its kind: "ftFMTBcd(20,2)".
    QString size;
    const qsizetype open = key.indexOf(QLatin1Char('('));
    if (open >= 0) {
        size = key.mid(open);
        key.truncate(open);
    }
    key.remove(QStringLiteral("ft"));
    if (key == QLatin1String("string")) {
        const QString defaultType = GetDefaultFieldType();
        if (!defaultType.isEmpty())
            return defaultType;
    }
    if (FSelected->IndexOfName(key) >= 0)
        return FSelected->Values(key) + size;
    return FSelected->Values(QStringLiteral("unknown"));
}
