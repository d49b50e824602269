// SPDX-License-Identifier: MIT
#pragma once
// The PostgreSQL writer: Append and Replace by COPY (records with child rows
// whole, a group at a time), Update through the prepared update, Upsert
// through the server's own insert ... on conflict, which needs a unique
// index or primary key on the update key.

#include "UUniDBWriter.h"

class TPostgresWriter : public TUniDBWriter {
    AMBERTIDE_CLASS(TPostgresWriter)
public:
    void BeforeWork() override;
    void ChooseExecutorKind() override;
};
