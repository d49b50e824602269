// SPDX-License-Identifier: MIT
#include "UDBKinds.h"

#include "UException.h"

namespace {

// A function-local static is built on its first call, so a kind registered from another file's
// static initialiser still finds the list ready.
QList<TDBKind>& Kinds()
{
    static QList<TDBKind> kinds;
    return kinds;
}

// Each own name must match whole, letter case ignored; an own name left empty never answers, so a
// kind without a provider name is found only by its type or caption.
bool Answers(const TDBKind& kind, const QString& name)
{
    for (const QString& own : {kind.Type, kind.Caption, kind.ProviderName})
        if (!own.isEmpty() && own.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Types are compared exactly, letter case kept: a second "Postgres" is dropped, while "postgres"
// would be added. Registration order is the order DBKinds lists and FindDBKind tries.
void RegisterDBKind(const TDBKind& kind)
{
    for (const TDBKind& known : Kinds())
        if (known.Type == kind.Type)
            return;
    Kinds().append(kind);
}

const QList<TDBKind>& DBKinds()
{
    return Kinds();
}

const TDBKind& DefaultDBKind()
{
    if (Kinds().isEmpty())
        throw Exception(QStringLiteral("No kind of database is registered."));
    return Kinds().first();
}

const TDBKind* FindDBKind(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    // Own names first: a caption may hold another kind's spelling.
    for (const TDBKind& kind : Kinds())
        if (Answers(kind, trimmed))
            return &kind;
    // The second pass runs in registration order and the first hit wins: "PostgreSQL 9.6" equals
    // no own name but contains the Postgres spelling "postgres".
    for (const TDBKind& kind : Kinds())
        for (const QString& spelling : kind.Spellings)
            if (trimmed.contains(spelling, Qt::CaseInsensitive))
                return &kind;
    return nullptr;
}

const TDBKind& DBKindOf(const QString& name)
{
    if (const TDBKind* kind = FindDBKind(name))
        return *kind;
    throw Exception(QStringLiteral("No kind of database is called %1.").arg(name));
}

void RequireChildTables(const QString& dbType)
{
    const TDBKind* kind = FindDBKind(dbType);
    if (kind && !kind->Can.ChildTables)
        throw Exception(QStringLiteral("%1 cannot hold child tables: choose arrays=text (one column of JSON) for "
                                       "the arrays.")
                            .arg(kind->Caption));
}

QStringList LogonParamNames(const TDBKind& kind)
{
    QStringList names;
    for (const TCmdLineParam& param : kind.LogonParams.Params) {
        names << param.Name.toLower();
        for (const QString& alias : param.Aliases)
            names << alias.toLower();
    }
    return names;
}

// Each kind's list is rebuilt on every call. " PG_Host " trims and lowers to "pg_host", which is
// among the Postgres names; a name two kinds share goes to the first registered.
const TDBKind* DBKindOfLogonParam(const QString& paramName)
{
    const QString name = paramName.trimmed().toLower();
    for (const TDBKind& kind : Kinds())
        if (LogonParamNames(kind).contains(name))
            return &kind;
    return nullptr;
}
