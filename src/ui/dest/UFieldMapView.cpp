#include "UFieldMapView.h"

#include "UCellBoxMirror.h"
#include "UFieldMapUIPackage.h"
#include "UGuarded.h"
#include "UTargetMessage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

TFieldMapView::TFieldMapView(TFieldMapUIPackage& controls) : FControls(controls)
{
    const auto selectAll = [this](bool included) {
        return [this, included](QObject* sender) {
            SetAllIncluded(included);
            DoChange(sender);
        };
    };
    RegisterEvent(FControls.btnSelectAll, QStringLiteral("OnClick"), selectAll(true));
    RegisterEvent(FControls.btnSelectNone, QStringLiteral("OnClick"), selectAll(false));
}

bool TFieldMapView::IsViewValid()
{
    if (!FMatcher)
        return true;
    ReadRows(FMatcher->Rows());
    const TFieldMapProblem problem = FMatcher->Validate();
    if (problem.IsEmpty())
        return true;
    QTableWidget* grid = FControls.grdFields;
    grid->setFocus();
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
    for (int r = 0; r < RowCount(); ++r) {
        QComboBox* box = CellBox(r, clmFieldName);
        const QString chosen = box->currentText();
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(fields);
        box->setCurrentIndex(fields.indexOf(chosen));
    }
}

void TFieldMapView::SetFormatChoices(const QStringList& formats)
{
    FFormatChoices = formats;
    for (int r = 0; r < RowCount(); ++r) {
        QComboBox* box = CellBox(r, clmDataFormat);
        const QString text = box->currentText();
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(formats);
        box->setCurrentIndex(-1);
        box->setEditText(text);
        ShowCellBoxText(FControls.grdFields, r, clmDataFormat);
    }
    FormatChoicesChanged();
}

QComboBox* TFieldMapView::ExistingBox(int row, int column) const
{
    return qobject_cast<QComboBox*>(FControls.grdFields->cellWidget(row, column));
}

QComboBox* TFieldMapView::CellBox(int row, int column)
{
    QTableWidget* grid = FControls.grdFields;
    if (QComboBox* box = ExistingBox(row, column))
        return box;
    auto* box = new QComboBox(grid);
    box->setAccessibleName(grid->horizontalHeaderItem(column)->text());
    if (column == clmDataFormat) {
        box->setEditable(true);
        box->addItems(FFormatChoices);
    } else {
        box->addItems(FFieldChoices);
        QObject::connect(box, &QComboBox::currentIndexChanged, box, [this, box, grid](int) {
            for (int r = 0; r < grid->rowCount(); ++r)
                if (grid->cellWidget(r, clmFieldName) == box)
                    RunGuarded([this, r] { TableFieldChosen(r); });
        });
    }
    box->setCurrentIndex(-1);
    MirrorCellBox(grid, row, column, box);
    grid->setCellWidget(row, column, box);
    return box;
}

void TFieldMapView::ShowRows(const std::vector<TFieldMapRow>& rows)
{
    FControls.grdFields->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        ShowRow(r, rows[r]);
}

void TFieldMapView::ShowRow(int row, const TFieldMapRow& values)
{
    QTableWidget* grid = FControls.grdFields;
    auto* include = new QTableWidgetItem;
    include->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    include->setCheckState(values.Include ? Qt::Checked : Qt::Unchecked);
    grid->setItem(row, clmInclude, include);
    auto* file = new QTableWidgetItem(values.FileColumn);
    file->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    grid->setItem(row, clmFileData, file);
    {
        QComboBox* field = CellBox(row, clmFieldName);
        const QSignalBlocker blocker(field);
        SetTableField(row, values.TableField);
    }
    ShowCellBoxText(grid, row, clmFieldName);
    SetFormat(row, values.Format);
    grid->setItem(row, clmNullIf, new QTableWidgetItem(values.NullIf));
}

void TFieldMapView::ReadRows(std::vector<TFieldMapRow>& rows) const
{
    const QTableWidget* grid = FControls.grdFields;
    rows.resize(grid->rowCount());
    for (int r = 0; r < grid->rowCount(); ++r) {
        TFieldMapRow& row = rows[r];
        const QTableWidgetItem* include = grid->item(r, clmInclude);
        row.Include = include && include->checkState() == Qt::Checked;
        const QTableWidgetItem* file = grid->item(r, clmFileData);
        row.FileColumn = file ? file->text() : QString();
        row.TableField = GetTableField(r);
        const QComboBox* format = ExistingBox(r, clmDataFormat);
        row.Format = format ? format->currentText() : QString();
        const QTableWidgetItem* nullIf = grid->item(r, clmNullIf);
        row.NullIf = nullIf ? nullIf->text() : QString();
    }
}

void TFieldMapView::SetFormat(int row, const QString& format)
{
    QComboBox* box = CellBox(row, clmDataFormat);
    box->setCurrentIndex(-1);
    box->setEditText(format);
}

void TFieldMapView::SetAllIncluded(bool included)
{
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
    const QComboBox* box = ExistingBox(row, clmFieldName);
    return !box || box->currentIndex() < 0 ? QString() : box->currentText();
}

void TTableFieldMapView::SetTableField(int row, const QString& name)
{
    QComboBox* box = CellBox(row, clmFieldName);
    int index = -1;
    for (int i = 0; i < box->count() && index < 0; ++i)
        if (box->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
            index = i;
    box->setCurrentIndex(index);
}

void TTableFieldMapView::TableFieldChosen(int row)
{
    if (FOnTableField)
        FOnTableField(row);
}
