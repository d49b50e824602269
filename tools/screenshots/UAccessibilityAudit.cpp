// SPDX-License-Identifier: MIT
#include "UAccessibilityAudit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTableView>
#include <QWidget>

namespace {

// Roles a user acts on: each needs a name.
bool IsInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
    case QAccessible::PageTabList:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::List:
    case QAccessible::ToolBar:
        return true;
    default:
        return false;
    }
}

// Roles a user presses: each needs an action.
bool IsPressable(QAccessible::Role role)
{
    return role == QAccessible::PushButton || role == QAccessible::CheckBox || role == QAccessible::RadioButton
        || role == QAccessible::ButtonMenu || role == QAccessible::ButtonDropDown || role == QAccessible::Link;
}

QString Describe(QAccessibleInterface* iface)
{
    QObject* object = iface->object();
    QString name = object ? object->objectName() : QString();
    if (name.isEmpty() && object)
        name = QString::fromLatin1(object->metaObject()->className());
    return QStringLiteral("%1 (role %2)").arg(name).arg(static_cast<int>(iface->role()));
}

// A check cell: named, says that it can be checked and whether it is, and its
// default action toggles the check (not the selection).
void AuditCheckCell(const QString& what, QAccessibleInterface* cell, bool checked, QStringList& faults)
{
    if (cell->text(QAccessible::Name).trimmed().isEmpty())
        faults.append(what + QStringLiteral(" is a check box without a name"));
    const QAccessible::State state = cell->state();
    if (!state.checkable || state.checked != checked)
        faults.append(what + QStringLiteral(" does not report its check state"));
    QAccessibleActionInterface* actions = cell->actionInterface();
    if (!state.disabled && (!actions || actions->actionNames().value(0) != QAccessibleActionInterface::toggleAction()))
        faults.append(what + QStringLiteral(" is a check box whose default action does not toggle it"));
}

// The items of a tree that have children expand and collapse through an action.
void AuditTree(const QString& shot, QAccessibleInterface* iface, QStringList& faults)
{
    QAccessibleTableInterface* tree = iface->tableInterface();
    if (!tree) {
        faults.append(shot + QStringLiteral(": ") + Describe(iface) + QStringLiteral(" offers no rows"));
        return;
    }
    constexpr int MaxRows = 30;
    for (int r = 0; r < std::min(tree->rowCount(), MaxRows); ++r) {
        QAccessibleInterface* item = tree->cellAt(r, 0);
        if (!item || !item->state().expandable)
            continue;
        QAccessibleActionInterface* actions = item->actionInterface();
        const QStringList names = actions ? actions->actionNames() : QStringList();
        if (!names.contains(QStringLiteral("Expand")) && !names.contains(QStringLiteral("Collapse")))
            faults.append(QStringLiteral("%1: %2 item %3 \"%4\" cannot be expanded or collapsed by its action")
                              .arg(shot, Describe(iface))
                              .arg(r)
                              .arg(item->text(QAccessible::Name)));
    }
}

void AuditTable(const QString& shot, QAccessibleInterface* iface, QStringList& faults)
{
    auto* view = qobject_cast<QTableView*>(iface->object());
    QAccessibleTableInterface* table = iface->tableInterface();
    if (!view || !view->model() || !table)
        return;
    constexpr int MaxRows = 30;
    const int rows = std::min(view->model()->rowCount(view->rootIndex()), MaxRows);
    for (int r = 0; r < rows; ++r) {
        if (view->isRowHidden(r))
            continue;
        for (int c = 0; c < view->model()->columnCount(view->rootIndex()); ++c) {
            if (view->isColumnHidden(c) || view->columnWidth(c) == 0)
                continue;
            QAccessibleInterface* cell = table->cellAt(r, c);
            if (!cell)
                continue;
            const QModelIndex index = view->model()->index(r, c, view->rootIndex());
            // A widget placed on a cell is not among the table's children: a screen reader never finds it.
            if (view->indexWidget(index)) {
                faults.append(QStringLiteral("%1: %2 cell (%3, %4) is covered by a widget")
                                  .arg(shot, Describe(iface))
                                  .arg(r)
                                  .arg(c));
                continue;
            }
            const QString shown = index.data(Qt::DisplayRole).toString();
            const QString read = cell->text(QAccessible::Name);
            const QVariant check = index.data(Qt::CheckStateRole);
            if (check.isValid() && shown.isEmpty() && (index.flags() & Qt::ItemIsUserCheckable)) {
                AuditCheckCell(shot + QStringLiteral(": ") + Describe(iface)
                                   + QStringLiteral(" cell (%1, %2)").arg(r).arg(c),
                               cell, check.toInt() == Qt::Checked, faults);
                continue;
            }
            if (read != shown)
                faults.append(QStringLiteral("%1: %2 cell (%3, %4) reads \"%5\" but shows \"%6\"")
                                  .arg(shot, Describe(iface))
                                  .arg(r)
                                  .arg(c)
                                  .arg(read, shown));
        }
    }
}

