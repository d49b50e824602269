// SPDX-License-Identifier: MIT
#include "USessionManager.h"

#include "UAppFolders.h"
#include "UConvertSession.h"
#include "UException.h"
#include "ULog.h"
#include "USessionSaver.h"

#include <QFile>
#include <QFileInfo>

bool TSessionManager::AskSaveIfChanged(TConvertSession& session)
{
    // False comes without any question when the session is empty, unchanged or has no prompter, so
    // false means "nothing to save" as well as "No".
    if (session.IsEmpty() || !session.IsChanged() || !FPrompter)
        return false;
    return FPrompter->Confirm(QStringLiteral("Save changed session now?\r\n") + session.GetNameOrDescription());
}

bool TSessionManager::SaveAs(TConvertSession& session)
{
    if (!FPrompter)
        return false;
    QString fileName;
    bool makeBatchFile = false;
    // A cancelled dialog skips the save, but the result below still checks the session's current
    // file name, so an already saved session still gives true.
    if (FPrompter->ChooseSaveFile(session, fileName, makeBatchFile)) {
        TSessionSaver saver(session);
        saver.Save(fileName, makeBatchFile);
        // The batch-file callback runs only when the user asked for it, the file exists after
        // saving, and a callback was set.
        if (saver.MakeBatchFile() && QFileInfo::exists(fileName) && FBatchFileDialog)
            FBatchFileDialog(fileName);
    }
    return !session.FileName().isEmpty() && QFileInfo::exists(session.FileName());
}

QString TSessionManager::TemplateFileName(const TConvertSession& session)
{
    // Default extension "ses" gives the data folder followed by "recent.ses"; the same name is
    // reused, so each run overwrites the previous copy.
    return GetAmbertideDataFolder() + QStringLiteral("recent.") + session.DefaultExt();
}

QString TSessionManager::WriteTemplateCopy(TConvertSession& session)
{
    TLogger& log = TLog::Global();
    QString fileName;
    try {
        // A failure to work out the name (the folder lookup throwing) is logged, and "" tells the
        // caller the copy was skipped.
        fileName = TemplateFileName(session);
    } catch (const std::exception& e) {
        log.Debug(QStringLiteral("Cannot create template session file: ") + ExceptionMessage(e));
        return QString();
    }
    // Opening with truncation and closing at once leaves an empty file, so WriteSections writes
    // into a fresh file rather than merging into the last run's sections.
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        log.Debug(QStringLiteral("Cannot create template session file \"%1\": %2").arg(fileName, f.errorString()));
        return QString();
    }
    f.close();
    try {
        session.WriteSections(fileName);
        // A write or dump failure is only logged; the name is still returned because the file
        // exists.
        log.Debug(ReadSessionFileText(fileName));
    } catch (const std::exception& e) {
        log.Debug(QStringLiteral("Cannot dump session file: ") + ExceptionMessage(e));
    }
    return fileName;
}
