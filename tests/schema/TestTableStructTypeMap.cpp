// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAppSettings.h"
#include "UFieldKindTypeMap.h"
#include "USchemaClassInit.h"

#include <gtest/gtest.h>

namespace {

// Checks that TFieldKindTypeMap turns a field kind into column type text for the database kind
// chosen with SetDBType, both with and without a default type set through SetDefaultFieldType.
// Each table row sets the default, builds a fresh map, picks the database kind and compares
// MapType's answer. The rows cover upper-case names, a kind that carries its precision, a memo
// default that changes only ftString, and Oracle, which answers empty.
TEST(FieldKindTypeMap, MapsKindsWithAndWithoutADefaultType)
{
    // The tables belong to the kinds' descriptors.
    RegisterSchemaClasses();
    // One case: the kind given to SetDBType, the default field type, the kind asked for, and the
    // expected text, where empty means no mapping.
    struct TRow {
        QString dbKind;
        QString defaultType;
        QString kind;
        QString type;
    };
    const TRow rows[] = {
        {QStringLiteral("Access"), QString(), QStringLiteral("ftString"), QStringLiteral("text(255)")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftInteger"), QStringLiteral("integer")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftFloat"), QStringLiteral("number")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftDateTime"), QStringLiteral("datetime")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftTimeStamp"), QStringLiteral("timestamp")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftMemo"), QStringLiteral("memo")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftLargeint"), QStringLiteral("bigint")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftFMTBcd(20,2)"), QStringLiteral("decimal(20,2)")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftBoolean"), QStringLiteral("yesno")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftBlob"), QStringLiteral("longbinary")},
        {QStringLiteral("ACCESS"), QString(), QStringLiteral("FTWIDESTRING"), QStringLiteral("text(255)")},
        {QStringLiteral("Access"), QString(), QStringLiteral("ftCurrency"), QStringLiteral("text(255)")},
        {QStringLiteral("Access"), QStringLiteral("memo"), QStringLiteral("ftString"), QStringLiteral("memo")},
        {QStringLiteral("Access"), QStringLiteral("memo"), QStringLiteral("ftWideString"), QStringLiteral("text(255)")},
        {QStringLiteral("Access"), QStringLiteral("memo"), QStringLiteral("ftInteger"), QStringLiteral("integer")},
        {QStringLiteral("Oracle"), QString(), QStringLiteral("ftString"), QString()},
    };
    for (const TRow& row : rows) {
        // All rows share one test body, so the trace names the failing row's inputs.
        SCOPED_TRACE((row.dbKind + QLatin1Char(' ') + row.defaultType + QLatin1Char(' ') + row.kind).toStdString());
        SetDefaultFieldType(row.defaultType);
        TFieldKindTypeMap map;
        map.SetDBType(row.dbKind);
        EXPECT_EQ(map.MapType(row.kind), row.type);
    }
    // Put the default back to empty so that later tests in the same process do not see memo.
    SetDefaultFieldType(QString());
}

// With no SetDBType call the map has no table, so even ftString maps to an empty string.
TEST(FieldKindTypeMap, AnswersNothingBeforeAKindIsChosen)
{
    TFieldKindTypeMap map;
    EXPECT_EQ(map.MapType(QStringLiteral("ftString")), QString());
}

}  // namespace
