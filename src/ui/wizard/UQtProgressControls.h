// SPDX-License-Identifier: MIT
#pragma once
// The widgets of the convert page behind the control interfaces that the
// progress monitors and outputers drive. None owns its widget.
//
// A run goes on a worker thread. A call from the widget's own thread changes
// the widget at once; a call from another thread only records the change, and
// one queued call shows everything recorded since, at most every
// MinShowIntervalMs. So the worker never touches a widget, and a fast run
// neither floods the window's queue nor spends the machine on repainting.

#include "UProgressControls.h"

#include <QElapsedTimer>
#include <QMap>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>

class QLabel;
class QObject;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;
class QWidget;

class TQtWidgetControl {
public:
    static constexpr int MinShowIntervalMs = 50;

    virtual ~TQtWidgetControl();
    // On the widget's thread: shows a change still waiting for its turn (at the end of a run).
    void ShowPending();

protected:
    explicit TQtWidgetControl(QWidget* widget);
    bool OnWidgetThread() const;
    // After a change recorded under FLock: shown now on the widget's thread,
    // else by a queued call unless one is already waiting.
    void Changed();
    // On the widget's thread: shows what was recorded.
    virtual void Show() = 0;

    mutable std::mutex FLock;

private:
    void ShowWhenDue();

    QWidget* FWidget;
    // Lives on the widget's thread; deleting it drops a call still queued.
    std::unique_ptr<QObject> FContext;
    // Set while a change waits to be shown; the worker queues no second call meanwhile.
    std::atomic<bool> FQueued = false;
    QElapsedTimer FShown;  // the widget's thread only
};

class TQtProgressBarControl : public TProgressBarControl, public TQtWidgetControl {
public:
    explicit TQtProgressBarControl(QProgressBar* bar);
    int Maximum() const override;
    void SetMaximum(int value) override;
    int Position() const override;
    void SetPosition(int value) override;
    void Repaint() override;

private:
    void Show() override;

    QProgressBar* FBar;
    int FMaximum;
    int FPosition;
};

class TQtLabelControl : public TLabelControl, public TQtWidgetControl {
public:
    explicit TQtLabelControl(QLabel* label);
    QString Text() const override;
    void SetText(const QString& text) override;
    void SetHint(const QString& hint) override;
    void SetShowHint(bool show) override;
    void SetFontColor(TColorRgb color) override;
    void Repaint() override;

private:
    void Show() override;

    QLabel* FLabel;
    QString FText;
    QString FHint;
    bool FShowHint = false;
    TColorRgb FColor = 0;
    bool FColorChanged = false;
};

class TQtMemoControl : public TMemoControl, public TQtWidgetControl {
public:
    explicit TQtMemoControl(QPlainTextEdit* memo);
    void Clear() override;
    void AddLine(const QString& line) override;

private:
    void Show() override;

    QPlainTextEdit* FMemo;
    bool FCleared = false;
    QStringList FLines;
};

// Column kinds are set by the page that builds the grid; a list column keeps
// its choices here, since a table cell holds only the chosen text.
class TQtItemGridControl : public TItemGridControl {
public:
    explicit TQtItemGridControl(QTableWidget* grid) : FGrid(grid) {}
    ~TQtItemGridControl() override;
    int RowCount() const override;
    QString Cell(int column, int row) const override;
    void SetCell(int column, int row, const QString& text) override;
    TColumnKind ColumnKind(int column) const override;
    QStringList ListChoices(int column) const override;
    void AddListChoice(int column, const QString& choice) override;
    void SetCellColorHandler(TCellColorHandler handler) override;

    void SetColumnKind(int column, TColumnKind kind) { FKinds[column] = kind; }

private:
    void Recolor();

    QTableWidget* FGrid;
    QMap<int, TColumnKind> FKinds;
    QMap<int, QStringList> FChoices;
    TCellColorHandler FColorHandler;
};
