// SPDX-License-Identifier: MIT
#include "MainFixture.h"

#include "UAccessDBLogonOption.h"
#include "UPasswordCipher.h"
#include "UPostgresDBLogonOption.h"
#include "UPostgresLogonForm.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// Fixture that gives each test one option, one connection and the logon form over them. Members
// are destroyed in reverse order of declaration, so Form goes first, before the option and
// connection whose addresses Open hands it.
class PostgresLogonForm : public TMainFixture {
protected:
    // findChild returns null when no line edit has that object name, so a renamed widget crashes
    // at the call rather than failing an expectation.
    QLineEdit* Edit(const char* name) const { return Form.findChild<QLineEdit*>(QLatin1String(name)); }

    // The window over a fresh option and connection, as the logon hands them over.
    void Open()
    {
        Form.SetDBLogonOption(&Option);
        Form.SetConnection(&Connection);
    }

    TPostgresDBLogonOption Option;
    TUniConnection Connection;
    TPostgresLogonForm Form;
};

TEST_F(PostgresLogonForm, FieldsGoToTheOptionAndBack)
{
    // One case: the texts typed into the five edits, the check box state, and optionPort, the
    // integer the option should hold after reading. For example, " 6000 " gives 6000 and an empty
    // port gives 0.
    struct TRow {
        const char* name;
        QString server, port, database, username, password;
        bool save;
        int optionPort;
    };
    const TRow rows[] = {
        {"every field", QStringLiteral("db.example"), QStringLiteral("5433"), QStringLiteral("shop"),
         QStringLiteral("ann"), QStringLiteral("s3cret"), true, 5433},
        {"empty fields are left to libpq", QString(), QString(), QString(), QString(), QString(), false, 0},
        {"blanks around the names", QStringLiteral("  db.example "), QStringLiteral(" 6000 "), QStringLiteral(" shop "),
         QStringLiteral(" ann "), QStringLiteral(" keep blanks "), false, 6000},
    };
    // Open runs once for all rows; each row then types into every edit, so no row sees the
    // previous row's text.
    Open();
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        Edit("edtServer")->setText(row.server);
        Edit("edtPort")->setText(row.port);
        Edit("edtDatabase")->setText(row.database);
        Edit("edtUsername")->setText(row.username);
        Edit("edtPassword")->setText(row.password);
        Form.findChild<QCheckBox*>(QStringLiteral("chkSavePassword"))->setChecked(row.save);
        Form.ReadOption();
        // Names are trimmed on the way in, so "  db.example " is read as "db.example". The
        // password below is compared untrimmed, so " keep blanks " keeps its blanks.
        EXPECT_EQ(Option.Server, row.server.trimmed());
        EXPECT_EQ(Option.Port, row.optionPort);
        EXPECT_EQ(Option.Database, row.database.trimmed());
        EXPECT_EQ(Option.Username, row.username.trimmed());
        EXPECT_EQ(Option.Password, row.password);
        EXPECT_EQ(Option.SavePassword, row.save);
        // And back: the window shows what the option holds.
        for (const char* name : {"edtServer", "edtPort", "edtDatabase", "edtUsername", "edtPassword"})
            Edit(name)->setText(QStringLiteral("stale"));
        // Every edit was set to "stale" first, so a field that ShowOption skips keeps that text
        // and fails. The port edit shows the trimmed text, and shows empty for port 0.
        Form.ShowOption();
        EXPECT_EQ(Edit("edtServer")->text(), row.server.trimmed());
        EXPECT_EQ(Edit("edtPort")->text(), row.port.trimmed());
        EXPECT_EQ(Edit("edtPassword")->text(), row.password);
    }
    // Checked once after all rows, since no row touches the echo mode.
    EXPECT_EQ(Edit("edtPassword")->echoMode(), QLineEdit::Password);
}

