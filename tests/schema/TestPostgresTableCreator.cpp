// SPDX-License-Identifier: MIT
#include "PgTestSchema.h"
#include "TestUtil.h"
#include "UPostgresDBDictionary.h"
#include "UPostgresDBHelper.h"
#include "UPostgresTableCreator.h"
#include "USchemaClassInit.h"
#include "USqlExecutor.h"
#include "UTableInfo.h"
#include "UUniConnection.h"

#include <gtest/gtest.h>

namespace {

class TPgExecutor : public TSqlExecutor {
public:
    // Every statement runs directly on the test schema's database.
    explicit TPgExecutor(TPgDatabase& db) : FDb(db) {}
    bool ExecSql(const QString& sql) override
    {
        FDb.Exec(sql);
        // ExecSql returns true after every Exec, so a failure shows only if Exec throws.
        return true;
    }

private:
    TPgDatabase& FDb;
};

TEST(PostgresDBHelper, QuotesNamesAsWrittenAndWritesOneUpsert)
{
    TPostgresDBHelper helper;
    struct TRow { QString name; QString quoted; };
    // Double quotes keep letter case and spaces, an inner double quote is doubled, and square
    // brackets are ordinary characters.
    const TRow rows[] = {
        {QStringLiteral("Order Date"), QStringLiteral("\"Order Date\"")},
        {QStringLiteral("[x]"), QStringLiteral("\"[x]\"")},  // brackets are plain characters here
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \"\"hi\"\"\"")},
        {QStringLiteral("MixedCase"), QStringLiteral("\"MixedCase\"")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(helper.QuoteName(row.name), row.quoted);
    }
    EXPECT_EQ(helper.QualifiedName(QStringLiteral("Sales"), QStringLiteral("Orders")),
              QStringLiteral("\"Sales\".\"Orders\""));
    // The key "id" is matched against the columns without regard to case, and the conflict target
    // uses the column as written, "ID". Each other column is set from excluded.
    EXPECT_EQ(helper.UpsertStatement(QStringLiteral("\"t\""), {QStringLiteral("ID"), QStringLiteral("name")},
                                     {QStringLiteral(":p_ID_0"), QStringLiteral(":p_name_0")}, QStringLiteral("id")),
              QStringLiteral("insert into \"t\" (\"ID\",\"name\") \r\n  values (:p_ID_0,:p_name_0) \r\n"
                             "on conflict (\"ID\") do update set \"name\"=excluded.\"name\""));
    // With the key as its only column, the statement has nothing to update and ends in "do
    // nothing".
    EXPECT_TRUE(helper.UpsertStatement(QStringLiteral("\"t\""), {QStringLiteral("id")}, {QStringLiteral(":p_id_0")},
                                       QStringLiteral("id"))
                    .endsWith(QStringLiteral("do nothing")));
}

