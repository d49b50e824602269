// SPDX-License-Identifier: MIT
#pragma once
// The message box of the target page and the create-table dialog: one text,
// one OK button, modal over the given window.

class QString;
class QWidget;

void ShowTargetMessage(QWidget* parent, const QString& text);
