// SPDX-License-Identifier: MIT
#include "UPgDatabase.h"

#include "UException.h"

#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <libpq-fe.h>

namespace {

struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultDeleter>;

QString ErrorText(const pg_conn* conn)
{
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

// A URI or key=value text without its password: messages and the log show it.
QString WithoutPassword(const QString& uri)
{
    static const QRegularExpression KUri(QStringLiteral("^(postgres(?:ql)?://[^:@/?]*):[^@/?]*@"));
    // "password=x" of a key=value text or of a URI's query.
    static const QRegularExpression KKeyValue(QStringLiteral("password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|[^\\s&]*)"));
    QString text = uri;
    text.replace(KUri, QStringLiteral("\\1@"));
    text.replace(KKeyValue, QStringLiteral("password=..."));
    return text;
}

}  // namespace

QString TPgConnectParams::Describe() const
{
    QString where = Host.isEmpty() ? QString::fromUtf8(qgetenv("PGHOST")) : Host;
    if (where.isEmpty())
        where = Uri.isEmpty() ? QStringLiteral("localhost") : WithoutPassword(Uri);
    if (Port > 0)
        where += QLatin1Char(':') + QString::number(Port);
    if (!Database.isEmpty())
        where += QLatin1Char('/') + Database;
    return where;
}

TPgConnectFault TPgDatabase::FaultOf(const QString& m)
{
    if (m.contains(QLatin1String("could not translate host name")))
        return TPgConnectFault::HostUnknown;
    if (m.contains(QLatin1String("Connection refused")) || m.contains(QLatin1String("No such file or directory")))
        return TPgConnectFault::Refused;
    if (m.contains(QLatin1String("password authentication failed")) || m.contains(QLatin1String("no password supplied"))
        || m.contains(QLatin1String("authentication failed")))
        return TPgConnectFault::Authentication;
    if (m.contains(QLatin1String("database \"")) && m.contains(QLatin1String("does not exist")))
        return TPgConnectFault::DatabaseMissing;
    return TPgConnectFault::Other;
}

TPgDatabase::TPgDatabase(const TPgConnectParams& params)
{
    // Key and value arrays: no quoting of values is needed, whatever they hold.
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) {
            keys.emplace_back(key);
            values.push_back(value.toUtf8());
        }
    };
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
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    k.push_back(nullptr);
    v.push_back(nullptr);
    // expand_dbname = 1: the first dbname may be a URI or a key=value string.
    FConn = PQconnectdbParams(k.data(), v.data(), 1);
    if (!FConn)
        throw Exception(QStringLiteral("Cannot connect to PostgreSQL: out of memory."));
    if (PQstatus(FConn) != CONNECTION_OK) {
        const QString text = ErrorText(FConn);
        PQfinish(FConn);
        FConn = nullptr;
        throw Exception(QStringLiteral("Cannot connect to PostgreSQL at %1: %2. (%3)")
                            .arg(params.Describe(), CauseText(FaultOf(text)), text));
    }
}

TPgDatabase::~TPgDatabase()
{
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
    throw Exception(context + QStringLiteral(": ") + ErrorText(FConn));
}

EPgError TPgDatabase::ErrorOf(const pg_result* result, const QString& context) const
{
    QString message;
    QString state;
    if (result) {
        message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
        state = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_SQLSTATE));
        const QString detail = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL));
        if (!detail.isEmpty())
            message += QLatin1Char('\n') + detail;
    }
    if (message.isEmpty())
        message = ErrorText(FConn);
    return EPgError(context.isEmpty() ? message : context + QStringLiteral(": ") + message, state);
}

long long TPgDatabase::Exec(const QString& sql)
{
    TResult r(PQexec(FConn, sql.toUtf8().constData()));
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        RaiseResult(r.get(), QStringLiteral("PostgreSQL refused the statement"));
    const char* n = PQcmdTuples(r.get());
    return n && *n ? QByteArray(n).toLongLong() : 0;
}

std::vector<QStringList> TPgDatabase::Rows(const QString& sql, const QStringList& params)
{
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    texts.reserve(size_t(params.size()));
    for (const QString& p : params) {
        texts.push_back(p.toUtf8());
        values.push_back(p.isNull() ? nullptr : texts.back().constData());
    }
    TResult r(PQexecParams(FConn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                           nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        RaiseResult(r.get(), QStringLiteral("PostgreSQL refused the query"));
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
    BeginCopy(copySql);
    PutCopyData(rows.constData(), rows.size());
    return EndCopy();
}

void TPgDatabase::BeginCopy(const QString& copySql)
{
    TResult start(PQexec(FConn, copySql.toUtf8().constData()));
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        Raise(QStringLiteral("PostgreSQL refused the copy"));
}

void TPgDatabase::PutCopyData(const char* data, qsizetype size)
{
    // libpq takes an int: a huge block goes in parts.
    constexpr qsizetype Part = 1 << 30;
    for (qsizetype done = 0; done < size; done += Part)
        if (PQputCopyData(FConn, data + done, int(std::min(Part, size - done))) != 1)
            Raise(QStringLiteral("The rows did not reach PostgreSQL"));
}

long long TPgDatabase::EndCopy()
{
    if (PQputCopyEnd(FConn, nullptr) != 1)
        Raise(QStringLiteral("The rows did not reach PostgreSQL"));
    long long stored = 0;
    std::optional<EPgError> failure;
    while (PGresult* raw = PQgetResult(FConn)) {
        TResult r(raw);
        if (PQresultStatus(raw) == PGRES_COMMAND_OK) {
            const char* n = PQcmdTuples(raw);
            stored = n && *n ? QByteArray(n).toLongLong() : 0;
        } else if (!failure) {
            // The context names the line: "COPY t, line 7, column c: ...".
            static const QRegularExpression KLine(QStringLiteral("^COPY [^\\n]*?, line (\\d+)"));
            const QRegularExpressionMatch line = KLine.match(QString::fromUtf8(PQresultErrorField(raw, PG_DIAG_CONTEXT)));
            failure.emplace(QStringLiteral("PostgreSQL refused the copied rows: ")
                                + QString::fromUtf8(PQresultErrorMessage(raw)).trimmed(),
                            QString::fromUtf8(PQresultErrorField(raw, PG_DIAG_SQLSTATE)),
                            line.hasMatch() ? line.captured(1).toInt() : 0);
        }
    }
    if (failure)
        throw *failure;
    return stored;
}

void TPgDatabase::CancelCopy()
{
    PQputCopyEnd(FConn, "cancelled");
    // The server's answer is the refusal asked for.
    while (PGresult* raw = PQgetResult(FConn))
        PQclear(raw);
}
