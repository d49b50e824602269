// SPDX-License-Identifier: MIT
#include "PgWindowsFixture.h"

#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UStringList.h"

#include <QCoreApplication>

TStringList TPgWindowsFixture::LogonParams(const QString& database)
{
    // AMBERTIDE_PG_DIR is pasted next to a string literal, so it must expand to one; the database
    // name is the only part that varies.
    return TStringList({QStringLiteral("pg_host=" AMBERTIDE_PG_DIR), QStringLiteral("pg_database=") + database,
                        QStringLiteral("pg_username=ambertide"), QStringLiteral("pg_password=ambertide")});
}

void TPgWindowsFixture::SetUp()
{
    TMainFixture::SetUp();
    static int count = 0;
    // The process id and a per-process counter keep names apart across tests and runs, e.g.
    // uipg_4242_1 and then uipg_4242_2.
    Database = QStringLiteral("uipg_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
    FAdmin.SetProviderName(QStringLiteral("PostgreSQL"));
    FAdmin.SetServer(QStringLiteral(AMBERTIDE_PG_DIR));
    FAdmin.SetDatabase(QStringLiteral("postgres"));
    FAdmin.SetUsername(QStringLiteral("ambertide"));
    FAdmin.SetPassword(QStringLiteral("ambertide"));
    // The admin connection uses the "postgres" database because a database cannot be created or
    // dropped from a connection to itself.
    FAdmin.Open();
    FAdmin.ExecSQL(QStringLiteral("create database ") + Database);
    Target = TDBGlobalStore::TargetDBObjectFactory();
    Target->GetLogon().Disconnect();
    Target->SetDBType(QStringLiteral("Postgres"));
    ASSERT_TRUE(Target->GetLogon().LogonFromParams(LogonParams(Database)));
}

void TPgWindowsFixture::TearDown()
{
    Target->GetLogon().Disconnect();
    // Back to Access so later tests of the base fixture see their usual target kind.
    Target->SetDBType(QStringLiteral("Access"));
    // The target is disconnected first; "with (force)" drops the database even if sessions are
    // still open on it.
    FAdmin.ExecSQL(QStringLiteral("drop database if exists ") + Database + QStringLiteral(" with (force)"));
    FAdmin.Close();
    TMainFixture::TearDown();
}

int TPgWindowsFixture::Exec(const QString& sql)
{
    return Target->Connection().ExecSQL(sql);
}
