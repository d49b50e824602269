// SPDX-License-Identifier: MIT
#include "UDBOutClasses.h"

#include "UAccessDBClassInit.h"
#include "UAccessWriter.h"
#include "UDBWriteExecutor.h"
#include "UOneByOneExecutor.h"
#include "UPgCopyExecutor.h"
#include "UPostgresWriter.h"
#include "URttiUtil.h"
#include "USimpleUpsertExecutor.h"
#include "UTableCreatorClasses.h"
#include "UValueParseClassInit.h"

// Registers the lower layers first: value parsers, connections and table creators. Then it
// registers the two writers by the class name they are created by, and the write executors by
// kind.
void RegisterDBOutClasses()
{
    // What the writers create by name from the layers below.
    RegisterValueParseClasses();
    RegisterDBConnClasses();
    RegisterTableCreatorClasses();
    TRttiUtil::RegisterClass<TAccessWriter>(QStringLiteral("UAccessWriter"));
    TRttiUtil::RegisterClass<TPostgresWriter>(QStringLiteral("UPostgresWriter"));
    // Register keeps the first entry of a kind, so a repeated call leaves these as they are.
    // "one_by_one" is also what Create falls back to for an unknown kind.
    TWriteExecutorRegistry::Register(QStringLiteral("one_by_one"), [] { return std::make_unique<TOneByOneExecutor>(); });
    TWriteExecutorRegistry::Register(QStringLiteral("simple_upsert"),
                                     [] { return std::make_unique<TSimpleUpsertExecutor>(); });
    TWriteExecutorRegistry::Register(QStringLiteral("pg_copy"), [] { return std::make_unique<TPgCopyExecutor>(); });
}
