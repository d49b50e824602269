// SPDX-License-Identifier: MIT
#include "UFieldMapView.h"

#include "UComboCellDelegate.h"
#include "UFieldMapUIPackage.h"
#include "UGuarded.h"
#include "UTargetMessage.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

TFieldMapView::TFieldMapView(TFieldMapUIPackage& controls) : FControls(controls)
{
    // Builds one handler per button, each capturing whether rows are checked or unchecked.
    const auto selectAll = [this](bool included) {
        return [this, included](QObject* sender) {
            SetAllIncluded(included);
            DoChange(sender);
        };
    };
    RegisterEvent(FControls.btnSelectAll, QStringLiteral("OnClick"), selectAll(true));
    RegisterEvent(FControls.btnSelectNone, QStringLiteral("OnClick"), selectAll(false));
    QTableWidget* grid = FControls.grdFields;
    // The delegates call these lambdas when an editor opens, so later calls to SetFieldChoices or
    // SetFormatChoices take effect without replacing the delegates; both delegates are parented to
    // the grid.
    grid->setItemDelegateForColumn(clmFieldName,
                                   new TComboCellDelegate(false, [this] { return FFieldChoices; }, grid));
    grid->setItemDelegateForColumn(clmDataFormat,
                                   new TComboCellDelegate(true, [this] { return FFormatChoices; }, grid));
    // Only user edits reach CellChanged: every write through SetCellText and ShowRows blocks the
    // grid's signals.
    QObject::connect(grid, &QTableWidget::cellChanged, grid,
                     [this](int row, int column) { CellChanged(row, column); });
}

bool TFieldMapView::IsViewValid()
{
    // Without a matcher there is nothing to check, so the page counts as valid.
    if (!FMatcher)
        return true;
    // The grid is copied back into the matcher's rows first, so Validate sees the latest edits.
    ReadRows(FMatcher->Rows());
    const TFieldMapProblem problem = FMatcher->Validate();
    if (problem.IsEmpty())
        return true;
    QTableWidget* grid = FControls.grdFields;
    grid->setFocus();
    // A problem with Row -1 concerns no single row, so only the message is shown.
    if (problem.Row >= 0) {
        grid->selectRow(problem.Row);
        grid->scrollToItem(grid->item(problem.Row, clmFileData));
    }
    ShowTargetMessage(grid->window(), problem.Message);
    return false;
}

void TFieldMapView::SetFieldChoices(const QStringList& fields)
{
    FFieldChoices = fields;
    // Cells holding a name that is missing from the new list are emptied; the check here is
    // case-sensitive.
    for (int r = 0; r < RowCount(); ++r)
        if (!fields.contains(CellText(r, clmFieldName)))
            SetCellText(r, clmFieldName, QString());
}

void TFieldMapView::SetFormatChoices(const QStringList& formats)
{
    FFormatChoices = formats;
    FormatChoicesChanged();
}

QString TFieldMapView::CellText(int row, int column) const
{
    const QTableWidgetItem* item = FControls.grdFields->item(row, column);
    return item ? item->text() : QString();
}

void TFieldMapView::SetCellText(int row, int column, const QString& text)
{
    QTableWidget* grid = FControls.grdFields;
    const QSignalBlocker blocker(grid);
    // An existing item is reused; otherwise a new one is created for the empty cell.
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

void TFieldMapView::CellChanged(int row, int column)
{
    // Only edits in the field-name column are handled.
    if (column != clmFieldName)
        return;
    // Whatever reached the cell (a typed or spoken text too) counts only as one of the table's fields.
    SetTableField(row, CellText(row, column));
    RunGuarded([this, row] { TableFieldChosen(row); });
}

void TFieldMapView::ShowRows(const std::vector<TFieldMapRow>& rows)
{
    QTableWidget* grid = FControls.grdFields;
    // setRowCount drops surplus rows; the blocker keeps the item writes in ShowRow from raising
    // cellChanged.
    const QSignalBlocker blocker(grid);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        ShowRow(r, rows[r]);
}

void TFieldMapView::ShowRow(int row, const TFieldMapRow& values)
{
    QTableWidget* grid = FControls.grdFields;
    auto* include = new QTableWidgetItem;
    // The include cell is checkable but has no editable flag, and the file column below is
    // read-only.
    include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    include->setCheckState(values.Include ? Qt::Checked : Qt::Unchecked);
    grid->setItem(row, clmInclude, include);
    auto* file = new QTableWidgetItem(values.FileColumn);
    file->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, clmFileData, file);
    // The field goes through SetTableField, so a name not among the choices shows as empty.
    SetTableField(row, values.TableField);
    SetFormat(row, values.Format);
    grid->setItem(row, clmNullIf, new QTableWidgetItem(values.NullIf));
}

void TFieldMapView::ReadRows(std::vector<TFieldMapRow>& rows) const
{
    const QTableWidget* grid = FControls.grdFields;
    // The vector is resized to the grid, so surplus rows are dropped and each remaining row is
    // overwritten field by field.
    rows.resize(grid->rowCount());
    for (int r = 0; r < grid->rowCount(); ++r) {
        TFieldMapRow& row = rows[r];
        const QTableWidgetItem* include = grid->item(r, clmInclude);
        // A cell with no item counts as not included.
        row.Include = include && include->checkState() == Qt::Checked;
        row.FileColumn = CellText(r, clmFileData);
        row.TableField = GetTableField(r);
        row.Format = CellText(r, clmDataFormat);
        row.NullIf = CellText(r, clmNullIf);
    }
}

void TFieldMapView::SetFormat(int row, const QString& format)
{
    SetCellText(row, clmDataFormat, format);
}

void TFieldMapView::SetAllIncluded(bool included)
{
    // Signals are not blocked here; the resulting cellChanged calls are ignored by CellChanged,
    // since they are not in the field-name column.
    for (int r = 0; r < RowCount(); ++r)
        if (QTableWidgetItem* item = FControls.grdFields->item(r, clmInclude))
            item->setCheckState(included ? Qt::Checked : Qt::Unchecked);
}

int TFieldMapView::RowCount() const
{
    return FControls.grdFields->rowCount();
}

int TFieldMapView::SelectedRow() const
{
    return FControls.grdFields->currentRow();
}

QString TTableFieldMapView::GetTableField(int row) const
{
    return CellText(row, clmFieldName);
}

void TTableFieldMapView::SetTableField(int row, const QString& name)
{
    // The first choice equal to the name, ignoring case, is written in the choice's own spelling:
    // with choices "ID" and "Name", "name" becomes "Name" and "Age" becomes empty.
    QString chosen;
    for (const QString& field : FieldChoices())
        if (chosen.isEmpty() && field.compare(name, Qt::CaseInsensitive) == 0)
            chosen = field;
    SetCellText(row, clmFieldName, chosen);
}

void TTableFieldMapView::TableFieldChosen(int row)
{
    // When no callback is set, choosing a field does nothing further.
    if (FOnTableField)
        FOnTableField(row);
}
