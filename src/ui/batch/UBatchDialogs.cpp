// SPDX-License-Identifier: MIT
#include "UBatchDialogs.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace {
// A function-local static, built on first use and kept until the program ends; SetFileOpener and
// OpenWithDefaultProgram both work on this one object.
TFileOpener& Opener()
{
    static TFileOpener opener;
    return opener;
}
}  // namespace

void ShowBatchMessage(QWidget* parent, const QString& text, bool warning)
{
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("Ambertide"), text,
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.exec();
}

bool ConfirmBatchAction(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Ambertide"), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setObjectName(QStringLiteral("ConfirmDlg"));
    // With "No" as the default button, pressing Return alone declines the action.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void SetFileOpener(TFileOpener opener)
{
    Opener() = std::move(opener);
}

void OpenWithDefaultProgram(const QString& fileName)
{
    // An empty std::function tests false, so the desktop service opens the file until a non-empty
    // opener is set, and again after an empty one replaces it.
    if (Opener())
        Opener()(fileName);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
