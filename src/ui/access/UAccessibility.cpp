// SPDX-License-Identifier: MIT
#include "UAccessibility.h"

#include "UAccessibleItemView.h"

#include <QAbstractButton>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSplitter>
#include <QTabBar>
#include <QToolButton>
#include <QTableView>
#include <QTreeView>
#include <algorithm>

namespace {

// The dynamic property MarkAccessibleWindow sets; the factory gives a widget carrying it the
// window interface.
const char* const KWindowProperty = "ambertideAccessibleWindow";

// Open popup menus are windows of the application too (the toolkit leaves them
// out), so that a context menu or a tool button's drop-down can be found in
// the tree while it is open.
class TAccessibleApplication : public QAccessibleApplication {
public:
    // The toolkit's own children come first, then each open popup menu; child and indexOfChild
    // keep that order, so index own + k is the k-th popup.
    int childCount() const override { return QAccessibleApplication::childCount() + static_cast<int>(Popups().size()); }

    QAccessibleInterface* child(int index) const override
    {
        const int own = QAccessibleApplication::childCount();
        // Trace: with 2 own children and 1 open popup, childCount is 3, index 2 is the popup, and
        // index 3 gives null.
        if (index < own)
            return QAccessibleApplication::child(index);
        const QList<QWidget*> popups = Popups();
        return index - own < popups.size() ? QAccessible::queryAccessibleInterface(popups[index - own]) : nullptr;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int own = QAccessibleApplication::indexOfChild(child);
        // An own child, or a null one, keeps the base answer; only otherwise is the child's object
        // looked for among the popups.
        if (own >= 0 || !child)
            return own;
        const int popup = static_cast<int>(Popups().indexOf(qobject_cast<QWidget*>(child->object())));
        return popup < 0 ? -1 : QAccessibleApplication::childCount() + popup;
    }

private:
    static QList<QWidget*> Popups()
    {
        QList<QWidget*> popups;
        // Only top-level menus that are visible count, so closing one drops it and moves later
        // indexes down by one.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible())
                popups.append(w);
        // The toolkit keeps its windows unordered; a stable order keeps the indexes stable.
        std::sort(popups.begin(), popups.end());
        return popups;
    }
};

// A widget that is a window to assistive technology, named by its caption.
class TAccessibleWindow : public QAccessibleWidget {
public:
    explicit TAccessibleWindow(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override
    {
        // An accessible name set on the widget wins; only without one does the window caption name
        // it. Every other kind of text comes from the base.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(kind);
    }
};

// One tab of a named tab strip.
class TAccessibleTab : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TAccessibleTab(QTabBar* bar, int index) : FBar(bar), FIndex(index) {}

    // A destroyed bar, or one with fewer tabs than this index, makes the tab invalid; every query
    // then returns empty values.
    bool isValid() const override { return FBar && FIndex < FBar->count(); }
    QObject* object() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FBar); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return QString();
        if (kind == QAccessible::Name) {
            const QString name = FBar->accessibleTabName(FIndex);
            // The tab's accessible name wins; otherwise its text without mnemonic markers
            // ("&Options" gives "Options"). The description is the tab's tool tip.
            return name.isEmpty() ? QString(FBar->tabText(FIndex)).remove(QLatin1Char('&')) : name;
        }
        return kind == QAccessible::Description ? FBar->tabToolTip(FIndex) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // tabRect is in the bar's coordinates; adding the bar's screen origin gives screen
        // coordinates.
        return isValid() ? FBar->tabRect(FIndex).translated(FBar->mapToGlobal(QPoint(0, 0))) : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        if (!isValid())
            return st;
        // Invisible when either the whole strip or this one tab is hidden; selected when it is the
        // current tab.
        st.invisible = !FBar->isVisible() || !FBar->isTabVisible(FIndex);
        st.disabled = !FBar->isTabEnabled(FIndex);
        st.selectable = true;
        st.focusable = true;
        st.selected = FBar->currentIndex() == FIndex;
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        // The only action, press, makes this tab current.
        if (name == pressAction() && isValid())
            FBar->setCurrentIndex(FIndex);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> FBar;
    int FIndex;
};

