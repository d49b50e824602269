// SPDX-License-Identifier: MIT
#pragma once
// A schema of its own on the test server per test, a connection of the
// program to it, and the dictionary on that connection.

#include "PgTestSchema.h"
#include "TestUtil.h"
#include "UDBOutClasses.h"
#include "UException.h"
#include "UPostgresDBDictionary.h"
#include "UTableStruct.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>

class TPgOutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterDBOutClasses();
        const TPgConnectParams server = PgTestServer();
        FConnection.SetProviderName(QStringLiteral("PostgreSQL"));
        FConnection.SetServer(server.Host);
        FConnection.SetDatabase(server.Database);
        FConnection.SetUsername(server.Username);
        FConnection.SetPassword(server.Password);
        FConnection.Open();
        FDictionary.SetConnection(&FConnection);
    }

    // The table's name in the test's schema, quoted.
    QString Table(const QString& name) const
    {
        return QStringLiteral("\"%1\".\"%2\"").arg(FSchema.Name(), name);
    }
    void Exec(const QString& sql) { FSchema.Db().Exec(sql); }

    // The committed rows, as another session sees them: values joined by
    // "|", NULL shown as "<null>".
    QStringList Rows(const QString& sql)
    {
        QStringList rows;
        for (const QStringList& row : FSchema.Db().Rows(sql)) {
            QStringList values;
            for (const QString& v : row)
                values.append(v.isNull() ? QStringLiteral("<null>") : v);
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    }
    int Count(const QString& table)
    {
        return FSchema.Value(QStringLiteral("select count(*) from ") + Table(table)).toInt();
    }

    // The destination structure as the destination options prepare it.
    void Bind(TDBTableStruct& ts, const QString& table, const QString& loadType = QStringLiteral("Append"),
              const QString& updateKey = QString())
    {
        ts.Clear();
        ts.SetSource(QStringLiteral("Postgres"), &FDictionary, &FConnection);
        ts.Schema = FSchema.Name();
        ts.TableName = table;
        ts.LoadType = LoadTypeOf(loadType);
        ts.UpdateKey = updateKey;
        ts.FillStruct();
    }

    TPgTestSchema FSchema{QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()).toLower()};
    TUniConnection FConnection;
    TPostgresDBDictionary FDictionary;
};
