// SPDX-License-Identifier: MIT
#include "UProductInfo.h"

#include "UAccessEngine.h"

QString ProductInfo::AboutText()
{
    return QStringLiteral("Ambertide " AMBERTIDE_VERSION "\n\nImports JSON data into Access-style databases.\n\nQt ")
        + QString::fromLatin1(qVersion()) + QStringLiteral("\nSQLite ") + AccessEngine::SQLiteVersion()
        + QStringLiteral("\n\n") + Licence;
}
