// SPDX-License-Identifier: MIT
// The folder page of "Import N Files to 1 Table" and the first-file page after it.

#include "SourcePagesFixture.h"

#include "UConvertSession.h"
#include "UFileSourceOptions.h"
#include "UFolderChoiceOptions.h"
#include "USourceSetOptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Each test gets a fresh folder wizard, shown on its source-set page.
class TFolderPageTest : public TSourcePagesFixture {
public:
    void SetUp() override
    {
        TSourcePagesFixture::SetUp();
        Wizard = NewFolderWizard();
        Page = Wizard->SourceSetPage();
    }
    template <class T>
    T* Control(const char* name) const
    {
        // Returns null when no child of that type has the name.
        return Page->findChild<T*>(QLatin1String(name));
    }
    QString Text(const char* name) const { return Control<QLabel>(name)->text(); }
    TFolderChoiceOptions& Options() const
    {
        // Both casts must succeed: the folder wizard's session is expected to hold an N-item
        // source set whose choice options are folder options.
        auto& set = *dynamic_cast<TNItemSourceSetOptions*>(&Wizard->Session().SourceSetOptions());
        return *dynamic_cast<TFolderChoiceOptions*>(&set.ChoiceOptions());
    }
    // Writes one JSON line per file, holding its name, then makes the folder itself, so an empty
    // list still gives an existing folder. Returns its full path.
    QString FolderWith(const QString& name, const QStringList& files)
    {
        for (const QString& file : files)
            WriteText(name + QLatin1Char('/') + file, "{\"id\":1,\"name\":\"" + file.toUtf8() + "\"}\n");
        QDir().mkpath(Dir.File(name));
        return Dir.File(name);
    }

    std::unique_ptr<TNTo1Wizard> Wizard;
    TWizardDlg* Page = nullptr;
};

TEST_F(TFolderPageTest, NextOnAFolderWithoutMatchesPreviewsAndStays)
{
    ASSERT_EQ(Page->objectName(), QStringLiteral("OpenFolderDlg"));
    EXPECT_EQ(Control<QComboBox>("cbbFilter")->currentText(), QStringLiteral("*.json"));
    EXPECT_EQ(Control<QComboBox>("cbbFilter")->count(), 3);
    // Neither "a.txt" nor "b.JSON" is counted under "*.json", so the upper-case extension is not
    // matched.
    Control<QLineEdit>("edtDataFolder")->setText(FolderWith(QStringLiteral("texts"), {"a.txt", "b.JSON"}));
    // Next previews first; with zero matches it shows this message and the page stays open.
    EXPECT_EQ(Messages([&] { Page->NextButton()->click(); }), QStringList{"No *.json file in this folder."});
    EXPECT_EQ(Text("lblFileCount"), QStringLiteral("Files : 0"));
    EXPECT_TRUE(Page->isVisible());
}

TEST_F(TFolderPageTest, NextRefusesAFolderOrMoveToFolderInTheOrderOfTheChecks)
{
    const QString data = FolderWith(QStringLiteral("in"), {"a.json"});
    const QString other = FolderWith(QStringLiteral("done"), {});
    const QString missing = Dir.File(QStringLiteral("nowhere"));
    struct Row {
        const char* name;
        QString folder;
        bool move;
        QString moveTo;
        QString message;
    };
    // Ordered like the page's checks: each row passes every earlier check, so its message is the
    // first failure. An empty data folder is caught before the move-to checks.
    const Row rows[] = {
        {"no folder", "", true, "", "Please select data folder."},
        {"no move-to folder", data, true, "", "Please select Move To Folder."},
        {"missing move-to folder", data, true, missing, "The Move To Folder \"" + missing + "\" not exists."},
        {"move-to folder is the data folder", data, true, data, "The Move To Folder can not same to Data Folder."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Control<QLineEdit>("edtDataFolder")->setText(row.folder);
        Control<QCheckBox>("chkMoveFiles")->setChecked(row.move);
        Control<QLineEdit>("edtMoveToFolder")->setText(row.moveTo);
        EXPECT_EQ(Messages([&] { Page->NextButton()->click(); }), QStringList{row.message});
        EXPECT_TRUE(Page->isVisible());
    }
    // Only the move-to folder changes; the data folder and the move check stay from the last row,
    // so all checks now pass and the page closes.
    Control<QLineEdit>("edtMoveToFolder")->setText(other);
    EXPECT_TRUE(Messages([&] { Page->NextButton()->click(); }).isEmpty());
    EXPECT_FALSE(Page->isVisible());
}

TEST_F(TFolderPageTest, AChangeAfterAPreviewResetsTheCountAndPointsAtPreview)
{
    const QString data = FolderWith(QStringLiteral("in"), {"a.json", "b.json", "c.dat"});
    Control<QLineEdit>("edtDataFolder")->setText(data);
    // Before any preview, the count label has no number.
    EXPECT_EQ(Text("lblFileCount"), QStringLiteral("Files :"));
    Control<QPushButton>("btnPreview")->click();
    // Two of the three files match "*.json".
    EXPECT_EQ(Text("lblFileCount"), QStringLiteral("Files : 2"));
    EXPECT_TRUE(Text("lblFirstFile").startsWith(QStringLiteral("First File : ") + data));
    auto* hint = Control<QLabel>("hintPreview");
    EXPECT_FALSE(hint->isVisible());
    // A filter change after a preview clears both labels and shows the hint until the next
    // preview; the second preview counts the one ".dat" file.
    Control<QComboBox>("cbbFilter")->setCurrentText(QStringLiteral("*.dat"));
    EXPECT_EQ(Text("lblFileCount"), QStringLiteral("Files :"));
    EXPECT_EQ(Text("lblFirstFile"), QStringLiteral("First File :"));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), QStringLiteral("Click \"Preview\" button to see the chanage"));
    Control<QPushButton>("btnPreview")->click();
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(Text("lblFileCount"), QStringLiteral("Files : 1"));
}

