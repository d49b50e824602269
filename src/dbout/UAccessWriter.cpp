// SPDX-License-Identifier: MIT
#include "UAccessWriter.h"

// Upsert runs as simple_upsert; every other load type stores rows one_by_one.
void TAccessWriter::ChooseExecutorKind()
{
    FExecutorKind = LoadType() == TLoadType::Upsert ? QStringLiteral("simple_upsert") : QStringLiteral("one_by_one");
}
