// SPDX-License-Identifier: MIT
#include "UJsonSourceView.h"

#include "UJsonNodePath.h"
#include "UJsonRecordCounter.h"
#include "UJsonSourceUIPackage.h"
#include "UPreviewGrid.h"
#include "UWaitCursor.h"
#include "UWizardDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

namespace {

QTreeWidgetItem* ChildNamed(QTreeWidgetItem* node, const QString& text)
{
    // Only direct children are searched; with duplicate texts the first match is returned.
    for (int i = 0; i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}

// How often the records label follows a count that goes on.
constexpr int CountTick = 100;

QString RowsText(int count)
{
    // For example, 12 gives "12 Rows".
    return QString::number(count) + QStringLiteral(" Rows");
}

QString MissingFileMessage(const QString& fileName)
{
    return QStringLiteral("Json File: \"%1\" not exists.").arg(fileName);
}

}  // namespace

TJsonSourceView::TJsonSourceView(TJsonSourceUIPackage& controls) : FControls(controls)
{
    // The timer is made without a parent; the connection's context is lblRows. It ticks every
    // CountTick (100) ms only while a count runs.
    FCountTimer = std::make_unique<QTimer>();
    FCountTimer->setInterval(CountTick);
    QObject::connect(FCountTimer.get(), &QTimer::timeout, FControls.lblRows, [this] { ShowCountProgress(); });
    RegisterEvent(FControls.edtDataFile, QStringLiteral("OnChange"), [this](QObject*) { OnFileBoxChanged(); });
    RegisterEvent(FControls.tvNodes, QStringLiteral("OnChange"), [this](QObject*) { OnNodeSelected(); });
    RegisterEvent(FControls.cbbSublevel, QStringLiteral("OnChange"), [this](QObject* s) { OnSublevelChanged(s); });
    RegisterEvent(FControls.chkArrayTables, QStringLiteral("OnChange"));
    QObject::connect(FControls.cbbShowAs, &QComboBox::currentIndexChanged, FControls.cbbShowAs,
                     [this] { OnShowAsChanged(); });
    QObject::connect(FControls.tvNodes, &QTreeWidget::itemExpanded, FControls.tvNodes, [this](QTreeWidgetItem* node) {
        // OpenNode sets FOpeningByCode around its own setExpanded, so expansions made by code do
        // not trigger a second load or move the selection.
        if (FOpeningByCode)
            return;
        TWizardDlg::Guarded([this, node] {
            ExpandNode(node);
            FControls.tvNodes->setCurrentItem(node);
        });
    });
}

TJsonSourceView::~TJsonSourceView() = default;

QString TJsonSourceView::FileName() const
{
    return FControls.edtDataFile->text().trimmed();
}

int TJsonSourceView::SublevelValue() const
{
    return FControls.cbbSublevel->currentText().toInt();
}

void TJsonSourceView::ShowMessage(const QString& text) const
{
    TWizardDlg::ShowMessage(FControls.Form(), text);
}

// The file box shows the name even when the file is missing. An empty name clears the page
// silently; a missing file clears the page and names the file in a message.
void TJsonSourceView::LoadJsonFile(const QString& fileName)
{
    {
        // The box's own change handler would load the file a second time.
        const QSignalBlocker quiet(FControls.edtDataFile);
        FControls.edtDataFile->setText(fileName);
    }
    if (fileName.trimmed().isEmpty()) {
        ClearFile();
        return;
    }
    if (!QFileInfo(fileName).isFile()) {
        ClearFile();
        ShowMessage(MissingFileMessage(fileName));
        return;
    }
    LoadFile(fileName);
}

// This runs on every keystroke. Each name that is a file reloads the page, and any other name
// empties it.
void TJsonSourceView::OnFileBoxChanged()
{
    // Typing goes through names that do not exist yet: load once the name is
    // a file and say nothing before; the check of Next names a missing file.
    const QString name = FileName();
    if (!name.isEmpty() && QFileInfo(name).isFile())
        LoadFile(name);
    else
        ClearFile();
}

// The counter is dropped before the labels are cleared, so a count of the old file can no longer
// write into lblRows. FContentShown is cleared so the text view reloads for the next file.
void TJsonSourceView::ClearFile()
{
    // Another name stops the count of the last file (after the block it reads).
    FCounter.reset();
    FCountTimer->stop();
    FRowsPending = false;
    FLoadedFile.clear();
    FContentShown.clear();
    FControls.tvNodes->clear();
    FControls.edtFileContent->clear();
    FControls.lblValueNode->clear();
    FControls.lblRows->clear();
    ResetPreviewGrid(FControls.grdSheet);
}

// FLoadedFile must be set before ShowFileContent and the expansion, because ExpandNode and
// ShowFileContent do nothing while it is empty.
void TJsonSourceView::LoadFile(const QString& fileName)
{
    TWaitCursor wait;
    ClearFile();
    FLoadedFile = fileName;
    ShowFileContent();
    auto* root = new QTreeWidgetItem(FControls.tvNodes, QStringList{TJsonNodeBrowser::RootNodeText(fileName)});
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    {
        // One selection event for the node the expansion settles on: a
        // preview of the root first would render a whole large document.
        const QSignalBlocker quiet(FControls.tvNodes);
        Select(root);
        ShowDefaultExpansion(root);
    }
    // The one selection event is emitted by hand with a null previous item, once the expansion has
    // settled on its node.
    emit FControls.tvNodes->currentItemChanged(FControls.tvNodes->currentItem(), nullptr);
}

// For example, a root "[]" whose first child is "{}" (an array of objects) opens that first
// element but keeps the root selected. A root "{}" with a single member, such as {"items": [...]},
// selects that member. In any other case the root stays selected.
void TJsonSourceView::ShowDefaultExpansion(QTreeWidgetItem* root)
{
    OpenNode(root);
    QTreeWidgetItem* first = root->childCount() > 0 ? root->child(0) : nullptr;
    if (root->text(0) == TJsonNodePath::ArrayText && first && first->text(0) == TJsonNodePath::ObjectText) {
        OpenNode(first);
        Select(root);
    } else if (root->text(0) == TJsonNodePath::ObjectText && root->childCount() == 1) {
        Select(first);
    }
    FControls.tvNodes->scrollToTop();
}

void TJsonSourceView::Select(QTreeWidgetItem* node)
{
    FControls.tvNodes->setCurrentItem(node);
}

// Children are loaded once: a node that already has children, or a view with no file, is left
// alone. A node that turns out to be empty loses its expander.
void TJsonSourceView::ExpandNode(QTreeWidgetItem* node)
{
    if (node->childCount() > 0 || FLoadedFile.isEmpty())
        return;
    TWaitCursor wait;
    const QList<TJsonNodeBrowser::TChild> children = FBrowser.Children(FLoadedFile, NodePath(node));
    // A child with nothing below it (a scalar member) shows no expander: it
    // cannot be opened, and no click on an arrow makes it the data node.
    for (const TJsonNodeBrowser::TChild& c : children) {
        auto* child = new QTreeWidgetItem(node, QStringList{c.Name});
        child->setChildIndicatorPolicy(c.HasChildren ? QTreeWidgetItem::ShowIndicator
                                                     : QTreeWidgetItem::DontShowIndicator);
    }
    if (children.isEmpty())
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
}

// The flag is set around setExpanded so the itemExpanded handler skips the node that ExpandNode
// has just filled.
void TJsonSourceView::OpenNode(QTreeWidgetItem* node)
{
    ExpandNode(node);
    FOpeningByCode = true;
    node->setExpanded(true);
    FOpeningByCode = false;
}

QString TJsonSourceView::NodePath(const QTreeWidgetItem* node) const
{
    QList<TJsonNodeLink> chain;
    for (const QTreeWidgetItem* n = node; n; n = n->parent())
        chain.prepend({n->text(0), n->parent() ? n->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(n)) : 0});
    return TJsonNodePath::Of(chain);
}

