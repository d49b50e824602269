// SPDX-License-Identifier: MIT
#include "UPanDBGrid.h"

#include "UFieldTypes.h"
#include "UQueryTableModel.h"
#include "UTextViewerForm.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>

// CopyText reads only the mode and the column; for Row and Cell it copies the grid's current row,
// so the row stored here serves RowNo alone.
void TDBGridSelectOptions::SetMode(TGridSelectMode mode, int column, int row)
{
    FMode = mode;
    FColumn = column;
    FRow = row;
}

// HasRow(0) may read the first page from the query; without a model or without any row nothing is
// copied, whatever the mode.
QString TDBGridSelectOptions::CopyText() const
{
    TQueryTableModel* model = FGrid->QueryModel();
    if (!model || !model->HasRow(0))
        return QString();
    const QString crlf = QStringLiteral("\r\n");
    const int columns = model->columnCount();
    // With no current cell the row is -1, and copying then takes the first row.
    const int current = std::max(0, FGrid->currentIndex().row());
    QString text;
    switch (FMode) {
    case TGridSelectMode::Column:
        // A column index outside the result copies nothing.
        if (FColumn < 0 || FColumn >= columns)
            return QString();
        // Example: a column titled ID over two rows holding 1 and 2 gives "ID\r\n1\r\n2\r\n".
        text = model->FieldLabel(FColumn) + crlf;
        // HasRow reads on past the rows the view has fetched, so every row of the result is
        // copied.
        for (int r = 0; model->HasRow(r); ++r)
            text += model->Text(r, FColumn) + crlf;
        return text;
    case TGridSelectMode::Row: {
        // A row is its values joined by tabs, with no titles and no line end.
        QStringList values;
        for (int c = 0; c < columns; ++c)
            values.append(model->Text(current, c));
        return values.join(QLatin1Char('\t'));
    }
    case TGridSelectMode::Cell:
        // One value alone, with no title and no line end.
        return FColumn >= 0 && FColumn < columns ? model->Text(current, FColumn) : QString();
    case TGridSelectMode::All: {
        QStringList labels;
        for (int c = 0; c < columns; ++c)
            labels.append(model->FieldLabel(c));
        // The title line comes first, then each row, all tab-separated and each ending in CR LF.
        text = labels.join(QLatin1Char('\t')) + crlf;
        for (int r = 0; model->HasRow(r); ++r) {
            QStringList values;
            for (int c = 0; c < columns; ++c)
                values.append(model->Text(r, c));
            text += values.join(QLatin1Char('\t')) + crlf;
        }
        return text;
    }
    case TGridSelectMode::None:
        break;
    }
    return QString();
}

TRecNoHeader::TRecNoHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("SqlGridIndicator"));
    setSectionsClickable(true);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QSize TRecNoHeader::sizeHint() const
{
    return QSize(FIndicatorWidth, QHeaderView::sizeHint().height());
}

void TRecNoHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QString number = QString::number(logicalIndex + 1);
    // The width per digit is the grid's point size; a font set in pixels reports -1, which max
    // turns into 1.
    const int pointSize = std::max(1, parentWidget() ? parentWidget()->font().pointSize() : font().pointSize());
    // Example: record 1000 in a 9-point font needs 4 × 9 + 11 = 47 pixels, more than the first 30,
    // so the column grows to 47.
    const int needed = static_cast<int>(number.size()) * pointSize + 11;
    // The width only grows, never shrinking when shorter numbers scroll into view; it is mutable
    // because painting is const.
    if (needed > FIndicatorWidth) {
        FIndicatorWidth = needed;
        // The grid lays out its margins again for the wider column, once this paint is over.
        if (auto* grid = qobject_cast<TPanDBGrid*>(parentWidget()))
            QMetaObject::invokeMethod(grid, &TPanDBGrid::RefreshLayout, Qt::QueuedConnection);
    }
    painter->save();
    painter->fillRect(rect, palette().button());
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->setPen(palette().color(QPalette::ButtonText));
    // The number ends 13 pixels short of the right edge and starts 2 pixels below the top.
    const QRect box(rect.left(), rect.top() + 2, std::max(0, rect.width() - 13), rect.height() - 2);
    painter->drawText(box, Qt::AlignRight | Qt::AlignTop, number);
    painter->restore();
}

TPanDBGrid::TPanDBGrid(QWidget* parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("SqlGrid"));
    // Tab leaves the grid in one step; the arrow keys move inside it.
    setTabKeyNavigation(false);
    // The grid owns the header as its parent; setVerticalHeader puts it in place of the default
    // one.
    FIndicator = new TRecNoHeader(this);
    setVerticalHeader(FIndicator);
    horizontalHeader()->setSectionsClickable(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // AnyKeyPressed starts editing with the key typed, but only in cells the model flags as
    // editable.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setAccessibleName(QStringLiteral("Result"));
    // Row height is the font height plus 4; changeEvent sets it again when the font changes.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    connect(this, &QTableView::clicked, this, &TPanDBGrid::CellClicked);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::ColumnTitleClicked);
    connect(verticalHeader(), &QHeaderView::sectionClicked, this, &TPanDBGrid::IndicatorClicked);
}

