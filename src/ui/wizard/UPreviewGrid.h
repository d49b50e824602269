// SPDX-License-Identifier: MIT
#pragma once
// The string grids that preview a source's first rows (the source page's
// sheet and the summary page's preview): a row-number column in front, then
// one column per source column, each as wide as its header name or its
// widest cell, but a cell widens its column to at most 200 pixels.

#include <QList>
#include <QString>
#include <QStringList>

class QTableWidget;

class TPreviewColumnWidths {
public:
    static constexpr int DefaultWidth = 64;
    static constexpr int NumberWidth = 20;
    static constexpr int MaxCellWidth = 200;

    explicit TPreviewColumnWidths(int fontSize) : FFontSize(fontSize) {}
    // Font size times length in characters.
    int TextWidth(const QString& text) const { return FFontSize * static_cast<int>(text.size()); }
    // A named header sizes its column to the name; a blank one leaves the default.
    int HeaderWidth(const QString& name) const { return name.isEmpty() ? DefaultWidth : TextWidth(name); }
    // The width after a cell: wider text widens the column, to at most MaxCellWidth.
    int Widen(int width, const QString& cell) const;

private:
    int FFontSize;
};

// Empties the grid to its resting state: 2 columns and 2 rows, the number column 20 wide, the next 64.
void ResetPreviewGrid(QTableWidget* grid);
// headers: one per source column (blank when the source has no names); rows: their values.
void FillPreviewGrid(QTableWidget* grid, const QStringList& headers, const QList<QStringList>& rows);
