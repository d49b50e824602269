// SPDX-License-Identifier: MIT
#pragma once
// The result grid: record numbers in the indicator column, a selection mode
// chosen by where the user clicks (a column title, the indicator column, a
// data cell or the top-left corner), and copying of what the mode selects.

#include <QHeaderView>
#include <QTableView>

class TQueryTableModel;
class TPanDBGrid;

enum class TGridSelectMode { None = 0, Column = 1, Row = 2, Cell = 3, All = 4 };

class TDBGridSelectOptions {
public:
    explicit TDBGridSelectOptions(TPanDBGrid* grid) : FGrid(grid) {}

    TGridSelectMode Mode() const { return FMode; }
    int ColumnIndex() const { return FColumn; }
    int RowNo() const { return FRow; }
    void SetMode(TGridSelectMode mode, int column = -1, int row = -1);

    // What the mode selects as text (CR LF after every line of the column and
    // all modes); "" without rows or without a mode.
    QString CopyText() const;

private:
    TPanDBGrid* FGrid;  // not owned
    TGridSelectMode FMode = TGridSelectMode::None;
    int FColumn = -1;
    int FRow = -1;
};

// The indicator column: it grows to hold the widest record number drawn.
class TRecNoHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TRecNoHeader(QWidget* parent);
    int IndicatorWidth() const { return FIndicatorWidth; }
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    mutable int FIndicatorWidth = 30;
};

class TPanDBGrid : public QTableView {
    Q_OBJECT
public:
    static constexpr int MaxColumnWidth = 200;

    explicit TPanDBGrid(QWidget* parent = nullptr);

    void SetQueryModel(TQueryTableModel* model);
    TQueryTableModel* QueryModel() const { return FModel; }
    TDBGridSelectOptions& SelectOptions() { return FSelectOptions; }
    TRecNoHeader* Indicator() const { return FIndicator; }

    // Column widths from the fields, none wider than MaxColumnWidth.
    void FitColumns();
    // Copies the selection to the clipboard; the hourglass shows meanwhile.
    void CopySelection();
    // Ends an open cell editor, keeping (Post) or dropping (Cancel) its value.
    void PostEdit();
    void CancelEdit();
    void RefreshLayout();
    // Ctrl+A and the corner button: everything, with the titles.
    void selectAll() override;

signals:
    // A memo or binary cell was clicked: its text for the viewer.
    void ShowCellText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;
    // Ctrl+C copies what the mode selects.
    void keyPressEvent(QKeyEvent* event) override;
    // A cell reached with the keyboard is the one a copy takes, as a clicked one is.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    QWidget* OpenEditor() const;
    void CellClicked(const QModelIndex& index);
    void ColumnTitleClicked(int column);
    void IndicatorClicked(int row);

    TQueryTableModel* FModel = nullptr;
    TRecNoHeader* FIndicator;
    TDBGridSelectOptions FSelectOptions{this};
    // Set while a column, a row or everything is being selected for a mode.
    bool FSelectingForMode = false;
};
