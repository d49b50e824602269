// SPDX-License-Identifier: MIT
#include "UTableCreatorClasses.h"

#include "UAccessTableCreator.h"
#include "UPostgresTableCreator.h"
#include "URttiUtil.h"

// Registers both dialect creators with TRttiUtil under their unit names, so they can be made from
// a class name.
void RegisterTableCreatorClasses()
{
    TRttiUtil::RegisterClass<TAccessTableCreator>(QStringLiteral("UAccessTableCreator"));
    TRttiUtil::RegisterClass<TPostgresTableCreator>(QStringLiteral("UPostgresTableCreator"));
}
