// SPDX-License-Identifier: MIT
#include "USchemaClassInit.h"

#include "UAccessDBDictionary.h"
#include "UAccessDBKind.h"
#include "UAccessDBHelper.h"
#include "UPostgresDBDictionary.h"
#include "UPostgresDBHelper.h"
#include "UPostgresDBKind.h"
#include "URttiUtil.h"

void RegisterSchemaClasses()
{
    // In the order the logon window offers them.
    RegisterDBKind(AccessDBKind());
    RegisterDBKind(PostgresDBKind());
    // Each class is registered under the name given with it, which is the part before the dot in
    // the names USchemaClassInit.h cites, such as UAccessDBHelper.TAccessDBHelper.
    TRttiUtil::RegisterClass<TAccessDBHelper>(QStringLiteral("UAccessDBHelper"));
    TRttiUtil::RegisterClass<TAccessDBDictionary>(QStringLiteral("UAccessDBDictionary"));
    TRttiUtil::RegisterClass<TPostgresDBHelper>(QStringLiteral("UPostgresDBHelper"));
    TRttiUtil::RegisterClass<TPostgresDBDictionary>(QStringLiteral("UPostgresDBDictionary"));
}
