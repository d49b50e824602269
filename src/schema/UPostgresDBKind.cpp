// SPDX-License-Identifier: MIT
#include "UPostgresDBKind.h"

namespace {

TCmdLineParamGroup LogonParams()
{
    // There are seven parameters, all of value kind Text. Through LogonParamNames they become the
    // names that select this kind, "postgres" among them.
    const auto text = TParamValueKind::Text;
    return {QStringLiteral("Logon to PostgreSQL (what these leave empty comes from PG* and ~/.pgpass, as for psql)"),
            {{QStringLiteral("pg_host"), QStringLiteral("HOST"),
              QStringLiteral("a host name, an address, or the folder of a Unix socket"), text, {}, {}},
             {QStringLiteral("pg_port"), QStringLiteral("PORT"), QStringLiteral("the server's port (5432 by default)"),
              text, {}, {}},
             {QStringLiteral("pg_database"), QStringLiteral("NAME"), QStringLiteral("the database"), text, {}, {}},
             {QStringLiteral("pg_username"), QStringLiteral("NAME"), QStringLiteral("the user"), text, {}, {}},
             {QStringLiteral("pg_password"), QStringLiteral("TEXT"),
              QStringLiteral("the password; visible to other users here: keep it in ~/.pgpass instead"), text, {}, {}},
             {QStringLiteral("postgres"), QStringLiteral("URI"),
              QStringLiteral("the whole logon as one libpq URI, postgresql://user@host:port/database?options"), text,
              {}, {}},
             {QStringLiteral("pg_lock_timeout"), QStringLiteral("SECONDS"),
              QStringLiteral("how long a statement waits for a table another session holds locked (for ever by "
                             "default)"),
              text, {}, {}}}};
}

// The server's own names, which its table creator passes unchanged.
TStringList TypeMap()
{
    // Keys follow MapType's lookup: lower case, with no "ft". A size that MapType splits off is
    // appended to the type found, so "fmtbcd(20,2)" gives "numeric(20,2)". "unknown" answers kinds
    // absent here, and "bytes" and "blob" both map to bytea.
    return TStringList(QStringList{
        QStringLiteral("integer=integer"),
        QStringLiteral("largeint=bigint"),
        QStringLiteral("fmtbcd=numeric"),
        QStringLiteral("bytes=bytea"),
        QStringLiteral("boolean=boolean"),
        QStringLiteral("string=varchar(255)"),
        QStringLiteral("datetime=timestamp"),
        QStringLiteral("date=date"),
        QStringLiteral("time=time"),
        QStringLiteral("timestamp=timestamp"),
        QStringLiteral("float=double precision"),
        QStringLiteral("blob=bytea"),
        QStringLiteral("widestring=varchar(255)"),
        QStringLiteral("memo=text"),
        QStringLiteral("adt=jsonb"),
        QStringLiteral("unknown=varchar(255)"),
    });
}

}  // namespace

const TDBKind& PostgresDBKind()
{
    // The descriptor is built once, on the first call, and lives to program end, so the returned
    // reference stays valid. The values fill TDBKind in field order: type, caption, provider name,
    // code, URI scheme. The one spelling makes FindDBKind take any name containing "postgres". All
    // four abilities are set, so RequireChildTables lets this kind through.
    static const TDBKind kind{
        QStringLiteral("Postgres"),
        QStringLiteral("PostgreSQL"),
        QStringLiteral("PostgreSQL"),
        QStringLiteral("PG"),
        QStringLiteral("postgresql"),
        // Session files and the family's tools wrote "Postgres", "PostgreSQL" and "postgres".
        {QStringLiteral("postgres")},
        {.ChildTables = true, .Jsonb = true, .Copy = true, .Schemas = true},
        LogonParams(),
        TypeMap(),
    };
    return kind;
}