void TPanDBGrid::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // Rows are as high as the grid's font needs.
    if (event->type() == QEvent::FontChange)
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void TPanDBGrid::SetQueryModel(TQueryTableModel* model)
{
    FModel = model;
    setModel(model);
}

void TPanDBGrid::FitColumns()
{
    if (!FModel)
        return;
    const QFontMetrics metrics(font());
    for (int c = 0; c < FModel->columnCount(); ++c) {
        resizeColumnToContents(c);
        // resizeColumnToContents measures only the rows the view has, so the field size below can
        // make it wider.
        int width = columnWidth(c);
        // A text column is as wide as its longest possible value, as a data grid draws it.
        if (FModel->FieldSize(c) > 0)
            width = std::max(width, metrics.averageCharWidth() * FModel->FieldSize(c) + 8);
        setColumnWidth(c, std::min(width, MaxColumnWidth));
    }
}

void TPanDBGrid::RefreshLayout()
{
    // updateGeometries asks the headers for their size hints again, so a wider indicator column
    // moves the cells right.
    updateGeometries();
}

void TPanDBGrid::CopySelection()
{
    // The hourglass covers CopyText, which may read every row of the result from the query.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = FSelectOptions.CopyText();
    QApplication::restoreOverrideCursor();
    // Without a mode or with nothing to copy, the clipboard keeps what it held.
    if (FSelectOptions.Mode() != TGridSelectMode::None && !text.isEmpty())
        QApplication::clipboard()->setText(text);
}

QWidget* TPanDBGrid::OpenEditor() const
{
    if (state() != QAbstractItemView::EditingState)
        return nullptr;
    // A cell editor is a direct child of the viewport while it is open.
    for (QWidget* child : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible())
            return child;
    return nullptr;
}

void TPanDBGrid::PostEdit()
{
    if (QWidget* editor = OpenEditor()) {
        // commitData hands the editor's value to the model's setData, which writes it to the
        // database, before the editor closes.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TPanDBGrid::CancelEdit()
{
    if (QWidget* editor = OpenEditor())
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

void TPanDBGrid::CellClicked(const QModelIndex& index)
{
    if (!FModel || !index.isValid())
        return;
    // A click makes the clicked cell the one a copy takes, ending any column, row or all mode.
    FSelectOptions.SetMode(TGridSelectMode::Cell, index.column(), index.row());
    const TFieldType type = FModel->FieldType(index.column());
    const QVariant value = FModel->Value(index.row(), index.column());
    // Only memo and binary fields go to the viewer: text as it is, binary as hex; other types emit
    // nothing.
    if (IsTextLobType(type))
        emit ShowCellText(value.toString());
    else if (IsBinaryLobType(type))
        emit ShowCellText(TTextViewerForm::HexText(value.toByteArray()));
}

void TPanDBGrid::ColumnTitleClicked(int column)
{
    if (!FModel)
        return;
    // While the flag is set, currentChanged leaves the mode alone, so moving the current cell
    // during the selection does not turn it back into Cell.
    const QScopedValueRollback selecting(FSelectingForMode, true);
    // An earlier extended selection goes, so only the clicked column stays selected.
    clearSelection();
    FSelectOptions.SetMode(TGridSelectMode::Column, column);
    selectColumn(column);
}

void TPanDBGrid::IndicatorClicked(int row)
{
    if (!FModel)
        return;
    const QScopedValueRollback selecting(FSelectingForMode, true);
    clearSelection();
    // The row is stored as a record number (one more than the index); CopyText copies the current
    // row, which selectRow moves to the clicked one.
    FSelectOptions.SetMode(TGridSelectMode::Row, -1, row + 1);
    selectRow(row);
}

void TPanDBGrid::selectAll()
{
    if (!FModel)
        return;
    const QScopedValueRollback selecting(FSelectingForMode, true);
    FSelectOptions.SetMode(TGridSelectMode::All);
    QTableView::selectAll();
}

void TPanDBGrid::keyPressEvent(QKeyEvent* event)
{
    // The copy keys go to CopySelection instead of the view's own copy; accepting the event stops
    // it reaching the parent.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TPanDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (!FModel || !current.isValid() || FSelectingForMode)
        return;
    // A right click inside a selected column, row or everything moves the
    // current cell and keeps the selection: the popup's Copy copies that.
    const TGridSelectMode mode = FSelectOptions.Mode();
    if (mode != TGridSelectMode::None && mode != TGridSelectMode::Cell && selectionModel()->isSelected(current))
        return;
    // Any other move, by key or by a click outside the selection, makes the new current cell the
    // one to copy.
    FSelectOptions.SetMode(TGridSelectMode::Cell, current.column(), current.row());
}