TEST_F(PostgresLogonForm, RefusesAPortThatIsNoPortNumberBeforeConnecting)
{
    Open();
    // Each value is outside 1 to 65535 or not a number at all: zero, one past the top, a negative
    // value and trailing letters.
    for (const QString& port : {QStringLiteral("0"), QStringLiteral("65536"), QStringLiteral("-1"), QStringLiteral("54x")}) {
        SCOPED_TRACE(port.toStdString());
        Edit("edtPort")->setText(port);
        QString error;
        // The modal handler accepts each dialog so that Connect can return. Exactly one box with
        // the range text is expected, and no error from ErrorOf, so the check runs before any
        // connection attempt.
        const QStringList boxes = WithModals([&] { error = ErrorOf([&] { Form.Connect(); }); },
                                             [](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
        EXPECT_EQ(boxes, QStringList{QStringLiteral("Port must be a number from 1 to 65535.")});
        EXPECT_EQ(error, QString());
        // A refused port leaves the connection closed and the status label at its initial text.
        EXPECT_FALSE(Connection.Connected());
        EXPECT_EQ(Form.findChild<QLabel*>(QStringLiteral("lblConnect"))->text(), QStringLiteral("Not Connected"));
    }
}

TEST_F(PostgresLogonForm, OffersOnlyThisKindsRememberedLogonsAndLoadsTheChosenOne)
{
    // An Access logon saved and made last under its own kind, so that the Postgres list has
    // something to leave out.
    TAccessDBLogonOption access;
    access.Database = Dir.File(QStringLiteral("kinds.mdb"));
    access.SaveToRegistry(access.Database);
    access.WriteLastLogon(access.Database);

    TPostgresDBLogonOption remembered;
    remembered.Server = QStringLiteral("kinds-a.example");
    remembered.Port = 5433;
    remembered.Database = QStringLiteral("shop");
    remembered.Username = QStringLiteral("ann");
    remembered.Password = QStringLiteral("pw-a");
    remembered.SavePassword = true;
    // The keys are passed explicitly to SaveToRegistry; the second entry, saved with port 0, has
    // no port part in its key.
    const QString first = QStringLiteral("ann@kinds-a.example:5433:shop");
    remembered.SaveToRegistry(first);
    // The same object is reused, so both entries share Database "shop" and Username "ann"; only
    // the server, port, password and save flag differ.
    remembered.Server = QStringLiteral("kinds-b.example");
    remembered.Port = 0;
    remembered.Password = QStringLiteral("pw-b");
    remembered.SavePassword = false;
    const QString second = QStringLiteral("ann@kinds-b.example:shop");
    remembered.SaveToRegistry(second);
    // Written last, so Open is expected to preselect second and load it into Option before any
    // user choice.
    remembered.WriteLastLogon(second);

    Open();
    auto* recent = Form.findChild<QComboBox*>(QStringLiteral("cbbRecentDatabases"));
    QStringList offered;
    for (int i = 0; i < recent->count(); ++i)
        offered.append(recent->itemText(i));
    // On failure, the streamed text lists every offered entry joined by "|".
    EXPECT_TRUE(offered.contains(first) && offered.contains(second)) << offered.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(offered.contains(access.Database));
    // The first logon of a run starts from the last one.
    EXPECT_EQ(recent->currentText(), second);
    EXPECT_EQ(Option.Server, QStringLiteral("kinds-b.example"));

    struct TRow {
        QString key;
        const char* server;
        const char* port;
        const char* password;
        bool save;
    };
    const TRow rows[] = {
        {first, "kinds-a.example", "5433", "pw-a", true},
        {second, "kinds-b.example", "", "", false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.key.toStdString());
        recent->setCurrentIndex(recent->findText(row.key));
        // In Qt, setCurrentIndex does not emit activated, because that signal is meant for user
        // choices, so it is emitted by hand to make the form load the entry.
        emit recent->activated(recent->currentIndex());
        EXPECT_EQ(Edit("edtServer")->text(), QLatin1String(row.server));
        // second was saved with port 0 and SavePassword false, so its port edit and password edit
        // are both expected empty, even though "pw-b" was set before saving.
        EXPECT_EQ(Edit("edtPort")->text(), QLatin1String(row.port));
        EXPECT_EQ(Edit("edtDatabase")->text(), QStringLiteral("shop"));
        EXPECT_EQ(Edit("edtUsername")->text(), QStringLiteral("ann"));
        EXPECT_EQ(Edit("edtPassword")->text(), QLatin1String(row.password));
        EXPECT_EQ(Form.findChild<QCheckBox*>(QStringLiteral("chkSavePassword"))->isChecked(), row.save);
    }
    // A saved password is kept enciphered under this kind's key.
    TRegistry reg;
    // The entry's subkey is the kind's key, a backslash, and SubkeyNameOf applied to the logon
    // key.
    ASSERT_TRUE(reg.OpenKeyReadOnly(Option.GetRegistryKey() + QLatin1Char('\\') + TRegistry::SubkeyNameOf(first)));
    const QString stored = reg.ReadString(QStringLiteral("Password"));
    // The stored value must differ from the plain text yet decipher back to it.
    EXPECT_NE(stored, QStringLiteral("pw-a"));
    EXPECT_EQ(DecryptPassword(stored), QStringLiteral("pw-a"));
    EXPECT_EQ(Option.GetRegistryKey(), QStringLiteral("Software\\Corvella\\PostgresList"));
}

TEST_F(PostgresLogonForm, EveryInputIsNamedForScreenReaders)
{
    Open();
    for (QWidget* input : Form.findChildren<QWidget*>()) {
        // Only line edits, combo boxes and check boxes count as inputs here.
        if (!qobject_cast<QLineEdit*>(input) && !qobject_cast<QComboBox*>(input) && !qobject_cast<QCheckBox*>(input))
            continue;
        SCOPED_TRACE(input->objectName().toStdString());
        EXPECT_FALSE(input->objectName().isEmpty());
        // Check boxes need only an object name. Every other input needs an accessible name or a
        // label whose buddy it is.
        if (qobject_cast<QCheckBox*>(input))
            continue;
        bool labelled = !input->accessibleName().isEmpty();
        // Once labelled is true, the || short-circuits and no further buddy is compared.
        for (QLabel* label : Form.findChildren<QLabel*>())
            labelled = labelled || label->buddy() == input;
        EXPECT_TRUE(labelled);
    }
}

}  // namespace
