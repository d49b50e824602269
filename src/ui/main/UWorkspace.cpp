// SPDX-License-Identifier: MIT
#include "UWorkspace.h"

#include "UException.h"
#include "UFormManager.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

// Each page is activated in turn so that the manager can describe it, which leaves the last page
// active afterwards. A page whose description comes back empty is left out of the file, so the
// lines keep tab order but may be fewer than the pages.
void TWorkspace::Save(const QString& fileName)
{
    QStringList lines;
    for (int i = 0; i < FManager.PageCount(); ++i) {
        FManager.ActivatePage(i);
        const QString line = FManager.DescribeActivePage();
        if (!line.isEmpty())
            lines.append(line);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier workspace file as it was. Every line ends with "\n", the last one
    // included.
    QSaveFile file(fileName);
    QByteArray text;
    for (const QString& line : lines)
        text += line.toUtf8() + '\n';
    // A short write counts as a failure, the same as a failed open or commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Exception(QStringLiteral("Cannot write workspace file \"%1\": %2").arg(fileName, file.errorString()));
}

// The whole file is read, split at "\n" and trimmed, so "\r\n" line ends and blank lines are both
// harmless. Every line is checked with CanOpenPage before OpenPage runs on any of them.
void TWorkspace::Open(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot read workspace file \"%1\": %2").arg(fileName, file.errorString()));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines.append(trimmed);
    }
    // A file of another kind opens nothing rather than half of itself.
    for (const QString& line : lines)
        if (!FManager.CanOpenPage(line))
            throw Exception(QStringLiteral("Unknown workspace line: ") + line);
    // Pages open in file order, which is the tab order that Save wrote.
    for (const QString& line : lines)
        FManager.OpenPage(line);
}
