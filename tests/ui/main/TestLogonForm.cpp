// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UAccessDBLogonOption.h"
#include "UAccessLogonForm.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QDialog>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

class LogonForm : public TMainFixture {};

TEST_F(LogonForm, ConnectsCreatesRefusesAndRemembers)
{
    // One logon attempt per row: the file and username typed, then the expected outcome.
    struct TRow {
        const char* name;
        QString file;
        QString username;
        bool connected;
        QString error;      // the raised message
        QString message;    // a message box or the engine notice
        QString key;        // the remembered logon
        // Compared with the connection's DriverVersion option; empty for rows that do not connect.
        const char* driverVersion;
    };
    const QString newFile = Dir.File(QStringLiteral("new.accdb"));
    const QString capitals = Dir.File(QStringLiteral("DATA.MDB"));
    const QString noFolder = Dir.File(QStringLiteral("missing/new.accdb"));
    const QString sheet = Dir.File(QStringLiteral("data.xlsx"));
    const QString admin = Dir.File(QStringLiteral("admin.mdb"));
    // Worked cases: an .accdb gives dvAccdb and an upper-case .MDB gives dvAuto; a username makes
    // the key "Admin@" plus the file; a missing folder raises an error; .xlsx shows the engine
    // notice; an empty name shows a message box.
    const TRow rows[] = {
        {"new file is created", newFile, QString(), true, QString(), QString(), newFile, "dvAccdb"},
        {"extension in capitals", capitals, QString(), true, QString(), QString(), capitals, "dvAuto"},
        {"username in the key", admin, QStringLiteral("Admin"), true, QString(), QString(),
         QStringLiteral("Admin@") + admin, "dvAuto"},
        {"missing folder", noFolder, QString(), false,
         QStringLiteral("Directory \"") + Dir.File(QStringLiteral("missing")) + QStringLiteral("\" not exists.")
             + QStringLiteral("  Please close Access file \"") + noFolder
             + QStringLiteral("\" if it opened in other program."),
         QString(), QString(), ""},
        {"no driver for the kind", sheet, QString(), false, QString(),
         QStringLiteral("Can not open file: ") + sheet + QStringLiteral(". No ODBC driver for .xlsx file."), QString(), ""},
        {"no file name", QString(), QString(), false, QString(), QStringLiteral("Please input Access file name."),
         QString(), ""},
    };
    TDBLogon& logon = TDBGlobalStore::TargetDBObjectFactory()->GetLogon();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts disconnected, with the previous row's error cleared.
        logon.Disconnect();
        LogonError.clear();
        QWidget* form = nullptr;
        QString notice;
        bool connected = false;
        // LogonByForm shows the logon window modally; the handler fills it, reads and rejects the
        // engine notice, and accepts any message box.
        const QStringList boxes = WithModals([&] { connected = logon.LogonByForm(); },
                                             [&](QWidget* modal) {
                                                 if (modal->objectName() == QLatin1String("AccessLogonForm")) {
                                                     form = modal;
                                                     AnswerLogon(modal, row.file, row.username);
                                                 } else if (modal->objectName() == QLatin1String("AccessEngineNotifyDlg")) {
                                                     notice = modal->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
                                                     static_cast<QDialog*>(modal)->reject();
                                                 } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                                                     box->accept();
                                                 }
                                             });
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Logon - Ambertide"));
        EXPECT_EQ(connected, row.connected);
        EXPECT_EQ(LogonError, row.error);
        // Message box texts, joined with "|", are compared when there are any; otherwise the
        // engine notice text is.
        EXPECT_EQ(boxes.isEmpty() ? notice : boxes.join(QLatin1Char('|')), row.message);
        auto* state = form->findChild<QLabel*>(QStringLiteral("lblConnect"));
        if (row.connected) {
            EXPECT_EQ(state->text(), QStringLiteral("Connected."));
            // Green, 0/128/0, when connected; red, 255/0/0, is checked only for rows that raised
            // an error.
            EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(0, 128, 0));
            EXPECT_EQ(logon.Connection().SpecificOption(QStringLiteral("DriverVersion")), QLatin1String(row.driverVersion));
            TStringList remembered;
            logon.GetLogonOption().GetRememberedLogons(remembered);
            EXPECT_TRUE(remembered.List().contains(row.key)) << remembered.Text().toStdString();
            EXPECT_EQ(logon.GetLogonOption().ReadLastLogon(), row.key);
        } else if (!row.error.isEmpty()) {
            EXPECT_EQ(state->text(), QStringLiteral("Cannot Connect."));
            EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        // A failed attempt must leave no file behind.
        if (!row.connected && !row.file.isEmpty())
            EXPECT_FALSE(QFileInfo::exists(row.file));
    }
}

TEST_F(LogonForm, OffersTheRememberedDatabasesWithTheLastOneFirst)
{
    TDBLogon& logon = TDBGlobalStore::TargetDBObjectFactory()->GetLogon();
    const QString first = Dir.File(QStringLiteral("first.accdb"));
    const QString second = Dir.File(QStringLiteral("second.accdb"));
    // Two logons in turn, so both files are remembered and the second is the last one.
    for (const QString& file : {first, second}) {
        logon.Disconnect();
        WithModals([&] { logon.LogonByForm(); }, [&](QWidget* modal) { AnswerLogon(modal, file); });
    }
    logon.Disconnect();
    QStringList offered;
    QString current;
    WithModals([&] { logon.LogonByForm(); },
               [&](QWidget* modal) {
                   auto* recent = modal->findChild<QComboBox*>(QStringLiteral("cbbRecentDatabases"));
                   for (int i = 0; i < recent->count(); ++i)
                       offered.append(recent->itemText(i));
                   current = recent->currentText();
                   static_cast<QDialog*>(modal)->reject();
               });
    EXPECT_TRUE(offered.contains(first) && offered.contains(second)) << offered.join(QLatin1Char('|')).toStdString();
    // The last logon is preselected.
    EXPECT_EQ(current, second);
    // Rejecting the window leaves the logon disconnected.
    EXPECT_FALSE(logon.Connection().Connected());
}

TEST_F(LogonForm, UseModesSetTheConnectControls)
{
    struct TRow {
        TFormUseMode mode;
        const char* button;
        const char* state;
        bool shown;
    };
    // Each mode sets the connect button's text and the status label; only the switch mode hides
    // the help button.
    const TRow rows[] = {
        {fumSingleLogon, "Connect", "Not Connected.", true},
        {fumConfig, "Test Connection", "", true},
        {fumSwitchLogon, "Connect", "Not Connected.", false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.button);
        TAccessLogonForm form;
        form.SetFormUseMode(row.mode);
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("btnConnect"))->text(), QLatin1String(row.button));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lblConnect"))->text(), QLatin1String(row.state));
        EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("btnHelp"))->isHidden(), !row.shown);
    }
    // A bare base form lacks the named controls, so setting a mode raises an error naming the
    // missing child and the form.
    TDBLogonForm bare;
    bare.setObjectName(QStringLiteral("BareLogonForm"));
    EXPECT_EQ(ErrorOf([&] { bare.SetFormUseMode(fumSingleLogon); }),
              QStringLiteral("Can not find 'lblConnect' in 'BareLogonForm'"));
}

}  // namespace
