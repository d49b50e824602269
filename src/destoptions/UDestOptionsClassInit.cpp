// SPDX-License-Identifier: MIT
#include "UDestOptionsClassInit.h"

#include "URttiUtil.h"
#include "UTableDestOptions.h"

// Registers only the table destination options, under the unit name given.
void RegisterDestOptionsClasses()
{
    TRttiUtil::RegisterClass<TTableDestOptions>(QStringLiteral("UTableDestOptions"));
}
