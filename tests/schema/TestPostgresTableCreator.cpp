#include "PgTestSchema.h"
#include "TestUtil.h"
#include "UPostgresDBHelper.h"
#include "UPostgresTableCreator.h"
#include "USqlExecutor.h"
#include "UTableInfo.h"

#include <gtest/gtest.h>

namespace {

class TPgExecutor : public TSqlExecutor {
public:
    explicit TPgExecutor(TPgDatabase& db) : FDb(db) {}
    bool ExecSql(const QString& sql) override
    {
        FDb.Exec(sql);
        return true;
    }

private:
    TPgDatabase& FDb;
};

TEST(PostgresDBHelper, QuotesNamesAsWrittenAndWritesOneUpsert)
{
    TPostgresDBHelper helper;
    struct TRow { QString name; QString quoted; };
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
    EXPECT_EQ(helper.UpsertStatement(QStringLiteral("\"t\""), {QStringLiteral("ID"), QStringLiteral("name")},
                                     {QStringLiteral(":p_ID_0"), QStringLiteral(":p_name_0")}, QStringLiteral("id")),
              QStringLiteral("insert into \"t\" (\"ID\",\"name\") \r\n  values (:p_ID_0,:p_name_0) \r\n"
                             "on conflict (\"ID\") do update set \"name\"=excluded.\"name\""));
    EXPECT_TRUE(helper.UpsertStatement(QStringLiteral("\"t\""), {QStringLiteral("id")}, {QStringLiteral(":p_id_0")},
                                       QStringLiteral("id"))
                    .endsWith(QStringLiteral("do nothing")));
}

// Every type a session, the kind map or a user may name becomes a column the
// server makes, of the nearest type.
TEST(PostgresTableCreator, CreatesEveryTypeOnTheServer)
{
    TPgTestSchema schema(QStringLiteral("creator_types"));
    struct TRow { const char* column; const char* type; const char* made; };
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
    info.FieldTypes.SetValue(QStringLiteral("Key"), QStringLiteral("AutoNumber"));
    info.PrimaryKeys.SetValue(QStringLiteral("Key"), QStringLiteral("-1"));
    for (const TRow& row : rows) {
        info.FieldNames.Add(QLatin1String(row.column));
        info.FieldTypes.SetValue(QLatin1String(row.column), QLatin1String(row.type));
    }
    info.IndexColumns.SetValue(QStringLiteral("ix_text"), QStringLiteral("text,long"));
    info.IndexTypes.SetValue(QStringLiteral("ix_text"), QStringLiteral("UNIQUE"));
    TPostgresTableCreator creator;
    TPgExecutor executor(schema.Db());
    creator.SetExecutor(&executor);
    creator.SetTableInfo(&info);
    ASSERT_TRUE(creator.Execute()) << creator.GetStatementsText().toStdString();

    const QString table = QStringLiteral("'\"%1\".\"Every Type\"'::regclass").arg(schema.Name());
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(schema.Value(QStringLiteral("select format_type(atttypid, atttypmod) from pg_attribute "
                                              "where attrelid = %1 and attname = '%2'")
                                   .arg(table, QLatin1String(row.column))),
                  QLatin1String(row.made));
    }
    // The AutoNumber key numbers the rows itself; the index, named for its
    // table since index names are unique per schema, holds both columns in order.
    EXPECT_EQ(schema.Value(QStringLiteral("select attidentity from pg_attribute where attrelid = %1 and attname = 'Key'")
                               .arg(table)),
              QStringLiteral("d"));
    EXPECT_EQ(schema.Value(QStringLiteral("select pg_get_indexdef(indexrelid) from pg_index where indrelid = %1 "
                                          "and not indisprimary").arg(table)),
              QStringLiteral("CREATE UNIQUE INDEX ix_text_everytype ON %1.\"Every Type\" USING btree (text, long)")
                  .arg(schema.Name()));
    EXPECT_EQ(schema.Value(QStringLiteral("select count(*) from pg_index where indrelid = %1 and indisprimary").arg(table)),
              QStringLiteral("1"));
}

}  // namespace
