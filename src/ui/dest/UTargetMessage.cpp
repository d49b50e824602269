// SPDX-License-Identifier: MIT
#include "UTargetMessage.h"

#include <QMessageBox>

// The box is a local and exec blocks, so the call returns only after the user closes it.
void ShowTargetMessage(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Ambertide"), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("TargetMessage"));
    box.exec();
}
