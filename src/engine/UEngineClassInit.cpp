// SPDX-License-Identifier: MIT
#include "UEngineClassInit.h"

#include "UBatchOutputer.h"
#include "UConvertSessionExecutor.h"
#include "UConvertSessionObjectFactory.h"
#include "UDataConvertItem.h"
#include "ULogConvertOutputer.h"
#include "UProgressConvertOutputer.h"
#include "URttiUtil.h"

// Each class is registered under its unit's name, such as "UConvertSessionExecutor", and not under
// its T class name. Creation by name must use these exact strings.
void RegisterEngineClasses()
{
    TRttiUtil::RegisterClass<TConvertSessionExecutor>(QStringLiteral("UConvertSessionExecutor"));
    TRttiUtil::RegisterClass<TLogConvertOutputer>(QStringLiteral("ULogConvertOutputer"));
    TRttiUtil::RegisterClass<TProgressConvertOutputer>(QStringLiteral("UProgressConvertOutputer"));
    TRttiUtil::RegisterClass<TProgressBatchOutputer>(QStringLiteral("UProgressBatchOutputer"));
    TRttiUtil::RegisterClass<TGridBatchOutputer>(QStringLiteral("UGridBatchOutputer"));
    // The creator builds a fresh TDataConvertItem at each call, so no two sessions share an item.
    TConvertSessionObjectFactory::SetConvertItemCreator([] { return std::make_unique<TDataConvertItem>(); });
}
