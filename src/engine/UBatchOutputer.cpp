// SPDX-License-Identifier: MIT
#include "UBatchOutputer.h"

#include "UConvertStatus.h"

// The monitor is given the unit word and an interval of 1.
void TProgressBatchOutputer::Setup(TProgressBarControl* bar, TLabelControl* statusLabel, const QString& unitWord,
                                   TLabelControl* percentLabel, TLabelControl* noticeLabel)
{
    FMonitor.Setup(bar, statusLabel, percentLabel, noticeLabel);
    FMonitor.UnitWord = unitWord;
    FMonitor.SetInterval(1);
}

// Resets the monitor and restarts its clock. FItemCount is left as SetItemCount set it.
void TProgressBatchOutputer::Clear()
{
    FMonitor.Reset();
    FMonitor.StartTime = TConvertStatus::Now();
    FSource.clear();
    FTarget.clear();
    FDoneCount = 0;
    FRows = 0;
}

void TProgressBatchOutputer::SetItemCount(int count)
{
    FMonitor.SetTotal(count);
    FItemCount = count;
}

void TProgressBatchOutputer::SetSource(const QString& source)
{
    FSource = source;
    FTarget.clear();
    FRows = 0;
}

void TProgressBatchOutputer::SetStatus(const QString& status)
{
    // Every status but "Failed" counts as done, so "Success" and "Partly" both advance the bar.
    // For example, Success, Failed, Partly leave FDoneCount at 2.
    if (status != QLatin1String("Failed"))
        ++FDoneCount;
    Refresh();
}

void TProgressBatchOutputer::SetRows(int rows)
{
    FRows = rows;
    Refresh();
}

void TProgressBatchOutputer::SetTarget(const QString& target)
{
    FTarget = target;
    Refresh();
}

// The bar moves only once both source and target are known. SetSource clears the target, so the
// executor's order of SetSource, SetStatus, SetRows and then SetTarget moves the bar once per
// item, at SetTarget.
void TProgressBatchOutputer::Refresh()
{
    if (!FSource.isEmpty() && !FTarget.isEmpty())
        FMonitor.Progress(FDoneCount);
}

void TProgressBatchOutputer::SetTotalRecords(int count)
{
    // The total is appended to the status text rather than replacing it.
    FMonitor.AppendStatus(QStringLiteral("Total Records: ") + QString::number(count));
}

void TProgressBatchOutputer::ShowMessage(const QString& text)
{
    FMonitor.ShowNotice(text);
}

TGridBatchOutputer::TGridBatchOutputer(TItemGridControl* grid, int sourceColumn, int statusColumn, int rowsColumn,
                                       int targetColumn)
{
    Bind(grid, sourceColumn, statusColumn, rowsColumn, targetColumn);
}

TGridBatchOutputer::~TGridBatchOutputer()
{
    Unbind();
}

// The old grid is unbound first so it keeps no handler that points at this object. The handler
// captures this, which is why the destructor unbinds.
void TGridBatchOutputer::Bind(TItemGridControl* grid, int sourceColumn, int statusColumn, int rowsColumn,
                              int targetColumn)
{
    Unbind();
    FGrid = grid;
    FSourceColumn = sourceColumn;
    FStatusColumn = statusColumn;
    FRowsColumn = rowsColumn;
    FTargetColumn = targetColumn;
    FCurrentRow = -1;
    if (FGrid)
        FGrid->SetCellColorHandler([this](int column, int row, TColorRgb& color) { return ColorCell(column, row, color); });
}

void TGridBatchOutputer::Unbind()
{
    if (FGrid)
        FGrid->SetCellColorHandler({});
    FGrid = nullptr;
}

// Any other text, including the empty cells left by Clear, gets the fourth colour.
TColorRgb TGridBatchOutputer::StatusColor(const QString& status)
{
    if (status == QLatin1String("Failed"))
        return 0xFF0000;
    if (status == QLatin1String("Partly"))
        return 0x800080;
    if (status == QLatin1String("Success"))
        return 0x008000;
    return 0x808000;
}

bool TGridBatchOutputer::ColorCell(int column, int row, TColorRgb& color) const
{
    // Only cells of the status column within the grid's current rows are coloured; every other
    // cell returns false.
    if (!FGrid || column != FStatusColumn || row < 0 || row >= FGrid->RowCount())
        return false;
    color = StatusColor(FGrid->Cell(column, row));
    return true;
}

// An exact match wins over a case-insensitive one: "Orders.csv" goes to a row "orders.csv" only
// when no row holds "Orders.csv" exactly. When neither search matches, FCurrentRow keeps the row
// it had.
void TGridBatchOutputer::SetSource(const QString& source)
{
    FSource = source;
    if (!FGrid)
        return;
    for (int row = 0; row < FGrid->RowCount(); ++row)
        if (FGrid->Cell(FSourceColumn, row) == source) {
            FCurrentRow = row;
            return;
        }
    for (int row = 0; row < FGrid->RowCount(); ++row)
        if (FGrid->Cell(FSourceColumn, row).compare(source, Qt::CaseInsensitive) == 0) {
            FCurrentRow = row;
            return;
        }
}

void TGridBatchOutputer::SetStatus(const QString& status)
{
    // The row is checked on each call because the grid's row count can change between items.
    if (FGrid && FCurrentRow >= 0 && FCurrentRow < FGrid->RowCount())
        FGrid->SetCell(FStatusColumn, FCurrentRow, status);
}

void TGridBatchOutputer::SetRows(int rows)
{
    if (FGrid && FCurrentRow >= 0 && FCurrentRow < FGrid->RowCount())
        FGrid->SetCell(FRowsColumn, FCurrentRow, QString::number(rows));
}

void TGridBatchOutputer::SetTarget(const QString& target)
{
    if (!FGrid || FTargetColumn < 0 || FCurrentRow < 0 || FCurrentRow >= FGrid->RowCount())
        return;
    // In a list column, the target is first added to the choices when it is not among them, so the
    // cell's value is always one of its list choices.
    if (FGrid->ColumnKind(FTargetColumn) == TItemGridControl::TColumnKind::List) {
        if (!FGrid->ListChoices(FTargetColumn).contains(target))
            FGrid->AddListChoice(FTargetColumn, target);
    }
    FGrid->SetCell(FTargetColumn, FCurrentRow, target);
}

void TGridBatchOutputer::Clear()
{
    if (!FGrid)
        return;
    // Only the status and rows cells are emptied; source and target cells and FCurrentRow are
    // kept.
    for (int row = 0; row < FGrid->RowCount(); ++row) {
        FGrid->SetCell(FStatusColumn, row, QString());
        FGrid->SetCell(FRowsColumn, row, QString());
    }
}
