// SPDX-License-Identifier: MIT
#include "UPostgresDBClassInit.h"

#include "UPostgreSQLUniProvider.h"
#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"
#include "USchemaClassInit.h"

void RegisterPostgresDBClasses()
{
    // The schema classes are registered first, then the provider and logon option under the names
    // by which they are created at run time.
    RegisterSchemaClasses();
    TRttiUtil::RegisterClass<TPostgreSQLUniProvider>(QStringLiteral("PostgreSQLUniProvider"));
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>(QStringLiteral("UPostgresDBLogonOption"));
}
