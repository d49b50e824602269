// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "URttiUtil.h"

#include <gtest/gtest.h>

namespace {

// Tests the class registry of TRttiUtil. Classes registered under a unit name are created from a
// "unit.class" string, matched without regard to letter case. Failures raise exceptions whose
// messages name the classes, and the same text goes to the TDebugHelper log. TShape and TCircle
// form the hierarchy the checked cast succeeds on; TStone lies outside it.
class TShape : public TObject {
    AMBERTIDE_CLASS(TShape)
};

class TCircle : public TShape {
    AMBERTIDE_CLASS(TCircle)
};

class TStone : public TObject {
    AMBERTIDE_CLASS(TStone)
};


TEST(RttiUtil, CreatesByUnitQualifiedName)
{
    TRttiUtil::RegisterClass<TCircle>(QStringLiteral("UCircle"));
    TRttiUtil::RegisterClass<TCircle>(QStringLiteral("UCircle"));  // idempotent
    // The name is all lower case and still finds the class registered as UCircle.TCircle, so the
    // lookup ignores letter case.
    auto object = TRttiUtil::CreateObject(QStringLiteral("ucircle.tcircle"));
    EXPECT_EQ(object->ClassName(), QStringLiteral("TCircle"));
    auto shape = TRttiUtil::CreateObjectAs<TShape>(QStringLiteral("UCircle.TCircle"));
    EXPECT_EQ(shape->ClassName(), QStringLiteral("TCircle"));
}

TEST(RttiUtil, ErrorsNameTheClasses)
{
    // The log is initialized and cleared first, so the contains check below looks only at what the
    // failing call in this test writes.
    TDebugHelper::Initialize();
    TDebugHelper::Clear();
    EXPECT_EQ(ErrorOf([] { TRttiUtil::CreateObject(QStringLiteral("UNope.TNope")); }),
              QStringLiteral("Can not find class type: UNope.TNope"));
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("[error]\tCan not find class type: UNope.TNope")));
    TRttiUtil::RegisterClass<TStone>(QStringLiteral("UStone"));
    // TStone is registered, so the lookup itself succeeds; the failure is the cast to TShape, and
    // the message gives both the static and the real type.
    EXPECT_EQ(ErrorOf([] { TRttiUtil::CreateObjectAs<TShape>(QStringLiteral("UStone.TStone")); }),
              QStringLiteral("Cast Error: TObject to TShape, Real type: TStone"));
    TDebugHelper::Finalize();
}

}  // namespace
