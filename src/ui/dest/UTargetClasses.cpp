// SPDX-License-Identifier: MIT
#include "UTargetClasses.h"

#include "UFieldMapUIPackage.h"
#include "URttiUtil.h"
#include "USetTableDlg.h"
#include "UTableDestController.h"
#include "UTableDestUIPackage.h"
#include "UTableFieldMapController.h"

// Each class is registered under the name of the unit it lives in, so several classes can share
// one unit name: the two extra bundles share "UTableDestUIPackage" with TTableDestUIPackage, and
// the two extra controllers share "UTableDestController". The class name keeps them apart, as in
// "UAccessLogonForm.TAccessLogonForm". This must run before a wizard asks for any of these classes
// by name.
void RegisterTargetClasses()
{
    TRttiUtil::RegisterClass<TSetTableDlg>(QStringLiteral("USetTableDlg"));
    TRttiUtil::RegisterClass<TTableDestUIPackage>(QStringLiteral("UTableDestUIPackage"));
    TRttiUtil::RegisterClass<TDestSchemaUIPackage>(QStringLiteral("UTableDestUIPackage"));
    TRttiUtil::RegisterClass<TDestTableUIPackage>(QStringLiteral("UTableDestUIPackage"));
    TRttiUtil::RegisterClass<TTableDestController>(QStringLiteral("UTableDestController"));
    TRttiUtil::RegisterClass<TDestSchemaController>(QStringLiteral("UTableDestController"));
    TRttiUtil::RegisterClass<TDestTableController>(QStringLiteral("UTableDestController"));
    TRttiUtil::RegisterClass<TFieldMapUIPackage>(QStringLiteral("UFieldMapUIPackage"));
    TRttiUtil::RegisterClass<TTableFieldMapController>(QStringLiteral("UTableFieldMapController"));
}