void TJsonSourceView::SetDataItem(const QString& path)
{
    // The path is stored first because RefreshPreview reads FSelectedPath. It stays stored even
    // when the walk stops on a missing node.
    FSelectedPath = path;
    SelectPath(path);
}

// For example, "{}|items^0|name" opens the root, then "items", then its first element, and then
// selects "name". Each node is opened on the way, since ChildNamed only sees children that are
// already loaded.
void TJsonSourceView::SelectPath(const QString& path)
{
    QTreeWidgetItem* current = FControls.tvNodes->topLevelItem(0);
    if (!current)
        return;
    OpenNode(current);
    for (const TJsonPathStep& step : TJsonNodePath::Steps(path)) {
        // An empty name (from a root index such as "[]^3") stays on the current node and takes its
        // element directly.
        QTreeWidgetItem* child = step.Name.isEmpty() ? current : ChildNamed(current, step.Name);
        // On a missing node or an index out of range the walk stops with a message, without
        // selecting anything or refreshing the preview.
        if (!child) {
            ShowMessage(TJsonNodePath::MissingNodeMessage(step.Name));
            return;
        }
        OpenNode(child);
        if (step.Index < 0) {
            current = child;
            continue;
        }
        // For example, a node with 3 children and index 3 fails with "child count is 3, index is
        // 3".
        if (child->childCount() < step.Index + 1) {
            ShowMessage(TJsonNodePath::ChildCountMessage(step.Name.isEmpty() ? child->text(0) : step.Name,
                                                         child->childCount(), step.Index));
            return;
        }
        current = child->child(step.Index);
        OpenNode(current);
    }
    {
        // The path is the data item already; selecting its node must not raise a change.
        const QSignalBlocker quiet(FControls.tvNodes);
        Select(current);
    }
    RefreshPreview();
}

