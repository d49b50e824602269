// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "SessionTestClasses.h"
#include "UAppFolders.h"
#include "UConvertSession.h"
#include "UMarrowickSessionObjectFactory.h"
#include "URegistry.h"
#include "USessionManager.h"
#include "USessionSaver.h"
#include "UConvertSessionSaveLoadAgent.h"
#include "UException.h"

#include <gtest/gtest.h>

namespace {

class TScriptedPrompter : public TSessionPrompter {
public:
    bool Confirm(const QString& text) override
    {
        Questions.append(text);
        return Answer;
    }
    bool ChooseSaveFile(TConvertSession&, QString& fileName, bool& makeBatchFile) override
    {
        fileName = FileName;
        makeBatchFile = MakeBatch;
        return !FileName.isEmpty();
    }
    bool Answer = true;
    QString FileName;
    bool MakeBatch = false;
    QStringList Questions;
};

class SessionManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSessionTestClasses();
        factory = std::make_unique<TMarrowickSessionObjectFactory>();
        session = factory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable));
        manager.SetPrompter(&prompter);
        // Deletes the stored session list so no test starts with entries left over from earlier
        // runs.
        TRegistry().DeleteKey(QStringLiteral("\\Software\\Corvella\\Ambertide\\1To1SessionList"));
    }
    TTestDir dir;
    std::unique_ptr<TMarrowickSessionObjectFactory> factory;
    std::unique_ptr<TConvertSession> session;
    TScriptedPrompter prompter;
    TSessionManager manager;
};

TEST_F(SessionManager, ResolvesTheFileNameOfTheSaveDialog)
{
    const QString docs = GetDocumentsFolder();
    const QString missing = dir.File(QStringLiteral("no/such/folder/x.jif"));
    // Each row gives the typed text, the file name expected back (empty means failure) and the
    // expected error. For example, "my session.jif" becomes the documents folder plus
    // "my_session.jif", while a full path "a b" keeps its space and only gains ".jif".
    const struct {
        const char* name;
        QString text;
        QString fileName;
        QString error;
    } rows[] = {
        {"empty", QStringLiteral("   "), QString(), QStringLiteral("Please choose/enter Sessoin file.")},
        {"bare name goes to the documents folder", QStringLiteral("my session.jif"), docs + QStringLiteral("my_session.jif"), QString()},
        {"bare name without extension", QStringLiteral("nightly"), docs + QStringLiteral("nightly.jif"), QString()},
        {"path without extension", dir.File(QStringLiteral("a b")), dir.File(QStringLiteral("a b.jif")), QString()},
        {"folder that does not exist", missing, QString(),
         QStringLiteral("Can not create Session file \"%1\": ").arg(missing)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QString fileName, error;
        const bool ok = TSessionSaver::ResolveFileName(row.text, QStringLiteral("jif"), fileName, error);
        // Success is expected exactly when the row names a resulting file.
        EXPECT_EQ(ok, !row.fileName.isEmpty());
        if (ok) {
            EXPECT_EQ(fileName, row.fileName);
            // A newly resolved file is created at once and holds only a CR LF, which shows the
            // path is writable.
            EXPECT_EQ(ReadFileBytes(fileName), QByteArray("\r\n"));
        } else if (row.error.endsWith(QLatin1String(": "))) {
            EXPECT_TRUE(error.startsWith(row.error)) << error.toStdString();
            EXPECT_TRUE(error.endsWith(QLatin1String(", please select another file."))) << error.toStdString();
        } else {
            EXPECT_EQ(error, row.error);
        }
    }
    // An existing file is kept as it is.
    const QString existing = dir.File(QStringLiteral("e.jif"));
    WriteFileText(existing, QStringLiteral("[Load]\r\nX=1\r\n"));
    QString fileName, error;
    // The check that the file is writable must not truncate a session file that already exists.
    EXPECT_TRUE(TSessionSaver::ResolveFileName(existing, QStringLiteral("jif"), fileName, error));
    EXPECT_EQ(ReadFileText(existing), QStringLiteral("[Load]\r\nX=1\r\n"));
}

TEST_F(SessionManager, AsksOnlyForChangedSessionsThatAreNotEmpty)
{
    auto folder = factory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonSetToTable));
    // A JsonSetToTable session starts without an item, so it counts as empty: the result is false
    // and the prompter is never asked.
    EXPECT_FALSE(manager.AskSaveIfChanged(*folder));   // empty: no item
    EXPECT_TRUE(prompter.Questions.isEmpty());

    // A new JsonToTable session counts as changed, so the question is asked, and the answer true
    // becomes the result.
    EXPECT_TRUE(manager.AskSaveIfChanged(*session));
    ASSERT_EQ(prompter.Questions.size(), 1);
    // From is empty because no source file has been set yet.
    EXPECT_EQ(prompter.Questions[0],
              QStringLiteral("Save changed session now?\r\nFrom : \r\nTo : DB: test.accdb, Table: "));
    prompter.Answer = false;
    // A "no" answer returns false. The question is still asked, which makes two questions so far.
    EXPECT_FALSE(manager.AskSaveIfChanged(*session));

    const QString data = dir.File(QStringLiteral("d.json"));
    WriteFileText(data, QStringLiteral("a\n1\n"));
    dynamic_cast<TFileSourceOptions&>(session->SourceSetOptions().SourceOptions()).SetFileName(data);
    const QString file = dir.File(QStringLiteral("s.jif"));
    session->SaveToFile(file);
    prompter.Answer = true;
    // Right after SaveToFile the session is unchanged, so no third question is asked and the count
    // stays 2.
    EXPECT_FALSE(manager.AskSaveIfChanged(*session));   // saved, unchanged
    EXPECT_EQ(prompter.Questions.size(), 2);
}

