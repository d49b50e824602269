// SPDX-License-Identifier: MIT
#include "SourcePagesFixture.h"

#include "UAmbertide.h"
#include "UMarrowickSessionObjectFactory.h"
#include "USourcePages.h"

#include <QMessageBox>
#include <QTableWidget>

void TSourcePagesFixture::SetUp()
{
    // The function-local static runs RegisterSourcePages once per test process, before the base
    // fixture's first SetUp, however many tests use this fixture.
    static const bool registered = (RegisterSourcePages(), true);
    (void)registered;
    TWizardFixture::SetUp();
}

std::unique_ptr<T1To1Wizard> TSourcePagesFixture::NewFileWizard(bool fromUrl)
{
    auto options = TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable);
    // Only the source store type differs between the two kinds of file wizard; the wizard is shown
    // before it is returned.
    options->SetSourceStoreType(fromUrl ? QStringLiteral("Url") : QStringLiteral("File"));
    auto wizard = std::make_unique<T1To1Wizard>(*options, *App->SessionObjectFactory(), *App->SessionManager());
    wizard->Show();
    return wizard;
}

std::unique_ptr<TNTo1Wizard> TSourcePagesFixture::NewFolderWizard()
{
    auto options = TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonSetToTable);
    auto wizard = std::make_unique<TNTo1Wizard>(*options, *App->SessionObjectFactory(), *App->SessionManager());
    wizard->Show();
    return wizard;
}

QString TSourcePagesFixture::WriteText(const QString& name, const QByteArray& text)
{
    const QString path = Dir.File(name);
    // mkpath creates missing parent folders, so a name may hold subfolders, such as
    // "in/sub/b.json".
    QDir().mkpath(QFileInfo(path).path());
    WriteFileBytes(path, text);
    return path;
}

QStringList TSourcePagesFixture::Messages(const std::function<void()>& action)
{
    return WithModals(action, [](QWidget* dialog) {
        // Only message boxes are accepted; any other modal window is left open.
        if (auto* box = qobject_cast<QMessageBox*>(dialog))
            box->accept();
    });
}

namespace {
// Pre-order walk with two spaces of indent per depth. "+" is added before "*", so an expanded
// current node at depth 1 reads "  {}+*".
void AddLines(const QTreeWidgetItem* node, const QTreeWidgetItem* current, int depth, QStringList& lines)
{
    QString line = QString(depth * 2, QLatin1Char(' ')) + node->text(0);
    if (node->isExpanded())
        line += QLatin1Char('+');
    if (node == current)
        line += QLatin1Char('*');
    lines.append(line);
    for (int i = 0; i < node->childCount(); ++i)
        AddLines(node->child(i), current, depth + 1, lines);
}
}  // namespace

QStringList TSourcePagesFixture::TreeLines(const QTreeWidget* tree)
{
    QStringList lines;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        AddLines(tree->topLevelItem(i), tree->currentItem(), 0, lines);
    return lines;
}

QStringList TSourcePagesFixture::GridRow(QWidget* page, const QString& grid, int row)
{
    // Returns one string per column; a cell with no item gives an empty string.
    auto* table = page->findChild<QTableWidget*>(grid);
    QStringList cells;
    for (int c = 0; c < table->columnCount(); ++c)
        cells.append(table->item(row, c) ? table->item(row, c)->text() : QString());
    return cells;
}

QStringList TSourcePagesFixture::GridHeader(QWidget* page, const QString& grid)
{
    auto* table = page->findChild<QTableWidget*>(grid);
    QStringList names;
    // Column 0 is skipped, so a table with four columns yields three names.
    for (int c = 1; c < table->columnCount(); ++c)
        names.append(table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
    return names;
}
