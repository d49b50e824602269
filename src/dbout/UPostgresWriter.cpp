// SPDX-License-Identifier: MIT
#include "UPostgresWriter.h"

#include "UDBDictionary.h"
#include "UException.h"
#include "USqlCreator.h"
#include "UTableStruct.h"

void TPostgresWriter::BeforeWork()
{
    const QString table = FSqlCreator->GetQualifiedTableName();
    // GetUniqueColumns lists the table's columns that carry a unique index or primary key. The
    // update key has to be one of them.
    if (LoadType() == TLoadType::Upsert) {
        // Said before the run: the server refuses "on conflict" for every row otherwise.
        const QString& key = FTableStruct->UpdateKey;
        const std::unique_ptr<TStringList> unique =
            FTableStruct->Dictionary()->GetUniqueColumns(FTableStruct->Schema, FTableStruct->TableName);
        if (unique->IndexOf(key) < 0)
            throw Exception(QStringLiteral("Upsert into %1 needs a unique index or primary key on (%2), and the "
                                           "table has none. Create one (create unique index on %1 (\"%2\")), or "
                                           "choose Append or Update.")
                                .arg(table, key));
    }
    // The base class's preparation runs only after this check has passed.
    TUniDBWriter::BeforeWork();
}

void TPostgresWriter::ChooseExecutorKind()
{
    const TLoadType type = LoadType();
    // Append and Replace go through the COPY executor; every other load type is stored row by row.
    FExecutorKind = type == TLoadType::Append || type == TLoadType::Replace ? QStringLiteral("pg_copy")
                                                                              : QStringLiteral("one_by_one");
}
