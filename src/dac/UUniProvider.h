// SPDX-License-Identifier: MIT
#pragma once
// The seam between the data-access components and the databases behind them.
// A provider opens sessions and knows its SQL text (parameters, statements of
// a script); a session is one open database with its transactions, statements
// and metadata reads; a statement is one prepared text whose parameters are
// bound by position and whose rows are read forward-only. Providers are found
// by name (UUniProviders), so that no component asks which kind it has.

#include "UAccessSqlTranslator.h"
#include "UFieldType.h"
#include "UStringList.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TAccessDatabase;
class TBoundRow;
class TPgDatabase;
class TUniParams;

// What a session is opened with: the logon fields of the connection.
struct TUniLogon {
    QString Server;
    int Port = 0;
    QString Database;
    QString Username;
    QString Password;
    TStringList SpecificOptions;

    QString SpecificOption(const QString& name) const { return SpecificOptions.Values(name); }
};

// How a result column reads: name, field kind and size.
struct TUniColumn {
    QString Name;
    TFieldType Type = ftUnknown;
    int Size = 0;  // text length for text fields
    int Precision = 0;
    int Scale = 0;
};

class TUniStatement {
public:
    virtual ~TUniStatement();

    // False once its session was closed.
    virtual bool Alive() const = 0;
    virtual bool ReturnsRows() const = 0;
    // Binds the parameters by position and runs up to the first row; true
    // when a row is there. With row the values come from it (indexed as params).
    virtual bool Execute(const TUniParams& params, const TBoundRow* row = nullptr) = 0;
    virtual bool Next() = 0;
    // Rows changed by the last Execute.
    virtual int Changes() const = 0;
    // Ends the rows of the last Execute; the statement stays prepared.
    virtual void Reset() = 0;

    virtual int ColumnCount() const = 0;
    // Asked on the first row: an expression may take its kind from its value.
    virtual TUniColumn Column(int index, bool unicode) const = 0;
    // NULL is an invalid QVariant.
    virtual QVariant ColumnValue(int index) const = 0;

    // Rows written back (a provider that cannot keeps these answers):
    // the table of the rows, empty when they cannot be written.
    virtual QString UpdatingTable() const { return QString(); }
    virtual bool FieldUpdatable(int) const { return false; }
    // What finds the current row again.
    virtual QVariantList RowKey() const { return {}; }
    // Stores value in the field's column of the row with that key; returns the rows changed.
    virtual int UpdateValue(const QVariantList& key, int field, const QVariant& value);
};

// The rows of a metadata read, in the field order of its kind.
using TUniMetaRows = std::vector<std::vector<QVariant>>;

class TUniSession {
public:
    virtual ~TUniSession();

    virtual QString ServerVersion() const = 0;
    virtual bool ReadOnly() const { return false; }
    // The database went away under the session (a server that ended it).
    virtual bool Broken() const { return false; }

    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() const = 0;
    virtual void Savepoint(const QString& name) = 0;
    virtual void RollbackTo(const QString& name) = 0;
    virtual void Release(const QString& name) = 0;

    // Runs one statement without parameters; returns the affected rows.
    virtual int ExecSQL(const QString& sql) = 0;
    // The generated key of the row inserted last.
    virtual qint64 LastInsertId() = 0;

    // updatable: the rows may be written back where the provider can.
    virtual std::unique_ptr<TUniStatement> Prepare(const QString& sql, bool updatable = false) = 0;
    // A select that counts the rows of select.
    virtual QString CountText(const QString& select) const = 0;

    // The rows of a metadata kind (see TUniMetaData); catalog is the
    // connection's database as the rows name it.
    virtual TUniMetaRows MetaData(const QString& kind, const TStringList& restrictions, const QString& catalog) = 0;

    // The embedded engine's session, for the Access provider's own classes.
    virtual TAccessDatabase* AccessEngine() const { return nullptr; }
    // The PostgreSQL session, for classes that send rows by COPY.
    virtual TPgDatabase* PgSession() const { return nullptr; }
};

class TUniProvider {
public:
    virtual ~TUniProvider();

    virtual QString Name() const = 0;
    // Raises with the provider's message when the database cannot be opened.
    virtual std::unique_ptr<TUniSession> Open(const TUniLogon& logon) const = 0;
    virtual QString ClientVersion() const = 0;
    // The tokens of a text of this provider's SQL; unterminated literals run to the end.
    virtual std::vector<TAccessToken> Tokens(const QString& sql) const = 0;
};
