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

TEST(PostgresLogonOption, IsCreatedByItsUnitName)
{
    RegisterDBConnClasses();
    EXPECT_TRUE(TRttiUtil::IsRegistered(QStringLiteral("UPostgresDBLogonOption.TPostgresDBLogonOption")));
}

}  // namespace
