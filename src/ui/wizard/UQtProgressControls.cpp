// SPDX-License-Identifier: MIT
#include "UQtProgressControls.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

TQtWidgetControl::TQtWidgetControl(QWidget* widget) : FWidget(widget), FContext(std::make_unique<QObject>())
{
    // The context object lives on the widget's thread. Queued calls and timers bound to it
    // therefore run on that thread, where touching the widget is allowed.
    FContext->moveToThread(widget->thread());
}

TQtWidgetControl::~TQtWidgetControl() = default;

bool TQtWidgetControl::OnWidgetThread() const
{
    return QThread::currentThread() == FWidget->thread();
}

void TQtWidgetControl::Changed()
{
    // On the widget thread the value is shown at once. Clearing FQueued makes any queued call that
    // is still pending find nothing and return.
    if (OnWidgetThread()) {
        FQueued = false;
        Show();
        FShown.restart();
        return;
    }
    // exchange returns the previous flag, so only the first change from another thread queues a
    // call. Later changes fold into it until ShowPending clears the flag.
    if (FQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(FContext.get(), [this] { ShowWhenDue(); }, Qt::QueuedConnection);
}

void TQtWidgetControl::ShowWhenDue()
{
    // A control never shown waits 0 ms. Otherwise it waits the rest of MinShowIntervalMs since the
    // last show, so frequent updates from a worker are drawn at most once per interval.
    const qint64 wait = FShown.isValid() ? MinShowIntervalMs - FShown.elapsed() : 0;
    if (wait > 0) {
        // The timer is bound to the context object, so it is dropped if the control is destroyed
        // first.
        QTimer::singleShot(static_cast<int>(wait), FContext.get(), [this] { ShowWhenDue(); });
        return;
    }
    ShowPending();
}

void TQtWidgetControl::ShowPending()
{
    // Cleared before reading: a change recorded after the read queues a new call.
    if (!FQueued.exchange(false))
        return;
    // Show reads whatever values are current, so several changes recorded while waiting appear as
    // one update.
    Show();
    FShown.restart();
}

TQtProgressBarControl::TQtProgressBarControl(QProgressBar* bar)
    : TQtWidgetControl(bar), FBar(bar), FMaximum(bar->maximum()), FPosition(bar->value())
{
}

int TQtProgressBarControl::Maximum() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FMaximum;
}

void TQtProgressBarControl::SetMaximum(int value)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        // A maximum of 0 would turn the bar into a busy indicator; unknown totals show an empty bar.
        FMaximum = value < 1 ? 1 : value;
    }
    Changed();
}

int TQtProgressBarControl::Position() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FPosition;
}

void TQtProgressBarControl::SetPosition(int value)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        // A position beyond the maximum raises the maximum. With a maximum of 10, SetPosition(12)
        // makes both 12, so the bar shows full rather than overflowing.
        if (value > FMaximum)
            FMaximum = value;
        FPosition = value;
    }
    Changed();
}

void TQtProgressBarControl::Repaint()
{
    // Called from another thread, this does nothing; the queued show paints later.
    if (OnWidgetThread())
        FBar->repaint();
}

void TQtProgressBarControl::Show()
{
    int maximum = 0;
    int position = 0;
    {
        std::lock_guard<std::mutex> guard(FLock);
        // The values are copied under the lock, and the widget is touched outside it, so worker
        // threads setting values never wait on widget calls.
        maximum = FMaximum;
        position = FPosition;
    }
    FBar->setMaximum(maximum);
    FBar->setValue(position);
}

// The stored text starts as the label's current text, so the first Show keeps it.
TQtLabelControl::TQtLabelControl(QLabel* label) : TQtWidgetControl(label), FLabel(label), FText(label->text()) {}

QString TQtLabelControl::Text() const
{
    std::lock_guard<std::mutex> guard(FLock);
    return FText;
}

void TQtLabelControl::SetText(const QString& text)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FText = text;
    }
    Changed();
}

void TQtLabelControl::SetHint(const QString& hint)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FHint = hint;
    }
    Changed();
}

void TQtLabelControl::SetShowHint(bool show)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FShowHint = show;
    }
    Changed();
}

void TQtLabelControl::SetFontColor(TColorRgb color)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FColor = color;
        FColorChanged = true;
    }
    Changed();
}

void TQtLabelControl::Repaint()
{
    if (OnWidgetThread())
        FLabel->repaint();
}

void TQtLabelControl::Show()
{
    QString text;
    QString tip;
    bool colorChanged = false;
    TColorRgb color = 0;
    {
        std::lock_guard<std::mutex> guard(FLock);
        text = FText;
        // The hint becomes the tooltip only while hints are switched on. Otherwise the tooltip is
        // cleared.
        tip = FShowHint ? FHint : QString();
        colorChanged = FColorChanged;
        color = FColor;
        // The flag is reset in the same locked step, so the palette is set once per SetFontColor
        // and not on every show.
        FColorChanged = false;
    }
    FLabel->setText(text);
    FLabel->setToolTip(tip);
    if (colorChanged) {
        QPalette palette = FLabel->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(color));
        FLabel->setPalette(palette);
    }
}

TQtMemoControl::TQtMemoControl(QPlainTextEdit* memo) : TQtWidgetControl(memo), FMemo(memo) {}

void TQtMemoControl::Clear()
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        // The clear is kept as a flag, and pending lines are dropped. After Clear then
        // AddLine("a") before a show, the memo is emptied and shows only "a".
        FCleared = true;
        FLines.clear();
    }
    Changed();
}

void TQtMemoControl::AddLine(const QString& line)
{
    {
        std::lock_guard<std::mutex> guard(FLock);
        FLines.append(line);
    }
    Changed();
}

void TQtMemoControl::Show()
{
    bool cleared = false;
    QStringList lines;
    {
        std::lock_guard<std::mutex> guard(FLock);
        cleared = FCleared;
        FCleared = false;
        // Swapping empties the pending list while the lock is held, so a line added during the
        // widget calls waits for the next show.
        lines.swap(FLines);
    }
    if (cleared)
        FMemo->clear();
    if (!lines.isEmpty())
        FMemo->appendPlainText(lines.join(QLatin1Char('\n')));
}

TQtItemGridControl::~TQtItemGridControl() = default;

int TQtItemGridControl::RowCount() const { return FGrid->rowCount(); }

QString TQtItemGridControl::Cell(int column, int row) const
{
    const QTableWidgetItem* item = FGrid->item(row, column);
    // A cell that was never set reads as an empty string.
    return item ? item->text() : QString();
}

void TQtItemGridControl::SetCell(int column, int row, const QString& text)
{
    QTableWidgetItem* item = FGrid->item(row, column);
    if (!item) {
        // setItem gives the grid ownership of the new item.
        item = new QTableWidgetItem;
        FGrid->setItem(row, column, item);
    }
    item->setText(text);
    // Every SetCell recolours the whole grid, because the colour handler may depend on any cell.
    Recolor();
}

TItemGridControl::TColumnKind TQtItemGridControl::ColumnKind(int column) const
{
    // A column with no registered kind counts as Text.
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
            // With no handler, or when the handler returns false, the cell goes back to the
            // default foreground brush.
            if (FColorHandler && FColorHandler(column, row, color))
                item->setForeground(QColor::fromRgb(color));
            else
                item->setForeground(QBrush());
        }
}
