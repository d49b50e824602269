// SPDX-License-Identifier: MIT
#include "UPgDatabase.h"

#include "UException.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <optional>
#include <libpq-fe.h>

namespace {

// Lets TResult free each PGresult through PQclear on every way out, a throwing RaiseResult
// included.
struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultDeleter>;

QString ErrorText(const pg_conn* conn)
{
    // libpq's last message for the connection, which ends in a newline; trimmed so it can sit
    // inside a sentence.
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

QString CauseText(TPgConnectFault fault)
{
    switch (fault) {
    case TPgConnectFault::HostUnknown: return QStringLiteral("the host name is unknown");
    case TPgConnectFault::Refused: return QStringLiteral("no server answers there");
    case TPgConnectFault::Authentication: return QStringLiteral("the user name or password is wrong");
    case TPgConnectFault::DatabaseMissing: return QStringLiteral("the database does not exist");
    case TPgConnectFault::Other: break;
    }
    return QStringLiteral("the connection failed");
}

// Either URI prefix libpq accepts, in any letter case; any other text is read as key = value
// pairs.
bool IsUri(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString UriWithoutPassword(const QString& uri, QString& password)
{
    // start is just after "://" and end at the first "/", "?" or "#" after it, so the text between
    // is the authority: user, password, host and port.
    const qsizetype start = uri.indexOf(QLatin1String("://")) + 3;
    qsizetype end = start;
    while (end < uri.size() && uri[end] != QLatin1Char('/') && uri[end] != QLatin1Char('?') && uri[end] != QLatin1Char('#'))
        ++end;
    QString result = uri;
    // The query first: removing from it leaves the authority's positions as they are.
    const qsizetype query = uri.indexOf(QLatin1Char('?'), end);
    if (query >= 0) {
        const qsizetype fragment = uri.indexOf(QLatin1Char('#'), query);
        const qsizetype queryEnd = fragment < 0 ? uri.size() : fragment;
        QStringList kept;
        // Each password= item of the query is taken out and decoded; the other items keep their
        // order, and the "?" is dropped when none is left.
        for (const QString& item : uri.mid(query + 1, queryEnd - query - 1).split(QLatin1Char('&'))) {
            if (item.startsWith(QLatin1String("password=")))
                password = QUrl::fromPercentEncoding(item.mid(9).toUtf8());
            else
                kept.append(item);
        }
        result = uri.left(query) + (kept.isEmpty() ? QString() : QLatin1Char('?') + kept.join(QLatin1Char('&')))
                 + uri.mid(queryEnd);
    }
    // The last "@" inside the authority ends the user part, and a colon between start and it
    // begins the password, so in u:p@h:5432 only ":p" is removed; the port's colon, after the "@",
    // is never taken.
    const qsizetype at = uri.lastIndexOf(QLatin1Char('@'), end - 1);
    if (at >= start) {
        const qsizetype colon = uri.indexOf(QLatin1Char(':'), start);
        if (colon >= 0 && colon < at) {
            // A password in the query wins over one in the user part, as libpq reads them.
            if (password.isEmpty())
                password = QUrl::fromPercentEncoding(uri.mid(colon + 1, at - colon - 1).toUtf8());
            result.remove(colon, at - colon);
        }
    }
    return result;
}

// key = value pairs; a value is a word or a single-quoted text with "\" escapes.
QString KeyValueWithoutPassword(const QString& text, QString& password)
{
    QString result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Whitespace separates pairs, and blanks are allowed on both sides of "=".
    auto blank = [&](qsizetype at) { return at < n && text[at].isSpace(); };
    while (i < n) {
        const qsizetype pairStart = i;
        while (blank(i))
            ++i;
        const qsizetype keyStart = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('='))
            ++i;
        const QString key = text.mid(keyStart, i - keyStart);
        while (blank(i))
            ++i;
        if (i >= n || text[i] != QLatin1Char('=')) {
            result += text.mid(pairStart, i - pairStart);  // not a pair: kept for libpq to refuse
            continue;
        }
        ++i;
        while (blank(i))
            ++i;
        QString value;
        // In a quoted value a backslash takes the next character as it is, so 'a\'b' is a'b; an
        // unclosed quote runs to the end of the text.
        if (i < n && text[i] == QLatin1Char('\'')) {
            for (++i; i < n && text[i] != QLatin1Char('\''); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i];
            }
            if (i < n)
                ++i;  // the closing quote
        } else {
            // An unquoted value ends at the first blank; backslash escapes apply here too.
            for (; i < n && !text[i].isSpace(); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += text[i];
            }
        }
        // Only the password pair is dropped; each other pair is copied with its leading blanks, so
        // "host=h password=x user=u" becomes "host=h user=u" after trimming.
        if (key == QLatin1String("password"))
            password = value;
        else
            result += text.mid(pairStart, i - pairStart);
    }
    return result.trimmed();
}

}  // namespace