// Every type a session, the kind map or a user may name becomes a column the
// server makes, of the nearest type.
TEST(PostgresTableCreator, CreatesEveryTypeOnTheServerAndTheDictionaryReadsItBack)
{
    TPgTestSchema schema(QStringLiteral("creator_types"));
    struct TRow { const char* column; const char* type; const char* made; };
    // Each row gives a column, the type handed to the creator (an Access name, a user name or a
    // server name), and the type the dictionary must report. For example, Currency becomes
    // numeric(19,4), and "decimal (12, 3)" with blanks still parses to numeric(12,3).
    const TRow rows[] = {
        {"long", "Long", "integer"},
        {"integer", "Integer", "integer"},
        {"bigint", "BigInt", "bigint"},
        {"byte", "Byte", "smallint"},
        {"short", "Short", "smallint"},
        {"single", "Single", "real"},
        {"double", "Double", "double precision"},
        {"number", "Number", "double precision"},
        {"decimal", "Decimal(10,2)", "numeric(10,2)"},
        {"decimal_blank", "decimal (12, 3)", "numeric(12,3)"},
        {"currency", "Currency", "numeric(19,4)"},
        {"datetime", "DateTime", "timestamp without time zone"},
        {"date", "Date", "date"},
        {"time", "Time", "time without time zone"},
        {"yesno", "YesNo", "boolean"},
        {"text", "Text(40)", "character varying(40)"},
        {"memo", "Memo", "text"},
        {"ole", "OLE Object", "bytea"},
        {"longbinary", "LongBinary", "bytea"},
        {"server_name", "double precision", "double precision"},
        {"server_varchar", "varchar(7)", "character varying(7)"},
    };
    TTableInfo info;
    info.Schema = schema.Name();
    info.TableName = QStringLiteral("Every Type");
    info.FieldNames.Add(QStringLiteral("Key"));
    // Key is an AutoNumber and a primary key, written with the value "-1" that the dictionaries
    // use for key entries.
    info.FieldTypes.SetValue(QStringLiteral("Key"), QStringLiteral("AutoNumber"));
    info.PrimaryKeys.SetValue(QStringLiteral("Key"), QStringLiteral("-1"));
    for (const TRow& row : rows) {
        info.FieldNames.Add(QLatin1String(row.column));
        info.FieldTypes.SetValue(QLatin1String(row.column), QLatin1String(row.type));
    }
    // The index columns are one comma-separated text, kept in order.
    info.IndexColumns.SetValue(QStringLiteral("ix_text"), QStringLiteral("text,long"));
    info.IndexTypes.SetValue(QStringLiteral("ix_text"), QStringLiteral("UNIQUE"));
    TPostgresTableCreator creator;
    TPgExecutor executor(schema.Db());
    creator.SetExecutor(&executor);
    creator.SetTableInfo(&info);
    // On failure the generated statements are printed to show which one the server refused.
    ASSERT_TRUE(creator.Execute()) << creator.GetStatementsText().toStdString();

    // Read back through the dictionary, as the object tree and the target page see it.
    RegisterSchemaClasses();
    const TPgConnectParams server = PgTestServer();
    TUniConnection connection;
    connection.SetProviderName(QStringLiteral("PostgreSQL"));
    connection.SetServer(server.Host);
    connection.SetDatabase(server.Database);
    connection.SetUsername(server.Username);
    connection.SetPassword(server.Password);
    connection.Open();
    TPostgresDBDictionary dictionary;
    dictionary.SetConnection(&connection);
    const QStringList schemas = dictionary.GetSchemas()->List();
    // The schema list starts with "public" and includes the test's own schema.
    EXPECT_EQ(schemas.value(0), QStringLiteral("public"));
    EXPECT_TRUE(schemas.contains(schema.Name()));
    EXPECT_EQ(dictionary.GetTables(schema.Name())->List(), QStringList{QStringLiteral("Every Type")});
    const std::unique_ptr<TTableInfo> read = dictionary.GetTableInfo(schema.Name(), QStringLiteral("Every Type"));
    // All the rows plus the Key column must come back.
    EXPECT_EQ(read->FieldNames.Count(), int(std::size(rows)) + 1);
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(read->FieldTypes.Values(QLatin1String(row.column)), QLatin1String(row.made));
    }
    // The AutoNumber key numbers the rows itself; the index, named for its
    // table since index names are unique per schema, holds both columns in order.
    EXPECT_TRUE(read->IsPrimaryKey(QStringLiteral("Key")));
    EXPECT_TRUE(read->IsAutoIncrement(QStringLiteral("Key")));
    EXPECT_TRUE(read->IsNotNull(QStringLiteral("Key")));
    EXPECT_FALSE(read->IsPrimaryKey(QStringLiteral("text")));
    EXPECT_EQ(read->IndexColumns.Values(QStringLiteral("ix_text_everytype")), QStringLiteral("text,long"));
    EXPECT_EQ(read->IndexTypes.Values(QStringLiteral("ix_text_everytype")), QStringLiteral("UNIQUE"));
    // An empty schema is the default one, where the table is not.
    EXPECT_TRUE(dictionary.GetDBFieldTypes(QString(), QStringLiteral("Every Type"))->IsEmpty());
    // Asked in its own schema, the dictionary reports every column of the table.
    EXPECT_EQ(dictionary.GetDBFieldTypes(schema.Name(), QStringLiteral("Every Type"))->Count(), int(std::size(rows)) + 1);
}

}  // namespace
