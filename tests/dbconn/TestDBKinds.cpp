// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UDBKinds.h"
#include "UDBLogon.h"
#include "UDBLogonOption.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "UFieldKindTypeMap.h"
#include "URttiUtil.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Registers the database-connection classes before every test, because each test below looks
// classes up by name or builds a logon from a kind name.
class DBKinds : public ::testing::Test {
protected:
    void SetUp() override { RegisterDBConnClasses(); }
};

// Every registered kind answers for itself; a kind added without a row here fails.
TEST_F(DBKinds, EveryKindAnswersItsNamesParametersAndAbilities)
{
    // One expected kind; the table is compared with the registered kinds by position, so its rows
    // must follow their registration order.
    struct TRow {
        const char* type;
        const char* caption;
        const char* provider;
        const char* code;
        const char* scheme;
        // A sample, not the full list, of logon parameter names that must map back to this kind;
        // they are upper-cased before the lookup, so "pg_host" is looked up as "PG_HOST".
        std::vector<const char*> someParams;
        TDBKindAbilities can;
        // The column type expected when the kind's field map is asked for "ftADT"; the rows expect
        // "memo" for Access and "jsonb" for Postgres.
        const char* nestedType;  // what a nested value's column becomes
    };
    const TRow rows[] = {
        {"Access", "Access File", "Access", "Mdb", "", {"access_database", "database", "access_username", "access_unicode"},
         {.ChildTables = true, .Jsonb = false, .Copy = false, .Schemas = false}, "memo"},
        {"Postgres", "PostgreSQL", "PostgreSQL", "PG", "postgresql", {"pg_host", "pg_port", "postgres", "pg_lock_timeout"},
         {.ChildTables = true, .Jsonb = true, .Copy = true, .Schemas = true}, "jsonb"},
    };
    // Stops the test when the counts differ, so the indexed loop never reads past rows and a newly
    // registered kind without a row fails here.
    ASSERT_EQ(::DBKinds().size(), qsizetype(std::size(rows)));
    for (qsizetype i = 0; i < ::DBKinds().size(); ++i) {
        const TRow& row = rows[i];
        // rows[i] is paired with the i-th registered kind, so reordering either side breaks the
        // comparison.
        const TDBKind& kind = ::DBKinds()[i];
        SCOPED_TRACE(row.type);
        EXPECT_EQ(kind.Type, QLatin1String(row.type));
        EXPECT_EQ(kind.Caption, QLatin1String(row.caption));
        EXPECT_EQ(kind.ProviderName, QLatin1String(row.provider));
        EXPECT_EQ(kind.Code, QLatin1String(row.code));
        // Access expects an empty scheme, so the comparison checks that it is empty and not merely
        // that it is missing.
        EXPECT_EQ(kind.UriScheme, QLatin1String(row.scheme));
        EXPECT_EQ(kind.Can.ChildTables, row.can.ChildTables);
        EXPECT_EQ(kind.Can.Jsonb, row.can.Jsonb);
        EXPECT_EQ(kind.Can.Copy, row.can.Copy);
        EXPECT_EQ(kind.Can.Schemas, row.can.Schemas);
        for (const char* param : row.someParams) {
            SCOPED_TRACE(param);
            // The expected owner is checked by comparing Type, so two kinds sharing one parameter
            // name would fail for the later kind.
            const TDBKind* owner = DBKindOfLogonParam(QString::fromLatin1(param).toUpper());
            ASSERT_NE(owner, nullptr);
            EXPECT_EQ(owner->Type, kind.Type);
        }
        // The kind's classes are found by its type, the provider by its provider name.
        EXPECT_TRUE(TRttiUtil::IsRegistered(DBClassName(kind.Type, DBRoles::DBLogonOption)));
        EXPECT_TRUE(TRttiUtil::IsRegistered(DBClassName(kind.Type, DBRoles::DBHelper)));
        EXPECT_TRUE(TRttiUtil::IsRegistered(DBProviderClassName(kind.Type)));
        // A fresh map for each kind, so a type set in an earlier pass cannot leak into this one.
        TFieldKindTypeMap map;
        map.SetDBType(kind.Type);
        EXPECT_EQ(map.MapType(QStringLiteral("ftADT")), QLatin1String(row.nestedType));
    }
    // The default kind is expected to be the first registered one, "Access".
    EXPECT_EQ(DefaultDBKind().Type, QLatin1String(rows[0].type));
    // An unmatched parameter name gives a null owner rather than an error.
    EXPECT_EQ(DBKindOfLogonParam(QStringLiteral("myserverdb")), nullptr);
}

// Session files, the registry and older versions named the kinds these ways;
// each must still build the kind's logon, provider and remembered-logon key.
TEST_F(DBKinds, OldSpellingsStillResolve)
{
    // One stored spelling, with the canonical type, provider name and registry key it must lead
    // to.
    const struct {
        const char* stored;
        const char* type;
        const char* provider;
        const char* registryKey;
    } rows[] = {
        {"Access", "Access", "Access", "Software\\Corvella\\AccessList"},
        {"access", "Access", "Access", "Software\\Corvella\\AccessList"},
        {"Access File", "Access", "Access", "Software\\Corvella\\AccessList"},
        {"Postgres", "Postgres", "PostgreSQL", "Software\\Corvella\\PostgresList"},
        {"PostgreSQL", "Postgres", "PostgreSQL", "Software\\Corvella\\PostgresList"},
        {"postgres", "Postgres", "PostgreSQL", "Software\\Corvella\\PostgresList"},
        {" POSTGRESQL 16 ", "Postgres", "PostgreSQL", "Software\\Corvella\\PostgresList"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored);
        const QString stored = QLatin1String(row.stored);
        // Asserted first, so the checks below never run against an unresolved name.
        ASSERT_NE(FindDBKind(stored), nullptr);
        EXPECT_EQ(NormalizeDBType(stored), QLatin1String(row.type));
        // The logon is built from the stored spelling, yet its option type, registry key and
        // provider are all expected to come from the normalized type; " POSTGRESQL 16 " still
        // gives "Postgres", "PostgreSQL" and the Postgres list key.
        TDBLogon logon(stored);
        EXPECT_EQ(logon.GetLogonOption().GetDBType(), QLatin1String(row.type));
        EXPECT_EQ(logon.GetLogonOption().GetRegistryKey(), QLatin1String(row.registryKey));
        EXPECT_EQ(logon.Connection().ProviderName(), QLatin1String(row.provider));
    }
}

// An unknown or empty name gives a null pointer from FindDBKind, while DBKindOf throws with a
// message that names what was asked for.
TEST_F(DBKinds, AnUnknownNameIsRefusedByName)
{
    EXPECT_EQ(FindDBKind(QStringLiteral("Oracle")), nullptr);
    EXPECT_EQ(FindDBKind(QString()), nullptr);
    EXPECT_EQ(ErrorOf([] { DBKindOf(QStringLiteral("Oracle")); }), QStringLiteral("No kind of database is called Oracle."));
}

}  // namespace
