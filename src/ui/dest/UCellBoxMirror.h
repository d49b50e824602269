#pragma once
// A drop-down placed on a grid cell covers an item that holds the text the
// drop-down shows: the grid's cells then read to a screen reader (and to a
// copy of the grid) what the user sees.

class QComboBox;
class QTableWidget;

// Before box is placed on the cell: the item under it, kept in step with its text.
void MirrorCellBox(QTableWidget* grid, int row, int column, QComboBox* box);
// After the box's text changed with its signals blocked.
void ShowCellBoxText(QTableWidget* grid, int row, int column);
