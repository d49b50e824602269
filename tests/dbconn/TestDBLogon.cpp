// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UAccessDBLogonOption.h"
#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "UMyIniFile.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {


// Runs each logon test against a registry store in its own temporary directory and checks every
// test's log for the clear-text password.
class DBLogon : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDBConnClasses();
        // Clearing right after initializing leaves the log with this test's output only, which is
        // what the check in TearDown reads.
        TDebugHelper::Initialize();
        TDebugHelper::Clear();
        // The previous store path is kept before it is replaced, so TearDown can put it back for
        // later tests.
        FSaved = TRegistry::StoreFile();
        TRegistry::SetStoreFile(FDir.File(QStringLiteral("registry.ini")));
    }
    void TearDown() override
    {
        TRegistry::SetStoreFile(FSaved);
        // The handler is static, and EnsureConnectedReopensOrReports installs one that captures a
        // local list by reference, so it must be dropped before that list is gone.
        TDBLogon::SetMessageHandler(nullptr);
        // Nothing a logon logs may show a password in clear text.
        EXPECT_FALSE(TDebugHelper::GetLogText().contains(QStringLiteral("Pa55word")));
    }

    // Creates an engine database file in the test directory, with a password when one is given,
    // and returns its full path.
    QString NewDatabase(const QString& name, const QString& password = QString())
    {
        const QString file = FDir.File(name);
        AccessEngine::CreateDatabaseFile(file, password);
        return file;
    }

    TTestDir FDir;
    QString FSaved;
};

// The driver version follows the file extension whatever its case: ".MDB" and ".mdb" give
// "dvAuto", ".ACCDB" gives "dvAccdb".
TEST_F(DBLogon, FromParametersOpensAndChoosesTheDriverVersion)
{
    struct TRow { const char* name; const char* version; };
    const TRow rows[] = {{"data.MDB", "dvAuto"}, {"data.mdb", "dvAuto"}, {"new.ACCDB", "dvAccdb"}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = NewDatabase(QLatin1String(row.name));
        TDBLogon logon(QStringLiteral("Access"));
        // The plain "database=" name is accepted without the "access_" prefix.
        EXPECT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + file})));
        EXPECT_TRUE(logon.Connection().Connected());
        EXPECT_EQ(logon.Connection().Database(), file);
        EXPECT_EQ(logon.Connection().SpecificOption(QStringLiteral("DriverVersion")), QLatin1String(row.version));
        // With no unicode parameter given, the connection's UseUnicode option is expected to be
        // "False".
        EXPECT_EQ(logon.Connection().SpecificOption(QStringLiteral("UseUnicode")), QStringLiteral("False"));
        logon.Disconnect();
        EXPECT_FALSE(logon.Connection().Connected());
    }
}

// Writes a session section with the password-protected file's logon, then logs on from that
// section alone.
TEST_F(DBLogon, FromASessionSection)
{
    const QString file = NewDatabase(QStringLiteral("target.mdb"), QStringLiteral("Pa55word"));
    const QString session = FDir.File(QStringLiteral("s.jif"));
    {
        TAccessDBLogonOption option;
        option.Database = file;
        option.Username = QStringLiteral("Admin");
        option.Password = QStringLiteral("Pa55word");
        TMyIniFile ini(session);
        // The inner braces end the ini object before the file is read back below.
        option.SaveToIni(ini, QStringLiteral("TargetDB"));
    }
    // The file never holds the clear password, yet the logon recovers it at the next step, so the
    // section must carry it enciphered.
    EXPECT_FALSE(ReadFileText(session).contains(QStringLiteral("Pa55word")));
    TDBLogon logon(QStringLiteral("Access"));
    EXPECT_TRUE(logon.LogonFromIni(session, QStringLiteral("TargetDB")));
    EXPECT_EQ(logon.Connection().Password(), QStringLiteral("Pa55word"));
    // The connection key is the username, "@", then the database path.
    EXPECT_EQ(logon.GetConnectionKey(), QStringLiteral("Admin@") + file);
}

