// SPDX-License-Identifier: MIT
#pragma once
// The classification of field kinds shared by the table structure, the SQL
// creator and the write executors.

#include "UFieldType.h"

bool IsDateTimeType(TFieldType type);
bool IsBinaryLobType(TFieldType type);
bool IsTextLobType(TFieldType type);
bool IsNumericType(TFieldType type);
bool IsIntegerType(TFieldType type);  // the numeric types that hold whole numbers only
inline bool IsLobType(TFieldType type) { return IsBinaryLobType(type) || IsTextLobType(type); }
