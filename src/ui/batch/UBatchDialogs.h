// SPDX-License-Identifier: MIT
#pragma once
// Small pieces the batch dialogs share: the message box and the file opener.

#include <QString>
#include <functional>

class QWidget;

// A message box "MessageDlg" with the text; warning or information icon.
void ShowBatchMessage(QWidget* parent, const QString& text, bool warning = true);

// "Yes"/"No" box "ConfirmDlg"; true for "Yes".
bool ConfirmBatchAction(QWidget* parent, const QString& text);

// Opens a file with the desktop's default program. Tests replace the opener
// so that nothing is launched; an empty opener restores the desktop's.
using TFileOpener = std::function<void(const QString& fileName)>;
void SetFileOpener(TFileOpener opener);
void OpenWithDefaultProgram(const QString& fileName);
