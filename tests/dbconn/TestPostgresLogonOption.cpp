// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UException.h"
#include "UMyIniFile.h"
#include "UPostgresDBLogonOption.h"
#include "URegistry.h"
#include "URttiUtil.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TStringList Params(const QStringList& pairs)
{
    TStringList list;
    for (const QString& p : pairs)
        list.Add(p);
    return list;
}

TEST(PostgresLogonOption, CommandLineParametersAndTheirBatchText)
{
    const struct {
        const char* name;
        QStringList params;
        const char* server;
        int port;
        const char* database;
        const char* username;
        const char* uri;
        const char* paramsText;
    } cases[] = {
        {"every field", {"pg_host=db.example", "pg_port=6543", "pg_database=sales", "pg_username=ann", "pg_password=p w"},
         "db.example", 6543, "sales", "ann", "",
         " pg_host=\"db.example\" pg_port=\"6543\" pg_database=\"sales\" pg_username=\"ann\" pg_password=\"p w\""},
        {"a URI", {"postgres=postgresql://ann@db.example/sales"}, "", 0, "", "", "postgresql://ann@db.example/sales",
         " pg_host=\"\" pg_port=\"\" pg_database=\"\" pg_username=\"\" pg_password=\"\""
         " postgres=\"postgresql://ann@db.example/sales\""},
        {"nothing: libpq's environment decides", {}, "", 0, "", "", "",
         " pg_host=\"\" pg_port=\"\" pg_database=\"\" pg_username=\"\" pg_password=\"\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TPostgresDBLogonOption option;
        option.LoadFromParams(Params(c.params));
        EXPECT_EQ(option.Server, QString::fromLatin1(c.server));
        EXPECT_EQ(option.Port, c.port);
        EXPECT_EQ(option.Database, QString::fromLatin1(c.database));
        EXPECT_EQ(option.Username, QString::fromLatin1(c.username));
        EXPECT_EQ(option.Uri, QString::fromLatin1(c.uri));
        EXPECT_EQ(option.GetParamsText(), QString::fromLatin1(c.paramsText));
        EXPECT_TRUE(option.Validate());
    }
    for (const char* port : {"x", "0", "70000"}) {
        TPostgresDBLogonOption option;
        try {
            option.LoadFromParams(Params({QStringLiteral("pg_port=") + QLatin1String(port)}));
            ADD_FAILURE() << port;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("pg_port=%1 is no port number.").arg(QLatin1String(port)));
        }
    }
}

TEST(PostgresLogonOption, SessionSectionRegistryAndConnectionKeepTheFields)
{
    TTestDir dir;
    const QString savedStore = TRegistry::StoreFile();
    TRegistry::SetStoreFile(dir.File(QStringLiteral("registry.ini")));
    TPostgresDBLogonOption option;
    option.Server = QStringLiteral("db.example");
    option.Port = 6543;
    option.Database = QStringLiteral("sales");
    option.Username = QStringLiteral("ann");
    option.Password = QStringLiteral("s3cret");
    option.SavePassword = true;
    const auto same = [&](const TPostgresDBLogonOption& other) {
        EXPECT_EQ(other.Server, option.Server);
        EXPECT_EQ(other.Port, option.Port);
        EXPECT_EQ(other.Database, option.Database);
        EXPECT_EQ(other.Username, option.Username);
        EXPECT_EQ(other.Password, option.Password);
    };
    {
        SCOPED_TRACE("session file");
        TIniFile ini(dir.File(QStringLiteral("s.jif")));
        option.SaveToIni(ini, QStringLiteral("TargetDB"));
        ini.UpdateFile();
        TPostgresDBLogonOption loaded;
        loaded.LoadFromIni(TIniFile(dir.File(QStringLiteral("s.jif"))), QStringLiteral("TargetDB"));
        same(loaded);
        EXPECT_FALSE(ReadFileText(dir.File(QStringLiteral("s.jif"))).contains(QStringLiteral("s3cret")));
    }
    {
        SCOPED_TRACE("registry");
        EXPECT_EQ(option.GetRegistryKey(), QStringLiteral("Software\\Corvella\\PostgresList"));
        option.SaveToRegistry(QStringLiteral("ann@db.example:6543:sales"));
        TPostgresDBLogonOption loaded;
        loaded.LoadFromRegistry(QStringLiteral("ann@db.example:6543:sales"));
        same(loaded);
        EXPECT_FALSE(ReadFileText(TRegistry::StoreFile()).contains(QStringLiteral("s3cret")));
    }
    {
        SCOPED_TRACE("connection");
        TUniConnection connection;
        option.ApplyToConnection(connection);
        TPostgresDBLogonOption loaded;
        loaded.ReadFromConnection(connection);
        same(loaded);
        EXPECT_EQ(option.GetConnectionKey(connection), QStringLiteral("ann@db.example:6543:sales"));
    }
    TRegistry::SetStoreFile(savedStore);
}

