#pragma once
// The widgets of the convert page behind the control interfaces that the
// progress monitors and outputers drive. None owns its widget.

#include "UProgressControls.h"

#include <QMap>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTableWidget;

class TQtProgressBarControl : public TProgressBarControl {
public:
    explicit TQtProgressBarControl(QProgressBar* bar) : FBar(bar) {}
    int Maximum() const override;
    void SetMaximum(int value) override;
    int Position() const override;
    void SetPosition(int value) override;
    void Repaint() override;

private:
    QProgressBar* FBar;
};

class TQtLabelControl : public TLabelControl {
public:
    explicit TQtLabelControl(QLabel* label) : FLabel(label) {}
    QString Text() const override;
    void SetText(const QString& text) override;
    void SetHint(const QString& hint) override;
    void SetShowHint(bool show) override;
    void SetFontColor(TColorRgb color) override;
    void Repaint() override;

private:
    QLabel* FLabel;
    QString FHint;
    bool FShowHint = false;
};

class TQtMemoControl : public TMemoControl {
public:
    explicit TQtMemoControl(QPlainTextEdit* memo) : FMemo(memo) {}
    void Clear() override;
    void AddLine(const QString& line) override;

private:
    QPlainTextEdit* FMemo;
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