// A tab strip given a name of its own: named so with or without tabs (the
// toolkit names a strip after its current tab, and an empty strip not at all).
class TAccessibleTabBar : public QAccessibleWidget {
public:
    explicit TAccessibleTabBar(QTabBar* bar) : QAccessibleWidget(bar, QAccessible::PageTabList) {}
    // The tab interfaces are registered in the toolkit's registry, so they are deleted along with
    // the strip's interface.
    ~TAccessibleTabBar() override { Forget(); }

    int childCount() const override { return Bar()->count(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= Bar()->count())
            return nullptr;
        // A change in the number of tabs drops every tab interface and makes them anew, so each
        // index maps to an interface made for that index; e.g. 3 interfaces with 2 tabs left means
        // forget, then make 2.
        if (FTabs.size() != Bar()->count())
            Forget();
        while (FTabs.size() < Bar()->count())
            FTabs.append(QAccessible::registerAccessibleInterface(new TAccessibleTab(Bar(), static_cast<int>(FTabs.size()))));
        return QAccessible::accessibleInterface(FTabs[index]);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = static_cast<int>(FTabs.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child))));
        // indexOf gives -1 for an unknown child, which passes the test unchanged; an id at or past
        // the current count also gives -1.
        return index < Bar()->count() ? index : -1;
    }

private:
    QTabBar* Bar() const { return static_cast<QTabBar*>(widget()); }
    void Forget() const
    {
        // Only ids the registry still knows are deleted.
        for (const QAccessible::Id id : std::as_const(FTabs))
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
        FTabs.clear();
    }

    // mutable because child, a const method, fills it.
    mutable QList<QAccessible::Id> FTabs;
};

