// SPDX-License-Identifier: MIT
#include "UWizardStandIns.h"

#include "UDataConvertController.h"
#include "URttiUtil.h"
#include "UWizardDlg.h"

// Registers base classes under page, package and controller names so the wizard can create them by
// name. For example, "OpenJsonDlg" is registered as "UOpenJsonDlg.TOpenJsonDlg".
void RegisterWizardStandIns()
{
    const auto qualified = [](const char* name) { return QStringLiteral("U%1.T%1").arg(QLatin1String(name)); };
    for (const char* name : {"OpenJsonDlg", "OpenFolderDlg", "SetTableDlg"}) {
        const QString objectName = QLatin1String(name);
        // objectName is captured by value, so each creator sets its own page's name after its loop
        // iteration ends.
        TRttiUtil::RegisterClass(qualified(name), [objectName] {
            auto form = std::make_unique<TWizardDlg>();
            form->setObjectName(objectName);
            return std::unique_ptr<TObject>(std::move(form));
        });
    }
    TRttiUtil::RegisterClass(qualified("JsonSourceUIPackage"), [] { return std::make_unique<TSourceUIPackage>(); });
    TRttiUtil::RegisterClass(qualified("JsonSourceController"), [] { return std::make_unique<TSourceController>(); });
    // All three names create the same class; only the registered name differs.
    for (const char* name : {"TableDestUIPackage", "FieldMapUIPackage", "FolderChoiceUIPackage"})
        TRttiUtil::RegisterClass(qualified(name), [] { return std::make_unique<TPartUIPackage>(); });
    for (const char* name : {"TableDestController", "TableFieldMapController", "FolderChoiceController"})
        TRttiUtil::RegisterClass(qualified(name), [] { return std::make_unique<TDataConvertController>(); });
}