TEST_F(SessionManager, SaveAsSavesAndOpensTheBatchDialogWhenAsked)
{
    QStringList batchFiles;
    manager.SetBatchFileDialog([&](const QString& f) { batchFiles.append(f); });
    // FileName is still empty here, so ChooseSaveFile reports a cancel and SaveAs returns false
    // without saving.
    EXPECT_FALSE(manager.SaveAs(*session));   // cancelled
    prompter.FileName = dir.File(QStringLiteral("s.jif"));
    EXPECT_TRUE(manager.SaveAs(*session));
    // Saving without MakeBatch never calls the batch dialog callback.
    EXPECT_TRUE(batchFiles.isEmpty());
    prompter.MakeBatch = true;
    EXPECT_TRUE(manager.SaveAs(*session));
    // With MakeBatch, the callback gets exactly one call, with the saved file name.
    EXPECT_EQ(batchFiles, QStringList{prompter.FileName});
    EXPECT_EQ(session->FileName(), prompter.FileName);
    TSessionSaver saver(*session);
    // Once the session has a file name, the saver's dialog label shows that name in parentheses.
    EXPECT_EQ(saver.DialogLabel(), QStringLiteral("Save Session (") + prompter.FileName + QLatin1Char(')'));
}

TEST_F(SessionManager, TemplateCopyWritesTheSessionWithoutTouchingItsFileOrList)
{
    const QString data = dir.File(QStringLiteral("d.json"));
    WriteFileText(data, QStringLiteral("a\n1\n"));
    dynamic_cast<TFileSourceOptions&>(session->SourceSetOptions().SourceOptions()).SetFileName(data);
    // The copy goes to the data folder as recent.jif and carries the source file setting of the
    // session.
    const QString copy = TSessionManager::WriteTemplateCopy(*session);
    EXPECT_EQ(copy, GetAmbertideDataFolder() + QStringLiteral("recent.jif"));
    EXPECT_EQ(TMyIniFile(copy).ReadString(QStringLiteral("Load"), QStringLiteral("SourceFile"), QString()), data);
    // The session keeps no file name and an empty recent list, and no ".bak" backup is made beside
    // the copy.
    EXPECT_EQ(session->FileName(), QString());
    EXPECT_TRUE(session->RecentList().Items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".bak")));

    // Written afresh each time: a key of an older copy does not survive.
    WriteFileText(copy, QStringLiteral("[Load]\r\nStale=1\r\n"));
    TSessionManager::WriteTemplateCopy(*session);
    EXPECT_FALSE(TMyIniFile(copy).ValueExists(QStringLiteral("Load"), QStringLiteral("Stale")));
    // And the copy opens like any session file.
    auto reopened = factory->CreateSessionFromFile(copy);
    // A session read back from the copy equals the session that was written, so the copy works as
    // an ordinary session file.
    EXPECT_TRUE(reopened->IsEqual(*session));
}

// Logs each page call in order. Throw makes PagesToOptions raise Exception, and Valid is the
// result of ValidatePages.
class TScriptedMapper : public TSessionFormMapper {
public:
    void PagesToOptions() override
    {
        Calls.append(QStringLiteral("PagesToOptions"));
        if (Throw)
            throw Exception(QStringLiteral("page error"));
    }
    void OptionsToPages() override { Calls.append(QStringLiteral("OptionsToPages")); }
    bool ValidatePages() override
    {
        Calls.append(QStringLiteral("ValidatePages"));
        return Valid;
    }
    bool Valid = true;
    bool Throw = false;
    QStringList Calls;
};

TEST_F(SessionManager, SaveLoadAgentOfTheWizards)
{
    TScriptedMapper mapper;
    TConvertSessionSaveLoadAgent agent(*session, mapper, manager);
    prompter.Answer = false;
    // When the user declines, the pages are copied to the options but never validated, and closing
    // goes on.
    EXPECT_TRUE(agent.SaveOnClose());   // the user does not want to save: go on closing
    EXPECT_EQ(mapper.Calls, QStringList{QStringLiteral("PagesToOptions")});

    mapper.Calls.clear();
    prompter.Answer = true;
    mapper.Valid = false;
    EXPECT_FALSE(agent.SaveOnClose());  // invalid pages keep the wizard open
    EXPECT_FALSE(agent.Save());
    // SaveOnClose and Save each validate once and stop at the invalid pages, so ValidatePages
    // appears twice and PagesToOptions only once.
    EXPECT_EQ(mapper.Calls, (QStringList{"PagesToOptions", "ValidatePages", "ValidatePages"}));

    mapper.Throw = true;
    // An Exception raised by PagesToOptions still lets SaveOnClose return true.
    EXPECT_TRUE(agent.SaveOnClose());   // an error never blocks closing
}

}  // namespace
