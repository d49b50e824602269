// SPDX-License-Identifier: MIT
#include "UPreviewGrid.h"

#include <QHeaderView>
#include <QStyle>
#include <QTableWidget>

int TPreviewColumnWidths::Widen(int width, const QString& cell) const
{
    const int wanted = TextWidth(cell);
    return wanted > width ? qMax(width, qMin(wanted, MaxCellWidth)) : width;
}

namespace {

int FontSizeOf(const QTableWidget* grid)
{
    const QFont font = grid->font();
    return font.pointSize() > 0 ? font.pointSize() : qMax(1, font.pixelSize() * 3 / 4);
}

QTableWidgetItem* ReadOnlyItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}  // namespace

void ResetPreviewGrid(QTableWidget* grid)
{
    grid->clear();
    grid->setColumnCount(2);
    grid->setRowCount(2);
    for (int c = 0; c < 2; ++c)
        grid->setColumnHidden(c, false);
    grid->setColumnWidth(0, TPreviewColumnWidths::NumberWidth);
    grid->setColumnWidth(1, TPreviewColumnWidths::DefaultWidth);
    grid->verticalHeader()->hide();
}

void FillPreviewGrid(QTableWidget* grid, const QStringList& headers, const QList<QStringList>& rows)
{
    const TPreviewColumnWidths rule(FontSizeOf(grid));
    grid->clear();
    grid->setColumnCount(static_cast<int>(headers.size()) + 1);
    grid->setRowCount(static_cast<int>(rows.size()));
    grid->setHorizontalHeaderLabels(QStringList{QString()} + headers);
    grid->verticalHeader()->hide();
    // One line per row: a long value is cut at its column, not wrapped.
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    QList<int> widths;
    widths.append(qMax(TPreviewColumnWidths::NumberWidth, rule.TextWidth(QString::number(rows.size())) + 12));
    for (const QString& header : headers)
        widths.append(rule.HeaderWidth(header));
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 0, ReadOnlyItem(QString::number(r + 1)));
        const QStringList& values = rows[r];
        for (int c = 0; c < headers.size() && c < values.size(); ++c) {
            grid->setItem(r, c + 1, ReadOnlyItem(values[c]));
            widths[c + 1] = rule.Widen(widths[c + 1], values[c]);
        }
    }
    // The rule counts characters: a short value of wide figures ("2021" under
    // "y") would still be cut to "20…". No column is narrower than its text
    // as drawn, up to the widest a cell widens it.
    const QFontMetrics cellFont = grid->fontMetrics();
    const int cellMargins = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const QFontMetrics headerFont = grid->horizontalHeader()->fontMetrics();
    const int headerMargins = 2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, grid->horizontalHeader());
    // The advance is rounded, and eliding compares the unrounded width: one
    // pixel more keeps a text that fits exactly from losing its last letter.
    const auto drawn = [&](const QFontMetrics& metrics, int margins, const QString& text) {
        return qMin(metrics.horizontalAdvance(text) + margins + 1, TPreviewColumnWidths::MaxCellWidth);
    };
    widths[0] = qMax(widths[0], drawn(cellFont, cellMargins, QString::number(rows.size())));
    for (int c = 0; c < headers.size(); ++c) {
        widths[c + 1] = qMax(widths[c + 1], drawn(headerFont, headerMargins, headers[c]));
        for (const QStringList& values : rows)
            if (c < values.size())
                widths[c + 1] = qMax(widths[c + 1], drawn(cellFont, cellMargins, values[c]));
    }
    for (int c = 0; c < widths.size(); ++c) {
        grid->setColumnHidden(c, false);
        grid->setColumnWidth(c, widths[c]);
    }
}
