// SPDX-License-Identifier: MIT
#pragma once
// One session with a PostgreSQL server through libpq: the connection, its
// statements, and COPY for appends. Messages carry libpq's own text.

#include "UException.h"
#include "UStopSignal.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;
struct pg_cancel;

// A statement the server refused: the message is the server's own text (its
// detail on a second line when it gives one); SqlState is its error code
// ("23505" for a unique violation, ...).
class EPgError : public Exception {
public:
    EPgError(const QString& message, QString sqlState, int copyLine = 0)
        : Exception(message), FSqlState(std::move(sqlState)), FCopyLine(copyLine)
    {
    }
    const QString& SqlState() const { return FSqlState; }
    // A refused COPY: the line of its rows (from 1) the server stopped at; 0 when not known.
    int CopyLine() const { return FCopyLine; }

private:
    QString FSqlState;
    int FCopyLine = 0;
};

// A fault of the server or of the connection, not of a statement's row: a
// lock that outlasted lock_timeout, a cancelled statement, a lost
// connection, a full disk. Every later row would meet it too, so it ends the
// run (an EStorageError). SqlState is the server's code, "" for the connection.
class EPgServerFault : public EStorageError {
public:
    EPgServerFault(const QString& message, QString sqlState) : EStorageError(message), FSqlState(std::move(sqlState)) {}
    const QString& SqlState() const { return FSqlState; }

private:
    QString FSqlState;
};

// Where the server is. An empty field is left to libpq, which then reads the
// PG* environment variables and ~/.pgpass as every libpq program does; Uri,
// when given, is a libpq connection URI or key=value string that the other
// fields complete.
struct TPgConnectParams {
    QString Uri;
    QString Host;
    int Port = 0;
    QString Database;
    QString Username;
    QString Password;
    // The server's lock_timeout for the session, in seconds; 0 leaves the server's.
    int LockTimeoutSeconds = 0;

    // "host:port/database" as far as known, for messages.
    QString Describe() const;
};

// A libpq connection URI ("postgresql://user:secret@host/db?password=x") or
// key=value text ("host=h password='x y'") without its password, which goes
// to *password (percent-encoding and quoting undone; "" when there is none).
// Every other part stays as it was written.
QString PgConnInfoWithoutPassword(const QString& text, QString* password = nullptr);

// What a failed connection attempt ran into.
enum class TPgConnectFault { HostUnknown, Refused, Authentication, DatabaseMissing, Other };

// The server's code of an error: a statement that waited for a lock longer
// than lock_timeout.
inline const QString PgLockNotAvailable = QStringLiteral("55P03");

// While a connection lives, a SIGINT or SIGTERM of an unattended run cancels
// the statement it runs (a COPY that waits for a lock too): the statement
// then fails with the server's "canceling statement due to user request".
class TPgDatabase {
public:
    // Connects; raises "Cannot connect to PostgreSQL at WHERE: CAUSE. (libpq's text)".
    explicit TPgDatabase(const TPgConnectParams& params);
    TPgDatabase(const TPgDatabase&) = delete;
    TPgDatabase& operator=(const TPgDatabase&) = delete;
    ~TPgDatabase();

    // The database connected to, however it was named.
    QString DatabaseName() const;
    // The server's version text, "15.18 (Debian ...)" for instance.
    QString ServerVersion() const;

    // Runs statements without parameters; returns the rows the last one changed.
    long long Exec(const QString& sql);
    // The rows of a query, every value as text (NULL as a null QString).
    std::vector<QStringList> Rows(const QString& sql, const QStringList& params = {});

    // Sends rows in COPY's text format to "COPY target FROM STDIN"; returns
    // the rows the server stored. Raises with the server's message when it
    // refuses one; the statement's rows are then not stored.
    long long Copy(const QString& copySql, const QByteArray& rows);
    // The same in steps, so that the server stores rows while more are made:
    // BeginCopy, PutCopyData as often as needed, then EndCopy, which returns
    // the rows stored or raises the refusal (an EPgError).
    void BeginCopy(const QString& copySql);
    void PutCopyData(const char* data, qsizetype size);
    long long EndCopy();
    // Ends a COPY begun with BeginCopy without storing its rows; the open
    // transaction is then spoilt up to its last savepoint.
    void CancelCopy();

    // The fault of a message of a failed connection attempt.
    static TPgConnectFault FaultOf(const QString& libpqMessage);

    // The libpq connection, for the provider's statements.
    pg_conn* Handle() const { return FConn; }
    // The error of a failed result (or of the connection when result is
    // nullptr), its text after context when context is not empty. A lock
    // that outlasted lock_timeout names the table of the statement sql.
    EPgError ErrorOf(const pg_result* result, const QString& context = QString(), const QString& sql = QString()) const;
    [[noreturn]] void RaiseResult(const pg_result* result, const QString& context = QString(),
                                  const QString& sql = QString()) const
    {
        Throw(ErrorOf(result, context, sql));
    }
    // Raises error: as an EPgServerFault when its code is a fault of the
    // server or the connection (none, classes 08, 53, 57, 58, XX and 55P03),
    // else as it is.
    [[noreturn]] static void Throw(const EPgError& error);
    // The table a writing statement names first ("copy", "insert into",
    // "update", "delete from", "truncate", "alter table", "lock", "from"), as
    // written; "" when it names none.
    static QString TableOfStatement(const QString& sql);

private:
    [[noreturn]] void Raise(const QString& context) const;

    pg_conn* FConn = nullptr;
    pg_cancel* FCancel = nullptr;
    // Declared last: it goes first, before the handle it uses.
    std::unique_ptr<TStopSignal::TInterrupter> FInterrupter;
};