// password may be null when only the cleaned text is wanted; found stays empty when the text gives
// none.
QString PgConnInfoWithoutPassword(const QString& text, QString* password)
{
    QString found;
    const QString result = IsUri(text) ? UriWithoutPassword(text, found) : KeyValueWithoutPassword(text, found);
    if (password)
        *password = found;
    return result;
}

QString TPgConnectParams::Describe() const
{
    // Where the connection goes, for messages: the host, else the PGHOST environment value, else
    // the URI or key=value text without its password, else localhost.
    QString where = Host.isEmpty() ? QString::fromUtf8(qgetenv("PGHOST")) : Host;
    if (where.isEmpty())
        where = Uri.isEmpty() ? QStringLiteral("localhost") : PgConnInfoWithoutPassword(Uri);
    // Port and database are added only when set: h, 5432 and db give h:5432/db.
    if (Port > 0)
        where += QLatin1Char(':') + QString::number(Port);
    if (!Database.isEmpty())
        where += QLatin1Char('/') + Database;
    return where;
}

TPgConnectFault TPgDatabase::FaultOf(const QString& m)
{
    // Told apart by the words of the messages; the order matters, since the specific password
    // texts are looked for before the general "authentication failed".
    if (m.contains(QLatin1String("could not translate host name")))
        return TPgConnectFault::HostUnknown;
    if (m.contains(QLatin1String("Connection refused")) || m.contains(QLatin1String("No such file or directory")))
        return TPgConnectFault::Refused;
    if (m.contains(QLatin1String("password authentication failed")) || m.contains(QLatin1String("no password supplied"))
        || m.contains(QLatin1String("authentication failed")))
        return TPgConnectFault::Authentication;
    // Both parts must appear: a quoted database name and the words "does not exist".
    if (m.contains(QLatin1String("database \"")) && m.contains(QLatin1String("does not exist")))
        return TPgConnectFault::DatabaseMissing;
    return TPgConnectFault::Other;
}

TPgDatabase::TPgDatabase(const TPgConnectParams& params)
{
    // Key and value arrays: no quoting of values is needed, whatever they hold.
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    // Empty values are not passed at all, so libpq falls back to its defaults and environment for
    // them.
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            keys.emplace_back(key);
            values.push_back(value.toUtf8());
        }
    };
    // The URI or key=value text goes in as the first dbname, the only one libpq expands.
    add("dbname", params.Uri);
    add("host", params.Host);
    add("port", params.Port > 0 ? QString::number(params.Port) : QString());
    // After the URI: a field given besides it wins.
    add("dbname", params.Database);
    add("user", params.Username);
    add("password", params.Password);
    add("client_encoding", QStringLiteral("UTF8"));
    add("application_name", QStringLiteral("Ambertide"));
    std::vector<const char*> k;
    std::vector<const char*> v;
    // Pointers into keys and values are taken only after all adds, so no later push moves them;
    // both arrays end in nullptr as PQconnectdbParams requires.
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname = 1: the first dbname may be a URI or a key=value string.
    FConn = PQconnectdbParams(k.data(), v.data(), 1);
    // A null connection object means libpq could not allocate one.
    if (!FConn)
        throw Exception(QStringLiteral("Cannot connect to PostgreSQL: out of memory."));
    // The failed connection object is still freed with PQfinish before throwing; the message names
    // the place, a cause read from the text, and the text itself.
    if (PQstatus(FConn) != CONNECTION_OK) {
        const QString text = ErrorText(FConn);
        PQfinish(FConn);
        FConn = nullptr;
        throw Exception(QStringLiteral("Cannot connect to PostgreSQL at %1: %2. (%3)")
                            .arg(params.Describe(), CauseText(FaultOf(text)), text));
    }
    // A throwing constructor runs no destructor, so the connection is closed here before the error
    // goes on.
    try {
        if (params.LockTimeoutSeconds > 0)
            Exec(QStringLiteral("set lock_timeout = '%1s'").arg(params.LockTimeoutSeconds));
    } catch (...) {
        PQfinish(FConn);
        FConn = nullptr;
        throw;
    }
    // The cancel object is made once; the interrupter's callback may run on another thread while a
    // statement waits.
    FCancel = PQgetCancel(FConn);
    if (FCancel)
        FInterrupter = std::make_unique<TStopSignal::TInterrupter>([cancel = FCancel] {
            // Safe from another thread; a cancel of an idle session does nothing.
            char message[256];
            PQcancel(cancel, message, sizeof message);
        });
}

