// SPDX-License-Identifier: MIT
#include "USourceOptionsClassInit.h"

#include "UFolderChoiceOptions.h"
#include "UJsonSourceOptions.h"
#include "URttiUtil.h"

void RegisterSourceOptionsClasses()
{
    // Each class is registered under its unit's name, which with the class name forms the name it
    // is created by.
    TRttiUtil::RegisterClass<TJsonSourceOptions>(QStringLiteral("UJsonSourceOptions"));
    TRttiUtil::RegisterClass<TFolderChoiceOptions>(QStringLiteral("UFolderChoiceOptions"));
}
