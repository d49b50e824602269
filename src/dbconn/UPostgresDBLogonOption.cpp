// SPDX-License-Identifier: MIT
#include "UPostgresDBLogonOption.h"

#include "UException.h"
#include "UMyIniFile.h"
#include "UPgDatabase.h"
#include "UPostgresDBKind.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

namespace {

// The connection's specific option that carries the connection URI. Reading, applying and key
// building all use this one name.
const QString KUriOption = QStringLiteral("ConnectionURI");

}  // namespace

bool TPostgresDBLogonOption::Validate()
{
    LastMessage.clear();
    // The port is the only value checked, and 0 passes this check.
    if (Port < 0 || Port > 65535) {
        LastMessage = QStringLiteral("Port must be a number from 1 to 65535.");
        return false;
    }
    return true;
}

void TPostgresDBLogonOption::LoadFromRegistry(const QString& key)
{
    // The base classes load the password before SetUri runs, so a stored password wins over one
    // found in the URI.
    TDBLogonOption::LoadFromRegistry(key);
    TRegistry reg;
    reg.OpenKeyReadOnly(LogonKeyPath(key));
    Server = reg.ReadString(QStringLiteral("Server"));
    Port = reg.ReadInteger(QStringLiteral("Port"), 0);
    Database = reg.ReadString(QStringLiteral("Database"));
    Username = reg.ReadString(QStringLiteral("Username"));
    // The stored URI had its password removed when saved, so the password here comes only through
    // the base's encrypted value.
    SetUri(reg.ReadString(QStringLiteral("Uri")));
}

void TPostgresDBLogonOption::SaveToRegistry(const QString& key)
{
    TDBLogonOption::SaveToRegistry(key);
    TRegistry reg;
    reg.OpenKey(LogonKeyPath(key), true);
    reg.WriteString(QStringLiteral("Server"), Server);
    reg.WriteInteger(QStringLiteral("Port"), Port);
    reg.WriteString(QStringLiteral("Database"), Database);
    reg.WriteString(QStringLiteral("Username"), Username);
    // The URI is stored with its password stripped, keeping the password in the enciphered value
    // alone.
    reg.WriteString(QStringLiteral("Uri"), PgConnInfoWithoutPassword(Uri));
}

void TPostgresDBLogonOption::LoadFromIni(const TIniFile& ini, const QString& section)
{
    TDBLogonOption::LoadFromIni(ini, section);
    Server = ini.ReadString(section, QStringLiteral("Server"), QString());
    Port = ini.ReadInteger(section, QStringLiteral("Port"), 0);
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    SetUri(ini.ReadString(section, QStringLiteral("Uri"), QString()));
    // LockTimeout defaults to 0, which ApplyToConnection sends as an empty option.
    LockTimeout = ini.ReadInteger(section, QStringLiteral("LockTimeout"), 0);
}

void TPostgresDBLogonOption::SaveToIni(TIniFile& ini, const QString& section) const
{
    TDBLogonOption::SaveToIni(ini, section);
    ini.WriteString(section, QStringLiteral("Server"), Server);
    ini.WriteInteger(section, QStringLiteral("Port"), Port);
    ini.WriteString(section, QStringLiteral("Database"), Database);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Uri"), PgConnInfoWithoutPassword(Uri));
    ini.WriteInteger(section, QStringLiteral("LockTimeout"), LockTimeout);
}

QString TPostgresDBLogonOption::GetDBType() const
{
    return PostgresDBKind().Type;
}

void TPostgresDBLogonOption::LoadFromParams(const TStringList& params)
{
    // Every value starts from the parameters alone, so a parameter not given clears the field
    // rather than keeping an earlier value.
    Server = params.Values(QStringLiteral("pg_host")).trimmed();
    const QString port = params.Values(QStringLiteral("pg_port")).trimmed();
    Port = 0;
    if (!port.isEmpty()) {
        bool ok = false;
        Port = port.toInt(&ok);
        // An empty pg_port leaves Port at 0. For example, "5432" gives 5432, while "70000" or
        // "abc" raise "pg_port=70000 is no port number." with the text as given.
        if (!ok || Port < 1 || Port > 65535)
            throw Exception(QStringLiteral("pg_port=%1 is no port number.").arg(port));
    }
    Database = params.Values(QStringLiteral("pg_database")).trimmed();
    Username = params.Values(QStringLiteral("pg_username")).trimmed();
    // The password is not trimmed, so leading or trailing spaces stay part of it. It is set before
    // SetUri, so pg_password wins over a password inside the URI.
    Password = params.Values(QStringLiteral("pg_password"));
    SetUri(params.Values(QStringLiteral("postgres")).trimmed());
    const QString lockTimeout = params.Values(QStringLiteral("pg_lock_timeout")).trimmed();
    LockTimeout = 0;
    if (!lockTimeout.isEmpty()) {
        bool ok = false;
        LockTimeout = lockTimeout.toInt(&ok);
        // Zero or a negative value raises here, unlike an empty one, which means no timeout.
        if (!ok || LockTimeout < 1)
            throw Exception(QStringLiteral("pg_lock_timeout=%1 is no number of seconds.").arg(lockTimeout));
    }
}

void TPostgresDBLogonOption::SetUri(const QString& text)
{
    QString password;
    // The URI is kept without its password. The password taken out of it is used only when
    // Password is still empty.
    Uri = PgConnInfoWithoutPassword(text, &password);
    // A password given on its own wins, as libpq takes it.
    if (Password.isEmpty())
        Password = password;
}

QString TPostgresDBLogonOption::GetParamsText() const
{
    // Every pair is written even when its value is empty. A port of 0 gives pg_port="", and the
    // password is written as it stands.
    QString text = ParamPair(QStringLiteral("pg_host"), Server)
        + ParamPair(QStringLiteral("pg_port"), Port > 0 ? QString::number(Port) : QString())
        + ParamPair(QStringLiteral("pg_database"), Database) + ParamPair(QStringLiteral("pg_username"), Username)
        + ParamPair(QStringLiteral("pg_password"), Password);
    // The postgres pair is added only when there is a URI, so a logon by fields alone yields no
    // postgres parameter.
    if (!Uri.isEmpty())
        text += ParamPair(QStringLiteral("postgres"), Uri);
    return text;
}

void TPostgresDBLogonOption::ReadFromConnection(const TUniConnection& connection)
{
    Server = connection.Server();
    Port = connection.Port();
    Database = connection.Database();
    Username = connection.Username();
    // The password is taken before SetUri, so the connection's own password wins over one inside
    // its URI.
    Password = connection.Password();
    SetUri(connection.SpecificOption(KUriOption));
}

void TPostgresDBLogonOption::ApplyToConnection(TUniConnection& connection) const
{
    connection.SetServer(Server);
    connection.SetPort(Port);
    connection.SetDatabase(Database);
    connection.SetUsername(Username);
    connection.SetPassword(Password);
    connection.SetSpecificOption(KUriOption, Uri);
    // A timeout of 0 or less is passed as an empty option rather than "0".
    connection.SetSpecificOption(QStringLiteral("LockTimeout"), LockTimeout > 0 ? QString::number(LockTimeout) : QString());
}

QString TPostgresDBLogonOption::GetConnectionKey(const TUniConnection& connection) const
{
    const QString key = ComposeConnectionKey(connection.Username(), connection.Server(), connection.Port(),
                                             connection.Database());
    // When username, server, port and database give no key at all, the URI becomes the name the
    // logon is remembered under.
    return key.isEmpty() ? connection.SpecificOption(KUriOption) : key;
}
