// SPDX-License-Identifier: MIT
#include "BatchFixture.h"

#include "UAccessDBLogonOption.h"
#include "UAccessEngine.h"
#include "UAmbertide.h"
#include "UBatchFileCreateDlg.h"
#include "UBatchOptions.h"
#include "UConvertSession.h"
#include "UConvertSessionObjectFactory.h"
#include "ULogonBatchFileCreateDlg.h"
#include "ULogonBatchOptions.h"
#include "UMyIniFile.h"
#include "USessionManager.h"
#include "USessionSaveDlg.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using TBatchFileDlgTest = TBatchFixture;

// The whole road of a user: the session save dialog's "Save && Make Batch
// File" opens the batch dialog preset with the saved session; OK writes the
// logon into the session and the one-line batch file, which sh runs
// unattended, even with the program in a folder whose name has blanks.
TEST_F(TBatchFileDlgTest, SaveAndMakeBatchFileGivesABatchFileThatShRuns)
{
    // The folder name holds a blank, so the batch file's quoting of the program path is exercised.
    // QFile::link makes a symbolic link to the built program.
    const QString programs = Dir.File(QStringLiteral("my programs"));
    ASSERT_TRUE(QDir().mkpath(programs));
    const QString program = programs + QStringLiteral("/ambertide");
    ASSERT_TRUE(QFile::link(QStringLiteral(AMBERTIDE_EXE), program));
    // As the wizard does when it opens.
    InstallSessionPrompter(*App->SessionManager());
    // The session is loaded from jobs/draft.jif but saved as my jobs/daily.jif. The batch dialog's
    // paths must therefore come from the saved name, not the draft.
    std::unique_ptr<TConvertSession> session =
        App->SessionObjectFactory()->CreateSessionFromFile(WriteSession(QStringLiteral("jobs"), QStringLiteral("draft.jif")));
    const QString saved = Dir.File(QStringLiteral("my jobs/daily.jif"));
    ASSERT_TRUE(QDir().mkpath(Dir.File(QStringLiteral("my jobs"))));
    // Expected log and batch names share the saved session's folder and base name: daily.jif gives
    // daily.log and daily.bat.
    const QString log = Dir.File(QStringLiteral("my jobs/daily.log"));
    const QString batch = Dir.File(QStringLiteral("my jobs/daily.bat"));

    bool sawBatchDialog = false;
    bool savedOk = false;
    const QStringList messages = WithModals([&] { savedOk = App->SessionManager()->SaveAs(*session); }, [&](QWidget* modal) {
        // The save dialog is filled only while its name differs from saved. SetText takes effect
        // at once, so later polls before the queued click do not press a second time.
        if (modal->objectName() == QLatin1String("SessionSaveDlg") && Text(modal, QStringLiteral("edtFileName")) != saved) {
            SetText(modal, QStringLiteral("edtFileName"), saved);
            Press(modal, QStringLiteral("btnSaveAndBatch"));
        } else if (modal->objectName() == QLatin1String("LogonBatchFileCreateDlg") && !sawBatchDialog) {
            sawBatchDialog = true;
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Create Batch File"));
            EXPECT_EQ(Text(modal, QStringLiteral("lblSessionFile")), QStringLiteral("Session File"));
            EXPECT_EQ(Text(modal, QStringLiteral("edtSessionFile")), saved);
            EXPECT_EQ(Text(modal, QStringLiteral("edtLogFile")), log);
            EXPECT_EQ(Text(modal, QStringLiteral("edtBatchFile")), batch);
            EXPECT_EQ(Text(modal, QStringLiteral("lblTargetDBType")), QStringLiteral("Access (Target DB)"));
            // The label is built from the application's target logon set up in SetUp, with %1
            // being the fixture database. The password is masked as six asterisks even though none
            // was set.
            EXPECT_EQ(Text(modal, QStringLiteral("lblTargetDBParams")),
                      QStringLiteral(" access_username=\"\" access_password=\"******\" access_database=\"%1\" "
                                     "access_unicode=\"False\"")
                          .arg(Database));
            // The session reads from a file, and the test expects both source-database labels
            // hidden; isVisibleTo judges visibility relative to the dialog.
            EXPECT_FALSE(modal->findChild<QLabel*>(QStringLiteral("lblSourceDBType"))->isVisibleTo(modal));
            EXPECT_FALSE(modal->findChild<QLabel*>(QStringLiteral("lblSourceDBParams"))->isVisibleTo(modal));
            // The test program is not the program a batch file should start.
            static_cast<TBatchFileCreateDlg*>(modal)->Options().SetProgramPath(program);
            Press(modal, QStringLiteral("btnOK"));
        } else if (modal->objectName() == QLatin1String("MessageDlg")) {
            modal->close();
        }
    });
    EXPECT_TRUE(savedOk);
    EXPECT_TRUE(sawBatchDialog);
    // Exactly one message, the creation notice. Opened shows the new batch file was then handed to
    // the file opener.
    EXPECT_EQ(messages, QStringList{QStringLiteral("File ") + batch + QStringLiteral(" Created.")});
    EXPECT_EQ(Opened, QStringList{batch});
    // One line ending in CRLF: the quoted program, two blanks, then session= and logfile= each in
    // single quotes. For example "'/t/my programs/ambertide'  session='/t/my jobs/daily.jif'
    // logfile='/t/my jobs/daily.log'".
    EXPECT_EQ(ReadFileBytes(batch),
              QStringLiteral("'%1'  session='%2' logfile='%3'\r\n").arg(program, saved, log).toUtf8());
    EXPECT_TRUE(QFile::permissions(batch) & QFileDevice::ExeOwner);
    // OK also wrote the target database into the saved session's TargetDB section, which is what
    // lets the batch run log on by itself.
    EXPECT_EQ(TMyIniFile(saved).ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()), Database);

    QProcess sh;
    sh.start(QStringLiteral("sh"), {batch});
    // Allows the unattended import up to 120 s. On failure the message adds stderr and the log.
    ASSERT_TRUE(sh.waitForFinished(120000));
    EXPECT_EQ(sh.exitCode(), 0) << sh.readAllStandardError().toStdString() << ReadFileText(log).toStdString();
    EXPECT_TRUE(ReadFileText(log).contains(QStringLiteral("Total Convert Records: 2"))) << ReadFileText(log).toStdString();
    // Two rows, one per JSON line, show that the batch run logged on and imported into the fixture
    // database.
    EXPECT_EQ(OrdersCount(), QStringLiteral("2"));
}

