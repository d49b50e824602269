// SPDX-License-Identifier: MIT
#include "UFieldTypes.h"

bool IsDateTimeType(TFieldType type)
{
    switch (type) {
    // Time-only and offset timestamps count as date-time too.
    case ftDate: case ftTime: case ftDateTime: case ftTimeStamp: case ftTimeStampOffset:
        return true;
    default:
        return false;
    }
}

bool IsBinaryLobType(TFieldType type)
{
    switch (type) {
    // ftVarBytes is classed with the binary large objects.
    case ftVarBytes: case ftBlob: case ftGraphic: case ftOraBlob:
        return true;
    default:
        return false;
    }
}

bool IsTextLobType(TFieldType type)
{
    switch (type) {
    case ftMemo: case ftFmtMemo: case ftOraClob: case ftWideMemo:
        return true;
    default:
        return false;
    }
}

bool IsNumericType(TFieldType type)
{
    switch (type) {
    // Float, currency and BCD kinds are numeric. IsIntegerType below lists the same set without
    // those three.
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency:
    case ftBCD: case ftAutoInc: case ftLargeint: case ftShortint:
        return true;
    default:
        return false;
    }
}

bool IsIntegerType(TFieldType type)
{
    switch (type) {
    // Six kinds; ftWord and ftAutoInc count as whole numbers.
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: case ftLargeint: case ftShortint:
        return true;
    default:
        return false;
    }
}
