#include "MainFixture.h"

#include "UPasswordCipher.h"
#include "UPostgresDBLogonOption.h"
#include "UPostgresLogonForm.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString KServer = QStringLiteral(AMBERTIDE_PG_DIR);

class PgLogon : public TMainFixture {};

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
        const QString key = QStringLiteral("ambertide@") + row.server + QLatin1Char(':') + row.database;
        TStringList remembered;
        option.GetRememberedLogons(remembered);
        if (row.error.isEmpty()) {
            EXPECT_EQ(error, QString());
            EXPECT_TRUE(connection.Connected());
            EXPECT_EQ(state->text(), QStringLiteral("Connected."));
            EXPECT_EQ(form.result(), QDialog::Accepted);
            EXPECT_TRUE(remembered.List().contains(key)) << remembered.Text().toStdString();
            EXPECT_EQ(option.ReadLastLogon(), key);
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKeyReadOnly(option.GetRegistryKey() + QLatin1Char('\\') + TRegistry::SubkeyNameOf(key)));
            EXPECT_EQ(DecryptPassword(reg.ReadString(QStringLiteral("Password"))), row.password);
        } else {
            EXPECT_TRUE(error.startsWith(row.error)) << error.toStdString();
            EXPECT_TRUE(error.contains(row.cause)) << error.toStdString();
            EXPECT_FALSE(connection.Connected());
            EXPECT_EQ(state->text(), QStringLiteral("Cannot Connect."));
            EXPECT_EQ(state->palette().color(QPalette::WindowText), QColor(255, 0, 0));
            EXPECT_FALSE(remembered.List().contains(key));
        }
    }
}

}  // namespace
