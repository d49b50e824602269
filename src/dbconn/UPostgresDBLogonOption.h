// SPDX-License-Identifier: MIT
#pragma once
// The logon of a PostgreSQL server: server, port, database and user, or a
// libpq connection URI. A field left empty is left to libpq, which then reads
// the PG* environment variables and ~/.pgpass.

#include "UDBLogonOption.h"

class TPostgresDBLogonOption : public TDBLogonOption {
    AMBERTIDE_CLASS(TPostgresDBLogonOption)
public:
    QString Server;
    int Port = 0;  // 0: libpq's default (PGPORT, else 5432)
    QString Database;
    QString Username;
    // Never holds a password: SetUri moves one into Password.
    QString Uri;
    // The server's lock_timeout in seconds; 0 leaves the server's (wait for ever).
    int LockTimeout = 0;

    // The URI or key=value text without its password, which becomes the
    // option's Password unless one is set already.
    void SetUri(const QString& text);

    // "Port must be a number from 1 to 65535." for a port out of range.
    bool Validate() override;
    void LoadFromRegistry(const QString& key) override;
    void SaveToRegistry(const QString& key) override;
    void LoadFromIni(const TIniFile& ini, const QString& section) override;
    void SaveToIni(TIniFile& ini, const QString& section) const override;
    QString GetDBType() const override;
    // pg_host, pg_port, pg_database, pg_username, pg_password, postgres (the
    // URI), pg_lock_timeout. Raises "pg_port=X is no port number." for a port
    // that is not one, "pg_lock_timeout=X is no number of seconds." likewise.
    void LoadFromParams(const TStringList& params) override;
    // ' pg_host="..." pg_port="..." pg_database="..." pg_username="..." pg_password="..."',
    // then ' postgres="..."' when a URI is set.
    QString GetParamsText() const override;
    void ReadFromConnection(const TUniConnection& connection) override;
    // Server, Port, Database, Username, Password; the URI as the option
    // "ConnectionURI", the lock timeout as "LockTimeout".
    void ApplyToConnection(TUniConnection& connection) const override;
    // username@server:port:database of what is set, or the URI.
    QString GetConnectionKey(const TUniConnection& connection) const override;
};
