// SPDX-License-Identifier: MIT
#pragma once
// The part of a logon that every kind of logon has: the password and how it is kept.

#include "UObject.h"

#include <QString>

class TIniFile;
class TRegistry;
class TStringList;
class TUniConnection;

class TLogonOption : public TObject {
    AMBERTIDE_CLASS(TLogonOption)
public:
    QString Password;
    bool SavePassword = false;
    bool PasswordEncrypted = false;
    // The message of the last failed Validate.
    QString LastMessage;

    // The registry key under which logons of this kind are remembered.
    virtual QString GetRegistryKey() const = 0;
    // False with LastMessage set when the option cannot be used.
    virtual bool Validate();
    // The logon remembered under connection key K.
    virtual void LoadFromRegistry(const QString& key);
    virtual void SaveToRegistry(const QString& key);
    // A logon section of a session file.
    virtual void LoadFromIni(const TIniFile& ini, const QString& section);
    virtual void SaveToIni(TIniFile& ini, const QString& section) const;
    virtual QString GetDBType() const = 0;
    // Name=value parameters of the command line.
    virtual void LoadFromParams(const TStringList& params) {}
    // The parameters of a batch file.
    virtual QString GetParamsText() const { return QString(); }
    // One line for the debug log; never holds the password.
    virtual QString GetDescription() const { return QString(); }
    virtual void ReadFromConnection(const TUniConnection& connection) {}
    virtual void ApplyToConnection(TUniConnection& connection) const {}
    virtual QString GetDBTypeName() const { return GetDBType(); }
    virtual void ReadFromConnectionWithSSH(const TUniConnection& connection) { ReadFromConnection(connection); }
    virtual void ApplyToConnectionWithSSH(TUniConnection& connection) const { ApplyToConnection(connection); }
    // Run before the connection opens and after it opened.
    virtual void BeforeConnect() const {}
    virtual void AfterConnect() const {}
    // The name under which the logon is remembered.
    virtual QString GetConnectionKey(const TUniConnection& connection) const = 0;

protected:
    // The registry path of the logon remembered under K.
    QString LogonKeyPath(const QString& key) const;
};
