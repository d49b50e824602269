// SPDX-License-Identifier: MIT
#include "UHelp.h"

#include "UAppFolders.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

// The list order is the search order FindGuide uses. The middle entry is cleaned, so an executable
// folder "/usr/bin" gives "/usr/share/doc/ambertide/ambertide-guide.html".
QStringList Help::GuideCandidates()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    return {exeDir + QLatin1Char('/') + GuideFileName,
            QDir::cleanPath(exeDir + QStringLiteral("/../share/doc/ambertide/") + GuideFileName),
            AppDataFolderPath(QStringLiteral("Ambertide")) + GuideFileName};
}

QString Help::FindGuide()
{
    // The first existing file wins, so a guide beside the executable takes precedence over an
    // installed or data-folder copy.
    for (const QString& candidate : GuideCandidates())
        if (QFileInfo::exists(candidate))
            return candidate;
    return QString();
}

void Help::OpenGuide(QWidget* parent, const QString& anchor)
{
    const QString guide = FindGuide();
    if (guide.isEmpty()) {
        // The message lists every candidate, one per line, from the same list FindGuide searched,
        // so the user sees exactly where to put the file.
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Content"),
                        QStringLiteral("The user guide was not found. Looked for:\n") + GuideCandidates().join(QLatin1Char('\n')),
                        QMessageBox::Ok, parent);
        box.setObjectName(QStringLiteral("GuideMissingBox"));
        box.exec();
        return;
    }
    QUrl url = QUrl::fromLocalFile(guide);
    // An empty anchor leaves the URL without a fragment, so the guide opens at its top.
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    QDesktopServices::openUrl(url);
}

QString Help::ExceptionFileName()
{
    return GetAmbertideDataFolder() + QStringLiteral("exception.log");
}

void Help::OpenExceptionFile()
{
    const QString fileName = ExceptionFileName();
    // A run without errors has not written it yet; an empty file still opens.
    if (!QFileInfo::exists(fileName)) {
        // Append mode creates the file when missing and never truncates. The file closes when it
        // leaves this block, before the desktop opens it.
        QFile file(fileName);
        file.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
