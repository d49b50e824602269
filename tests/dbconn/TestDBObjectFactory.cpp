// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UAccessDBClassInit.h"
#include "UAccessDBDictionary.h"
#include "UDBConvertObjectFactory.h"
#include "UDBHelper.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UException.h"
#include "URttiUtil.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>

namespace {


// Stands in for the writer of the output layer.
class TAccessWriter : public TObject, public TConnectionUser {
    // AMBERTIDE_CLASS(TAccessWriter) is taken as it stands; the test relies only on the class
    // being registered and created by name.
    AMBERTIDE_CLASS(TAccessWriter)
public:
    // Keeps the pointer it is given without owning it, so the test can compare it with the
    // connection the convert factory was handed.
    void SetConnection(TUniConnection* connection) override { Connection = connection; }
    TUniConnection* Connection = nullptr;
};

// Registers the Access classes before each test so that the factory can find them by name.
class DBObjectFactory : public ::testing::Test {
protected:
    void SetUp() override { RegisterDBConnClasses(); }
};

// Registered names take the form "unit.class", for example "UAccessDBHelper.TAccessDBHelper".
TEST_F(DBObjectFactory, RegistersTheAccessClassesUnderTheirUnitNames)
{
    for (const char* name : {"AccessUniProvider.TAccessUniProvider", "UAccessDBLogonOption.TAccessDBLogonOption",
                             "UAccessDBHelper.TAccessDBHelper", "UAccessDBDictionary.TAccessDBDictionary"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(TRttiUtil::IsRegistered(QLatin1String(name)));
    }
}

TEST_F(DBObjectFactory, BuildsTheAccessPartsByName)
{
    // The factory builds the dictionary, the logon and the connection from one type name, and the
    // dictionary works on the factory's own connection rather than on one of its own.
    TDBObjectFactory factory(QStringLiteral("Access"));
    EXPECT_EQ(factory.GetDBType(), QStringLiteral("Access"));
    EXPECT_EQ(factory.GetDictionary().ClassName(), QStringLiteral("TAccessDBDictionary"));
    EXPECT_EQ(factory.GetLogon().GetLogonOption().ClassName(), QStringLiteral("TAccessDBLogonOption"));
    EXPECT_EQ(factory.Connection().ProviderName(), QStringLiteral("Access"));
    EXPECT_FALSE(factory.Connection().LoginPrompt());
    EXPECT_EQ(factory.GetDictionary().Connection(), &factory.Connection());
    EXPECT_EQ(factory.GetDictionary().Helper().ClassName(), QStringLiteral("TAccessDBHelper"));
    EXPECT_FALSE(factory.GetDictionary().SupportsSchemas());
    // The dictionary trims the table name and brackets it, so " Orders " becomes "[Orders]"; the
    // schema is left empty because this kind has no schemas.
    EXPECT_EQ(factory.GetDictionary().SelectCountSQL(QString(), QStringLiteral(" Orders ")),
              QStringLiteral("select count(1) from [Orders]"));
    EXPECT_EQ(factory.GetDictionary().SelectAllSQL(QString(), QStringLiteral("Orders")), QStringLiteral("select * from [Orders]"));
    EXPECT_EQ(factory.GetDictionary().DropTableSQL(QString(), QStringLiteral("Orders")), QStringLiteral("drop table [Orders]"));
    EXPECT_EQ(TDBObjectFactory::CreateDBHelper(QStringLiteral("Access"))->ClassName(), QStringLiteral("TAccessDBHelper"));
}

// Each error names the unit-qualified class that was tried: type "MySQL" gives
// "MySQLUniProvider.TMySQLUniProvider", and "Sqlite" gives "USqliteDBHelper.TSqliteDBHelper" for
// the helper.
TEST_F(DBObjectFactory, MissingClassesAreNamed)
{
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory factory(QStringLiteral("MySQL")); }),
              QStringLiteral("Can not find class type: MySQLUniProvider.TMySQLUniProvider"));
    EXPECT_EQ(ErrorOf([] { TDBObjectFactory::CreateDBHelper(QStringLiteral("Sqlite")); }),
              QStringLiteral("Can not find class type: USqliteDBHelper.TSqliteDBHelper"));
    TDBObjectFactory factory(QStringLiteral("Access"));
    // Logging on through a form needs "UAccessLogonForm.TAccessLogonForm", which these tests do
    // not register.
    EXPECT_EQ(ErrorOf([&] { factory.GetLogon().LogonByForm(); }),
              QStringLiteral("Can not find class type: UAccessLogonForm.TAccessLogonForm"));
}

