// SPDX-License-Identifier: MIT
#pragma once
// A connection to one database through a provider, chosen by ProviderName:
// "Access", the embedded engine (Database is the file path), or "PostgreSQL"
// (Server, Port, Database, Username, Password and the specific option
// "ConnectionURI"). The connection owns its provider's session while open.

#include "UStringList.h"

#include <QString>
#include <memory>

class TAccessDatabase;
class TPgDatabase;
class TUniSession;

class TUniConnection {
public:
    TUniConnection();
    TUniConnection(const TUniConnection&) = delete;
    TUniConnection& operator=(const TUniConnection&) = delete;
    ~TUniConnection();

    const QString& ProviderName() const { return FProviderName; }
    void SetProviderName(const QString& name) { FProviderName = name; }
    const QString& Database() const { return FDatabase; }
    void SetDatabase(const QString& database) { FDatabase = database; }
    const QString& Username() const { return FUsername; }
    void SetUsername(const QString& username) { FUsername = username; }
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& password) { FPassword = password; }
    const QString& Server() const { return FServer; }
    void SetServer(const QString& server) { FServer = server; }
    int Port() const { return FPort; }
    void SetPort(int port) { FPort = port; }
    bool LoginPrompt() const { return FLoginPrompt; }
    void SetLoginPrompt(bool value) { FLoginPrompt = value; }

    // Provider options as name=value ("UseUnicode", "DriverVersion", "LockTimeout", ...).
    // "LockTimeout" is how many milliseconds a statement waits for a file that
    // another connection holds before it fails with the "in use" error (5000).
    // "Synchronous" = "Full" syncs every commit to the disk; by default a commit
    // survives a killed program but not necessarily a power cut.
    TStringList& SpecificOptions() { return FSpecificOptions; }
    const TStringList& SpecificOptions() const { return FSpecificOptions; }
    QString SpecificOption(const QString& name) const { return FSpecificOptions.Values(name); }
    void SetSpecificOption(const QString& name, const QString& value) { FSpecificOptions.SetValue(name, value); }
    // "UseUnicode" read as a boolean; false when absent or not a boolean.
    bool UseUnicode() const;

    // Opens the database; raises the provider's message when it cannot (for
    // Access one naming the file when it is missing, not in the engine's
    // format, in use, or the password is wrong).
    void Open();
    // Rolls back an open transaction, then closes. Queries on the connection
    // are closed and unprepared.
    void Close();
    // False also once the server ended the session: the next Open starts a new one.
    bool Connected() const;
    // Open, but the engine can only read the file (no write permission on the
    // file or its folder, or a read-only medium).
    bool ReadOnly() const;
    void SetConnected(bool value) { value ? Open() : Close(); }

    // The provider's name for the server and its version ("Access Engine 3.x",
    // "PostgreSQL 15.x"); raises when not connected.
    QString ServerVersion() const;
    QString ClientVersion() const;

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // 1 while a transaction is open, else 0.
    int TransactionCount() const { return InTransaction() ? 1 : 0; }

    // Runs one statement of the provider's SQL; returns the affected rows.
    int ExecSQL(const QString& sql);
    // The generated key (AutoNumber, serial) of the row inserted last; 0 when none.
    qint64 LastInsertId() const;
    // A mark inside the open transaction that RollbackTo undoes the work
    // since; Release forgets it, keeping the work.
    void Savepoint(const QString& name);
    void RollbackTo(const QString& name);
    void Release(const QString& name);

    // The open session (nullptr when closed), for the layer's own classes.
    TUniSession* Session() const { return FSession.get(); }
    // The open engine session of the Access provider, else nullptr.
    TAccessDatabase* Engine() const;
    // The open PostgreSQL session, else nullptr: for classes that send rows by COPY.
    TPgDatabase* PgSession() const;

private:
    QString FProviderName;
    QString FDatabase;
    QString FUsername;
    QString FPassword;
    QString FServer;
    int FPort = 0;
    bool FLoginPrompt = false;
    TStringList FSpecificOptions;
    std::unique_ptr<TUniSession> FSession;
};
