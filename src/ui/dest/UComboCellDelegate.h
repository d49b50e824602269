// SPDX-License-Identifier: MIT
#pragma once
// A grid column whose values are chosen from a list. The cell's item holds the
// text, so the cell reads and takes its value like any other (a screen reader
// and a copy of the grid see it); a drop-down exists only while the cell is
// edited, and is painted as one otherwise so that the user sees it is a choice.

#include <QStyledItemDelegate>

#include <functional>

class TComboCellDelegate : public QStyledItemDelegate {
public:
    using TChoices = std::function<QStringList()>;
    // editable: any text may be typed besides the listed entries.
    TComboCellDelegate(bool editable, TChoices choices, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool FEditable;
    TChoices FChoices;
};
