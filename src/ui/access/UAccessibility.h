// SPDX-License-Identifier: MIT
#pragma once
// What assistive technology (screen readers, desktop test tools) finds beyond
// the toolkit's own interfaces: grids and trees that can be worked cell by
// cell, open popup menus among the application's windows, a named tab strip,
// and pages that are windows of their own.

#include <functional>

class QAbstractButton;
class QLayout;
class QSplitter;
class QWidget;

// Once, after the application object exists and before its windows are read.
void InstallAccessibility();

// The widget is a window to assistive technology, named by its caption, though
// it lives inside another window (a wizard page, a query window in a tab).
void MarkAccessibleWindow(QWidget* widget);

// Puts first before then in the order assistive technology reads their
// window, the order of their parent's children (then may lie inside a child
// of first's parent): a caption made after its box, a panel added after the
// buttons below it.
void ReadBefore(QWidget* first, QWidget* then);

// Puts the widgets that layout places (and those of the layouts inside it)
// in the order assistive technology reads them: row by row, and left to
// right in a row, as they stand; for a dialog built in another order (a
// form's caption made after its box, a bar after the buttons beside it).
void ReadInLayoutOrder(QLayout* layout);
// The same for the panes of a splitter, each after the handle before it.
void ReadSplitterInOrder(QSplitter* splitter);

// Connects a button whose press opens a modal dialog: the dialog opens after
// the press has returned, so whoever pressed (a screen reader's press action)
// is not held until the dialog closes.
void ConnectOpening(QAbstractButton* button, std::function<void()> open);
