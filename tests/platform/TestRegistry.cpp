// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "URegistry.h"

#include <gtest/gtest.h>

namespace {

// Registry-style path, with backslashes between the levels.
const QString Key = QStringLiteral("Software\\Corvella\\Ambertide");

TEST(Registry, ValuesRoundTripWithoutLetterCase)
{
    {
        // In its own block, so this object is gone before the read-only one opens the key.
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        reg.WriteString(QStringLiteral("AccessPath"), QStringLiteral("/opt/office/access"));
        reg.WriteInteger(QStringLiteral("Count"), 7);
        reg.WriteBool(QStringLiteral("NotShowLaunch"), true);
    }
    TRegistry reg;
    // The path in other letter case opens the same key; CurrentPath keeps the case as given.
    ASSERT_TRUE(reg.OpenKeyReadOnly(QStringLiteral("software\\corvella\\AMBERTIDE")));
    EXPECT_EQ(reg.ReadString(QStringLiteral("accesspath")), QStringLiteral("/opt/office/access"));
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("count"), 0), 7);
    // A true bool is stored as the text "-1", and ReadBool reads that back as true.
    EXPECT_EQ(reg.ReadString(QStringLiteral("NotShowLaunch")), QStringLiteral("-1"));
    EXPECT_TRUE(reg.ReadBool(QStringLiteral("NotShowLaunch"), false));
    EXPECT_FALSE(reg.ValueExists(QStringLiteral("Missing")));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("software\\corvella\\AMBERTIDE"));
}

TEST(Registry, SubkeysWithSlashesAreListedAsStored)
{
    TRegistry reg;
    // A key name holding slashes.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Corvella\\AccessList\\//home//db//new.accdb"), true));
    reg.WriteString(QStringLiteral("Database"), QStringLiteral("/home/db/new.accdb"));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Corvella\\AccessList\\LastTime"), true));
    reg.CloseKey();
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Corvella\\AccessList"), false));
    TStringList names;
    reg.GetKeyNames(names);
    ASSERT_EQ(names.Count(), 2);
    // Each '/' is stored as "_$slash$_", and names are listed in that stored form, so "//home"
    // becomes "_$slash$__$slash$_home".
    EXPECT_EQ(names[0], QStringLiteral("_$slash$__$slash$_home_$slash$__$slash$_db_$slash$__$slash$_new.accdb"));
    EXPECT_EQ(names[1], QStringLiteral("LastTime"));
    // Relative paths open below the current key.
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("LastTime"), false));
    EXPECT_EQ(reg.CurrentPath(), QStringLiteral("Software\\Corvella\\AccessList\\LastTime"));
}

TEST(Registry, MissingKeysAndDeletion)
{
    TRegistry reg;
    // Opening without create fails on a missing key.
    EXPECT_FALSE(reg.OpenKey(QStringLiteral("Software\\Nobody"), false));
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Corvella\\Tmp\\Child"), true));
    reg.WriteString(QStringLiteral("V"), QStringLiteral("1"));
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Corvella\\Tmp")));
    // Deleting the parent also removes its child key; a second delete of the same key reports
    // false.
    EXPECT_TRUE(reg.DeleteKey(QStringLiteral("Software\\Corvella\\Tmp")));
    EXPECT_FALSE(reg.KeyExists(QStringLiteral("Software\\Corvella\\Tmp\\Child")));
    EXPECT_FALSE(reg.DeleteKey(QStringLiteral("Software\\Corvella\\Tmp")));
}

}  // namespace
