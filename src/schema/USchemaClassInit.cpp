// SPDX-License-Identifier: MIT
#include "USchemaClassInit.h"

#include "UAccessDBDictionary.h"
#include "UAccessDBHelper.h"
#include "UPostgresDBDictionary.h"
#include "UPostgresDBHelper.h"
#include "URttiUtil.h"

void RegisterSchemaClasses()
{
    TRttiUtil::RegisterClass<TAccessDBHelper>(QStringLiteral("UAccessDBHelper"));
    TRttiUtil::RegisterClass<TAccessDBDictionary>(QStringLiteral("UAccessDBDictionary"));
    TRttiUtil::RegisterClass<TPostgresDBHelper>(QStringLiteral("UPostgresDBHelper"));
    TRttiUtil::RegisterClass<TPostgresDBDictionary>(QStringLiteral("UPostgresDBDictionary"));
}
