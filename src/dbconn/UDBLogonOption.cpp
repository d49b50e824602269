// SPDX-License-Identifier: MIT
#include "UDBLogonOption.h"

#include "UDBKinds.h"
#include "UDBTypeNames.h"
#include "UMyIniFile.h"
#include "URegistry.h"
#include "UStringList.h"

namespace {

// The "True"/"False" spelling that UseUnicode is kept in, so that registry and session values read
// back in one form.
QString BoolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace

QString TDBLogonOption::GetRegistryKey() const
{
    // A kind's remembered logons live under its own type, whatever name it was given.
    QString type = GetDBType();
    // A registered kind replaces the given name with its own type. Any other name is used as it
    // stands, except "SQL Server", which becomes "SqlServer". So an unregistered "SQL Server"
    // logon lives under the fixed prefix + "SqlServerList".
    if (const TDBKind* kind = FindDBKind(type))
        type = kind->Type;
    else if (type == QLatin1String("SQL Server"))
        type = QStringLiteral("SqlServer");
    return QStringLiteral("Software\\Corvella\\") + type + QStringLiteral("List");
}

void TDBLogonOption::LoadFromRegistry(const QString& key)
{
    // The base class reads the password part first. The same subkey is then reopened here for this
    // class's own values.
    TLogonOption::LoadFromRegistry(key);
    TRegistry reg;
    // A logon never remembered reads as defaults; reading creates no key.
    reg.OpenKeyReadOnly(LogonKeyPath(key));
    // A stored UseUnicode value comes back through BoolText, so it is always "True" or "False"
    // after loading.
    if (reg.ValueExists(QStringLiteral("UseUnicode")))
        UseUnicode = BoolText(reg.ReadBool(QStringLiteral("UseUnicode"), false));
    else
        UseUnicode = QStringLiteral("0");
    UseSSH = reg.ReadBool(QStringLiteral("UseSSH"), false);
}

void TDBLogonOption::SaveToRegistry(const QString& key)
{
    TLogonOption::SaveToRegistry(key);
    TRegistry reg;
    reg.OpenKey(LogonKeyPath(key), true);
    // UseUnicode is stored as a boolean. Text that StrToBoolDef cannot read is saved as false.
    reg.WriteBool(QStringLiteral("UseUnicode"), StrToBoolDef(UseUnicode, false));
    reg.WriteBool(QStringLiteral("UseSSH"), UseSSH);
}

void TDBLogonOption::LoadFromIni(const TIniFile& ini, const QString& section)
{
    TLogonOption::LoadFromIni(ini, section);
    const QString unicode = ini.ReadString(section, QStringLiteral("UseUnicode"), QStringLiteral("False"));
    bool value = false;
    // A value TryStrToBool recognises is rewritten as "True"/"False". Unrecognised text is kept
    // exactly as read.
    UseUnicode = TryStrToBool(unicode, value) ? BoolText(value) : unicode;
    UseSSH = ini.ReadBool(section, QStringLiteral("UseSSH"), false);
}

void TDBLogonOption::SaveToIni(TIniFile& ini, const QString& section) const
{
    TLogonOption::SaveToIni(ini, section);
    ini.WriteString(section, QStringLiteral("UseUnicode"), UseUnicode);
    ini.WriteBool(section, QStringLiteral("UseSSH"), UseSSH);
    // DBType is written after the base and UseUnicode/UseSSH values, next to them in the same
    // section.
    ini.WriteString(section, QStringLiteral("DBType"), GetDBType());
}

QString TDBLogonOption::GetDescription() const
{
    // Neither the password nor any SSH setting is included, so the line can go to the debug log.
    return QStringLiteral("DBType: %1, UseSSH: %2, UseUnicode: %3").arg(GetDBType(), BoolToStr(UseSSH), UseUnicode);
}

// Keys is cleared first, so a missing list key gives an empty list rather than stale entries.
void TDBLogonOption::GetRememberedLogons(TStringList& keys) const
{
    keys.Clear();
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(GetRegistryKey()))
        return;
    TStringList names;
    reg.GetKeyNames(names);
    // "LastTime" is skipped whatever its case. Every other subkey name goes back through
    // KeyOfSubkeyName, the counterpart of the SubkeyNameOf that LogonKeyPath applies when a logon
    // is saved.
    for (const QString& name : names)
        if (name.compare(QLatin1String("LastTime"), Qt::CaseInsensitive) != 0)
            keys.Add(TRegistry::KeyOfSubkeyName(name));
}

QString TDBLogonOption::ReadLastLogon(const QString& role) const
{
    TRegistry reg;
    if (!reg.OpenKeyReadOnly(GetRegistryKey()))
        return QString();
    // The value name is built from the role: "Source" reads "LastSourceServer", and an empty role
    // reads "LastServer".
    return reg.ReadString(QStringLiteral("Last") + role + QStringLiteral("Server"));
}

void TDBLogonOption::WriteLastLogon(const QString& key, const QString& role) const
{
    TRegistry reg;
    // The list key is opened with create on, so the first remembered logon of a kind also creates
    // its key.
    reg.OpenKey(GetRegistryKey(), true);
    reg.WriteString(QStringLiteral("Last") + role + QStringLiteral("Server"), key);
}

QString TDBLogonOption::ComposeConnectionKey(const QString& username, const QString& server, int port,
                                             const QString& database)
{
    return ComposeConnectionText(username, server, port, database);
}

QString TDBLogonOption::ParamPair(const QString& name, const QString& value)
{
    // For example, name "pg_host" and value "db1" give ` pg_host="db1"`, leading space included,
    // so pairs can be appended one after another.
    return QLatin1Char(' ') + name + QStringLiteral("=\"") + value + QLatin1Char('"');
}
