#include "UPostgresDBClassInit.h"

#include "UPostgreSQLUniProvider.h"
#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"

void RegisterPostgresDBClasses()
{
    TRttiUtil::RegisterClass<TPostgreSQLUniProvider>(QStringLiteral("PostgreSQLUniProvider"));
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>(QStringLiteral("UPostgresDBLogonOption"));
}
