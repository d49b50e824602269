// SPDX-License-Identifier: MIT
#include "UPostgresDBClassInit.h"

#include "UDBKinds.h"
#include "UPostgreSQLUniProvider.h"
#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"

void RegisterPostgresDBClasses()
{
    TRttiUtil::RegisterClass<TPostgreSQLUniProvider>(QStringLiteral("PostgreSQLUniProvider"));
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>(QStringLiteral("UPostgresDBLogonOption"));
    RegisterDBKind(QStringLiteral("Postgres"), QStringLiteral("PostgreSQL"), TPostgresDBLogonOption::CmdLineParams());
}
