// SPDX-License-Identifier: MIT
#include "UErrorReportDlg.h"

#include "UDebugHelper.h"

#include <QApplication>
#include <QMessageBox>

// The parent is whatever window is active, and may be none. The debug log goes into the expandable
// details, so the main text stays short.
void TErrorReportDlg::Execute(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("ErrorReportDlg"));
    box.setDetailedText(TDebugHelper::GetLogText());
    box.exec();
}
