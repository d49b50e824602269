// SPDX-License-Identifier: MIT
#include "UMarrowick.h"

#include "UMarrowickSessionObjectFactory.h"

namespace {
// One road for the whole process, set by SetInteractiveRoad. RunInteractive does nothing while no
// road is set.
TMarrowick::TInteractiveRoad& Road()
{
    static TMarrowick::TInteractiveRoad road;
    return road;
}
}  // namespace

void TMarrowick::SetInteractiveRoad(TInteractiveRoad road)
{
    Road() = std::move(road);
}

void TMarrowick::RunInteractive()
{
    if (Road())
        Road()();
}

void TMarrowick::CreateSessionObjectFactory()
{
    FSessionObjectFactory = std::make_unique<TMarrowickSessionObjectFactory>();
}
