// SPDX-License-Identifier: MIT
#pragma once
// A fresh database on the test server, open on a connection of the
// PostgreSQL provider, dropped again after the test.

#include "DacTestUtil.h"
#include "UPgDatabase.h"

#include <QCoreApplication>

// The server of the test fixture: a socket in this folder, the superuser
// "ambertide" with the password "ambertide".
inline void SetTestServer(TUniConnection& connection, const QString& database)
{
    connection.SetProviderName(QStringLiteral("PostgreSQL"));
    connection.SetServer(QStringLiteral(AMBERTIDE_PG_DIR));
    connection.SetDatabase(database);
    connection.SetUsername(QStringLiteral("ambertide"));
    connection.SetPassword(QStringLiteral("ambertide"));
}

class PgDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int count = 0;
        Name = QStringLiteral("uni_%1_%2").arg(QCoreApplication::applicationPid()).arg(++count);
        Admin().ExecSQL(QStringLiteral("create database ") + Name);
        SetTestServer(Connection, Name);
        Connection.Open();
    }
    void TearDown() override
    {
        Connection.Close();
        Admin().ExecSQL(QStringLiteral("drop database if exists ") + Name + QStringLiteral(" with (force)"));
    }

    TUniConnection& Admin()
    {
        if (!FAdmin.Connected()) {
            SetTestServer(FAdmin, QStringLiteral("postgres"));
            FAdmin.Open();
        }
        return FAdmin;
    }

    int Exec(const QString& sql) { return Connection.ExecSQL(sql); }

    QStringList Rows(const QString& sql) { return QueryRows(Connection, sql); }

    QString Name;
    TUniConnection Connection;

private:
    TUniConnection FAdmin;
};
