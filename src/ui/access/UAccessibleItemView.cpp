// SPDX-License-Identifier: MIT
#include "UAccessibleItemView.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

// Action names compared by doAction against what actionNames offered, so a tree cell's expand and
// collapse actions are matched by these exact strings.
const QString ExpandAction = QStringLiteral("Expand");
const QString CollapseAction = QStringLiteral("Collapse");

// The keys of the cell cache: header cells keep apart from the grid's cells.
constexpr int ColumnHeaderRow = -1;
// Grid cells are keyed by their flattened row and column, both zero or more, so any negative key
// cannot clash with a grid cell: column header section c sits at (-1, c) and the corner at (-1,
// -1).
constexpr int RowHeaderColumn = -1;
// Row header section s is keyed at row HeaderKeyBase - s with column -1; section 3, for example,
// sits at (-1000003, -1), and Cached recovers 3 as HeaderKeyBase - row.
constexpr int HeaderKeyBase = -1000000;
// Keys of cells whose items are inside a collapsed branch.
constexpr int HiddenKeyBase = -2000000000;

// One grid or tree cell: it reads and writes its model item through the view, and its place in the
// table comes from the view's interface, reached through parent().
class TAccessibleCell : public QAccessibleInterface,
                        public QAccessibleTableCellInterface,
                        public QAccessibleActionInterface,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
