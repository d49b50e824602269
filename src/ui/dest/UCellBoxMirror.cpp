/*
 * Keeps the text of a grid cell's item the same as the text of the combo box placed over that
 * cell. MirrorCellBox creates the item if it is missing and then follows the box's text changes
 * through a persistent index. ShowCellBoxText copies the text once, for a change made while the
 * box's signals were blocked.
 */
#include "UCellBoxMirror.h"

#include <QComboBox>
#include <QPersistentModelIndex>
#include <QTableWidget>

void MirrorCellBox(QTableWidget* grid, int row, int column, QComboBox* box)
{
    if (!grid->item(row, column)) {
        auto* item = new QTableWidgetItem;
        // Edited through the box only.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    // Rows inserted or deleted above move the cell; the persistent index follows.
    const QPersistentModelIndex cell(grid->model()->index(row, column));
    // Once the row has been removed the persistent index is invalid, and later text changes of the
    // box are dropped.
    QObject::connect(box, &QComboBox::currentTextChanged, box, [grid, cell](const QString& text) {
        if (QTableWidgetItem* item = cell.isValid() ? grid->item(cell.row(), cell.column()) : nullptr)
            item->setText(text);
    });
    grid->item(row, column)->setText(box->currentText());
}

void ShowCellBoxText(QTableWidget* grid, int row, int column)
{
    auto* box = qobject_cast<QComboBox*>(grid->cellWidget(row, column));
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(box ? box->currentText() : QString());
}
