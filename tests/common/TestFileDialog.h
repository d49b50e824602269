// SPDX-License-Identifier: MIT
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QString>

// Types the path into a file dialog's name box and accepts it, as a user
// does. QFileDialog::selectFile() leaves that box alone while it has the
// focus, and an offscreen dialog gets the focus at a moment of its own: the
// dialog then stayed open with nothing chosen.
inline void ChooseFile(QFileDialog* dialog, const QString& file)
{
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (name)
        name->setText(file);
    else
        dialog->selectFile(file);
    static_cast<QDialog*>(dialog)->accept();
}
