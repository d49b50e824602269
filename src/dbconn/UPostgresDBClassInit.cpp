#include "UPostgresDBClassInit.h"

#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"

void RegisterPostgresDBClasses()
{
    TRttiUtil::RegisterClass<TPostgresDBLogonOption>(QStringLiteral("UPostgresDBLogonOption"));
}