// An item of a menu, of whichever menu shows it now. The toolkit makes one
// interface per action, for the menu that first asked, and reads its state
// from that menu: an action in a window's menu bar and in a popup was
// "invisible" in the open popup because its first menu was closed.
class TAccessibleMenuItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit TAccessibleMenuItem(QAction* action) : FAction(action) {}

    // The open menu that holds the action, else the first menu or menu bar that does.
    QWidget* Owner() const
    {
        // A null action has no owner, which makes the item invalid.
        if (!FAction)
            return nullptr;
        QWidget* first = nullptr;
        for (QObject* o : FAction->associatedObjects()) {
            auto* w = qobject_cast<QWidget*>(o);
            // Other widgets the action is associated with, such as tool buttons, are skipped.
            if (!qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w))
                continue;
            if (w->isVisible())
                return w;
            if (!first)
                first = w;
        }
        return first;
    }

    // Valid only while the action lives and a menu or menu bar holds it.
    bool isValid() const override { return FAction && Owner(); }
    QObject* object() const override { return FAction; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(Owner()); }
    QAccessibleInterface* child(int index) const override
    {
        // A submenu, when there is one, is the only child, at index 0.
        return index == 0 && FAction && FAction->menu() ? QAccessible::queryAccessibleInterface(FAction->menu()) : nullptr;
    }
    int childCount() const override { return FAction && FAction->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child && FAction && FAction->menu() && child->object() == FAction->menu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // A hit test looks only inside the submenu's rectangle.
        QAccessibleInterface* sub = child(0);
        return sub && sub->rect().contains(x, y) ? sub : nullptr;
    }
    QAccessible::Role role() const override
    {
        return FAction && FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!FAction)
            return QString();
        switch (kind) {
        // Mnemonic markers are removed and anything after the first tab dropped: "&Open\tCtrl+O"
        // gives "Open".
        case QAccessible::Name: return QString(FAction->text()).remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        case QAccessible::Description: return FAction->statusTip();
        case QAccessible::Accelerator: return FAction->shortcut().toString(QKeySequence::NativeText);
        default: return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        QWidget* owner = Owner();
        QRect r;
        // Geometry comes from whichever owner is a menu or a menu bar and is moved to screen
        // coordinates; a null rectangle is returned as it is.
        if (auto* menu = qobject_cast<QMenu*>(owner))
            r = menu->actionGeometry(FAction);
        else if (auto* bar = qobject_cast<QMenuBar*>(owner))
            r = bar->actionGeometry(FAction);
        return owner && !r.isNull() ? r.translated(owner->mapToGlobal(QPoint(0, 0))) : r;
    }
    QAccessible::State state() const override
    {
        QAccessible::State st;
        QWidget* owner = Owner();
        if (!FAction || !owner)
            return st;
        // Visibility follows the owner found now, so an item in an open popup is visible even when
        // the first menu holding it is closed.
        st.invisible = !owner->isVisible() || !FAction->isVisible();
        if (auto* menu = qobject_cast<QMenu*>(owner))
            st.focused = menu->activeAction() == FAction;
        else if (auto* bar = qobject_cast<QMenuBar*>(owner))
            st.focused = bar->activeAction() == FAction;
        st.focusable = !FAction->isSeparator();
        // A separator is reported disabled and not focusable.
        st.disabled = FAction->isSeparator() || !FAction->isEnabled();
        st.checkable = FAction->isCheckable();
        st.checked = FAction->isChecked();
        return st;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override
    {
        if (!FAction || !FAction->isEnabled() || FAction->isSeparator())
            return {};
        // An item with a submenu offers showing it, any other item pressing; a disabled item or a
        // separator offers nothing.
        return {FAction->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!FAction || !FAction->isEnabled())
            return;
        if (name == pressAction()) {
            FAction->trigger();
        } else if (name == showMenuAction()) {
            // Showing the menu toggles: an open submenu is hidden, otherwise the action is made
            // active in its owner, a menu or a menu bar.
            if (FAction->menu() && FAction->menu()->isVisible())
                FAction->menu()->hide();
            else if (auto* menu = qobject_cast<QMenu*>(Owner()))
                menu->setActiveAction(FAction);
            else if (auto* bar = qobject_cast<QMenuBar*>(Owner()))
                bar->setActiveAction(FAction);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QAction> FAction;
};

// A split button (a press and a menu beside it): the toolkit offers its
// menu only, so a screen reader could not press it.
class TAccessibleSplitButton : public QAccessibleWidget {
public:
    explicit TAccessibleSplitButton(QToolButton* button) : QAccessibleWidget(button, QAccessible::ButtonMenu) {}

    QString text(QAccessible::Text kind) const override
    {
        // The toolkit's name first; only when it is empty does the button text, without mnemonic
        // markers, stand in.
        QString text = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && text.isEmpty())
            text = QString(Button()->text()).remove(QLatin1Char('&'));
        return text;
    }
    QStringList actionNames() const override
    {
        // Both press and show-menu while the button is enabled, none otherwise.
        return Button()->isEnabled() ? QStringList{pressAction(), showMenuAction()} : QStringList();
    }
    void doAction(const QString& name) override
    {
        if (!Button()->isEnabled())
            return;
        if (name == pressAction())
            Button()->click();
        else if (name == showMenuAction())
            Button()->showMenu();
    }

private:
    QToolButton* Button() const { return static_cast<QToolButton*>(widget()); }
};

QAccessibleInterface* Factory(const QString&, QObject* object)
{
    // Order matters: application, then actions, then non-widgets ruled out, then the window mark
    // before the view, tab strip and split-button kinds, so a marked window is always a window.
    // Null leaves the object to the toolkit.
    if (object == qApp)
        return new TAccessibleApplication;
    if (auto* action = qobject_cast<QAction*>(object))
        return new TAccessibleMenuItem(action);
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->property(KWindowProperty).toBool())
        return new TAccessibleWindow(widget);
    // Only table and tree views get TAccessibleItemView.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && (qobject_cast<QTableView*>(view) || qobject_cast<QTreeView*>(view)))
        return new TAccessibleItemView(view);
    // A tab strip without an accessible name keeps the toolkit's interface.
    if (auto* bar = qobject_cast<QTabBar*>(widget); bar && !bar->accessibleName().isEmpty())
        return new TAccessibleTabBar(bar);
    // Only a tool button with a menu in MenuButtonPopup mode is a split button; other popup modes
    // keep the toolkit's interface.
    if (auto* button = qobject_cast<QToolButton*>(widget);
        button && button->menu() && button->popupMode() == QToolButton::MenuButtonPopup)
        return new TAccessibleSplitButton(button);
    return nullptr;
}

}  // namespace

