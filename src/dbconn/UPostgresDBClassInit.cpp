#include "UPostgresDBClassInit.h"

#include "UDBKinds.h"
#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"

void RegisterPostgresDBClasses()
{
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>(QStringLiteral("UPostgresDBLogonOption"));
    RegisterDBKind(QStringLiteral("Postgres"), QStringLiteral("PostgreSQL"));
}
