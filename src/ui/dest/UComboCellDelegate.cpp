// SPDX-License-Identifier: MIT
#include "UComboCellDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QPainter>

TComboCellDelegate::TComboCellDelegate(bool editable, TChoices choices, QObject* parent)
    : QStyledItemDelegate(parent), FEditable(editable), FChoices(std::move(choices))
{
}

QWidget* TComboCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* box = new QComboBox(parent);
    box->setEditable(FEditable);
    box->addItems(FChoices());
    // A typed or kept text stays as it is written: a box that matches its
    // entries without regard to case would give "text(255)" the spelling of
    // the entry "Text(255)" as soon as the editor closes.
    if (QCompleter* completer = box->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    box->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    // A chosen entry is the cell's value at once, not only when the cell is left.
    connect(box, &QComboBox::activated, this, [this, box](int) {
        emit const_cast<TComboCellDelegate*>(this)->commitData(box);
    });
    return box;
}

void TComboCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<QComboBox*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    box->setCurrentIndex(box->findText(text));
    if (FEditable)
        box->setEditText(text);
}

void TComboCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* box = static_cast<QComboBox*>(editor);
    model->setData(index, FEditable || box->currentIndex() >= 0 ? box->currentText() : QString(), Qt::EditRole);
}

void TComboCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The cell's background and selection first, the box over it.
    item.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    QStyleOptionComboBox box;
    box.rect = option.rect.adjusted(1, 1, -1, -1);
    box.state = option.state & (QStyle::State_Enabled | QStyle::State_HasFocus);
    box.palette = option.palette;
    box.editable = false;
    box.frame = true;
    box.currentText = index.data(Qt::DisplayRole).toString();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, widget);
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, widget);
}
