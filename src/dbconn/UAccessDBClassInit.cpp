// SPDX-License-Identifier: MIT
#include "UAccessDBClassInit.h"

#include "UAccessDBLogonOption.h"
#include "UAccessUniProvider.h"
#include "UPostgresDBClassInit.h"
#include "URttiUtil.h"
#include "USchemaClassInit.h"

void RegisterAccessDBClasses()
{
    // Each class is registered under the exact name it is later created by. The schema layer's
    // classes follow.
    TRttiUtil::RegisterClass<TAccessUniProvider>(QStringLiteral("AccessUniProvider"));
    TRttiUtil::RegisterClass<TAccessDBLogonOption>(QStringLiteral("UAccessDBLogonOption"));
    RegisterSchemaClasses();
}

void RegisterDBConnClasses()
{
    // Access is registered first, then PostgreSQL, each by its own function.
    RegisterAccessDBClasses();
    RegisterPostgresDBClasses();
}