TPgDatabase::~TPgDatabase()
{
    // The interrupter goes first, so no cancel can use FCancel after it is freed.
    FInterrupter.reset();
    if (FCancel)
        PQfreeCancel(FCancel);
    if (FConn)
        PQfinish(FConn);
}

QString TPgDatabase::DatabaseName() const
{
    return QString::fromUtf8(PQdb(FConn));
}

QString TPgDatabase::ServerVersion() const
{
    const char* v = PQparameterStatus(FConn, "server_version");
    return v ? QString::fromUtf8(v) : QString();
}

void TPgDatabase::Raise(const QString& context) const
{
    // Without a result the connection itself failed (or a cancel ended a COPY).
    throw EPgServerFault(context + QStringLiteral(": ") + ErrorText(FConn), QString());
}

void TPgDatabase::Throw(const EPgError& error)
{
    // The first two characters of an SQLSTATE are its class: 08 connection, 53 resources, 57
    // operator intervention, 58 system, XX internal. These, no code and a lock timeout become
    // EPgServerFault; any other code is rethrown as the statement's own error.
    const QString& state = error.SqlState();
    const QString group = state.left(2);
    // No code at all: the connection failed, not the statement.
    if (state.isEmpty() || state == PgLockNotAvailable || group == QLatin1String("08") || group == QLatin1String("53")
        || group == QLatin1String("57") || group == QLatin1String("58") || group == QLatin1String("XX"))
        throw EPgServerFault(error.Message(), state);
    throw error;
}

