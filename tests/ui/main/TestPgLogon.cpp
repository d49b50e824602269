// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UDBDictionary.h"
#include "UDBFacade.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBLogonForm.h"
#include "UDBObjectFactory.h"
#include "UException.h"
#include "UPasswordCipher.h"
#include "UPostgresDBLogonOption.h"
#include "UPostgresLogonForm.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// A directory path taken from the build. It is typed into the server field, and remembered-logon
// keys are made from it.
const QString KServer = QStringLiteral(AMBERTIDE_PG_DIR);

class PgLogon : public TMainFixture {};

// Each row builds a fresh option, connection and logon form in single-logon mode, fills the fields
// with the save-password box checked, and calls Connect, keeping any raised message through
// ErrorOf.
TEST_F(PgLogon, ThroughTheWindowConnectsRemembersOrSaysWhatFailed)
{
    struct TRow {
        const char* name;
        QString server;
        QString database;
        QString password;
        QString error;  // the start of the raised message; empty when it connects
        QString cause;
    };
    TTestDir empty;
    // The wrong-password row has the same server and database as the good one, so the two share a
    // key; keeping the good row last means a remembered key can only come from the successful
    // logon.
    const TRow rows[] = {
        {"wrong password", KServer, QStringLiteral("postgres"), QStringLiteral("wrong"),
         QStringLiteral("Cannot connect to PostgreSQL at "), QStringLiteral("the user name or password is wrong")},
        {"no server", empty.Path(), QStringLiteral("postgres"), QStringLiteral("ambertide"),
         QStringLiteral("Cannot connect to PostgreSQL at "), QStringLiteral("no server answers there")},
        {"no such database", KServer, QStringLiteral("no_such_db"), QStringLiteral("ambertide"),
         QStringLiteral("Cannot connect to PostgreSQL at "), QStringLiteral("the database does not exist")},
        // Last: a failed logon before it must not have been remembered under the same key.
        {"good", KServer, QStringLiteral("postgres"), QStringLiteral("ambertide"), QString(), QString()},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        TPostgresDBLogonOption option;
        TUniConnection connection;
        connection.SetProviderName(QStringLiteral("PostgreSQL"));
        TPostgresLogonForm form;
        form.SetDBLogonOption(&option);
        form.SetConnection(&connection);
        form.SetFormUseMode(fumSingleLogon);
        form.findChild<QLineEdit*>(QStringLiteral("edtServer"))->setText(row.server);
        form.findChild<QLineEdit*>(QStringLiteral("edtDatabase"))->setText(row.database);
        form.findChild<QLineEdit*>(QStringLiteral("edtUsername"))->setText(QStringLiteral("ambertide"));
        form.findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(row.password);
        form.findChild<QCheckBox*>(QStringLiteral("chkSavePassword"))->setChecked(true);
        const QString error = ErrorOf([&] { form.Connect(); });
        auto* state = form.findChild<QLabel*>(QStringLiteral("lblConnect"));
        // The key of a remembered logon is user@server:database, for example ambertide@ followed
        // by the server, a colon and postgres.
        const QString key = QStringLiteral("ambertide@") + row.server + QLatin1Char(':') + row.database;
        TStringList remembered;
        option.GetRememberedLogons(remembered);
        if (row.error.isEmpty()) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(connection.Connected());
            EXPECT_EQ(state->text(), QStringLiteral("Connected."));
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(remembered.List().contains(key)) << remembered.Text().toStdString();
            // After a good logon the key is both in the remembered list and the last logon read
            // back from the option.
            EXPECT_EQ(option.ReadLastLogon(), key);
            TRegistry reg;
            // The password is stored under the option's registry key, in a subkey named by
            // SubkeyNameOf(key), and it decrypts back to what was typed because chkSavePassword
            // was checked.
            ASSERT_TRUE(reg.OpenKeyReadOnly(option.GetRegistryKey() + QLatin1Char('\\') + TRegistry::SubkeyNameOf(key)));
            EXPECT_EQ(DecryptPassword(reg.ReadString(QStringLiteral("Password"))), row.password);
        } else {
            // A failure's message starts with the shared prefix and names its cause, for example
            // "the database does not exist".
            EXPECT_TRUE(error.startsWith(row.error)) << error.toStdString();
            EXPECT_TRUE(error.contains(row.cause)) << error.toStdString();
            EXPECT_FALSE(connection.Connected());
            // The state label reads "Cannot Connect." in pure red, RGB 255, 0, 0.
            EXPECT_EQ(state->text(), QStringLiteral("Cannot Connect."));
            EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            EXPECT_FALSE(remembered.List().contains(key));
        }
    }
}