// Switching the kind, through the factory or through the logon, to one whose classes cannot all be
// found must throw and leave the open Access logon, provider, option and dictionary exactly as
// they were.
TEST_F(DBObjectFactory, SwitchingToAKindWithAMissingClassKeepsTheOpenLogon)
{
    struct TRow {
        const char* type;
        bool throughFactory;
        const char* error;
    };
    const TRow rows[] = {
        {"Sqlite", true, "Can not find class type: USqliteDBDictionary.TSqliteDBDictionary"},
        {"Mysql", false, "Can not find class type: MySQLUniProvider.TMySQLUniProvider"},
    };
    TTestDir dir;
    for (const TRow& row : rows) {
        // The trace names both the kind and the route, because each kind is tried through one
        // route only.
        SCOPED_TRACE(std::string(row.type) + (row.throughFactory ? " factory" : " logon"));
        TDBObjectFactory factory(QStringLiteral("Access"));
        TDBLogon& logon = factory.GetLogon();
        // Both rows log on to the same path in one directory, so in the second row the file can be
        // one that the first row left behind.
        ASSERT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + dir.File(QStringLiteral("kind.mdb"))})));
        const QString type = QLatin1String(row.type);
        // The ternary chooses the route that the row names; both routes are expected to throw the
        // row's message.
        EXPECT_EQ(ErrorOf([&] { row.throughFactory ? factory.SetDBType(type) : logon.SetDBType(type); }),
                  QString::fromLatin1(row.error));
        EXPECT_TRUE(factory.Connection().Connected());
        EXPECT_EQ(factory.GetDBType(), QStringLiteral("Access"));
        EXPECT_EQ(logon.DBType(), QStringLiteral("Access"));
        EXPECT_EQ(factory.Connection().ProviderName(), QStringLiteral("Access"));
        EXPECT_EQ(logon.GetLogonOption().ClassName(), QStringLiteral("TAccessDBLogonOption"));
        EXPECT_EQ(factory.GetDictionary().ClassName(), QStringLiteral("TAccessDBDictionary"));
    }
}

TEST_F(DBObjectFactory, ConvertFactoryHandsTheWriterItsConnection)
{
    // Registers the writer under unit "UAccessWriter", in the same "U<name>…" form as the names in
    // the errors above, so that a connection with provider "Access" finds it.
    TRttiUtil::RegisterClass<TAccessWriter>(QStringLiteral("UAccessWriter"));
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("Access"));
    TDBConvertObjectFactory convert;
    convert.SetConnection(&connection);
    // The convert factory hands the new writer the connection it was given through SetConnection.
    auto writer = convert.CreateWriterAs<TAccessWriter>();
    EXPECT_EQ(writer->Connection, &connection);
    EXPECT_EQ(ErrorOf([&] { convert.CreateDateFormatParser(QStringLiteral("Access")); }),
              QStringLiteral("Can not find class type: UAccessDateFormatParser.TAccessDateFormatParser"));
    // Asking for the writer as the wrong class throws a cast error that names both the requested
    // class and the real one.
    EXPECT_EQ(ErrorOf([&] { convert.CreateWriterAs<TAccessDBDictionary>(); }),
              QStringLiteral("Cast Error: TObject to TAccessDBDictionary, Real type: TAccessWriter"));
}

}  // namespace