void AuditReadingOrder(const QString& shot, QAccessibleInterface* iface, QStringList& faults);

void Walk(const QString& shot, QAccessibleInterface* iface, int depth, QStringList& faults)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = iface->role();
    // Whatever takes the focus is announced by its name when it gets it.
    if (state.focusable && !IsInteractive(role) && iface->text(QAccessible::Name).trimmed().isEmpty()
        && role != QAccessible::Cell && role != QAccessible::TreeItem && role != QAccessible::ListItem)
        faults.append(shot + QStringLiteral(": ") + Describe(iface) + QStringLiteral(" takes the focus without a name"));
    if (IsInteractive(role)) {
        if (iface->text(QAccessible::Name).trimmed().isEmpty())
            faults.append(shot + QStringLiteral(": ") + Describe(iface) + QStringLiteral(" has no name"));
        // A disabled button offers no action until it is enabled.
        if (IsPressable(role) && !state.disabled) {
            QAccessibleActionInterface* actions = iface->actionInterface();
            if (!actions || actions->actionNames().isEmpty())
                faults.append(shot + QStringLiteral(": ") + Describe(iface) + QStringLiteral(" has no action"));
        }
    }
    // A window inside another (a wizard page, a query window) is named by its caption.
    if (role == QAccessible::Window && iface->text(QAccessible::Name).trimmed().isEmpty())
        faults.append(shot + QStringLiteral(": ") + Describe(iface) + QStringLiteral(" is a window without a name"));
    if (role == QAccessible::Table || role == QAccessible::Tree || role == QAccessible::List) {
        if (role == QAccessible::Table)
            AuditTable(shot, iface, faults);
        if (role == QAccessible::Tree)
            AuditTree(shot, iface, faults);
        // The rows of a grid, list or tree are its content, not controls of their own.
        return;
    }
    AuditReadingOrder(shot, iface, faults);
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(shot, iface->child(i), depth + 1, faults);
}

// A screen reader reads a node's children in their order: of two children
// level with each other the left one comes first, of two in one column the
// upper one (a column may be read whole before the next). Each pair of
// siblings out of that order is a fault.
void AuditReadingOrder(const QString& shot, QAccessibleInterface* iface, QStringList& faults)
{
    QList<QAccessibleInterface*> shown;
    for (int i = 0; i < iface->childCount(); ++i)
        // A splitter's handle is a grip for the mouse, nothing a reader reads.
        if (QAccessibleInterface* child = iface->child(i); child && child->isValid() && !child->state().invisible
            && !child->rect().isEmpty() && child->role() != QAccessible::Grip)
            shown.append(child);
    const auto before = [](const QRect& a, const QRect& b) {
        const bool level = a.top() < b.bottom() && b.top() < a.bottom();
        const bool column = a.left() < b.right() && b.left() < a.right();
        return (level && a.right() < b.left()) || (column && a.bottom() < b.top());
    };
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype j = i + 1; j < shown.size(); ++j)
            if (before(shown[j]->rect(), shown[i]->rect()))
                faults.append(QStringLiteral("%1: %2 is read before %3, which stands before it")
                                  .arg(shot, Describe(shown[i]), Describe(shown[j])));
}

// The window or the child window (in a main window's area) whose keys w's
// Alt+letter is one of: the toolkit gives a child window its keys only
// while it has the focus.
const QWidget* KeyScope(const QWidget* w)
{
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow)
        w = w->parentWidget();
    return w;
}

// One key per window: an Alt+letter taken twice reaches only one of them.
void AuditMnemonics(const QString& shot, QWidget* window, QStringList& faults)
{
    QHash<QPair<const QWidget*, QChar>, QString> taken;
    const QRegularExpression mnemonic(QStringLiteral("&([^&])"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window))
            continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy())
            text = label->text();
        const QRegularExpressionMatch m = mnemonic.match(text);
        if (!m.hasMatch())
            continue;
        const QChar letter = m.captured(1).at(0).toLower();
        const QPair<const QWidget*, QChar> key(KeyScope(w), letter);
        const QString name = w->objectName().isEmpty() ? text : w->objectName();
        if (taken.contains(key))
            faults.append(QStringLiteral("%1: Alt+%2 is taken by %3 and %4").arg(shot, QString(letter).toUpper(), taken[key], name));
        else
            taken.insert(key, name);
    }
}

}  // namespace

QStringList AuditAccessibility(const QString& shot, QWidget* window)
{
    QStringList faults;
    Walk(shot, QAccessible::queryAccessibleInterface(window), 0, faults);
    AuditMnemonics(shot, window, faults);
    return faults;
}
