// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDBTypeNames.h"
#include "USchemaClassInit.h"

#include <gtest/gtest.h>

namespace {

TEST(DBTypeNames, NormalisesByContainmentInOrder)
{
    RegisterSchemaClasses();
    struct TRow { const char* given; const char* type; const char* provider; };
    // Each row gives the input text, the normalised type and its provider name. "postgres over
    // mysql" contains both names and gives Postgres, so Postgres is tried before Mysql. "Mdb"
    // matches none of the others and comes back as given, for both the type and the provider.
    const TRow rows[] = {
        {"Access", "Access", "Access"},
        {"PostgreSQL", "Postgres", "PostgreSQL"},
        {"Microsoft SQL Server", "MsSql", "SQL Server"},
        {"MYSQL", "Mysql", "MySQL"},
        {"sqlite3", "Sqlite", "SQLite"},
        {"dBase DBF", "DBF", "DBF"},
        {"postgres over mysql", "Postgres", "PostgreSQL"},
        {"Mdb", "Mdb", "Mdb"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.given);
        const QString type = NormalizeDBType(QLatin1String(row.given));
        EXPECT_EQ(type, QLatin1String(row.type));
        EXPECT_EQ(DBProviderName(type), QLatin1String(row.provider));
    }
}

TEST(DBTypeNames, ComposesUnitQualifiedClassNames)
{
    RegisterSchemaClasses();
    // A class name is the unit name and the class name joined by a dot. The role picks which class
    // to name.
    EXPECT_EQ(DBClassName(QStringLiteral("Access"), DBRoles::DBHelper), QStringLiteral("UAccessDBHelper.TAccessDBHelper"));
    EXPECT_EQ(DBClassName(QStringLiteral("Access"), DBRoles::DBLogonOption),
              QStringLiteral("UAccessDBLogonOption.TAccessDBLogonOption"));
    // The provider name "SQL Server" picks the MsSql units.
    EXPECT_EQ(DBClassName(QStringLiteral("SQL Server"), DBRoles::Writer), QStringLiteral("UMsSqlWriter.TMsSqlWriter"));
    EXPECT_EQ(DBProviderClassName(QStringLiteral("Access")), QStringLiteral("AccessUniProvider.TAccessUniProvider"));
    // The provider lookup ignores letter case: "sql server" finds the same class as "SQL Server".
    EXPECT_EQ(DBProviderClassName(QStringLiteral("sql server")), QStringLiteral("SQLServerUniProvider.TSQLServerUniProvider"));
}

}  // namespace
