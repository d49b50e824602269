// SPDX-License-Identifier: MIT
#pragma once
// Grids and trees as assistive technology reads and works them. Beyond the
// toolkit's own interface: a check cell is named after its column when it shows
// no text, reports that it can be checked, and its action toggles the check; a
// tree item with children expands and collapses through its action; every
// other cell's action makes it the current one. The children are laid out as
// the toolkit's are (a header row first), so the views' focus events name the
// right cell.

#include <QAccessibleWidget>
#include <QHash>
#include <QPair>

class QAbstractItemView;
class QHeaderView;

class TAccessibleItemView : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TAccessibleItemView(QAbstractItemView* view);
    ~TAccessibleItemView() override;

    QAbstractItemView* View() const;
    bool IsTree() const;
    // The cell's index: a tree's rows count as shown, each expanded item followed by its children.
    QModelIndex IndexAt(int row, int column) const;
    int RowOf(const QModelIndex& index) const;

    QAccessible::Role role() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override;
    int selectedCellCount() const override;
    QList<QAccessibleInterface*> selectedCells() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return selectedRows().size(); }
    int columnCount() const override;
    int rowCount() const override;
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override;
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int) override { return false; }
    bool unselectRow(int row) override;
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent* event) override;

    // A header's cell: row -1 for the column captions, column -1 for the row captions.
    QAccessibleInterface* HeaderCell(Qt::Orientation orientation, int section) const;
    QHeaderView* Header(Qt::Orientation orientation) const;
    bool HeaderShown(Qt::Orientation orientation) const;

private:
    // The cell of the index at its place, made once per item.
    QAccessibleInterface* Cached(int row, int column, const QModelIndex& index) const;
    // Keeps the cell id of index under the index's current place.
    void Keep(const QModelIndex& index, QAccessible::Id id) const;
    void Forget() const;
    // The header rows before the first row of cells in the numbering of children.
    int HeaderRows() const;

    mutable QHash<QPair<int, int>, QAccessible::Id> FCells;
    mutable int FHiddenCells = 0;  // numbers the keys of cells without a place
};