TEST_F(TFolderPageTest, CheckBoxesEnableTheirPartners)
{
    struct Row {
        const char* box;
        const char* partner;
    };
    const Row rows[] = {{"chkMoveFiles", "edtMoveToFolder"}, {"chkFileNameAsColumn", "chkWithoutExt"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.box);
        auto* partner = Page->findChild<QWidget*>(QLatin1String(row.partner));
        // Each partner starts disabled and then follows its box both ways.
        EXPECT_FALSE(partner->isEnabled());
        Control<QCheckBox>(row.box)->setChecked(true);
        EXPECT_TRUE(partner->isEnabled());
        Control<QCheckBox>(row.box)->setChecked(false);
        EXPECT_FALSE(partner->isEnabled());
    }
}

TEST_F(TFolderPageTest, NextStoresTheChoicesAndOpensTheFirstFileOnItsOwnPage)
{
    const QString data = FolderWith(QStringLiteral("in"), {"a.json", "sub/b.json"});
    const QString done = FolderWith(QStringLiteral("done"), {});
    // The folder is typed key by key, the way a user enters it, rather than set in one go.
    QTest::keyClicks(Control<QLineEdit>("edtDataFolder"), data);
    // Recursive takes in "sub/b.json", so ItemCount is 2 rather than 1.
    Control<QCheckBox>("chkRecursive")->setChecked(true);
    Control<QCheckBox>("chkMoveFiles")->setChecked(true);
    Control<QLineEdit>("edtMoveToFolder")->setText(done);
    Control<QCheckBox>("chkFileNameAsColumn")->setChecked(true);
    Control<QCheckBox>("chkWithoutExt")->setChecked(true);
    EXPECT_TRUE(Messages([&] { Page->NextButton()->click(); }).isEmpty());

    const TFolderChoiceOptions& options = Options();
    EXPECT_EQ(options.DataFolder(), data);
    EXPECT_EQ(options.Filter(), QStringLiteral("*.json"));
    EXPECT_TRUE(options.Recursive());
    EXPECT_TRUE(options.MoveFiles());
    EXPECT_EQ(options.MoveToFolder(), done);
    EXPECT_TRUE(options.FileNameAsColumn());
    EXPECT_TRUE(options.FileNameWithoutExt());
    EXPECT_EQ(options.ItemCount(), 2);

    TWizardDlg* first = Wizard->FirstFilePage();
    ASSERT_TRUE(first->isVisible());
    auto* file = Find<QLineEdit>(first, QStringLiteral("edtDataFile"));
    EXPECT_FALSE(file->isEnabled());
    EXPECT_EQ(file->text(), data + QStringLiteral("/a.json"));
    // Each file holds one JSON line, hence one row.
    EXPECT_EQ(Find<QLabel>(first, QStringLiteral("lblRows"))->text(), QStringLiteral("1 Rows"));
    // "FileName As Column" reaches the first file before its page reads it.
    auto* sheet = Find<QTableWidget>(first, QStringLiteral("grdSheet"));
    // The FileName column comes last. With the extension dropped, "a.json" shows as "a".
    const int last = sheet->columnCount() - 1;
    EXPECT_EQ(sheet->horizontalHeaderItem(last)->text(), QStringLiteral("FileName"));
    EXPECT_EQ(sheet->item(0, last)->text(), QStringLiteral("a"));
    // Its file comes from the folder: the page is valid without a file check.
    file->setEnabled(true);
    file->clear();
    file->setEnabled(false);
    EXPECT_TRUE(Messages([&] { first->NextButton()->click(); }).isEmpty());
    EXPECT_TRUE(Wizard->TargetPage()->isVisible());
    // The source still names the first file from the folder, and FileName follows the file's own
    // columns.
    auto* source = dynamic_cast<TFileSourceOptions*>(&Wizard->Session().SourceSetOptions().SourceOptions());
    EXPECT_EQ(source->GetFileName(), data + QStringLiteral("/a.json"));
    EXPECT_EQ(source->ColumnNames(), (QStringList{"id", "name", "FileName"}));
    // Recursive adds " (with subfolders)" after the folder and filter; the description line ends
    // with CR LF.
    EXPECT_TRUE(Wizard->Session().GetDescription().startsWith(QStringLiteral("From : ") + data
                                                              + QStringLiteral("/*.json (with subfolders)\r\n")))
        << Wizard->Session().GetDescription().toStdString();
}

}  // namespace