public:
    // tree must be true only for a QTreeView, since Expanded and doAction cast the view to one
    // whenever it is set.
    TAccessibleCell(QAbstractItemView* view, const QModelIndex& index, bool tree)
        : FView(view), FIndex(index), FTree(tree)
    {
    }

    const QPersistentModelIndex& Index() const { return FIndex; }

    // The cell stops being valid once its view is destroyed or its item leaves the model.
    bool isValid() const override { return FView && FIndex.isValid(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // The cell has no object of its own; its parent is whatever interface the toolkit gives for
    // the view.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return FTree ? QAccessible::TreeItem : QAccessible::Cell; }

    // A cell shows a check box when it has a check state (the flag alone is set on plain text items too).
    bool Checkable() const
    {
        // Both tests are needed: an item can carry the checkable flag yet have no check state.
        return (FIndex.flags() & Qt::ItemIsUserCheckable) && FIndex.data(Qt::CheckStateRole).isValid();
    }
    bool Checked() const { return FIndex.data(Qt::CheckStateRole).toInt() == Qt::Checked; }
    // Only column 0 of a tree cell opens and closes its branch, and only when the model reports
    // children under it.
    bool Expandable() const { return FTree && FIndex.column() == 0 && FIndex.model()->hasChildren(FIndex); }
    // The cast is reached only when Expandable() holds, which needs FTree, so the view is a
    // QTreeView.
    bool Expanded() const { return Expandable() && static_cast<QTreeView*>(FView.data())->isExpanded(FIndex); }

    // Name and Value both give the item's text; Description has its own role; every other kind,
    // and any cell that is no longer valid, gives an empty string.
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        if (kind == QAccessible::Description)
            return FIndex.data(Qt::AccessibleDescriptionRole).toString();
        if (kind != QAccessible::Name && kind != QAccessible::Value)
            return QString();
        // The accessible text role wins over the shown text, so a model can give a screen reader
        // words other than those on screen.
        QString text = FIndex.data(Qt::AccessibleTextRole).toString();
        if (text.isEmpty())
            text = FIndex.data(Qt::DisplayRole).toString();
        // A bare check box is read as its column's caption with its state.
        if (text.isEmpty() && kind == QAccessible::Name && Checkable())
            text = FView->model()->headerData(FIndex.column(), Qt::Horizontal).toString();
        return text;
    }

    // Any kind of text writes the edit role, but only the item's editable flag is tested, not the
    // view's edit triggers as Editable() does.
    void setText(QAccessible::Text, const QString& text) override
    {
        if (isValid() && (FIndex.flags() & Qt::ItemIsEditable))
            FView->model()->setData(FIndex, text, Qt::EditRole);
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // visualRect is in viewport coordinates, and a null rect, as for an item under a collapsed
        // branch, is passed on untranslated.
        QRect r = FView->visualRect(FIndex);
        if (r.isNull())
            return r;
        // Moved to screen coordinates by the viewport's global origin, which is what assistive
        // technology expects.
        return r.translated(FView->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        // The viewport's area on screen; a cell scrolled out of it, or with a null rect, does not
        // meet it and is marked invisible.
        const QRect shown(FView->viewport()->mapToGlobal(QPoint(0, 0)), FView->viewport()->size());
        if (!shown.intersects(rect()))
            st.invisible = true;
        const Qt::ItemFlags flags = FIndex.flags();
        if (!(flags & Qt::ItemIsEnabled))
            st.disabled = true;
        // A selectable cell is also focusable, and the view's selection mode decides whether it
        // reports as multi- or extended-selectable.
        if (flags & Qt::ItemIsSelectable) {
            st.selectable = true;
            st.focusable = true;
            st.multiSelectable = FView->selectionMode() == QAbstractItemView::MultiSelection;
            st.extSelectable = FView->selectionMode() == QAbstractItemView::ExtendedSelection;
        }
        st.selected = FView->selectionModel() && FView->selectionModel()->isSelected(FIndex);
        // Focus follows the view's current index, not keyboard focus on the widget.
        st.focused = FView->currentIndex() == FIndex;
        st.checkable = Checkable();
        st.checked = Checked();
        st.editable = Editable();
        st.expandable = Expandable();
        st.expanded = Expanded();
        // collapsed is set only for a branch that can open, so a leaf reports neither expanded nor
        // collapsed.
        st.collapsed = Expandable() && !Expanded();
        return st;
    }

    // A cell the user can edit (by F2 or typing) takes its text through the
    // text interfaces too: a screen reader or a test tool sets it as it sets
    // a line edit's, and the view's own checks apply as for a typed value.
    bool Editable() const
    {
        // A view with no edit triggers keeps even editable items read-only here.
        return isValid() && (FIndex.flags() & Qt::ItemIsEditable) && FView->editTriggers() != QAbstractItemView::NoEditTriggers;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        // Read-only cells offer no text interface; their words still come through text() as Name
        // and Value.
        if (type == QAccessible::TextInterface && Editable())
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface && Editable())
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return nullptr;
    }

    // The text interface over the cell's value, with no selection of its own.
    QString Value() const { return text(QAccessible::Value); }
    // A single empty selection at offset 0, and the selection and cursor setters do nothing.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // Character offsets run over the Value text; mid copes with ranges past its end.
    QString text(int start, int end) const override { return Value().mid(start, end - start); }
    int characterCount() const override { return int(Value().size()); }
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    // Scrolling to any substring brings the whole cell into view.
    void scrollToSubstring(int, int) override { FView->scrollTo(FIndex); }
    QString attributes(int, int* start, int* end) const override
    {
        *start = 0;
        *end = characterCount();
        return QString();
    }
    void deleteText(int start, int end) override { replaceText(start, end, QString()); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    // Every edit rewrites the whole value through the model's edit role; insert and delete are
    // replacements of an empty or a given range.
    void replaceText(int start, int end, const QString& text) override
    {
        if (!Editable())
            return;
        const QString value = Value();
        // Offsets are clamped into the text and end never before start: on "abc", replaceText(1,
        // 10, "X") becomes start 1, end 3 and stores "aX"; deleteText(0, 1) stores "bc".
        start = std::clamp(start, 0, int(value.size()));
        end = std::clamp(end, start, int(value.size()));
        FView->model()->setData(FIndex, value.left(start) + text + value.mid(end), Qt::EditRole);
    }

    // The first action is the default one: what a click on the cell does to it.
    QStringList actionNames() const override
    {
        if (!isValid())
            return {};
        QStringList names;
        // A disabled check box offers no toggle, and since doAction accepts only listed names, a
        // toggle request on it is ignored.
        if (Checkable() && (FIndex.flags() & Qt::ItemIsEnabled))
            names << toggleAction();
        if (Expandable())
            names << (Expanded() ? CollapseAction : ExpandAction);
        // Set-focus is always offered, last, so every valid cell has at least one action.
        names << setFocusAction();
        return names;
    }

    void doAction(const QString& name) override
    {
        // The current action list is rebuilt before acting, so an Expand on an already open
        // branch, which now lists only Collapse, does nothing.
        if (!isValid() || !actionNames().contains(name))
            return;
        if (name == toggleAction()) {
            // The new state is the opposite of the stored one, written through the model's check
            // state role as a click would.
            FView->model()->setData(FIndex, Checked() ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        } else if (name == ExpandAction || name == CollapseAction) {
            static_cast<QTreeView*>(FView.data())->setExpanded(FIndex, name == ExpandAction);
        } else if (name == setFocusAction()) {
            // The cell becomes the current index first, then the view takes focus, so the focus
            // lands on this cell.
            FView->setCurrentIndex(FIndex);
            FView->setFocus(Qt::OtherFocusReason);
        }
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Cells never span; each covers one row and one column.
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int columnIndex() const override { return FIndex.column(); }
    // The row is the flattened row the table counts, not the model row; without a table interface
    // above, it is -1.
    int rowIndex() const override { return Table() ? Table()->RowOf(FIndex) : -1; }
    bool isSelected() const override { return state().selected; }
    QAccessibleInterface* table() const override { return parent(); }
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* header = Table() ? Table()->HeaderCell(Qt::Horizontal, FIndex.column()) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        // Row headers are looked up by model row, which equals the view row only in a table; a
        // tree has no vertical header, so it gets none.
        QAccessibleInterface* header = Table() ? Table()->HeaderCell(Qt::Vertical, FIndex.row()) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

private:
    // Null when the view's interface is not a TAccessibleItemView, and the methods that use it
    // then give -1 or no headers.
    TAccessibleItemView* Table() const { return dynamic_cast<TAccessibleItemView*>(parent()); }

    // Guarded pointer: it turns null when the view is destroyed, which makes isValid false.
    QPointer<QAbstractItemView> FView;
    // Persistent, so the index follows its item as rows above it come, go or move, and turns
    // invalid when the item is removed.
    QPersistentModelIndex FIndex;
    bool FTree;
};

// A column or row caption of the view, or the corner when the section is -1; it reads its caption
// from the model's header data.
class TAccessibleHeaderCell : public QAccessibleInterface {
public:
    TAccessibleHeaderCell(QAbstractItemView* view, Qt::Orientation orientation, int section)
        : FView(view), FOrientation(orientation), FSection(section)
    {
    }

    int Section() const { return FSection; }
    Qt::Orientation Orientation() const { return FOrientation; }

    // A header cell stays valid as long as its view has a model, whatever its section.
    bool isValid() const override { return FView && FView->model(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override
    {
        return FOrientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }
    QString text(QAccessible::Text kind) const override
    {
        // The corner, with section -1, has no caption.
        if (!isValid() || FSection < 0 || kind != QAccessible::Name)
            return QString();
        QString text = FView->model()->headerData(FSection, FOrientation, Qt::AccessibleTextRole).toString();
        // Same order as for grid cells: the accessible text role first, then the shown caption.
        return text.isEmpty() ? FView->model()->headerData(FSection, FOrientation).toString() : text;
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        const auto* table = isValid() ? dynamic_cast<TAccessibleItemView*>(parent()) : nullptr;
        QHeaderView* header = table ? table->Header(FOrientation) : nullptr;
        if (!header || FSection < 0)
            return QRect();
        const QPoint zero = header->mapToGlobal(QPoint(0, 0));
        // The section's position in the header's own coordinates, so a scrolled header moves its
        // cells with it.
        const int position = header->sectionViewportPosition(FSection);
        const int size = header->sectionSize(FSection);
        // A column caption spans the header's height and a row caption the header's width.
        return FOrientation == Qt::Horizontal ? QRect(zero.x() + position, zero.y(), size, header->height())
                                              : QRect(zero.x(), zero.y() + position, header->width(), size);
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        const auto* table = isValid() ? dynamic_cast<TAccessibleItemView*>(parent()) : nullptr;
        // Hidden with its header, and also when the view's interface cannot be reached.
        st.invisible = !table || !table->HeaderShown(FOrientation);
        return st;
    }

private:
    QPointer<QAbstractItemView> FView;
    Qt::Orientation FOrientation;
    int FSection;
};

}  // namespace

// The role given at construction matches role(), which works it out again each time from the
// view's class.
TAccessibleItemView::TAccessibleItemView(QAbstractItemView* view)
    : QAccessibleWidget(view, qobject_cast<QTreeView*>(view) ? QAccessible::Tree : QAccessible::Table)
{
}

TAccessibleItemView::~TAccessibleItemView()
{
    Forget();
}

QAbstractItemView* TAccessibleItemView::View() const
{
    return static_cast<QAbstractItemView*>(widget());
}

bool TAccessibleItemView::IsTree() const
{
    return qobject_cast<QTreeView*>(View()) != nullptr;
}

QHeaderView* TAccessibleItemView::Header(Qt::Orientation orientation) const
{
    // A tree has column captions only; a table has both; any other view has none.
    if (auto* tree = qobject_cast<QTreeView*>(View()))
        return orientation == Qt::Horizontal ? tree->header() : nullptr;
    if (auto* table = qobject_cast<QTableView*>(View()))
        return orientation == Qt::Horizontal ? table->horizontalHeader() : table->verticalHeader();
    return nullptr;
}

bool TAccessibleItemView::HeaderShown(Qt::Orientation orientation) const
{
    QHeaderView* header = Header(orientation);
    return header && !header->isHidden();
}

QAccessible::Role TAccessibleItemView::role() const
{
    return IsTree() ? QAccessible::Tree : QAccessible::Table;
}

int TAccessibleItemView::columnCount() const
{
    const QAbstractItemModel* model = View()->model();
    // Columns are those under the view's root index, so a view rooted inside the model counts only
    // that level.
    return model ? model->columnCount(View()->rootIndex()) : 0;
}

int TAccessibleItemView::rowCount() const
{
    const QAbstractItemModel* model = View()->model();
    if (!model)
        return 0;
    // A table's rows are model rows; a tree's are the rows it shows now, counted by walking
    // indexBelow from the first top item, so items under collapsed branches are not counted.
    if (!IsTree())
        return model->rowCount(View()->rootIndex());
    int rows = 0;
    const auto* tree = static_cast<QTreeView*>(View());
    // A tree with items 1 (expanded, two children) and 2 (collapsed) counts 1, its two children
    // and 2: four rows.
    for (QModelIndex i = model->index(0, 0, View()->rootIndex()); i.isValid(); i = tree->indexBelow(i))
        ++rows;
    return rows;
}

QModelIndex TAccessibleItemView::IndexAt(int row, int column) const
{
    const QAbstractItemModel* model = View()->model();
    // Checks bounds on the column only; a row past the end yields an invalid index in the table
    // case or runs indexBelow off the end in a tree.
    if (!model || row < 0 || column < 0 || column >= columnCount())
        return QModelIndex();
    if (!IsTree())
        return model->index(row, column, View()->rootIndex());
    const auto* tree = static_cast<QTreeView*>(View());
    QModelIndex i = model->index(0, 0, View()->rootIndex());
    // Each step walks one shown row down, so finding a tree row costs as many steps as its number.
    for (int r = 0; r < row && i.isValid(); ++r)
        i = tree->indexBelow(i);
    return i.isValid() ? i.siblingAtColumn(column) : QModelIndex();
}

int TAccessibleItemView::RowOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    if (!IsTree())
        return index.row();
    const auto* tree = static_cast<QTreeView*>(View());
    // Rows are found by their column-0 item, so every column of a row maps to the same number.
    const QModelIndex wanted = index.siblingAtColumn(0);
    int row = 0;
    // Gives -1 for any item the walk never reaches, such as one under a collapsed branch.
    for (QModelIndex i = View()->model()->index(0, 0, View()->rootIndex()); i.isValid(); i = tree->indexBelow(i), ++row)
        if (i == wanted)
            return row;
    return -1;
}

int TAccessibleItemView::HeaderRows() const
{
    // A tree counts its header row in its focus events even when the header
    // is hidden; a table only when it shows.
    return IsTree() || HeaderShown(Qt::Horizontal) ? 1 : 0;
}

// As the toolkit's views number them in their focus events: a header row
// first (for a table when the column captions show), a header column first
// when the row captions show (the corner then leads).
int TAccessibleItemView::childCount() const
{
    // A table of 3 columns and 5 rows showing both headers has (3 + 1) * (5 + 1) = 24 children; a
    // tree of 2 columns and 4 shown rows with a hidden header has 2 * (4 + 1) = 10.
    const int columns = columnCount() + (HeaderShown(Qt::Vertical) ? 1 : 0);
    const int rows = rowCount() + HeaderRows();
    return columns * rows;
}

QAccessibleInterface* TAccessibleItemView::child(int index) const
{
    const int rowHeader = HeaderShown(Qt::Vertical) ? 1 : 0;
    const int columnHeader = HeaderRows();
    const int columns = columnCount() + rowHeader;
    if (index < 0 || columns == 0)
        return nullptr;
    // With both headers and 3 columns (4 per row): index 0 is the corner, 2 is column header 1, 4
    // is row header 0, and 6 is the cell at row 0, column 1.
    const int row = index / columns - columnHeader;
    const int column = index % columns - rowHeader;
    if (row < 0 && column < 0)
        return HeaderCell(Qt::Horizontal, -1);
    if (row < 0)
        return HeaderCell(Qt::Horizontal, column);
    if (column < 0)
        return HeaderCell(Qt::Vertical, row);
    return cellAt(row, column);
}

int TAccessibleItemView::indexOfChild(const QAccessibleInterface* child) const
{
    const int rowHeader = HeaderShown(Qt::Vertical) ? 1 : 0;
    const int columnHeader = HeaderRows();
    const int columns = columnCount() + rowHeader;
    if (const auto* cell = dynamic_cast<const TAccessibleCell*>(child)) {
        const int row = RowOf(cell->Index());
        // The inverse of child(): the cell at row 0, column 1 in that layout maps to (0 + 1) * 4 +
        // 1 + 1 = 6; an item with no place gives -1.
        return row < 0 ? -1 : (row + columnHeader) * columns + cell->Index().column() + rowHeader;
    }
    if (const auto* header = dynamic_cast<const TAccessibleHeaderCell*>(child)) {
        // The corner, section -1, comes out at 0 when row headers show.
        if (header->Orientation() == Qt::Horizontal)
            return header->Section() + rowHeader;
        // A row caption leads its row: section 0 with a header row and 4 columns is (0 + 1) * 4 =
        // 4.
        return (header->Section() + columnHeader) * columns;
    }
    return -1;
}

QAccessibleInterface* TAccessibleItemView::childAt(int x, int y) const
{
    // The screen point is taken into viewport coordinates; points on the headers find no item and
    // give none.
    const QModelIndex index = View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? cellAt(RowOf(index), index.column()) : nullptr;
}

void* TAccessibleItemView::interface_cast(QAccessible::InterfaceType type)
{
    // Adds the table interface to those the widget interface already gives.
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessibleInterface* TAccessibleItemView::Cached(int row, int column, const QModelIndex& index) const
{
    // A cell lives as long as its item, wherever the item moves (a tree's
    // rows move as items above them expand or collapse): whoever holds it
    // (a screen reader, a test tool between two of its steps) keeps reaching
    // the same item.
    const QPair<int, int> key(row, column);
    // A cell already filed under this place is given back when it still holds this item, and a
    // header when no item was asked for.
    if (const QAccessible::Id id = FCells.value(key)) {
        QAccessibleInterface* known = QAccessible::accessibleInterface(id);
        const auto* cell = dynamic_cast<const TAccessibleCell*>(known);
        const auto* header = dynamic_cast<const TAccessibleHeaderCell*>(known);
        if ((cell && cell->Index() == index) || (header && !index.isValid()))
            return known;
        // A cell whose item moved is filed again under its item's place, so the next lookup there
        // reuses it; one whose item went, or a header found where an item is wanted, is deleted.
        FCells.remove(key);
        if (cell && cell->Index().isValid())
            Keep(cell->Index(), id);
        else if (known)
            QAccessible::deleteAccessibleInterface(id);
    }
    // In a tree the item may already have a cell under another key, as its row moved after an
    // expand or collapse; that cell is moved under this key instead of a new one being made.
    if (index.isValid() && IsTree()) {
        for (auto it = FCells.begin(); it != FCells.end(); ++it) {
            const auto* cell = dynamic_cast<const TAccessibleCell*>(QAccessible::accessibleInterface(*it));
            if (cell && cell->Index() == index) {
                const QAccessible::Id id = *it;
                FCells.erase(it);
                FCells.insert(key, id);
                return QAccessible::accessibleInterface(id);
            }
        }
    }
    QAccessibleInterface* made;
    // A cell with an item gives a grid cell; otherwise the key tells which header: rows at or
    // below HeaderKeyBase are row captions, the rest column captions.
    if (index.isValid())
        made = new TAccessibleCell(View(), index, IsTree());
    else if (row <= HeaderKeyBase)
        made = new TAccessibleHeaderCell(View(), Qt::Vertical, HeaderKeyBase - row);
    else
        made = new TAccessibleHeaderCell(View(), Qt::Horizontal, column);
    // Every new interface is registered with the toolkit and owned by it; FCells holds only its
    // id.
    FCells.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
}

void TAccessibleItemView::Keep(const QModelIndex& index, QAccessible::Id id) const
{
    // The item's current flattened row, -1 when it has none.
    const int row = RowOf(index);
    const QPair<int, int> key(row, index.column());
    // An item inside a collapsed branch has no place now, and one whose
    // place another cell still holds takes it later: its cell waits under a
    // key no place has, until a lookup finds it by its item.
    if (row >= 0 && !FCells.contains(key))
        FCells.insert(key, id);
    else
        FCells.insert(QPair<int, int>(HiddenKeyBase + FHiddenCells++, index.column()), id);
}

QAccessibleInterface* TAccessibleItemView::cellAt(int row, int column) const
{
    const QModelIndex index = IndexAt(row, column);
    // Places outside the view give no cell, and nothing is filed for them.
    return index.isValid() ? Cached(row, column, index) : nullptr;
}

QAccessibleInterface* TAccessibleItemView::HeaderCell(Qt::Orientation orientation, int section) const
{
    // A header cell is made only for a header the view has, shown or hidden.
    if (!Header(orientation))
        return nullptr;
    if (orientation == Qt::Horizontal)
        return Cached(ColumnHeaderRow, section, QModelIndex());
    return Cached(HeaderKeyBase - section, RowHeaderColumn, QModelIndex());
}

void TAccessibleItemView::Forget() const
{
    // The toolkit deletes each interface still registered; ids whose interface is already gone are
    // skipped.
    for (const QAccessible::Id id : std::as_const(FCells))
        if (QAccessible::accessibleInterface(id))
            QAccessible::deleteAccessibleInterface(id);
    FCells.clear();
}

int TAccessibleItemView::selectedCellCount() const
{
    // Counts selected items, one per selected cell, in every column.
    return View()->selectionModel() ? static_cast<int>(View()->selectionModel()->selectedIndexes().size()) : 0;
}

QList<QAccessibleInterface*> TAccessibleItemView::selectedCells() const
{
    QList<QAccessibleInterface*> cells;
    if (!View()->selectionModel())
        return cells;
    // Selected items with no place now, such as those under a collapsed branch in a tree, are left
    // out.
    for (const QModelIndex& index : View()->selectionModel()->selectedIndexes())
        if (QAccessibleInterface* cell = cellAt(RowOf(index), index.column()))
            cells.append(cell);
    return cells;
}

QString TAccessibleItemView::columnDescription(int column) const
{
    const QAbstractItemModel* model = View()->model();
    return model ? model->headerData(column, Qt::Horizontal).toString() : QString();
}

QString TAccessibleItemView::rowDescription(int row) const
{
    const QAbstractItemModel* model = View()->model();
    // A tree has no row captions, so its rows have no description.
    return model && !IsTree() ? model->headerData(row, Qt::Vertical).toString() : QString();
}

QList<int> TAccessibleItemView::selectedRows() const
{
    QList<int> rows;
    if (!View()->selectionModel())
        return rows;
    // Only fully selected rows are listed, by their column-0 item, mapped to the view's flattened
    // rows.
    for (const QModelIndex& index : View()->selectionModel()->selectedRows())
        rows.append(RowOf(index));
    return rows;
}

bool TAccessibleItemView::isRowSelected(int row) const
{
    const QModelIndex index = IndexAt(row, 0);
    // The model's own row and parent are tested, as the flattened row means nothing to the
    // selection model.
    return index.isValid() && View()->selectionModel() && View()->selectionModel()->isRowSelected(index.row(), index.parent());
}

bool TAccessibleItemView::selectRow(int row)
{
    const QModelIndex index = IndexAt(row, 0);
    if (!index.isValid() || !View()->selectionModel() || View()->selectionMode() == QAbstractItemView::NoSelection)
        return false;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::Select | QItemSelectionModel::Rows;
    // Single selection clears what was selected, so only the new row remains.
    if (View()->selectionMode() == QAbstractItemView::SingleSelection)
        flags |= QItemSelectionModel::Clear;
    View()->selectionModel()->select(index, flags);
    return true;
}

bool TAccessibleItemView::unselectRow(int row)
{
    const QModelIndex index = IndexAt(row, 0);
    if (!index.isValid() || !View()->selectionModel())
        return false;
    // Deselecting works in every selection mode, including one without selection.
    View()->selectionModel()->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    return true;
}

void TAccessibleItemView::modelChange(QAccessibleTableModelChangeEvent*)
{
    // Rows came, went or moved: each cell takes its item's new place; the
    // cells of items that went are no more.
    QHash<QPair<int, int>, QAccessible::Id> cells;
    // The old cache is taken out whole, so refiling through Keep starts from an empty FCells and
    // no moved cell finds its new place still held by a stale entry.
    cells.swap(FCells);
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        QAccessibleInterface* known = QAccessible::accessibleInterface(*it);
        const auto* cell = dynamic_cast<const TAccessibleCell*>(known);
        // Headers, and anything else still registered that is not a grid cell, stay under their
        // keys; entries whose interface is gone are dropped.
        if (cell && cell->Index().isValid())
            Keep(cell->Index(), *it);
        else if (cell)
            QAccessible::deleteAccessibleInterface(*it);
        else if (known)
            FCells.insert(it.key(), *it);
    }
}