// The user starts on the Access window, picks PostgreSQL, logs on there; the
// target's dictionary follows, and the next run's first logon opens on PostgreSQL.
TEST_F(PgLogon, ChoosingTheKindInTheWindowSwitchesTheTarget)
{
    // The global target factory is shared; it is disconnected and set to Access so the logon
    // starts on the Access window.
    TDBObjectFactory& target = *TDBGlobalStore::TargetDBObjectFactory();
    target.GetLogon().Disconnect();
    target.SetDBType(QStringLiteral("Access"));
    QStringList windows;
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt emits only for user
    // choices, so the helper emits it itself.
    const auto choose = [](QWidget* form, const QString& caption) {
        auto* kinds = form->findChild<QComboBox*>(QStringLiteral("cbbDBType"));
        EXPECT_TRUE(kinds->isVisibleTo(form));
        kinds->setCurrentIndex(kinds->findText(caption));
        emit kinds->activated(kinds->currentIndex());
    };
    TDBFacade facade(target);
    bool connected = false;
    WithModals([&] { connected = facade.Logon(); },
               [&](QWidget* modal) {
                   windows.append(modal->objectName());
                   // On the Access window, switching the kind is the whole answer; the handler
                   // returns, and the PostgreSQL form is expected as the next modal.
                   if (modal->objectName() == QLatin1String("AccessLogonForm")) {
                       choose(modal, QStringLiteral("PostgreSQL"));
                       return;
                   }
                   EXPECT_EQ(modal->findChild<QComboBox*>(QStringLiteral("cbbDBType"))->currentText(),
                             QStringLiteral("PostgreSQL"));
                   modal->findChild<QLineEdit*>(QStringLiteral("edtServer"))->setText(KServer);
                   modal->findChild<QLineEdit*>(QStringLiteral("edtDatabase"))->setText(QStringLiteral("postgres"));
                   modal->findChild<QLineEdit*>(QStringLiteral("edtUsername"))->setText(QStringLiteral("ambertide"));
                   modal->findChild<QLineEdit*>(QStringLiteral("edtPassword"))->setText(QStringLiteral("ambertide"));
                   auto* form = static_cast<TDBLogonForm*>(modal);
                   // Connect is queued with singleShot(0) so that it runs from the event loop
                   // after the handler returns; its message, if any, is kept in LogonError.
                   QTimer::singleShot(0, form, [this, form] { LogonError = ErrorOf([form] { form->Connect(); }); });
               });
    EXPECT_EQ(windows, (QStringList{QStringLiteral("AccessLogonForm"), QStringLiteral("PostgresLogonForm")}));
    EXPECT_EQ(LogonError, QString());
    EXPECT_TRUE(connected);
    // After the switch the target's type is "Postgres" and its provider is "PostgreSQL", and both
    // the dictionary and the logon option are the PostgreSQL classes, with schemas supported.
    EXPECT_EQ(target.GetDBType(), QStringLiteral("Postgres"));
    EXPECT_EQ(target.Connection().ProviderName(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(target.GetDictionary().ClassName(), QStringLiteral("TPostgresDBDictionary"));
    EXPECT_TRUE(target.GetDictionary().SupportsSchemas());
    EXPECT_EQ(target.GetLogon().GetLogonOption().ClassName(), QStringLiteral("TPostgresDBLogonOption"));

    // A new run: the target is made for Access again, the first window is PostgreSQL's.
    target.GetLogon().Disconnect();
    // The target is set back to Access as a new run would be, yet the first window is
    // PostgreSQL's: the kind chosen last decides it.
    target.SetDBType(QStringLiteral("Access"));
    TDBFacade nextRun(target);
    windows.clear();
    WithModals([&] { nextRun.Logon(); },
               [&](QWidget* modal) {
                   windows.append(modal->objectName());
                   static_cast<QDialog*>(modal)->reject();
               });
    EXPECT_EQ(windows, QStringList{QStringLiteral("PostgresLogonForm")});
    EXPECT_FALSE(target.Connection().Connected());
    // Sets the shared target back to Access after the rejected logon.
    target.SetDBType(QStringLiteral("Access"));
}

}  // namespace
