// SPDX-License-Identifier: MIT
#pragma once
// The kind "Access": a database file of the embedded engine.

#include "UDBKinds.h"

const TDBKind& AccessDBKind();