// Runs the dialog over options, presses OK once and answers every message;
// returns the messages. The dialog's result goes to made.
QStringList PressOk(TLogonBatchOptions& options, bool& made)
{
    // pressed limits the OK click to once. answered records that a message appeared, so a dialog
    // still open afterwards is cancelled and Run returns; otherwise the test would wait on that
    // dialog.
    bool pressed = false;
    bool answered = false;
    return TBatchFixture::WithModals([&] { made = TLogonBatchFileCreateDlg::Run(options, nullptr); },
                                     [&](QWidget* modal) {
        if (modal->objectName() == QLatin1String("MessageDlg")) {
            answered = true;
            modal->close();
        } else if (!pressed) {
            pressed = true;
            TBatchFixture::Press(modal, QStringLiteral("btnOK"));
        } else if (answered) {
            // Still open after its message: the user gives up.
            TBatchFixture::Press(modal, QStringLiteral("btnCancel"));
        }
    });
}

// The same session made twice with different logons: the section holds the
// current one; the password is always shown as six asterisks and never
// stored as it was typed; task mode names a task file.
TEST_F(TBatchFileDlgTest, EachBatchFileCarriesTheCurrentLogon)
{
    const QString session = WriteSession(QStringLiteral("jobs"), QStringLiteral("daily.jif"));
    const QString other = Dir.File(QStringLiteral("other.mdb"));
    AccessEngine::CreateDatabaseFile(other);
    // The first row uses the fixture database with no password and the session parameter. The
    // second uses another file with a password and the task parameter, which also relabels the
    // session box "Task File".
    const struct {
        const char* name;
        QString database;
        QString password;
        QString paramName;
        QString caption;
    } rows[] = {
        {"empty password", Database, QString(), QStringLiteral("session"), QStringLiteral("Session File")},
        {"password, task mode", other, QStringLiteral("s3cret"), QStringLiteral("task"), QStringLiteral("Task File")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A local logon option, not the application's, so whatever the dialog shows and writes
        // must come from options.TargetLogonOption.
        TAccessDBLogonOption logon;
        logon.Database = row.database;
        logon.Password = row.password;
        TLogonBatchOptions options;
        options.TargetLogonOption = &logon;
        options.SessionParamName = row.paramName;
        // BatchFile is never assigned in this test, yet it is read after the run, so the preset or
        // the dialog fills it from the session path.
        options.PresetSessionFile(session);
        QString caption, params;
        bool made = false;
        const QStringList messages = WithModals([&] { made = TLogonBatchFileCreateDlg::Run(options, nullptr); },
                                                [&](QWidget* modal) {
            if (modal->objectName() == QLatin1String("MessageDlg")) {
                modal->close();
            } else if (caption.isEmpty()) {
                caption = Text(modal, QStringLiteral("lblSessionFile"));
                params = Text(modal, QStringLiteral("lblTargetDBParams"));
                Press(modal, QStringLiteral("btnOK"));
            }
        });
        EXPECT_TRUE(made);
        EXPECT_EQ(messages.size(), 1);
        EXPECT_EQ(caption, row.caption);
        // Six asterisks whether the password is empty or "s3cret". The typed password must appear
        // neither in the label nor in the session file.
        EXPECT_TRUE(params.contains(QStringLiteral(" access_password=\"******\" "))) << params.toStdString();
        EXPECT_TRUE(row.password.isEmpty() || !params.contains(row.password));
        EXPECT_TRUE(ReadFileText(options.BatchFile).contains(QStringLiteral("  ") + row.paramName + QStringLiteral("='") + session));
        const QString text = ReadFileText(session);
        // Both rows write the same session file, yet only one TargetDB section remains, holding
        // the second row's database. The section is rewritten, not added again.
        EXPECT_EQ(text.count(QStringLiteral("[TargetDB]")), 1);
        EXPECT_TRUE(row.password.isEmpty() || !text.contains(row.password));
        EXPECT_EQ(TMyIniFile(session).ReadString(QStringLiteral("TargetDB"), QStringLiteral("Database"), QString()),
                  row.database);
    }
}

// Validation stops at the first missing piece, in order; nothing is written
// and the dialog stays open.
TEST_F(TBatchFileDlgTest, ValidationMessagesComeInOrderAndWriteNothing)
{
    const QString session = WriteSession(QStringLiteral("jobs"), QStringLiteral("daily.jif"));
    const QByteArray before = ReadFileBytes(session);
    const QString missing = Dir.File(QStringLiteral("none.accdb"));
    const QString log = Dir.File(QStringLiteral("jobs/daily.log"));
    const QString batch = Dir.File(QStringLiteral("jobs/daily.bat"));
    // Each row breaks the field under test and usually the next one too, and the expected message
    // names the earlier field. For example, the second row has a missing database and no session,
    // and expects the database message. Blank-only text such as "  " counts as empty.
    const struct {
        QString database, session, log, batch, message;
    } rows[] = {
        {QString(), session, log, batch, QStringLiteral("Please choose Access file.")},
        {missing, QString(), log, batch, QStringLiteral("File ") + missing + QStringLiteral(" not exists.")},
        {Database, QStringLiteral("  "), QString(), batch, QStringLiteral("Please enter sessoin file name.")},
        {Database, session, QString(), QString(), QStringLiteral("Please enter log file name.")},
        {Database, session, log, QStringLiteral(" "), QStringLiteral("Please enter batch file name.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        TAccessDBLogonOption logon;
        logon.Database = row.database;
        TLogonBatchOptions options;
        options.TargetLogonOption = &logon;
        options.SessionFile = row.session;
        options.LogFile = row.log;
        options.BatchFile = row.batch;
        // made starts true so that false afterwards proves Run returned false.
        bool made = true;
        EXPECT_EQ(PressOk(options, made), QStringList{row.message});
        EXPECT_FALSE(made);
        // The fixed batch path is checked rather than row.batch, because some rows blank that
        // field.
        EXPECT_FALSE(QFile::exists(batch));
        EXPECT_EQ(ReadFileBytes(session), before);
    }
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(TBatchFileDlgTest, ATypedSessionPathProposesItsLogAndBatchNamesWhenTheBoxLosesTheFocus)
{
    TAccessDBLogonOption logon;
    logon.Database = Database;
    TLogonBatchOptions options;
    options.TargetLogonOption = &logon;
    TLogonBatchFileCreateDlg dialog(options);
    dialog.show();
    dialog.activateWindow();
    // Focus-out events need an active window; without one, the Tab below might never move the
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* session = dialog.findChild<QLineEdit*>(QStringLiteral("edtSessionFile"));
    auto* log = dialog.findChild<QLineEdit*>(QStringLiteral("edtLogFile"));
    session->setFocus();
    QTest::keyClicks(session, Dir.File(QStringLiteral("jobs/nightly.jif")));
    // Leaving the box proposes names from the typed path: jobs/nightly.jif gives jobs/nightly.log
    // and jobs/nightly.bat.
    QTest::keyClick(session, Qt::Key_Tab);
    EXPECT_EQ(log->text(), Dir.File(QStringLiteral("jobs/nightly.log")));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("edtBatchFile"))->text(),
              Dir.File(QStringLiteral("jobs/nightly.bat")));
    // A name the user typed afterwards stays when the focus passes the unchanged session box again.
    log->setText(Dir.File(QStringLiteral("mine.log")));
    session->setFocus();
    log->setFocus();
    EXPECT_EQ(log->text(), Dir.File(QStringLiteral("mine.log")));
}

// Runs the calling code as an ordinary user while it lives: root writes
// into any folder, and the point is a folder the user cannot write to.
class TUnprivileged {
public:
    TUnprivileged()
    {
        // Switches only when running as root, using ids 65534. The group goes first, because once
        // the effective user is no longer root, setegid would be refused.
        if (geteuid() == 0)
            FSwitched = setegid(65534) == 0 && seteuid(65534) == 0;
    }
    ~TUnprivileged()
    {
        // Restores in the reverse order: the user first to regain root, which setegid(0) then
        // needs.
        if (FSwitched) {
            (void)seteuid(0);
            (void)setegid(0);
        }
    }
    // Also true when the process never was root; false only if switching failed while running as
    // root.
    bool Ok() const { return geteuid() != 0; }

private:
    bool FSwitched = false;
};

TEST_F(TBatchFileDlgTest, AReadOnlySessionFolderFailsBeforeTheBatchFileIsTouched)
{
    const QString session = WriteSession(QStringLiteral("ro"), QStringLiteral("daily.jif"));
    const QString batch = Dir.File(QStringLiteral("daily.bat"));
    WriteFileText(batch, QStringLiteral("echo old\r\n"));
    const QByteArray before = ReadFileBytes(session);
    // The test folder and the batch file are opened to everyone, and only ro is made read-only.
    // The one write that can fail for the unprivileged user is therefore the session's.
    for (const QString& path : {Dir.Path(), batch})
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0777), 0);
    ASSERT_EQ(chmod(QFile::encodeName(Dir.File(QStringLiteral("ro"))).constData(), 0555), 0);
    TLogonBatchOptions options;
    TAccessDBLogonOption logon;
    logon.Database = Database;
    options.TargetLogonOption = &logon;
    options.PresetSessionFile(session);
    options.BatchFile = batch;
    bool made = true;
    QStringList messages;
    {
        TUnprivileged user;
        // If this assertion ends the test, the destructor still restores the ids as the block
        // unwinds.
        ASSERT_TRUE(user.Ok()) << "cannot run as an ordinary user";
        messages = PressOk(options, made);
    }
    // Write permission comes back only after the ids are restored, outside the user block.
    chmod(QFile::encodeName(Dir.File(QStringLiteral("ro"))).constData(), 0755);
    chmod(QFile::encodeName(Dir.Path()).constData(), 0700);
    // The only message names the session, and the batch file still reads "echo old". The session
    // is written, and fails, before the batch file is touched.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Unable to write to ") + session});
    EXPECT_FALSE(made);
    EXPECT_EQ(ReadFileText(batch), QStringLiteral("echo old\r\n"));
    EXPECT_EQ(ReadFileBytes(session), before);
}

}  // namespace
