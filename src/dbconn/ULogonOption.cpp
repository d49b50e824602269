// SPDX-License-Identifier: MIT
#include "ULogonOption.h"

#include "UMyIniFile.h"
#include "UPasswordCipher.h"
#include "URegistry.h"

bool TLogonOption::Validate()
{
    // The base accepts any option. Overrides clear LastMessage the same way before checking.
    LastMessage.clear();
    return true;
}

QString TLogonOption::LogonKeyPath(const QString& key) const
{
    // The subkey is the kind's registry key plus SubkeyNameOf the connection key, the name
    // GetRememberedLogons turns back.
    return GetRegistryKey() + QLatin1Char('\\') + TRegistry::SubkeyNameOf(key);
}

void TLogonOption::LoadFromRegistry(const QString& key)
{
    TRegistry reg;
    // A logon never remembered reads as defaults; reading creates no key.
    reg.OpenKeyReadOnly(LogonKeyPath(key));
    // A value that was never stored reads as false or empty, so a missing subkey loads a logon
    // with no password.
    SavePassword = reg.ReadBool(QStringLiteral("Save Password"), false);
    PasswordEncrypted = reg.ReadBool(QStringLiteral("PasswordEncrypted"), false);
    Password = reg.ReadString(QStringLiteral("Password"));
    // Decryption runs only for a non-empty value flagged as encrypted. DecryptPassword raises for
    // text that is not whole hex blocks.
    if (PasswordEncrypted && !Password.isEmpty())
        Password = DecryptPassword(Password);
}

void TLogonOption::SaveToRegistry(const QString& key)
{
    TRegistry reg;
    reg.OpenKey(LogonKeyPath(key), true);
    reg.WriteBool(QStringLiteral("Save Password"), SavePassword);
    // The flag is always written as true, and the password is written empty unless it is to be
    // saved. So an earlier saved password is overwritten when the save flag is off.
    reg.WriteBool(QStringLiteral("PasswordEncrypted"), true);
    reg.WriteString(QStringLiteral("Password"),
                    SavePassword && !Password.isEmpty() ? EncryptPassword(Password) : QString());
}

void TLogonOption::LoadFromIni(const TIniFile& ini, const QString& section)
{
    // The session file spells the key "SavePassword", while the registry uses "Save Password".
    SavePassword = ini.ReadBool(section, QStringLiteral("SavePassword"), false);
    PasswordEncrypted = ini.ReadBool(section, QStringLiteral("PasswordEncrypted"), false);
    Password = ini.ReadString(section, QStringLiteral("Password"), QString());
    if (PasswordEncrypted && !Password.isEmpty())
        Password = DecryptPassword(Password);
}

void TLogonOption::SaveToIni(TIniFile& ini, const QString& section) const
{
    // The session must be able to log on unattended, so the password goes
    // into it whatever the save flag says; it is always enciphered.
    if (!Password.isEmpty())
        ini.KeepPrivate();
    ini.WriteBool(section, QStringLiteral("SavePassword"), SavePassword);
    ini.WriteBool(section, QStringLiteral("PasswordEncrypted"), true);
    // An empty password is written empty, and loading leaves it empty without decrypting.
    ini.WriteString(section, QStringLiteral("Password"), Password.isEmpty() ? QString() : EncryptPassword(Password));
}
