// SPDX-License-Identifier: MIT
// The source pages of both wizards, filled with the demo orders: the JSON
// page with its tree opened and its preview at depth 2, the URL page with a
// proposed file name, the folder page after a preview, and the first-file
// page of the folder wizard.

#include "UScreenshots.h"

#include "UAmbertide.h"
#include "UConvertWizard.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UWizardStandIns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Returns the path of a fresh copy of the demo orders file under the given name, creating the
// folder first; the path is returned whether or not the copy succeeded.
QString CopyDemo(const QString& folder, const QString& name)
{
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so a copy left by an earlier run is removed first; without
    // this a rerun would keep the old file.
    QFile::remove(path);
    QFile::copy(QStringLiteral(AMBERTIDE_EXAMPLES "/orders.json"), path);
    return path;
}

// JsonSetToTable gets the N-to-1 wizard and every other type the 1-to-1 one; callers cast the
// result by reference, so a wrong pairing throws std::bad_cast, which main reports as a failed
// shot.
std::unique_ptr<TConvertWizard> NewWizard(const QString& convertType, const QString& storeType)
{
    // The target page, until it is registered for real; the source pages are already.
    RegisterWizardStandIns();
    TAmbertide* app = TAmbertide::Instance();
    auto options = TConvertTypeOptions::CreateFromConvertType(convertType);
    options->SetSourceStoreType(storeType);
    std::unique_ptr<TConvertWizard> wizard;
    if (convertType == ConvertTypes::JsonSetToTable)
        wizard = std::make_unique<TNTo1Wizard>(*options, *app->SessionObjectFactory(), *app->SessionManager());
    else
        wizard = std::make_unique<T1To1Wizard>(*options, *app->SessionObjectFactory(), *app->SessionManager());
    wizard->Show();
    return wizard;
}

void OpenJsonFile(QWidget* page, const QString& file)
{
    page->findChild<QLineEdit*>(QStringLiteral("edtDataFile"))->setText(file);
    auto* tree = page->findChild<QTreeWidget*>(QStringLiteral("tvNodes"));
    // The member that holds an object of its own, opened as a user would.
    const QList<QTreeWidgetItem*> customer = tree->findItems(QStringLiteral("customer"), Qt::MatchRecursive);
    // findItems with MatchRecursive matches the first column's text exactly at any depth; only the
    // first match is expanded, and nothing is when no item reads customer.
    if (!customer.isEmpty())
        customer.first()->setExpanded(true);
    tree->setCurrentItem(tree->topLevelItem(0));
    // For a combo that is not editable, setCurrentText selects the entry reading 2 and leaves the
    // selection unchanged when there is none.
    page->findChild<QComboBox*>(QStringLiteral("cbbSublevel"))->setCurrentText(QStringLiteral("2"));
}

// The wizard is a local destroyed on return, so the page is grabbed into a picture before that
// rather than returned itself.
std::unique_ptr<QWidget> JsonPage(const QString& work)
{
    auto wizard = NewWizard(ConvertTypes::JsonToTable, QStringLiteral("File"));
    QWidget* page = dynamic_cast<T1To1Wizard&>(*wizard).SourcePage();
    OpenJsonFile(page, CopyDemo(work + QStringLiteral("/source"), QStringLiteral("orders.json")));
    return PictureOf(page);
}

// The work folder is unused: only the address field is filled and nothing is written to disk.
std::unique_ptr<QWidget> UrlPage(const QString&)
{
    auto wizard = NewWizard(ConvertTypes::JsonToTable, QStringLiteral("Url"));
    QWidget* page = dynamic_cast<T1To1Wizard&>(*wizard).UrlPage();
    page->findChild<QLineEdit*>(QStringLiteral("edtUrl"))
        ->setText(QStringLiteral("https://shop.example.org/exports/orders.php?month=2024-03"));
    return PictureOf(page);
}

// With next false the folder page is shot after Preview; with next true the wizard moves on with
// Next and the first-file page is shot at depth 2.
std::unique_ptr<QWidget> FolderPage(const QString& work, bool next)
{
    const QString folder = work + QStringLiteral("/orders");
    CopyDemo(folder, QStringLiteral("orders-jan.json"));
    // The second copy sits in a subfolder, so the recursive box checked below has a nested file to
    // take in.
    CopyDemo(folder + QStringLiteral("/2024"), QStringLiteral("orders-feb.json"));
    auto wizard = NewWizard(ConvertTypes::JsonSetToTable, QString());
    auto& folders = dynamic_cast<TNTo1Wizard&>(*wizard);
    TWizardDlg* page = folders.SourceSetPage();
    page->findChild<QLineEdit*>(QStringLiteral("edtDataFolder"))->setText(folder);
    page->findChild<QCheckBox*>(QStringLiteral("chkRecursive"))->setChecked(true);
    page->findChild<QCheckBox*>(QStringLiteral("chkFileNameAsColumn"))->setChecked(true);
    page->findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    if (!next)
        return PictureOf(page);
    page->NextButton()->click();
    TWizardDlg* first = folders.FirstFilePage();
    first->findChild<QComboBox*>(QStringLiteral("cbbSublevel"))->setCurrentText(QStringLiteral("2"));
    return PictureOf(first);
}

// Registrars at namespace scope add the shots by name during static initialization; the two folder
// shots share FolderPage and differ only in next.
const TShotRegistrar json(QStringLiteral("SourceJsonFile"), JsonPage);
const TShotRegistrar url(QStringLiteral("SourceUrl"), UrlPage);
const TShotRegistrar folder(QStringLiteral("SourceFolder"), [](const QString& w) { return FolderPage(w, false); });
const TShotRegistrar firstFile(QStringLiteral("SourceFolderFirstFile"), [](const QString& w) { return FolderPage(w, true); });

}  // namespace
