// SPDX-License-Identifier: MIT
#include "UDialogFactory.h"

#include "UAppSettings.h"
#include "UProductInfo.h"

#include <QMessageBox>

void TDialogFactory::ShowLaunchOnStart()
{
    // Shown only if it has not appeared yet in this run and the setting allows it on start.
    if (!FLaunchShown && GetShowLaunch())
        ShowLaunch();
}

void TDialogFactory::ShowLaunch()
{
    // Set before the dialog runs, so opening it from "Select Task" also stops the start-up
    // showing.
    FLaunchShown = true;
    TStartTaskDlg dialog(FRoads, FParent);
    dialog.Execute();
}

void TDialogFactory::ShowAbout()
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("About Ambertide"), ProductInfo::AboutText(),
                    QMessageBox::Ok, FParent);
    box.setObjectName(QStringLiteral("AboutDlg"));
    box.exec();
}
