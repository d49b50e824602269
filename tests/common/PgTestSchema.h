// SPDX-License-Identifier: MIT
#pragma once
// A schema of its own on the test server (the fixture's socket in
// AMBERTIDE_PG_DIR, user and password "ambertide"), made afresh for one test
// and dropped with everything in it afterwards, so that tests running side by
// side never meet.

#include "UPgDatabase.h"

#include <QString>

#ifndef AMBERTIDE_PG_DIR
#error "a test of the PostgreSQL server needs the fixture's AMBERTIDE_PG_DIR"
#endif

inline TPgConnectParams PgTestServer()
{
    TPgConnectParams p;
    p.Host = QStringLiteral(AMBERTIDE_PG_DIR);
    p.Database = QStringLiteral("postgres");
    p.Username = QStringLiteral("ambertide");
    p.Password = QStringLiteral("ambertide");
    return p;
}

class TPgTestSchema {
public:
    explicit TPgTestSchema(const QString& name) : FName(name), FDb(PgTestServer())
    {
        FDb.Exec(QStringLiteral("drop schema if exists \"%1\" cascade; create schema \"%1\"").arg(FName));
    }
    ~TPgTestSchema()
    {
        try {
            FDb.Exec(QStringLiteral("drop schema if exists \"%1\" cascade").arg(FName));
        } catch (...) {
            // A test that broke the session leaves the schema to the next run.
        }
    }
    const QString& Name() const { return FName; }
    TPgDatabase& Db() { return FDb; }
    // The first value of the first row of a query, or a null text.
    QString Value(const QString& sql)
    {
        const auto rows = FDb.Rows(sql);
        return rows.empty() || rows[0].isEmpty() ? QString() : rows[0][0];
    }

private:
    QString FName;
    TPgDatabase FDb;
};
