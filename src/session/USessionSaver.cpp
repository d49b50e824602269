// SPDX-License-Identifier: MIT
#include "USessionSaver.h"

#include "UAppFolders.h"
#include "UConvertSession.h"

#include <QFile>
#include <QFileInfo>

QString TSessionSaver::DialogLabel() const
{
    QString text = FSession.GetNameOrDescription();
    // "\r\n" goes first so one Windows line break becomes two blanks: "a\r\nb" gives "a  b",
    // whereas replacing "\n" first would leave "a    b".
    text.replace(QLatin1String("\r\n"), QLatin1String("  "));
    text.replace(QLatin1Char('\n'), QLatin1String("  "));
    text.replace(QLatin1Char('\r'), QLatin1String("  "));
    return QStringLiteral("Save Session (") + text + QLatin1Char(')');
}

bool TSessionSaver::ResolveFileName(const QString& text, const QString& defaultExt, QString& fileName, QString& error)
{
    QString name = text.trimmed();
    if (name.isEmpty()) {
        error = QStringLiteral("Please choose/enter Sessoin file.");
        return false;
    }
    const QFileInfo info(name);
    // Only a text without any folder part equals its own file name. "my session" becomes the
    // documents folder plus "my_session"; a text with a folder keeps its blanks.
    if (info.fileName() == name) {
        name.replace(QLatin1Char(' '), QLatin1Char('_'));
        name = GetDocumentsFolder() + name;
    }
    // Checked after the folder is added: "report" gets "." + defaultExt, while "report.old" is
    // kept as it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultExt;
    if (!QFileInfo::exists(name)) {
        QFile f(name);
        // Only a missing file is created, with exactly the two bytes "\r\n"; an existing file is
        // left untouched here.
        if (!f.open(QIODevice::WriteOnly) || f.write("\r\n") != 2) {
            error = QStringLiteral("Can not create Session file \"%1\": %2, please select another file.")
                        .arg(name, f.errorString());
            return false;
        }
    }
    fileName = name;
    error.clear();
    return true;
}

void TSessionSaver::Save(const QString& fileName, bool makeBatchFile)
{
    // The flag is stored before saving, so MakeBatchFile reports the request even when SaveToFile
    // throws.
    FMakeBatchFile = makeBatchFile;
    FSession.SaveToFile(fileName);
}
