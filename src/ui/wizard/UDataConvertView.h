// SPDX-License-Identifier: MIT
#pragma once
// TDataConvertView: wraps the controls of one page part, reads and writes
// their values, checks the input and raises one change event.
//
// Every control event the view listens to is registered under the key
// control name + "." + event name ("edtLogFile.OnChange"). The control's
// signal always calls the entry's current handler; DisableEvents parks the
// handlers in the event map and leaves the entries without one, so a page can
// be filled without echo, and EnableEvents puts them back.

#include "UObject.h"

#include <QMetaObject>
#include <QMultiMap>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QWidget;

// The handler of one control event.
struct TNotifyEventWrapper {
    std::function<void(QObject* sender)> Handler;
};

// Handlers parked by DisableEvents, by entry key; parking an entry again adds it again
// (QMultiMap::values lists the latest first).
using TNotifyEventMap = QMultiMap<QString, TNotifyEventWrapper>;

class TDataConvertView : public TObject {
    AMBERTIDE_CLASS(TDataConvertView)
public:
    using TChangeEvent = std::function<void(QObject* sender)>;

    TDataConvertView();
    ~TDataConvertView() override;

    // Checks the input and shows what is wrong; true in the base.
    virtual bool IsViewValid() { return true; }

    // Listens to the control's change signal (by its class: text, index,
    // check state or value; a plain button's click) with DoChange as its
    // handler.
    void RegisterEvent(QWidget* control, const QString& eventName);
    // The same with a handler of the view's own.
    void RegisterEvent(QWidget* control, const QString& eventName, std::function<void(QObject*)> handler);
    void DisableEvents();
    void EnableEvents();
    bool EventsDisabled() const { return FEventsDisabled; }
    // Calls the change event when one is set.
    void DoChange(QObject* sender);

    void SetOnChange(TChangeEvent event) { FOnChange = std::move(event); }
    QStringList RegisteredEvents() const;
    const TNotifyEventMap& EventMap() const { return FEventMap; }

private:
    struct TEntry {
        QString Key;
        QWidget* Control = nullptr;
        TNotifyEventWrapper Current;
        QList<QMetaObject::Connection> Connections;
    };
    // Entries live at fixed addresses: the signal connections point at them.
    std::vector<std::unique_ptr<TEntry>> FEntries;
    TNotifyEventMap FEventMap;
    bool FEventsDisabled = false;
    TChangeEvent FOnChange;
};

// Detaches a view's events for a scope, so that filling it raises no change,
// and attaches them again also when filling fails.
class TEventsDetached {
public:
    explicit TEventsDetached(TDataConvertView& view) : FView(view) { FView.DisableEvents(); }
    ~TEventsDetached() { FView.EnableEvents(); }
    TEventsDetached(const TEventsDetached&) = delete;
    TEventsDetached& operator=(const TEventsDetached&) = delete;

private:
    TDataConvertView& FView;
};
