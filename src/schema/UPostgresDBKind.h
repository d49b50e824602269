// SPDX-License-Identifier: MIT
#pragma once
// The kind "Postgres": a PostgreSQL server reached through libpq.

#include "UDBKinds.h"

const TDBKind& PostgresDBKind();
