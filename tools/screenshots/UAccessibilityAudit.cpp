#include "UAccessibilityAudit.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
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

// What the cell shows: the widget placed on it, or the model's text.
QString ShownText(const QAbstractItemView* view, const QModelIndex& index)
{
    if (QWidget* widget = view->indexWidget(index)) {
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            return combo->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return edit->text();
        if (auto* check = qobject_cast<QCheckBox*>(widget))
            return check->text();
    }
    return index.data(Qt::DisplayRole).toString();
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
            const QString shown = ShownText(view, index);
            const QString read = cell->text(QAccessible::Name);
            if (read != shown)
                faults.append(QStringLiteral("%1: %2 cell (%3, %4) reads \"%5\" but shows \"%6\"")
                                  .arg(shot, Describe(iface))
                                  .arg(r)
                                  .arg(c)
                                  .arg(read, shown));
        }
    }
}

void Walk(const QString& shot, QAccessibleInterface* iface, int depth, QStringList& faults)
{
    if (!iface || !iface->isValid() || depth > 40)
        return;
    const QAccessible::State state = iface->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = iface->role();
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
    if (role == QAccessible::Table) {
        AuditTable(shot, iface, faults);
        return;
    }
    // The rows of a list or tree are its content, not controls of their own.
    if (role == QAccessible::List || role == QAccessible::Tree)
        return;
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(shot, iface->child(i), depth + 1, faults);
}

}  // namespace

QStringList AuditAccessibility(const QString& shot, QWidget* window)
{
    QStringList faults;
    Walk(shot, QAccessible::queryAccessibleInterface(window), 0, faults);
    return faults;
}
