// SPDX-License-Identifier: MIT
#include "UDBTypeNames.h"

#include "UDBKinds.h"

namespace {

// The family's other kinds, which this program registers no descriptor for:
// their names still build the class names a missing class is reported by.
struct TOtherKind { const char* part; const char* type; const char* provider; };
// Tried in this order, by containment, and only after no registered kind answered.
const TOtherKind OtherKinds[] = {
    {"sql server", "MsSql", "SQL Server"}, {"mysql", "Mysql", "MySQL"}, {"sqlite", "Sqlite", "SQLite"},
    {"dbf", "DBF", "DBF"},
};

}  // namespace

QString NormalizeDBType(const QString& dbType)
{
    if (const TDBKind* kind = FindDBKind(dbType))
        return kind->Type;
    // A name holding "sql server", such as "Microsoft SQL Server", becomes "MsSql".
    for (const TOtherKind& other : OtherKinds)
        if (dbType.contains(QLatin1String(other.part), Qt::CaseInsensitive))
            return QLatin1String(other.type);
    return dbType;
}

QString DBProviderName(const QString& normalizedType)
{
    if (const TDBKind* kind = FindDBKind(normalizedType))
        return kind->ProviderName;
    // Here the type must match exactly, letter case included, so the name should already be
    // normalised: "mssql" falls through and comes back unchanged.
    for (const TOtherKind& other : OtherKinds)
        if (normalizedType == QLatin1String(other.type))
            return QLatin1String(other.provider);
    return normalizedType;
}

// For "postgresql" and DBRoles::DBHelper, the caption answers, the type is "Postgres", and the
// result is "UPostgresDBHelper.TPostgresDBHelper".
QString DBClassName(const QString& dbType, const QString& role)
{
    const QString name = NormalizeDBType(dbType) + role;
    return QLatin1Char('U') + name + QStringLiteral(".T") + name;
}

QString DBProviderClassName(const QString& dbType)
{
    // "SQL Server" -> "SQLServerUniProvider.TSQLServerUniProvider".
    const QString part = DBProviderName(NormalizeDBType(dbType)).remove(QLatin1Char(' '));
    return part + QStringLiteral("UniProvider.T") + part + QStringLiteral("UniProvider");
}

// For ("bob", "db1", 5432, "sales") the text is "bob@db1:5432:sales"; with only a username it is
// "bob@".
QString ComposeConnectionText(const QString& username, const QString& server, int port, const QString& database)
{
    QString text;
    if (!username.isEmpty())
        text += username + QLatin1Char('@');
    if (!server.isEmpty())
        text += server + QLatin1Char(':');
    if (port > 0)
        text += QString::number(port) + QLatin1Char(':');
    text += database;
    // Only an empty database leaves a trailing colon: "bob@db1:5432:" becomes "bob@db1:5432". All
    // parts empty give "".
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}
