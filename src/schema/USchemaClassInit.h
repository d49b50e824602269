// SPDX-License-Identifier: MIT
#pragma once
// Registers the kinds of database and the schema classes that are created by database type and role
// ("UAccessDBHelper.TAccessDBHelper", "UAccessDBDictionary.TAccessDBDictionary").
// Idempotent.

void RegisterSchemaClasses();
