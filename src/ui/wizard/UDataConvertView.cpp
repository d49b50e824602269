// SPDX-License-Identifier: MIT
#include "UDataConvertView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>

#include "UException.h"
#include "UGuarded.h"

TDataConvertView::TDataConvertView() = default;
// Each signal lambda holds a raw TEntry pointer. Those entries die with FEntries, so every
// connection is cut first.
TDataConvertView::~TDataConvertView()
{
    // The controls may outlive the view.
    for (const auto& entry : FEntries)
        for (const QMetaObject::Connection& c : entry->Connections)
            QObject::disconnect(c);
}

void TDataConvertView::RegisterEvent(QWidget* control, const QString& eventName)
{
    RegisterEvent(control, eventName, [this](QObject* sender) { DoChange(sender); });
}

void TDataConvertView::RegisterEvent(QWidget* control, const QString& eventName,
                                     std::function<void(QObject*)> handler)
{
    auto entry = std::make_unique<TEntry>();
    // The same control and event name registered twice give the same key, and so share one slot in
    // the event map.
    entry->Key = control->objectName() + QLatin1Char('.') + eventName;
    entry->Control = control;
    entry->Current.Handler = std::move(handler);
    TEntry* e = entry.get();
    // The handler is read when the signal fires, not when it is connected, so DisableEvents and
    // EnableEvents swap handlers without reconnecting anything.
    const auto fire = [e] {
        if (e->Current.Handler)
            RunGuarded([e] { e->Current.Handler(e->Control); });
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        e->Connections << QObject::connect(edit, &QLineEdit::textChanged, edit, fire);
    else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // An editable combo box also listens to typed text. A change of selection can therefore
        // fire the handler twice, once per signal.
        e->Connections << QObject::connect(combo, &QComboBox::currentIndexChanged, combo, fire);
        if (combo->isEditable())
            e->Connections << QObject::connect(combo, &QComboBox::editTextChanged, combo, fire);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        // A check box changes when it toggles; a plain button only says it was clicked.
        if (button->isCheckable())
            e->Connections << QObject::connect(button, &QAbstractButton::toggled, button, fire);
        else
            e->Connections << QObject::connect(button, &QAbstractButton::clicked, button, fire);
    }
    else if (auto* spin = qobject_cast<QSpinBox*>(control))
        e->Connections << QObject::connect(spin, &QSpinBox::valueChanged, spin, fire);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        e->Connections << QObject::connect(memo, &QPlainTextEdit::textChanged, memo, fire);
    else if (auto* grid = qobject_cast<QTableWidget*>(control))
        e->Connections << QObject::connect(grid, &QTableWidget::cellChanged, grid, fire);
    else if (auto* tree = qobject_cast<QTreeWidget*>(control))
        e->Connections << QObject::connect(tree, &QTreeWidget::currentItemChanged, tree, fire);
    else
        throw Exception(QStringLiteral("TDataConvertView.RegisterEvent, no change signal on ") + entry->Key);
    FEntries.push_back(std::move(entry));
}

void TDataConvertView::DisableEvents()
{
    for (const auto& entry : FEntries) {
        // The map is never emptied. Each disable/enable cycle adds one more value per key, and the
        // earliest value stays last in values().
        FEventMap.insert(entry->Key, entry->Current);
        entry->Current.Handler = nullptr;
    }
    FEventsDisabled = true;
}

void TDataConvertView::EnableEvents()
{
    for (const auto& entry : FEntries) {
        // The first handler parked under the key is the control's own: a
        // second DisableEvents parks an empty one, which must not win.
        const QList<TNotifyEventWrapper> parked = FEventMap.values(entry->Key);
        // An entry registered after the last DisableEvents has nothing parked and keeps its
        // current handler.
        if (!parked.isEmpty())
            entry->Current = parked.last();
    }
    FEventsDisabled = false;
}

void TDataConvertView::DoChange(QObject* sender)
{
    // With no change event set, a control change is silently dropped.
    if (FOnChange)
        FOnChange(sender);
}

QStringList TDataConvertView::RegisteredEvents() const
{
    // The keys come back in registration order.
    QStringList keys;
    for (const auto& entry : FEntries)
        keys.append(entry->Key);
    return keys;
}