QString TPgDatabase::TableOfStatement(const QString& sql)
{
    // Finds the first table after a statement keyword or FROM, plain or double-quoted, with an
    // optional schema: "update s.t set x = 1" gives s.t. Used only to name a locked table.
    static const QRegularExpression KTable(
        QStringLiteral("\\b(?:copy|insert\\s+into|update|delete\\s+from|truncate(?:\\s+table)?|alter\\s+table|"
                       "lock(?:\\s+table)?|from)\\s+((?:\"(?:[^\"]|\"\")*\"|[\\w$]+)(?:\\.(?:\"(?:[^\"]|\"\")*\"|[\\w$]+))?)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = KTable.match(sql);
    return m.hasMatch() ? m.captured(1) : QString();
}

EPgError TPgDatabase::ErrorOf(const pg_result* result, const QString& context, const QString& sql) const
{
    QString message;
    QString state;
    if (result) {
        // The primary message and, on its own line, the detail; without a result or a message the
        // connection's text is used.
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        const QString detail = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty())
            message += QLatin1Char('\n') + detail;
    }
    if (message.isEmpty())
        message = ErrorText(FConn);
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    // The server does not say which lock it waited for: the statement does.
    if (state == PgLockNotAvailable) {
        const QString table = TableOfStatement(sql);
        message = (table.isEmpty() ? QStringLiteral("A table is locked by another session")
                                   : QStringLiteral("Table %1 is locked by another session").arg(table))
                  + QStringLiteral(": ") + message;
    }
    return EPgError(message, state);
}

long long TPgDatabase::Exec(const QString& sql)
{
    // A failure goes through RaiseResult with the SQL, so a lock timeout can name its table.
    TResult r(PQexec(FConn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        RaiseResult(r.get(), QStringLiteral("PostgreSQL refused the statement"), sql);
    // PQcmdTuples gives "" for commands that count no rows, and that is 0.
    const char* n = PQcmdTuples(r.get());
    return n && *n ? QByteArray(n).toLongLong() : 0;
}

std::vector<QStringList> TPgDatabase::Rows(const QString& sql, const QStringList& params)
{
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    // Reserved up front so texts never reallocates while pointers into it are taken.
    texts.reserve(size_t(params.size()));
    for (const QString& p : params) {
        texts.push_back(p.toUtf8());
        // A null QString becomes a null pointer, which libpq sends as SQL NULL; an empty but
        // non-null one is the empty text.
        values.push_back(p.isNull() ? nullptr : texts.back().constData());
    }
    // All parameters go as text with their types left to the server, and the result comes back as
    // text (format 0).
    TResult r(PQexecParams(FConn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                           nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        RaiseResult(r.get(), QStringLiteral("PostgreSQL refused the query"), sql);
    std::vector<QStringList> rows;
    const int n = PQntuples(r.get());
    const int columns = PQnfields(r.get());
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row.append(PQgetisnull(r.get(), i, c) ? QString() : QString::fromUtf8(PQgetvalue(r.get(), i, c)));
        rows.push_back(std::move(row));
    }
    return rows;
}

long long TPgDatabase::Copy(const QString& copySql, const QByteArray& rows)
{
    // The three steps in their required order: the COPY statement, the data, then the end and its
    // results.
    BeginCopy(copySql);
    PutCopyData(rows.constData(), rows.size());
    return EndCopy();
}

void TPgDatabase::BeginCopy(const QString& copySql)
{
    TResult start(PQexec(FConn, copySql.toUtf8().constData()));
    // Only PGRES_COPY_IN lets data follow; any other status is the statement's refusal.
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        RaiseResult(start.get(), QStringLiteral("PostgreSQL refused the copy"), copySql);
}

void TPgDatabase::PutCopyData(const char* data, qsizetype size)
{
    // libpq takes an int: a huge block goes in parts.
    constexpr qsizetype Part = 1 << 30;
    // A block of 2.5 GiB goes as three calls of 1, 1 and 0.5 GiB; size 0 makes none.
    for (qsizetype done = 0; done < size; done += Part)
        if (PQputCopyData(FConn, data + done, int(std::min(Part, size - done))) != 1)
            Raise(QStringLiteral("The rows did not reach PostgreSQL"));
}

long long TPgDatabase::EndCopy()
{
    // After the end every result is read until PQgetResult gives null, which libpq needs before
    // the connection takes another command.
    if (PQputCopyEnd(FConn, nullptr) != 1)
        Raise(QStringLiteral("The rows did not reach PostgreSQL"));
    long long stored = 0;
    std::optional<EPgError> failure;
    // Only the first failure is kept; a COMMAND_OK result carries the count of stored rows.
    while (PGresult* raw = PQgetResult(FConn)) {
        TResult r(raw);
        if (PQresultStatus(raw) == PGRES_COMMAND_OK) {
            const char* n = PQcmdTuples(raw);
            stored = n && *n ? QByteArray(n).toLongLong() : 0;
        } else if (!failure) {
            // The context names the line: "COPY t, line 7, column c: ...".
            static const QRegularExpression KLine(QStringLiteral("^COPY [^\\n]*?, line (\\d+)"));
            const QRegularExpressionMatch line = KLine.match(QString::fromUtf8(PQresultErrorField(raw, PG_DIAG_CONTEXT)));
            // The line number from the context goes with the error, 0 when the context names none.
            failure.emplace(QStringLiteral("PostgreSQL refused the copied rows: ")
                                + QString::fromUtf8(PQresultErrorMessage(raw)).trimmed(),
                            QString::fromUtf8(PQresultErrorField(raw, PG_DIAG_SQLSTATE)),
                            line.hasMatch() ? line.captured(1).toInt() : 0);
        }
    }
    // Thrown only after the results are drained, and through Throw, so a connection fault is still
    // told apart from a row error.
    if (failure)
        Throw(*failure);
    return stored;
}

void TPgDatabase::CancelCopy()
{
    // A non-null message makes the server fail the COPY; every result that follows is read and
    // freed so the connection can take the next command.
    PQputCopyEnd(FConn, "cancelled");
    // The server's answer is the refusal asked for.
    while (PGresult* raw = PQgetResult(FConn))
        PQclear(raw);
}
