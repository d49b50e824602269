// SPDX-License-Identifier: MIT
#include "UPostgresLogonForm.h"

#include "UPostgresDBLogonOption.h"
#include "URttiUtil.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace {

// 0 for an empty box (libpq's default port), -1 for anything but a port number.
int PortOf(const QString& text)
{
    // Whitespace alone counts as empty, so "  " gives 0 just like "", and ReadOption then stores
    // port 0.
    if (text.trimmed().isEmpty())
        return 0;
    bool ok = false;
    // toInt fails on letters and on numbers too large for an int, so "abc" gives -1. "70000"
    // parses but fails the range test and also gives -1, while "5432" comes back as 5432.
    const int port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : -1;
}

}  // namespace

TPostgresLogonForm::TPostgresLogonForm(QWidget* parent) : TDBLogonForm(parent)
{
    QFormLayout* form = StartForm(QStringLiteral("PostgresLogonForm"));

    // Each call appends one row to the same form, so the rows appear in call order: Server, Port,
    // Database, Username, Password, then the save-password box below them.
    const auto addEdit = [&](const QString& name, const QString& caption, const QString& hint) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        edit->setPlaceholderText(hint);
        form->addRow(Caption(caption, edit), edit);
        return edit;
    };
    FServer = addEdit(QStringLiteral("edtServer"), QStringLiteral("Ser&ver"),
                      QStringLiteral("host name, address or socket folder"));
    FPort = addEdit(QStringLiteral("edtPort"), QStringLiteral("P&ort"), QStringLiteral("5432"));
    FDatabase = addEdit(QStringLiteral("edtDatabase"), QStringLiteral("&Database"), QString());
    FUsername = addEdit(QStringLiteral("edtUsername"), QStringLiteral("&Username"), QString());
    FPassword = addEdit(QStringLiteral("edtPassword"), QStringLiteral("&Password"), QString());
    FPassword->setEchoMode(QLineEdit::Password);
    FPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));

    FSavePassword = new QCheckBox(QStringLiteral("&Save Password"), this);
    FSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    form->addRow(QString(), FSavePassword);

    AddConnectRow(QStringLiteral("postgres-logon"));
}

TPostgresDBLogonOption& TPostgresLogonForm::PostgresOption() const
{
    // No type check: the option behind Option() must be a TPostgresDBLogonOption and must be
    // present. InitControls tests for null, but ShowOption and ReadOption do not.
    return static_cast<TPostgresDBLogonOption&>(*Option());
}

void TPostgresLogonForm::InitControls()
{
    // The first logon of a run starts from the last server used.
    bool empty = false;
    if (Option()) {
        const TPostgresDBLogonOption& option = PostgresOption();
        // Only Server, Database, Username and Uri are tested. An option holding just a port or a
        // password still counts as empty.
        empty = option.Server.isEmpty() && option.Database.isEmpty() && option.Username.isEmpty() && option.Uri.isEmpty();
    }
    // When FillRecentLogons reports false, the cursor starts in the Server box.
    if (!FillRecentLogons(empty))
        FServer->setFocus();
}

bool TPostgresLogonForm::ValidateInput()
{
    // Only the port blocks a connect. An empty port passes because PortOf gives it 0, not -1.
    if (PortOf(FPort->text()) < 0) {
        QMessageBox::information(this, windowTitle(), QStringLiteral("Port must be a number from 1 to 65535."));
        FPort->setFocus();
        return false;
    }
    return true;
}

void TPostgresLogonForm::ShowOption()
{
    const TPostgresDBLogonOption& option = PostgresOption();
    FServer->setText(option.Server);
    // A stored port of 0 or less shows an empty box, so the "5432" hint appears instead.
    FPort->setText(option.Port > 0 ? QString::number(option.Port) : QString());
    FDatabase->setText(option.Database);
    FUsername->setText(option.Username);
    FPassword->setText(option.Password);
    FSavePassword->setChecked(option.SavePassword);
}

void TPostgresLogonForm::ReadOption()
{
    TPostgresDBLogonOption& option = PostgresOption();
    option.Server = FServer->text().trimmed();
    // qMax turns PortOf's -1 into 0, so text that is not a valid port is stored the same way as an
    // empty box.
    option.Port = qMax(PortOf(FPort->text()), 0);
    option.Database = FDatabase->text().trimmed();
    option.Username = FUsername->text().trimmed();
    // The password is kept exactly as typed. Unlike the other fields it is not trimmed, so leading
    // and trailing spaces count.
    option.Password = FPassword->text();
    option.SavePassword = FSavePassword->isChecked();
}

void RegisterPostgresLogonForm()
{
    TRttiUtil::RegisterClass<TPostgresLogonForm>(QStringLiteral("UPostgresLogonForm"));
}