void InstallAccessibility()
{
    // A function-local static runs this block once, so repeated calls install the factory once.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        // An interface made before the factory (the platform's bridge may ask
        // for the application's at start-up) is made again on the next question.
        if (QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
            app && !dynamic_cast<TAccessibleApplication*>(app))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(app));
        return true;
    }();
    (void)installed;
}

void MarkAccessibleWindow(QWidget* widget)
{
    // The factory reads this property only when it makes the widget's interface.
    widget->setProperty(KWindowProperty, true);
}

void ReadBefore(QWidget* first, QWidget* then)
{
    // Walks up from then to its ancestor that shares first's parent; stackUnder puts first just
    // below it, so first is read before. Nothing changes when there is no such ancestor or it is
    // first itself.
    QWidget* sibling = then;
    while (sibling && sibling->parentWidget() != first->parentWidget())
        sibling = sibling->parentWidget();
    if (sibling && sibling != first)
        first->stackUnder(sibling);
}

namespace {

// The items of layout in the order they stand: a form's rows with their
// caption first, a grid's cells row by row, a box's items in its direction.
QList<QLayoutItem*> ItemsAsPlaced(QLayout* layout)
{
    QList<QLayoutItem*> items;
    // A form is read row by row: label, field, then a spanning item.
    if (auto* form = qobject_cast<QFormLayout*>(layout)) {
        for (int row = 0; row < form->rowCount(); ++row)
            for (QFormLayout::ItemRole role : {QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole})
                if (QLayoutItem* item = form->itemAt(row, role))
                    items.append(item);
        return items;
    }
    struct TPlaced {
        int Row, Column;
        QLayoutItem* Item;
    };
    QList<TPlaced> placed;
    auto* grid = qobject_cast<QGridLayout*>(layout);
    for (int i = 0; i < layout->count(); ++i) {
        // Outside a grid every item stands in row 0 at its own index, so the sort keeps the
        // layout's order.
        int row = 0, column = i, rowSpan = 0, columnSpan = 0;
        if (grid)
            grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        placed.append({row, column, layout->itemAt(i)});
    }
    // A stable sort keeps items at the same cell in the order the layout holds them.
    std::stable_sort(placed.begin(), placed.end(), [](const TPlaced& a, const TPlaced& b) {
        return a.Row != b.Row ? a.Row < b.Row : a.Column < b.Column;
    });
    auto* box = qobject_cast<QBoxLayout*>(layout);
    // Trace: a right-to-left box with A, B, C added shows C B A; reversing the list reads C, B, A.
    if (box && (box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop))
        std::reverse(placed.begin(), placed.end());
    for (const TPlaced& p : placed)
        items.append(p.Item);
    return items;
}

}  // namespace

void ReadInLayoutOrder(QLayout* layout)
{
    // Raising each widget in turn puts it last among its siblings: in the
    // end they stand in the order they were raised.
    for (QLayoutItem* item : ItemsAsPlaced(layout)) {
        // A nested layout is handled in place by recursion; spacers, which have neither, are
        // skipped.
        if (QWidget* widget = item->widget())
            widget->raise();
        else if (QLayout* inner = item->layout())
            ReadInLayoutOrder(inner);
    }
}

void ReadSplitterInOrder(QSplitter* splitter)
{
    for (int i = 0; i < splitter->count(); ++i) {
        // Each handle is raised before the pane after it, so a handle is read between the panes it
        // divides.
        splitter->handle(i)->raise();
        splitter->widget(i)->raise();
    }
}

void ConnectOpening(QAbstractButton* button, std::function<void()> open)
{
    // Queued: open runs from the event loop after the click's delivery has finished; the button as
    // context ends the connection when it is destroyed.
    QObject::connect(button, &QAbstractButton::clicked, button, [open = std::move(open)] { open(); }, Qt::QueuedConnection);
}
