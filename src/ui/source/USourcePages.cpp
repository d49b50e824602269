// SPDX-License-Identifier: MIT
#include "USourcePages.h"

#include "UFolderChoiceController.h"
#include "UFolderChoiceUIPackage.h"
#include "UJsonSourceController.h"
#include "UJsonSourceUIPackage.h"
#include "UOpenFolderDlg.h"
#include "UOpenJsonDlg.h"
#include "UOpenUrlDlg.h"
#include "URttiUtil.h"

// There are seven registrations, grouped by page: the JSON page's dialog, bundle and controller,
// then the URL dialog, then the folder page's dialog, bundle and controller. The string given is
// the unit's name, not the class name.
void RegisterSourcePages()
{
    TRttiUtil::RegisterClass<TOpenJsonDlg>(QStringLiteral("UOpenJsonDlg"));
    TRttiUtil::RegisterClass<TJsonSourceUIPackage>(QStringLiteral("UJsonSourceUIPackage"));
    TRttiUtil::RegisterClass<TJsonSourceController>(QStringLiteral("UJsonSourceController"));
    TRttiUtil::RegisterClass<TOpenUrlDlg>(QStringLiteral("UOpenUrlDlg"));
    TRttiUtil::RegisterClass<TOpenFolderDlg>(QStringLiteral("UOpenFolderDlg"));
    TRttiUtil::RegisterClass<TFolderChoiceUIPackage>(QStringLiteral("UFolderChoiceUIPackage"));
    TRttiUtil::RegisterClass<TFolderChoiceController>(QStringLiteral("UFolderChoiceController"));
}
