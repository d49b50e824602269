// SPDX-License-Identifier: MIT
#include "UAccessDBLogonOption.h"

#include "UAccessCreator.h"
#include "UAccessDBKind.h"
#include "UConsole.h"
#include "UException.h"
#include "UMyIniFile.h"
#include "URegistry.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString ParamValue(const TStringList& params, const QString& name, const QString& fallbackName)
{
    const QString value = params.Values(name).trimmed();
    // The prefixed name wins. A value of only blanks counts as absent, so access_database="  "
    // with database="a.mdb" gives "a.mdb".
    return value.isEmpty() ? params.Values(fallbackName).trimmed() : value;
}

}  // namespace

bool TAccessDBLogonOption::Validate()
{
    // Cleared first, so a check that passes leaves no message from an earlier failure. An empty
    // path is reported before a missing file.
    LastMessage.clear();
    if (Database.isEmpty()) {
        LastMessage = QStringLiteral("Please choose Access file.");
        return false;
    }
    if (!QFileInfo::exists(Database)) {
        LastMessage = QStringLiteral("File ") + Database + QStringLiteral(" not exists.");
        return false;
    }
    return true;
}

void TAccessDBLogonOption::LoadFromRegistry(const QString& key)
{
    // The base class loads its part first under the same key, and then the Access fields are read.
    TDBLogonOption::LoadFromRegistry(key);
    TRegistry reg;
    // A logon never remembered reads as defaults; reading creates no key.
    reg.OpenKeyReadOnly(LogonKeyPath(key));
    Username = reg.ReadString(QStringLiteral("Username"));
    Database = reg.ReadString(QStringLiteral("Database"));
}

void TAccessDBLogonOption::SaveToRegistry(const QString& key)
{
    TDBLogonOption::SaveToRegistry(key);
    TRegistry reg;
    reg.OpenKey(LogonKeyPath(key), true);
    reg.WriteString(QStringLiteral("Username"), Username);
    reg.WriteString(QStringLiteral("Database"), Database);
}

void TAccessDBLogonOption::LoadFromIni(const TIniFile& ini, const QString& section)
{
    TDBLogonOption::LoadFromIni(ini, section);
    // A missing entry reads as an empty string through the given default.
    Username = ini.ReadString(section, QStringLiteral("Username"), QString());
    Database = ini.ReadString(section, QStringLiteral("Database"), QString());
}

void TAccessDBLogonOption::SaveToIni(TIniFile& ini, const QString& section) const
{
    TDBLogonOption::SaveToIni(ini, section);
    ini.WriteString(section, QStringLiteral("Username"), Username);
    ini.WriteString(section, QStringLiteral("Database"), Database);
}

void TAccessDBLogonOption::LoadFromParams(const TStringList& params)
{
    Username = ParamValue(params, QStringLiteral("access_username"), QStringLiteral("username"));
    Password = ParamValue(params, QStringLiteral("access_password"), QStringLiteral("password"));
    Database = ParamValue(params, QStringLiteral("access_database"), QStringLiteral("database"));
    // Given values are lower-cased ("TRUE" becomes "true"), but the empty fallback is "False" with
    // a capital F.
    UseUnicode = params.Values(QStringLiteral("access_unicode")).trimmed().toLower();
    if (UseUnicode.isEmpty())
        UseUnicode = QStringLiteral("False");
}

QString TAccessDBLogonOption::GetDBType() const
{
    return AccessDBKind().Type;
}

QString TAccessDBLogonOption::GetParamsText() const
{
    // These are the access_-prefixed names that LoadFromParams reads first, so the text read back
    // restores the same fields.
    return ParamPair(QStringLiteral("access_username"), Username) + ParamPair(QStringLiteral("access_password"), Password)
        + ParamPair(QStringLiteral("access_database"), Database) + ParamPair(QStringLiteral("access_unicode"), UseUnicode);
}

QString TAccessDBLogonOption::DriverVersionFor(const QString& fileName)
{
    // Uses the same suffix rule as TAccessCreator::ProviderFor, so a file's provider and driver
    // version agree.
    return QFileInfo(fileName).suffix().toLower() == QLatin1String("accdb") ? QStringLiteral("dvAccdb")
                                                                            : QStringLiteral("dvAuto");
}

void TAccessDBLogonOption::BeforeConnect() const
{
    // Nothing is done when no path is given or the file already exists.
    if (Database.isEmpty() || QFileInfo::exists(Database))
        return;
    // absolutePath resolves a relative path against the current directory. Checking the folder
    // before creating gives a plain message in place of the engine's error.
    const QString folder = QFileInfo(Database).absolutePath();
    if (!QDir(folder).exists())
        throw Exception(QStringLiteral("Directory \"") + QDir::toNativeSeparators(folder) + QStringLiteral("\" not exists."));
    // The new file is created with the logon's username and password.
    CreateAccessDatabase(Database, Username, Password);
    // A mistyped name would otherwise pass unnoticed in an unattended run.
    TConsole::Notice(QStringLiteral("Created database ") + Database);
}

void TAccessDBLogonOption::ReadFromConnection(const TUniConnection& connection)
{
    Username = connection.Username();
    Password = connection.Password();
    Database = connection.Database();
    // DriverVersion is not read back; ApplyToConnection derives it from the path each time.
    UseUnicode = connection.SpecificOption(QStringLiteral("UseUnicode"));
}

void TAccessDBLogonOption::ApplyToConnection(TUniConnection& connection) const
{
    connection.SetDatabase(Database);
    connection.SetUsername(Username);
    connection.SetPassword(Password);
    connection.SetSpecificOption(QStringLiteral("UseUnicode"), UseUnicode);
    // Derived from Database on every apply, so switching between .mdb and .accdb paths updates it.
    connection.SetSpecificOption(QStringLiteral("DriverVersion"), DriverVersionFor(Database));
}

QString TAccessDBLogonOption::GetConnectionKey(const TUniConnection& connection) const
{
    // Server and port are passed as well; ComposeConnectionKey decides what the key holds.
    return ComposeConnectionKey(connection.Username(), connection.Server(), connection.Port(), connection.Database());
}
