// SPDX-License-Identifier: MIT
#include "UAppFolders.h"

#include "UException.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString EnsureFolder(const QString& path)
{
    const QString folder = IncludeTrailingPathDelimiter(path);
    // mkpath also succeeds when the folder already exists, so only a failed creation raises.
    if (!QDir().mkpath(folder))
        throw Exception(QStringLiteral("Cannot create \"%1\"").arg(folder));
    return folder;
}

}  // namespace

QString IncludeTrailingPathDelimiter(const QString& path)
{
    // Only "/" is checked, so an empty path becomes "/".
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

QString GetAppDataFolder(const QString& folderName)
{
    // The same path that AppDataFolderPath returns, with the folder created on the way.
    return EnsureFolder(AppDataFolderPath(folderName));
}

QString AppDataFolderPath(const QString& folderName)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Both the base and the result get a trailing "/", so the folder name is joined with exactly
    // one separator.
    return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(base) + folderName);
}

QString GetAmbertideDataFolder()
{
    return GetAppDataFolder(QStringLiteral("Ambertide"));
}

QString GetDocumentsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return EnsureFolder(IncludeTrailingPathDelimiter(base) + QStringLiteral("Ambertide"));
}
