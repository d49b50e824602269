// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UAccessDBLogonOption.h"
#include "ULogonBatchOptions.h"
#include "UMyIniFile.h"
#include "UPasswordCipher.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Tests TLogonBatchOptions, which adds a database logon to the batch-file options. Validate checks
// the logon before anything else. CreateBatchFile writes the logon into the session's TargetDB
// section, so the batch file, run by sh, can start an import with nothing more. TargetLogonOption
// must point to a logon that outlives the options. The tests run the real program to create the
// database and to import into it, and read the results back with sqlite3.
TEST(LogonBatchFile, LogonsAreCheckedFirst)
{
    TTestDir dir;
    TAccessDBLogonOption logon;
    TLogonBatchOptions o;
    o.TargetLogonOption = &logon;
    o.PresetSessionFile(dir.File(QStringLiteral("job.jif")));
    // With no database chosen, Validate fails on the logon although the session, log and batch
    // names are already set.
    EXPECT_FALSE(o.Validate());
    EXPECT_EQ(o.Message, QStringLiteral("Please choose Access file."));
    logon.Database = dir.File(QStringLiteral("none.accdb"));
    // A database path that does not exist is refused, with the full path in the message.
    EXPECT_FALSE(o.Validate());
    EXPECT_EQ(o.Message, QStringLiteral("File ") + logon.Database + QStringLiteral(" not exists."));
}

// The whole unattended road: the batch file made for a session runs the real
// program with sh, which logs on from the session's "TargetDB" section.
TEST(LogonBatchFile, TheBatchFileRunsTheSession)
{
    RegisterDBConnClasses();
    TTestDir dir;
    const QString db = dir.File(QStringLiteral("shop.accdb"));
    const QString sql = dir.File(QStringLiteral("schema.sql"));
    WriteFileText(sql, QStringLiteral("create table Orders (id Long, amount Double);"));
    QProcess setup;
    // The real program creates the database: access_database= together with sql= makes the file
    // and runs the script on it.
    setup.start(QStringLiteral(AMBERTIDE_EXE), {QStringLiteral("access_database=") + db, QStringLiteral("sql=") + sql});
    ASSERT_TRUE(setup.waitForFinished(60000));
    ASSERT_EQ(setup.exitCode(), 0);

    const QString source = dir.File(QStringLiteral("orders.json"));
    WriteFileText(source, QStringLiteral("{\"id\": 1, \"amount\": 9.5}\n{\"id\": 2, \"amount\": 1}\n"));
    const QString session = dir.File(QStringLiteral("daily job.jif"));
    // The session loads orders.json into Orders with LoadType=1, the Replace mode, and has no
    // TargetDB section yet; CreateBatchFile must add one.
    WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\n"
                                          "SourceStoreType=File\r\nSourceFile=%1\r\nDestTable=Orders\r\nLoadType=1\r\n"
                                          "DestFields=id***|amount***\r\n")
                               .arg(source));

    TAccessDBLogonOption logon;
    logon.Database = db;
    TLogonBatchOptions o;
    o.TargetLogonOption = &logon;
    o.SetProgramPath(QStringLiteral(AMBERTIDE_EXE));
    o.PresetSessionFile(session);
    // CreateBatchFile is only called after Validate passes; on failure the message is printed
    // beside the assertion.
    ASSERT_TRUE(o.Validate()) << o.Message.toStdString();
    o.CreateBatchFile();
    // Twice: the section is rewritten, not repeated.
    o.CreateBatchFile();
    // Read back after the second call: the database path is in TargetDB, the section appears once,
    // and the Load section keeps its keys.
    TMyIniFile ini(session);
    EXPECT_EQ(ini.ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()), db);
    EXPECT_EQ(ReadFileText(session).count(QStringLiteral("[TargetDB]")), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Load"), QStringLiteral("DestTable"), QString()), QStringLiteral("Orders"));

    QProcess sh;
    sh.start(QStringLiteral("sh"), {o.BatchFile});
    ASSERT_TRUE(sh.waitForFinished(60000));
    EXPECT_EQ(sh.exitCode(), 0) << ReadFileText(o.LogFile).toStdString();
    // The import counted both records of orders.json.
    EXPECT_TRUE(ReadFileText(o.LogFile).contains(QStringLiteral("Total Convert Records: 2")));
    QProcess count;
    // sqlite3 opens the database file directly, apart from the program, and finds the two rows.
    count.start(QStringLiteral("sqlite3"), {db, QStringLiteral("select count(*) from Orders")});
    ASSERT_TRUE(count.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(count.readAllStandardOutput()).trimmed(), QStringLiteral("2"));
}

// The logon's password goes into the session enciphered, in a file only its
// owner can read, even one that others could read before; the batch file
// never holds it.
TEST(LogonBatchFile, ThePasswordStaysEncipheredInAPrivateSession)
{
    TTestDir dir;
    const QString db = dir.File(QStringLiteral("shop.accdb"));
    WriteFileText(db, QString());
    const QString session = dir.File(QStringLiteral("job.jif"));
    WriteFileText(session, QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\n"));
    // The session starts out readable by group and others, so the test sees CreateBatchFile narrow
    // the permissions of a file that already existed.
    QFile::setPermissions(session, QFile::permissions(session) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    TAccessDBLogonOption logon;
    logon.Database = db;
    logon.Password = QStringLiteral("s3cret-pw");
    TLogonBatchOptions o;
    o.TargetLogonOption = &logon;
    // Nothing is started in this test; the program path only fills the batch line.
    o.SetProgramPath(QStringLiteral("/usr/bin/ambertide"));
    o.PresetSessionFile(session);
    o.CreateBatchFile();
    // Only the owner's read and write bits remain. QFileDevice reports them twice, as Owner flags
    // and as User flags for the current user.
    EXPECT_EQ(QFile::permissions(session),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const QString enciphered = TMyIniFile(session).ReadString(QStringLiteral("TargetDB"), QStringLiteral("Password"), QString());
    // The stored value decrypts to the password, while the clear text appears nowhere in the
    // session file.
    EXPECT_EQ(DecryptPassword(enciphered), logon.Password);
    EXPECT_FALSE(ReadFileText(session).contains(logon.Password));
    for (const QString& file : {o.BatchFile, o.LogFile}) {
        // Nothing ran, so the log may not exist; a missing file counts as an empty text.
        const QString text = QFileInfo::exists(file) ? ReadFileText(file) : QString();
        EXPECT_FALSE(text.contains(logon.Password) || text.contains(enciphered)) << file.toStdString();
    }
    // No backup copy of the session is left, which would still hold the readable old contents.
    EXPECT_FALSE(QFileInfo::exists(session + QStringLiteral(".bak")));
}

}  // namespace
