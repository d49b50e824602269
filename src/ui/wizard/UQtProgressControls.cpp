#include "UQtProgressControls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>

int TQtProgressBarControl::Maximum() const { return FBar->maximum(); }

void TQtProgressBarControl::SetMaximum(int value)
{
    // A maximum of 0 would turn the bar into a busy indicator; unknown totals show an empty bar.
    FBar->setMaximum(value < 1 ? 1 : value);
}

int TQtProgressBarControl::Position() const { return FBar->value(); }

void TQtProgressBarControl::SetPosition(int value)
{
    if (value > FBar->maximum())
        FBar->setMaximum(value);
    FBar->setValue(value);
}

void TQtProgressBarControl::Repaint() { FBar->repaint(); }

QString TQtLabelControl::Text() const { return FLabel->text(); }

void TQtLabelControl::SetText(const QString& text) { FLabel->setText(text); }

void TQtLabelControl::SetHint(const QString& hint)
{
    FHint = hint;
    FLabel->setToolTip(FShowHint ? hint : QString());
}

void TQtLabelControl::SetShowHint(bool show)
{
    FShowHint = show;
    FLabel->setToolTip(show ? FHint : QString());
}

void TQtLabelControl::SetFontColor(TColorRgb color)
{
    QPalette palette = FLabel->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(color));
    FLabel->setPalette(palette);
}

void TQtLabelControl::Repaint() { FLabel->repaint(); }

void TQtMemoControl::Clear() { FMemo->clear(); }

void TQtMemoControl::AddLine(const QString& line) { FMemo->appendPlainText(line); }

TQtItemGridControl::~TQtItemGridControl() = default;

int TQtItemGridControl::RowCount() const { return FGrid->rowCount(); }

QString TQtItemGridControl::Cell(int column, int row) const
{
    const QTableWidgetItem* item = FGrid->item(row, column);
    return item ? item->text() : QString();
}

void TQtItemGridControl::SetCell(int column, int row, const QString& text)
{
    QTableWidgetItem* item = FGrid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        FGrid->setItem(row, column, item);
    }
    item->setText(text);
    Recolor();
}

TItemGridControl::TColumnKind TQtItemGridControl::ColumnKind(int column) const
{
    return FKinds.value(column, TColumnKind::Text);
}

QStringList TQtItemGridControl::ListChoices(int column) const { return FChoices.value(column); }

void TQtItemGridControl::AddListChoice(int column, const QString& choice) { FChoices[column].append(choice); }

void TQtItemGridControl::SetCellColorHandler(TCellColorHandler handler)
{
    FColorHandler = std::move(handler);
    Recolor();
}

void TQtItemGridControl::Recolor()
{
    for (int row = 0; row < FGrid->rowCount(); ++row)
        for (int column = 0; column < FGrid->columnCount(); ++column) {
            QTableWidgetItem* item = FGrid->item(row, column);
            if (!item)
                continue;
            TColorRgb color = 0;
            if (FColorHandler && FColorHandler(column, row, color))
                item->setForeground(QColor::fromRgb(color));
            else
                item->setForeground(QBrush());
        }
}