void TJsonSourceView::SetSublevelValue(int n)
{
    // The match is on the exact text. When no entry matches, the message is shown and the preview
    // still refreshes with whatever depth the box already holds.
    const int index = FControls.cbbSublevel->findText(QString::number(n));
    if (index < 0)
        ShowMessage(QStringLiteral("Can not set SubLevel to \"%1\".").arg(n));
    else
        FControls.cbbSublevel->setCurrentIndex(index);
    RefreshPreview();
}

void TJsonSourceView::RefreshPreview()
{
    if (FLoadedFile.isEmpty())
        return;
    TWaitCursor wait;
    const TJsonPreview preview = FBrowser.Preview(FLoadedFile, FSelectedPath, SublevelValue());
    FControls.lblValueNode->setText(preview.ValueNodeText);
    // A row count of -1 starts or resumes a background count instead of showing a number.
    FRowsPending = preview.RowCount < 0;
    if (FRowsPending)
        CountRecords();
    else
        FControls.lblRows->setText(RowsText(preview.RowCount));
    FillPreviewGrid(FControls.grdSheet, preview.ColumnNames, preview.Rows);
}

void TJsonSourceView::CountRecords()
{
    // A counter for the same file is kept, so selecting another node or depth does not restart a
    // count that is under way.
    if (!FCounter || FCounter->FileName() != FLoadedFile)
        FCounter = std::make_unique<TJsonRecordCounter>(FLoadedFile);
    // Progress is shown at once. The timer starts only when that first look has not already
    // finished the count.
    ShowCountProgress();
    if (FRowsPending)
        FCountTimer->start();
}

// For example, a fraction of 0.37 shows "Counting... 37 %", and a negative fraction shows no
// percentage. A finished count below 0 shows "? Rows". The timer stops whenever nothing is pending
// or no counter is left.
void TJsonSourceView::ShowCountProgress()
{
    if (!FRowsPending || !FCounter) {
        FCountTimer->stop();
        return;
    }
    if (FCounter->Done()) {
        FCountTimer->stop();
        FRowsPending = false;
        const int count = FCounter->Count();
        FControls.lblRows->setText(count >= 0 ? RowsText(count) : QStringLiteral("? Rows"));
        return;
    }
    const double fraction = FCounter->Fraction();
    FControls.lblRows->setText(fraction >= 0 ? QStringLiteral("Counting... %1 %").arg(int(fraction * 100))
                                             : QStringLiteral("Counting..."));
}

void TJsonSourceView::OnNodeSelected()
{
    QTreeWidgetItem* node = FControls.tvNodes->currentItem();
    if (!node)
        return;
    // The node's path becomes the data item, the preview follows it, and only then is the change
    // reported.
    FSelectedPath = NodePath(node);
    RefreshPreview();
    DoChange(FControls.tvNodes);
}

void TJsonSourceView::OnSublevelChanged(QObject* sender)
{
    // Without a loaded file a change of depth neither previews nor reports a change.
    if (FLoadedFile.isEmpty())
        return;
    RefreshPreview();
    DoChange(sender);
}

void TJsonSourceView::OnShowAsChanged()
{
    // "Struct" shows the tree, and any other choice shows the text view, whose content is loaded
    // only now if it was never shown.
    const bool tree = FControls.cbbShowAs->currentText() == QLatin1String("Struct");
    FControls.tvNodes->setVisible(tree);
    FControls.edtFileContent->setVisible(!tree);
    ShowFileContent();
}

// The text view is read at most once per file, and only while it is visible; switching to it later
// reads it then.
void TJsonSourceView::ShowFileContent()
{
    // Read when it is shown: the tree is what the page shows first.
    if (FLoadedFile.isEmpty() || FContentShown == FLoadedFile || FControls.edtFileContent->isHidden())
        return;
    TWaitCursor wait;
    FControls.edtFileContent->setPlainText(TJsonNodeBrowser::PreviewText(FLoadedFile));
    FContentShown = FLoadedFile;
}

bool TJsonSourceView::IsViewValid()
{
    // With the file box disabled the folder supplies the file, so there is nothing to check here.
    if (!FControls.FileBoxEnabled())
        return true;
    const QString name = FileName();
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("Please select data file."));
        FControls.edtDataFile->setFocus();
        return false;
    }
    // This is the check that reports a mistyped name, which OnFileBoxChanged let pass without a
    // message.
    if (!QFileInfo(name).isFile()) {
        ShowMessage(MissingFileMessage(name));
        FControls.edtDataFile->setFocus();
        return false;
    }
    return true;
}