// A password written into the address leaves it: the option keeps the
// address without it and the password apart, so that no session, batch file,
// log or settings file holds it in clear.
TEST(PostgresLogonOption, APasswordInTheAddressIsTakenOutOfIt)
{
    const struct {
        const char* uri;
        const char* password;  // pg_password=, or none
        const char* kept;
        const char* taken;
    } cases[] = {
        {"postgresql://ann:s3cret@db.example:6543/sales?sslmode=require", nullptr,
         "postgresql://ann@db.example:6543/sales?sslmode=require", "s3cret"},
        {"postgres://ann:p%40ss%3Aw@/sales?host=/run/pg", nullptr, "postgres://ann@/sales?host=/run/pg", "p@ss:w"},
        {"postgresql:///sales?host=/run/pg&password=s3cret&user=ann", nullptr, "postgresql:///sales?host=/run/pg&user=ann",
         "s3cret"},
        {"postgresql://ann:old@db/sales", "given", "postgresql://ann@db/sales", "given"},
        {"host=db.example password='s e\\'cret' dbname=sales", nullptr, "host=db.example dbname=sales", "s e'cret"},
        {"postgresql://ann@db.example/sales", nullptr, "postgresql://ann@db.example/sales", ""},
    };
    TTestDir dir;
    const QString savedStore = TRegistry::StoreFile();
    TRegistry::SetStoreFile(dir.File(QStringLiteral("registry.ini")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        QStringList params{QStringLiteral("postgres=") + QLatin1String(c.uri)};
        if (c.password)
            params.append(QStringLiteral("pg_password=") + QLatin1String(c.password));
        TPostgresDBLogonOption option;
        option.LoadFromParams(Params(params));
        EXPECT_EQ(option.Uri, QLatin1String(c.kept));
        EXPECT_EQ(option.Password, QLatin1String(c.taken));
        if (option.Password.isEmpty())
            continue;
        const QString session = dir.File(QStringLiteral("s.jif"));
        QFile::remove(session);
        {
            TIniFile ini(session);
            option.SaveToIni(ini, QStringLiteral("TargetDB"));
        }
        option.SavePassword = true;
        option.SaveToRegistry(QStringLiteral("k"));
        for (const QString& file : {session, TRegistry::StoreFile()})
            EXPECT_FALSE(ReadFileText(file).contains(option.Password)) << file.toStdString();
        TPostgresDBLogonOption loaded;
        loaded.LoadFromIni(TIniFile(session), QStringLiteral("TargetDB"));
        EXPECT_EQ(loaded.Uri, option.Uri);
        EXPECT_EQ(loaded.Password, option.Password);
    }
    TRegistry::SetStoreFile(savedStore);
}

TEST(PostgresLogonOption, IsCreatedByItsUnitName)
{
    RegisterDBConnClasses();
    EXPECT_TRUE(TRttiUtil::IsRegistered(QStringLiteral("UPostgresDBLogonOption.TPostgresDBLogonOption")));
}

}  // namespace
