// SPDX-License-Identifier: MIT
#pragma once
// What a screen reader finds in a window, checked through Qt's accessibility
// interfaces (the ones the desktop bridge serves): every visible interactive
// control has a name, a role and, for an enabled button, a default action; every
// visible table cell reads the text the cell shows; whatever takes the focus
// has a name; the tree reads a window's controls in the order they stand
// (top to bottom, left to right); no two controls share an Alt key.

#include <QString>
#include <QStringList>

class QWidget;

// One line per fault, each starting with the shot's name.
QStringList AuditAccessibility(const QString& shot, QWidget* window);
