// SPDX-License-Identifier: MIT
#include "TestUtil.h"

#include "UFolderScanner.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// Makes the files (relative paths; "!" marks an empty file) under root.
void MakeTree(const TTestDir& root, const QStringList& files)
{
    // The name is taken by value so that chop alters only the local copy.
    for (QString name : files) {
        const bool empty = name.endsWith(QLatin1Char('!'));
        if (empty)
            name.chop(1);
        const QString path = root.File(name);
        QDir().mkpath(QFileInfo(path).path());
        // Non-empty files hold "{}", which lets the tests tell which file FirstFile should skip.
        WriteFileBytes(path, empty ? QByteArray() : QByteArray("{}"));
    }
}

// Strips the root path and the separator after it from each full path; every path is expected to
// start with root.
QStringList Relative(const TTestDir& root, const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(path.mid(root.Path().size() + 1));
    return result;
}

// One scanner case: files to make, mask, recursion flag, expected relative names in order, and the
// first non-empty file ("" when there is none).
struct TScanRow {
    const char* Name;
    QStringList Files;
    QString Mask;
    bool Recursive;
    QStringList Expected;
    QString FirstFile;
    // Lets gtest print just the case name for a failing parameter.
    friend void PrintTo(const TScanRow& row, std::ostream* os) { *os << row.Name; }
};

class FolderScannerTest : public ::testing::TestWithParam<TScanRow> {};

TEST_P(FolderScannerTest, FindsTheMatchingFilesInOrder)
{
    const TScanRow& row = GetParam();
    TTestDir root;
    MakeTree(root, row.Files);
    TFolderScanner scanner;
    scanner.ScanFolder(root.Path(), row.Mask, row.Recursive);
    EXPECT_EQ(Relative(root, scanner.Files()), row.Expected);
    EXPECT_EQ(scanner.FileCount(), row.Expected.size());
    EXPECT_EQ(scanner.FirstFile(), row.FirstFile.isEmpty() ? QString() : root.File(row.FirstFile));
    // Folder() holds the scanned folder with a trailing slash added.
    EXPECT_EQ(scanner.Folder(), root.Path() + QLatin1Char('/'));
}

INSTANTIATE_TEST_SUITE_P(
    Masks, FolderScannerTest,
    ::testing::Values(
        TScanRow{"ExactExtension", {"b.json", "a.json", "c.txt", "d.jsonl"}, "*.json", false, {"a.json", "b.json"}, "a.json"},
        TScanRow{"ExtensionLetterCase", {"a.JSON", "b.json", "c.Json"}, "*.json", false, {"b.json"}, "b.json"},
        TScanRow{"AllFiles", {"b.txt", "a.json", "c"}, "*.*", false, {"a.json", "b.txt", "c"}, "a.json"},
        TScanRow{"SkipsDsStore", {".DS_Store", "x.DS_Store.json", "a.json"}, "*.*", false, {"a.json"}, "a.json"},
        TScanRow{"EmptyFirstFile", {"a.json!", "b.json", "c.json"}, "*.json", false, {"a.json", "b.json", "c.json"}, "b.json"},
        TScanRow{"AllEmpty", {"a.json!"}, "*.json", false, {"a.json"}, ""},
        TScanRow{"NotRecursive", {"sub/a.json", "z.json"}, "*.json", false, {"z.json"}, "z.json"},
        TScanRow{"OwnFilesBeforeSubfolders",
                 {"z.json", "b/y.json", "b/c/x.json", "a/w.json", "b/a.json"},
                 "*.json", true, {"z.json", "a/w.json", "b/a.json", "b/y.json", "b/c/x.json"}, "z.json"},
        TScanRow{"FirstFileInSubfolder", {"a.json!", "s/b.json"}, "*.json", true, {"a.json", "s/b.json"}, "s/b.json"},
        TScanRow{"CompressedCopiesOfTheExtension", {"a.json", "b.json.gz", "c.json.zst", "d.txt.gz", "e.gz", "f.json.xz", "g.json.bz2"},
                 "*.json", false, {"a.json", "b.json.gz", "c.json.zst", "f.json.xz", "g.json.bz2"}, "a.json"},
        TScanRow{"CompressionMask", {"a.json.gz", "b.json", "c.gz"}, "*.gz", false, {"a.json.gz", "c.gz"}, "a.json.gz"},
        TScanRow{"NameMask", {"orders_1.json", "orders_2.json", "items.json"}, "orders*.json", false,
                 {"orders_1.json", "orders_2.json"}, "orders_1.json"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(FolderScanner, RescanForgetsThePreviousResults)
{
    TTestDir root;
    MakeTree(root, {"a.json", "b.txt"});
    TFolderScanner scanner;
    scanner.ScanFolder(root.Path(), QStringLiteral("*.json"), false);
    // The trailing slash yields the same folder. The second scan replaces the first scan's list
    // rather than adding to it.
    scanner.ScanFolder(root.Path() + QLatin1Char('/'), QStringLiteral("*.txt"), false);
    EXPECT_EQ(Relative(root, scanner.Files()), QStringList{QStringLiteral("b.txt")});
    EXPECT_EQ(scanner.FileCount(), 1);
    EXPECT_EQ(scanner.FirstFile(), root.File(QStringLiteral("b.txt")));

    // A folder that does not exist yields an empty result rather than an error.
    scanner.ScanFolder(root.File(QStringLiteral("missing")), QStringLiteral("*.*"), true);
    EXPECT_EQ(scanner.FileCount(), 0);
    EXPECT_TRUE(scanner.FirstFile().isEmpty());
}

TEST(FolderScanner, DoesNotFollowLinkedFolders)
{
    TTestDir root;
    MakeTree(root, {"s/a.json"});
    // s/loop points back at root, so following it would loop forever. ASSERT stops the test if the
    // link cannot be made.
    ASSERT_TRUE(QFile::link(root.Path(), root.File(QStringLiteral("s/loop"))));
    TFolderScanner scanner;
    scanner.ScanFolder(root.Path(), QStringLiteral("*.json"), true);
    EXPECT_EQ(Relative(root, scanner.Files()), QStringList{QStringLiteral("s/a.json")});
}

}  // namespace
