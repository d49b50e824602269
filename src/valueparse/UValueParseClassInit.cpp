// SPDX-License-Identifier: MIT
#include "UValueParseClassInit.h"

#include "UAccessDateFormatParser.h"
#include "UDateFormatParser.h"
#include "UPostgresDateFormatParser.h"
#include "URttiUtil.h"

void RegisterValueParseClasses()
{
    // Each parser class is registered under the name of its unit.
    TRttiUtil::RegisterClass<TDateFormatParser>(QStringLiteral("UDateFormatParser"));
    TRttiUtil::RegisterClass<TAccessDateFormatParser>(QStringLiteral("UAccessDateFormatParser"));
    // The PostgreSQL parser adds nothing to the Access one, yet it is registered on its own so its
    // name can create it.
    TRttiUtil::RegisterClass<TPostgresDateFormatParser>(QStringLiteral("UPostgresDateFormatParser"));
}