// Each failure message must start with "via cmd", the database path and ". ", and must go on past
// that prefix; only the missing-folder row checks the rest word for word.
TEST_F(DBLogon, FailuresNameTheRoadAndTheDatabase)
{
    const QString textFile = FDir.File(QStringLiteral("notes.accdb"));
    WriteFileText(textFile, QStringLiteral("just text"));
    const QString guarded = NewDatabase(QStringLiteral("guarded.mdb"), QStringLiteral("Pa55word"));
    const QString missingFolder = FDir.File(QStringLiteral("nofolder/x.mdb"));
    struct TRow { const char* name; QStringList params; QString prefix; QString rest; };
    // The "no database" row has an empty path, so its prefix ends in "database . ".
    const TRow rows[] = {
        {"missing folder", {QStringLiteral("access_database=") + missingFolder},
         QStringLiteral("Can not via cmd login database ") + missingFolder + QStringLiteral(". "),
         QStringLiteral("Directory \"") + FDir.File(QStringLiteral("nofolder")) + QStringLiteral("\" not exists.")},
        {"not an engine file", {QStringLiteral("access_database=") + textFile},
         QStringLiteral("Can not via cmd login database ") + textFile + QStringLiteral(". "), QString()},
        {"wrong password", {QStringLiteral("database=") + guarded, QStringLiteral("password=wrong")},
         QStringLiteral("Can not via cmd login database ") + guarded + QStringLiteral(". "), QString()},
        {"no database", {QStringLiteral("username=Admin")}, QStringLiteral("Can not via cmd login database . "), QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TDBLogon logon(QStringLiteral("Access"));
        // Captures row and logon by reference; logon stays in scope for the connection check that
        // follows.
        const QString error = ErrorOf([&] { logon.LogonFromParams(TStringList(row.params)); });
        EXPECT_TRUE(error.startsWith(row.prefix)) << error.toStdString();
        EXPECT_GT(error.size(), row.prefix.size());
        if (!row.rest.isEmpty())
            EXPECT_EQ(error.mid(row.prefix.size()), row.rest);
        EXPECT_FALSE(logon.Connection().Connected());
    }
    // A failed logon must leave the text file unchanged and must not create the missing folder.
    EXPECT_EQ(ReadFileText(textFile), QStringLiteral("just text"));
    EXPECT_FALSE(QFileInfo::exists(missingFolder));

    const QString session = FDir.File(QStringLiteral("s.jif"));
    // A hand-written section pointing at the text file; logging on from an ini file reports "via
    // ini" instead of "via cmd".
    WriteFileText(session, QStringLiteral("[TargetDB]\r\nDatabase=") + textFile + QStringLiteral("\r\n"));
    TDBLogon logon(QStringLiteral("Access"));
    const QString error = ErrorOf([&] { logon.LogonFromIni(session, QStringLiteral("TargetDB")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Can not via ini login database ") + textFile + QStringLiteral(". ")))
        << error.toStdString();
}

// The folder exists but the file does not; logging on creates an engine file, and its ".accdb"
// extension gives "dvAccdb".
TEST_F(DBLogon, NewFileInAnExistingFolderIsCreatedAndRemembered)
{
    const QString file = FDir.File(QStringLiteral("db/new.accdb"));
    QDir().mkpath(FDir.File(QStringLiteral("db")));
    TDBLogon logon(QStringLiteral("Access"));
    EXPECT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("access_database=") + file, QStringLiteral("access_password=Pa55word")})));
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(AccessEngine::IsEngineFile(file));
    EXPECT_EQ(logon.Connection().SpecificOption(QStringLiteral("DriverVersion")), QStringLiteral("dvAccdb"));

    // SavePassword is set before remembering, so the password is stored with the logon.
    logon.GetLogonOption().SavePassword = true;
    logon.RememberLogon();
    TRegistry reg;
    // The subkey is the list key, a backslash, then the file path; a path with forward slashes is
    // used as it is.
    EXPECT_TRUE(reg.KeyExists(QStringLiteral("Software\\Corvella\\AccessList\\") + file));
    TStringList remembered;
    logon.GetLogonOption().GetRememberedLogons(remembered);
    EXPECT_EQ(remembered.List(), QStringList{file});
    // With no username, the last logon is the bare file path, with no "user@" before it.
    EXPECT_EQ(logon.GetLogonOption().ReadLastLogon(), file);
    // The store holds the password only in enciphered form, yet a fresh option loaded from it gets
    // the clear text back.
    EXPECT_FALSE(ReadFileText(TRegistry::StoreFile()).contains(QStringLiteral("Pa55word")));

    TAccessDBLogonOption again;
    again.LoadFromRegistry(file);
    EXPECT_EQ(again.Password, QStringLiteral("Pa55word"));
    EXPECT_EQ(again.Database, file);
}

// Reopens after a disconnect; once the file is removed, EnsureConnected returns false and reports
// exactly one non-empty message through the handler instead of throwing.
TEST_F(DBLogon, EnsureConnectedReopensOrReports)
{
    const QString file = NewDatabase(QStringLiteral("a.mdb"));
    TDBLogon logon(QStringLiteral("Access"));
    ASSERT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + file})));
    logon.Disconnect();
    EXPECT_TRUE(logon.EnsureConnected());
    EXPECT_TRUE(logon.Connection().Connected());

    logon.Disconnect();
    QFile::remove(file);
    QStringList shown;
    TDBLogon::SetMessageHandler([&](const QString& message) { shown.append(message); });
    EXPECT_FALSE(logon.EnsureConnected());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_FALSE(shown[0].isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file));  // reopening never creates a file
}

}  // namespace
