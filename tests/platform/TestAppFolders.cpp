// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAppFolders.h"
#include "UException.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(AppFolders, DataFolderIsCreatedWithATrailingSlash)
{
    // The call creates the folder, and the returned path ends with the given name and a slash.
    const QString folder = GetAppDataFolder(QStringLiteral("Ambertide"));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Ambertide/")));
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(GetDocumentsFolder().endsWith(QStringLiteral("/Ambertide/")));
}

TEST(AppFolders, CreationFailureNamesTheQuotedPath)
{
    TTestDir dir;
    WriteFileText(dir.File(QStringLiteral("blocker")), QStringLiteral("a file, not a folder"));
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    // The data home now points at an ordinary file, so no folder can be created below it.
    qputenv("XDG_DATA_HOME", dir.File(QStringLiteral("blocker")).toUtf8());
    try {
        GetAppDataFolder(QStringLiteral("Ambertide"));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        // The message quotes the full path, trailing slash included.
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot create \"%1/Ambertide/\"").arg(dir.File(QStringLiteral("blocker"))));
    }
    // Puts the variable back for later tests.
    qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
