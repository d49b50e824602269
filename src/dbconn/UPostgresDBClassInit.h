// SPDX-License-Identifier: MIT
#pragma once
// Registers the classes of PostgreSQL logons under their unit names.

void RegisterPostgresDBClasses();
