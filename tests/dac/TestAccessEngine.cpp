// SPDX-License-Identifier: MIT
#include "DacTestUtil.h"

#include "UException.h"
#include "UUniMetaData.h"

#include <QDateTime>

// ---------------------------------------------------------------- types and metadata

TEST_F(AccessDbTest, ColumnTypesAreReportedWithTheirAccessNames)
{
    // Covers each type name with its synonyms: TEXT, char and VarChar beside Text; Integer and INT
    // beside Long; real beside Single; Float and Number beside Double; date, Time and TimeStamp
    // beside DateTime. Every spelling must map to the row expected for it below.
    Exec(QStringLiteral(
        "create table [All Types] ([t] Text(50), [t2] TEXT, [c] char(10), [v] VarChar(20), [m] Memo, [lt] longtext,"
        " [b] Byte, [s] Short, [si] smallint, [l] Long, [i] Integer, [i2] INT, [sg] Single, [r] real,"
        " [d] Double, [f] Float, [n] Number, [cu] Currency, [mo] money, [de] Decimal(10,2), [nu] numeric(8,3),"
        " [dt] DateTime, [da] date, [ti] Time, [ts] TimeStamp, [yn] YesNo, [bi] bit, [lb] LongBinary,"
        " [ole] OLE Object, [bin] Binary)"));
    struct Row {
        const char* Column;
        const char* Type;
        int Length;
        TFieldType Field;
    };
    // Text lengths follow the declaration, with 255 for TEXT without one, and Memo and the binary
    // kinds report 1073741823. Numbers report digits or mantissa bits: Byte 3, Short 5, Long 10,
    // Single 24, Double 53, Currency 19, and Decimal its precision. DateTime reports 19, the
    // length of 'YYYY-MM-DD HH:MM:SS'.
    const Row rows[] = {
        {"t", "VARCHAR", 50, ftString}, {"t2", "VARCHAR", 255, ftString}, {"c", "VARCHAR", 10, ftString},
        {"v", "VARCHAR", 20, ftString}, {"m", "LONGCHAR", 1073741823, ftMemo}, {"lt", "LONGCHAR", 1073741823, ftMemo},
        {"b", "BYTE", 3, ftSmallint}, {"s", "SMALLINT", 5, ftSmallint}, {"si", "SMALLINT", 5, ftSmallint},
        {"l", "INTEGER", 10, ftInteger}, {"i", "INTEGER", 10, ftInteger}, {"i2", "INTEGER", 10, ftInteger},
        {"sg", "REAL", 24, ftFloat}, {"r", "REAL", 24, ftFloat}, {"d", "DOUBLE", 53, ftFloat},
        {"f", "DOUBLE", 53, ftFloat}, {"n", "DOUBLE", 53, ftFloat}, {"cu", "CURRENCY", 19, ftCurrency},
        {"mo", "CURRENCY", 19, ftCurrency}, {"de", "DECIMAL", 10, ftBCD}, {"nu", "DECIMAL", 8, ftBCD},
        {"dt", "DATETIME", 19, ftDateTime}, {"da", "DATETIME", 19, ftDateTime}, {"ti", "DATETIME", 19, ftDateTime},
        {"ts", "DATETIME", 19, ftDateTime}, {"yn", "BIT", 1, ftBoolean}, {"bi", "BIT", 1, ftBoolean},
        {"lb", "LONGBINARY", 1073741823, ftBlob}, {"ole", "LONGBINARY", 1073741823, ftBlob},
        {"bin", "LONGBINARY", 1073741823, ftBlob},
    };
    TUniMetaData md(&Connection);
    md.SetMetaDataKind(QStringLiteral("Columns"));
    // The restriction is given as "all types" while the table is [All Types], so the name matches
    // regardless of case.
    md.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), QStringLiteral("all types"));
    md.Open();
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("select * from [All Types]"));
    q.Open();
    // Metadata rows and query fields are walked in step with the table above, so both must follow
    // declaration order.
    ASSERT_EQ(q.FieldCount(), static_cast<int>(std::size(rows)));
    int i = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Column);
        ASSERT_FALSE(md.Eof());
        EXPECT_EQ(md.FieldByName(QStringLiteral("COLUMN_NAME")).AsString(), QString::fromLatin1(row.Column));
        EXPECT_EQ(md.FieldByName(QStringLiteral("DATA_TYPE")).AsString(), QString::fromLatin1(row.Type));
        EXPECT_EQ(md.FieldByName(QStringLiteral("DATA_LENGTH")).AsInteger(), row.Length);
        // COLUMN_POSITION counts from 1, while Fields counts from 0.
        EXPECT_EQ(md.FieldByName(QStringLiteral("COLUMN_POSITION")).AsInteger(), i + 1);
        EXPECT_EQ(q.Fields(i).DataType(), row.Field);
        md.Next();
        ++i;
    }
    // No metadata row may remain after the last expected column.
    EXPECT_TRUE(md.Eof());
}

TEST_F(AccessDbTest, DecimalAndNullabilityInMetadata)
{
    Exec(QStringLiteral("create table t ([id] Integer not null, [p] Decimal(10,2), [c] Currency, [d] Text(5) default 'x')"));
    TUniMetaData md(&Connection);
    md.SetMetaDataKind(QStringLiteral("Columns"));
    // An empty TABLE_SCHEMA restriction is set explicitly and must not filter the columns out.
    md.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), QString());
    md.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), QStringLiteral("t"));
    md.Open();
    QStringList got;
    for (; !md.Eof(); md.Next())
        got.append(QStringList{md.FieldByName(QStringLiteral("COLUMN_NAME")).AsString(),
                               md.FieldByName(QStringLiteral("DATA_PRECISION")).AsString(),
                               md.FieldByName(QStringLiteral("DATA_SCALE")).AsString(),
                               md.FieldByName(QStringLiteral("NULLABLE")).AsString(),
                               md.FieldByName(QStringLiteral("DEFAULT_VALUE")).AsString()}
                       .join(QLatin1Char('|')));
    // Each row reads name|precision|scale|nullable|default. Only the numeric kinds report
    // precision and scale, Currency as 19 and 4; not null gives 0; and the default comes back as
    // the quoted literal 'x'.
    EXPECT_EQ(got, (QStringList{"id|||0|", "p|10|2|1|", "c|19|4|1|", "d|||1|'x'"}));
}

TEST_F(AccessDbTest, UnicodeOptionGivesWideFieldKinds)
{
    Exec(QStringLiteral("create table t ([a] Text(10), [m] Memo)"));
    // Set on the open connection before the query opens: the declared text kinds become wide,
    // while the computed count(*) and 1.5 columns keep Integer and Float.
    Connection.SetSpecificOption(QStringLiteral("UseUnicode"), QStringLiteral("True"));
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("select a, m, count(*) as n, 1.5 as x from t"));
    q.Open();
    EXPECT_EQ(q.Fields(0).DataType(), ftWideString);
    EXPECT_EQ(q.Fields(1).DataType(), ftWideMemo);
    EXPECT_EQ(q.Fields(2).DataType(), ftInteger);
    EXPECT_EQ(q.Fields(3).DataType(), ftFloat);
}

TEST_F(AccessDbTest, TablesIndexesAndKeys)
{
    // The CRLF breaks and the spaces before commas must parse.
    Exec(QStringLiteral("create table [Orders] (\r\n[id] Integer not null ,\r\n[name] Text(255),\r\n[code] Text(10) not null ,\r\n"
                        "CONSTRAINT pk_Orders PRIMARY KEY([id])\r\n)"));
    Exec(QStringLiteral("create unique index ix_code on [Orders] ([code])"));
    Exec(QStringLiteral("create index ix_name_code on [Orders] ([name],[code])"));
    Exec(QStringLiteral("create table [Two Keys] ([a] Text(5), [b] Long, CONSTRAINT pk2 PRIMARY KEY([a],[b]))"));
    Exec(QStringLiteral("create view [Order Names] as select name from Orders"));

    TUniMetaData md(&Connection);
    // Each call starts from a closed reader with cleared restrictions. An empty table or type
    // restriction filters nothing, as the Tables calls show by listing both tables.
    auto read = [&](const QString& kind, const QString& table, const QStringList& fields, const QString& type = QString()) {
        md.Close();
        md.Restrictions().Clear();
        md.SetMetaDataKind(kind);
        md.Restrictions().SetValue(QStringLiteral("TABLE_CATALOG"), Path);
        md.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), table);
        md.Restrictions().SetValue(QStringLiteral("TABLE_TYPE"), type);
        md.Open();
        QStringList rows;
        for (; !md.Eof(); md.Next()) {
            QStringList values;
            for (const QString& f : fields)
                values.append(md.FieldByName(f).AsString());
            rows.append(values.join(QLatin1Char('|')));
        }
        return rows;
    };
    const QStringList name{QStringLiteral("TABLE_NAME")};
    // The view is listed only under VIEW, and the two tables only under TABLE.
    EXPECT_EQ(read(QStringLiteral("Tables"), QString(), name, QStringLiteral("TABLE")), (QStringList{"Orders", "Two Keys"}));
    EXPECT_EQ(read(QStringLiteral("Tables"), QString(), name, QStringLiteral("VIEW")), (QStringList{"Order Names"}));
    // The comparison keeps order: the primary key index comes first, then ix_name_code before
    // ix_code, and PRIMARY_KEY is 1 only for pk_Orders.
    EXPECT_EQ(read(QStringLiteral("Indexes"), QStringLiteral("Orders"), {"INDEX_NAME", "UNIQUE", "PRIMARY_KEY"}),
              (QStringList{"pk_Orders|1|1", "ix_name_code|0|0", "ix_code|1|0"}));
    // The lowercase name finds Orders, and a two-column index gives one row per column, numbered
    // from 1.
    EXPECT_EQ(read(QStringLiteral("IndexColumns"), QStringLiteral("orders"), {"INDEX_NAME", "COLUMN_NAME", "COLUMN_POSITION"}),
              (QStringList{"pk_Orders|id|1", "ix_name_code|name|1", "ix_name_code|code|2", "ix_code|code|1"}));
    // SpecialColumns lists the columns of the composite key in key order.
    EXPECT_EQ(read(QStringLiteral("SpecialColumns"), QStringLiteral("Two Keys"), {"COLUMN_NAME", "COLUMN_POSITION"}),
              (QStringList{"a|1", "b|2"}));
    EXPECT_EQ(read(QStringLiteral("Indexes"), QStringLiteral("Two Keys"), {"INDEX_NAME", "UNIQUE"}), (QStringList{"pk2|1"}));
    // An unknown table gives an empty result, not an error.
    EXPECT_EQ(read(QStringLiteral("Columns"), QStringLiteral("Missing"), name), QStringList());

    md.Close();
    md.SetMetaDataKind(QStringLiteral("Procedures"));
    // The kind is refused only when Open runs, and the message carries its name.
    EXPECT_EQ(ErrorOf([&] { md.Open(); }), QStringLiteral("Unknown metadata kind: Procedures"));
}

TEST_F(AccessDbTest, CounterNumbersRowsAndIsReportedAsCounter)
{
    Exec(QStringLiteral("create table t ([id] Counter, [name] Text(10), CONSTRAINT pk_t PRIMARY KEY([id]))"));
    // In t the Counter is the key, while in u it sits beside a text key. Both number their rows
    // from 1, which the two selects check.
    Exec(QStringLiteral("create table u ([n] AutoNumber, [k] Text(5), CONSTRAINT pk_u PRIMARY KEY([k]))"));
    Exec(QStringLiteral("insert into t ([name]) values ('a')"));
    Exec(QStringLiteral("insert into t ([name]) values ('b')"));
    Exec(QStringLiteral("insert into u ([k]) values ('x')"));
    Exec(QStringLiteral("insert into u ([k]) values ('y')"));
    EXPECT_EQ(Rows(QStringLiteral("select id, name from t order by id")), (QStringList{"1|a", "2|b"}));
    EXPECT_EQ(Rows(QStringLiteral("select n, k from u order by k")), (QStringList{"1|x", "2|y"}));
    TUniMetaData md(&Connection);
    md.SetMetaDataKind(QStringLiteral("Columns"));
    md.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), QStringLiteral("t"));
    md.Open();
    // Metadata reports COUNTER for t's id, though the translated table declares it INTEGER PRIMARY
    // KEY AUTOINCREMENT.
    EXPECT_EQ(md.FieldByName(QStringLiteral("DATA_TYPE")).AsString(), QStringLiteral("COUNTER"));
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("select * from u"));
    q.Open();
    // The trigger-numbered counter in u is reported as an auto-increment field too.
    EXPECT_EQ(q.Fields(0).DataType(), ftAutoInc);
    md.Close();
    md.SetMetaDataKind(QStringLiteral("Indexes"));
    md.Open();
    // Close keeps the TABLE_NAME restriction, so the Indexes read is again for t, and its first
    // index is the key.
    EXPECT_EQ(md.FieldByName(QStringLiteral("INDEX_NAME")).AsString(), QStringLiteral("pk_t"));
}

TEST_F(AccessDbTest, UnknownColumnTypeIsRefused)
{
    const QString error = ErrorOf([&] { Exec(QStringLiteral("create table t ([a] Widget)")); });
    EXPECT_TRUE(error.startsWith(QStringLiteral("Syntax error in field definition."))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("Widget")));
    // Text(256) is refused as a field definition too; only the first 32 characters are compared,
    // whatever detail follows.
    EXPECT_EQ(ErrorOf([&] { Exec(QStringLiteral("create table t ([a] Text(256))")); }).left(32),
              QStringLiteral("Syntax error in field definition"));
}

// ---------------------------------------------------------------- value checks

struct TValueCase {
    // Readable case name, turned into the gtest name by the generator passed to the instantiation.
    const char* Name;
    const char* Column;  // column of table v
    // Bound as the parameter unchanged, so the same kind of number is tried as int, qint64, double
    // or text across cases.
    QVariant Value;
    const char* Stored;  // what select gives back as text; nullptr when refused
    const char* Error;   // start of the refusal text
};

// Each parameterized case starts from a fresh database with table v, one column per kind, and
// inserts into just one column, leaving the others null.
class AccessValueTest : public AccessDbTest, public ::testing::WithParamInterface<TValueCase> {
protected:
    void SetUp() override
    {
        AccessDbTest::SetUp();
        Exec(QStringLiteral("create table v ([t] Text(5), [m] Memo, [b] Byte, [s] Short, [l] Long, [sg] Single,"
                            " [d] Double, [cu] Currency, [de] Decimal(5,2), [dt] DateTime, [yn] YesNo, [lb] LongBinary,"
                            " [dx] Decimal(28,10), [bi] BigInt)"));
    }
};

// Ties round to the even digit: 2.5 into Long gives 2, and 0.00000000005 at scale 10 gives 0.
// 999.995 at scale 2 goes up to 1000.00, which needs four whole digits where Decimal(5,2) allows
// three, so it is refused, while -999.994 rounds to -999.99. Decimal(28,10) allows 18 whole
// digits, so 1e17 fits and 1e18 does not.
const TValueCase KValueCases[] = {
    {"text fits", "t", QStringLiteral("abcde"), "abcde", nullptr},
    {"text too long", "t", QStringLiteral("abcdef"), nullptr, "The field is too small to accept"},
    {"number into text", "t", 12, "12", nullptr},
    {"memo keeps leading zeros", "m", QStringLiteral("00123"), "00123", nullptr},
    {"integer text", "l", QStringLiteral("123"), "123", nullptr},
    {"text into long", "l", QStringLiteral("abc"), nullptr, "Data type mismatch in criteria expression."},
    {"empty text into long", "l", QStringLiteral(""), nullptr, "Data type mismatch"},
    {"2^31 into long", "l", QVariant(qint64(2147483648LL)), nullptr, "Numeric value out of range"},
    {"2^31-1 into long", "l", QVariant(qint64(2147483647LL)), "2147483647", nullptr},
    // A BigInt keeps all 64 bits; none of them may pass through a double.
    {"64-bit id as text", "bi", QStringLiteral("505874924095815681"), "505874924095815681", nullptr},
    {"64-bit id", "bi", QVariant(qint64(-9223372036854775807LL - 1)), "-9223372036854775808", nullptr},
    {"2^63 as text", "bi", QStringLiteral("9223372036854775808"), nullptr, "Numeric value out of range"},
    {"fraction into bigint", "bi", QStringLiteral("1.5"), nullptr, "Data type mismatch"},
    {"long digits as text", "l", QStringLiteral("12345678901"), nullptr, "Numeric value out of range"},
    {"fraction rounds to even", "l", 2.5, "2", nullptr},
    // A text is whole or not on its digits as written, not on its nearest double.
    {"fraction text", "l", QStringLiteral("0.30000000000000004"), nullptr, "Data type mismatch"},
    {"fraction text near a whole", "l", QStringLiteral("2.9999999999999999999"), nullptr, "Data type mismatch"},
    {"whole text with a point", "l", QStringLiteral("3.000"), "3", nullptr},
    {"byte 255", "b", 255, "255", nullptr},
    {"byte 256", "b", 256, nullptr, "Numeric value out of range"},
    {"byte -1", "b", -1, nullptr, "Numeric value out of range"},
    {"short 32768", "s", 32768, nullptr, "Numeric value out of range"},
    {"single too big", "sg", 1e39, nullptr, "Numeric value out of range"},
    {"double text", "d", QStringLiteral("1.25"), "1.25", nullptr},
    {"text into double", "d", QStringLiteral("1,25"), nullptr, "Data type mismatch"},
    {"currency rounds to 4 places", "cu", 1.234567, "1.2346", nullptr},
    {"decimal rounds to its scale", "de", 1.236, "1.24", nullptr},
    {"decimal too many digits", "de", 1000.0, nullptr, "Numeric value out of range"},
    {"decimal text rounds to its scale", "de", QStringLiteral("-999.994"), "-999.99", nullptr},
    {"decimal text too many digits", "de", QStringLiteral("999.995"), nullptr, "Numeric value out of range"},
    {"decimal keeps 19 digits", "dx", QStringLiteral("123456789.0123456789"), "123456789.0123456789", nullptr},
    {"decimal keeps 28 digits", "dx", QStringLiteral("-99999999999999999.9999999999"), "-99999999999999999.9999999999", nullptr},
    {"decimal rounds the 11th place", "dx", QStringLiteral("0.00000000005"), "0", nullptr},
    {"decimal whole", "dx", QStringLiteral("1e17"), "100000000000000000", nullptr},
    {"decimal 19 whole digits", "dx", QStringLiteral("1e18"), nullptr, "Numeric value out of range"},
    {"word into decimal", "dx", QStringLiteral("abc"), nullptr, "Data type mismatch"},
    {"date text", "dt", QStringLiteral("2020-01-31 10:15:00"), "2020-01-31 10:15:00", nullptr},
    {"date only", "dt", QStringLiteral("2020-01-31"), "2020-01-31 00:00:00", nullptr},
    {"us date with pm", "dt", QStringLiteral("01/31/2020 10:15:00 PM"), "2020-01-31 22:15:00", nullptr},
    {"month name", "dt", QStringLiteral("31 jan 2020 10:15:00"), "2020-01-31 10:15:00", nullptr},
    {"fraction dropped", "dt", QStringLiteral("2020-01-31 10:15:00.123"), "2020-01-31 10:15:00", nullptr},
    // ISO 8601: the clock time as written, the zone not applied.
    {"iso zulu", "dt", QStringLiteral("2024-10-01T12:00:00Z"), "2024-10-01 12:00:00", nullptr},
    {"iso offset", "dt", QStringLiteral("2024-10-01T12:00:00.250+02:00"), "2024-10-01 12:00:00", nullptr},
    {"iso offset without colon", "dt", QStringLiteral("2024-10-01 23:59-0530"), "2024-10-01 23:59:00", nullptr},
    {"iso offset hours", "dt", QStringLiteral("2024-10-01T00:00:00+02"), "2024-10-01 00:00:00", nullptr},
    {"zone after a meridian", "dt", QStringLiteral("2024-10-01 10:00 PMZ"), nullptr, "Data type mismatch"},
    {"datetime value", "dt", QDateTime(QDate(2021, 2, 3), QTime(4, 5, 6)), "2021-02-03 04:05:06", nullptr},
    {"february 30", "dt", QStringLiteral("2020-02-30"), nullptr, "Data type mismatch"},
    {"not a date", "dt", QStringLiteral("tomorrow"), nullptr, "Data type mismatch"},
    {"yes", "yn", true, "-1", nullptr},
    {"no", "yn", false, "0", nullptr},
    {"yes as text", "yn", QStringLiteral("True"), "-1", nullptr},
    {"no as text", "yn", QStringLiteral("no"), "0", nullptr},
    {"one is yes", "yn", 1, "-1", nullptr},
    {"word into yes/no", "yn", QStringLiteral("maybe"), nullptr, "Data type mismatch"},
    {"on as text", "yn", QStringLiteral(" ON "), "-1", nullptr},
    {"minus one as text", "yn", QStringLiteral("-1"), "-1", nullptr},
    {"other number text into yes/no", "yn", QStringLiteral("2.5"), nullptr, "Data type mismatch"},
    {"bytes", "lb", QByteArray("\x01\x02", 2), "\x01\x02", nullptr},
    {"number into binary", "lb", 5, nullptr, "Data type mismatch"},
    {"null anywhere", "l", QVariant(), "<null>", nullptr},
};

// Binds one value through a prepared parameter. A case that stores must raise nothing and read
// back the expected text. A refused case must start with the expected message, name the column and
// leave v empty.
TEST_P(AccessValueTest, ParameterValueIsConvertedOrRefused)
{
    const TValueCase& c = GetParam();
    TUniQuery q(&Connection);
    // The column is spliced into the brackets, while the value travels only as :p.
    q.SetSQL(QStringLiteral("insert into [v] ([%1]) values (:p)").arg(QLatin1String(c.Column)));
    q.Prepare();
    q.ParamByName(QStringLiteral("p")).SetValue(c.Value);
    const QString error = ErrorOf([&] { q.Execute(); });
    if (c.Stored) {
        EXPECT_EQ(error, QString());
        // Yes/no is read through an expression, which shows the stored number.
        EXPECT_EQ(Scalar(QStringLiteral("select %1 from v").arg(QLatin1String(c.Column) == QLatin1String("yn")
                                                                    ? QStringLiteral("[yn] * 1")
                                                                    : QStringLiteral("[%1]").arg(QLatin1String(c.Column)))),
                  QString::fromLatin1(c.Stored));
    } else {
        EXPECT_TRUE(error.startsWith(QLatin1String(c.Error))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.Column))) << error.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from v")), QStringLiteral("0"));
    }
}

// gtest accepts only letters, digits and underscores in a parameter name, so every other character
// becomes '_': "2^31 into long" runs as 2_31_into_long. Distinct case names must stay distinct
// after the change.
INSTANTIATE_TEST_SUITE_P(Cases, AccessValueTest, ::testing::ValuesIn(KValueCases),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.Name);
                             for (QChar& ch : name)
                                 if (!ch.isLetterOrNumber())
                                     ch = QLatin1Char('_');
                             return name.toStdString();
                         });

// A number literal reaches a decimal column with its digits as written.
TEST_F(AccessDbTest, DecimalLiteralKeepsItsDigits)
{
    // -123456789.0123456789 has 19 significant digits, more than a double holds exactly, so
    // reading it back unchanged shows the literal was not passed through one.
    Exec(QStringLiteral("create table v ([dx] Decimal(28,10), [de] Decimal(5,2))"));
    Exec(QStringLiteral("insert into v (dx, de) values (-123456789.0123456789, 1.25)"));
    EXPECT_EQ(Scalar(QStringLiteral("select dx from v")), QStringLiteral("-123456789.0123456789"));
    EXPECT_EQ(Scalar(QStringLiteral("select de from v")), QStringLiteral("1.25"));
}


// One literal statement, with either the four selected columns joined by '|' or the start of its
// refusal.
struct TLiteralCase {
    const char* Sql;
    const char* Stored;  // select t, l, dt, yn from v
    const char* Error;
};

TEST_F(AccessDbTest, LiteralValuesAreConvertedOrRefused)
{
    Exec(QStringLiteral("create table v ([t] Text(5), [l] Long, [dt] DateTime, [yn] YesNo)"));
    // The text '12' into Long becomes 12, and '2020/01/31' becomes a full DateTime. The quoted
    // '2020-13-01' is refused as a mismatch on insert, while the same date as #...# is already
    // refused by the translator as a syntax error.
    const TLiteralCase cases[] = {
        {"insert into v (t, l, dt, yn) values ('ab', '12', '2020/01/31', True)", "ab|12|2020-01-31 00:00:00|-1", nullptr},
        {"insert into v values ('x', -5, #01/31/2020 10:00#, 'no')", "x|-5|2020-01-31 10:00:00|0", nullptr},
        {"insert into v (t, l) values ('abcdef', 1)", nullptr, "The field is too small"},
        {"insert into v (l) values ('abc')", nullptr, "Data type mismatch"},
        {"insert into v (l) values (2147483648)", nullptr, "Numeric value out of range"},
        {"insert into v (dt) values ('2020-13-01')", nullptr, "Data type mismatch"},
        {"insert into v (dt) values (#2020-13-01#)", nullptr, "Syntax error in date"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        // Emptying v first lets Scalar see only this case's row and lets a refused case expect a
        // count of 0.
        Exec(QStringLiteral("delete from v"));
        const QString error = ErrorOf([&] { Exec(QString::fromLatin1(c.Sql)); });
        if (c.Stored) {
            EXPECT_EQ(error, QString());
            EXPECT_EQ(Scalar(QStringLiteral("select t, l, dt, yn * 1 from v")), QString::fromLatin1(c.Stored));
        } else {
            EXPECT_TRUE(error.startsWith(QLatin1String(c.Error))) << error.toStdString();
            EXPECT_EQ(Scalar(QStringLiteral("select count(*) from v")), QStringLiteral("0"));
        }
    }
    Exec(QStringLiteral("insert into v (t, l, dt) values ('k', 7, '2020-01-31 10:00:00')"));
    // Comparisons convert as well, so a date text finds the stored date.
    EXPECT_EQ(Scalar(QStringLiteral("select t from v where dt = '01/31/2020 10:00:00 AM'")), QStringLiteral("k"));
    // The text '8' is converted for the Long column, and the update reports one row.
    EXPECT_EQ(Exec(QStringLiteral("update v set l = '8' where [t] = 'k'")), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select l from v")), QStringLiteral("8"));
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("update v set l = 'eight'")); }).startsWith(QStringLiteral("Data type mismatch")));
    // Only bare columns against bare values are converted.
    EXPECT_EQ(Scalar(QStringLiteral("select t from v where (l = '8' or l = 9) and l + 1 = 9 and 9 = l + 1 and '8' = [l]")),
              QStringLiteral("k"));
    // l || 'x' is an expression, not a bare column, so it is left to SQLite, and the stored 8
    // concatenates to '8x'.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from v where l || 'x' = '8x'")), QStringLiteral("1"));
    // A comparison in a subquery is not converted for the outer table's column.
    Exec(QStringLiteral("create table w ([l] Text(10))"));
    Exec(QStringLiteral("insert into w values ('eight')"));
    // l = 'eight' binds to w's text column. Converting 'eight' for v's Long column would refuse
    // it, so getting a count shows no such conversion ran; the count is 0 because 'k' is not
    // 'eight'.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from v where t in (select l from w where l = 'eight')")), QStringLiteral("0"));
}

TEST_F(AccessDbTest, ChecksInTheFileHoldForOtherWriters)
{
    // Text(3), Byte and YesNo give the length, range and value checks something to refuse.
    Exec(QStringLiteral("create table v ([t] Text(3), [l] Long, [dt] DateTime, [yn] YesNo, [b] Byte)"));
    // Native SQLite text passes the translator untouched where it has nothing Access-specific.
    const struct {
        const char* Sql;
        const char* Error;
    } cases[] = {
        {"insert into v (t) values (X'41')", "Data type mismatch in criteria expression. Field \"t\"."},
        {"insert into v (l) values (3 * 0.5)", "Data type mismatch in criteria expression. Field \"l\"."},
        {"insert into v (b) values (300 + 1)", "Numeric value out of range Field \"b\"."},
        {"insert into v (dt) values ('2020-01-31' || '')", "Data type mismatch in criteria expression. Field \"dt\"."},
        {"insert into v (yn) values (1 + 1)", "Data type mismatch in criteria expression. Field \"yn\"."},
        {"insert into v (t) values ('ab' || 'cd')",
         "The field is too small to accept the amount of data you attempted to add. Try inserting or pasting less data. "
         "Field \"t\"."},
    };
    // SQLite computes each expression, so the stored checks see its result: a blob for text, 1.5
    // for Long, 301 for Byte, a date text without a time, 2 for yes/no, and the four characters
    // abcd for Text(3).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Sql);
        // Each message is the check's text followed by Field "<column>", so the refused column is
        // named exactly.
        EXPECT_EQ(ErrorOf([&] { Exec(QString::fromLatin1(c.Sql)); }), QString::fromLatin1(c.Error));
    }
    // None of the refused inserts left a row.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from v")), QStringLiteral("0"));
}

TEST_F(AccessDbTest, RequiredAndDuplicateValuesAreRefused)
{
    Exec(QStringLiteral("create table t ([k] Text(5) not null, [n] Long, CONSTRAINT pk PRIMARY KEY([k]))"));
    Exec(QStringLiteral("insert into t values ('a', 1)"));
    // A second row with key 'a' would duplicate the key.
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("insert into t values ('a', 2)")); })
                    .startsWith(QStringLiteral("The changes you requested to the table were not successful because they "
                                               "would create duplicate values")));
    // Leaving out the not-null key column names it as table.column in the message.
    EXPECT_EQ(ErrorOf([&] { Exec(QStringLiteral("insert into t (n) values (3)")); }),
              QStringLiteral("The field 't.k' cannot contain a Null value because the Required property for this field is "
                             "set to True. Enter a value in this field."));
    // Key columns refuse NULL even without "not null", an integer key included.
    Exec(QStringLiteral("create table u ([id] Long, [n] Text(5), CONSTRAINT pk_u PRIMARY KEY([id]))"));
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("insert into u (n) values ('x')")); })
                    .startsWith(QStringLiteral("The field 'u.id' cannot contain a Null value")));
    // With a value for id, the same insert shape succeeds.
    Exec(QStringLiteral("insert into u values (5, 'y')"));
    EXPECT_EQ(Scalar(QStringLiteral("select id, n from u")), QStringLiteral("5|y"));
}

// ---------------------------------------------------------------- dialect

TEST_F(AccessDbTest, DialectStatements)
{
    Exec(QStringLiteral("create table [My Table] ([id] Integer not null, [Order Date] DateTime, [Name] Text(20),"
                        " CONSTRAINT pk_My_Table PRIMARY KEY([id]))"));
    // Rows 1 to 5 get dates 2020-01-01 to 2020-01-05 through #2020-01-0N# literals, and names n1
    // to n5 through double-quoted texts.
    for (int i = 1; i <= 5; ++i)
        Exec(QStringLiteral("insert into [My Table] ([id],[Order Date],[Name]) values (%1, #2020-01-0%1#, \"n%1\")").arg(i));
    EXPECT_EQ(Rows(QStringLiteral("select top 2 [id] from [My Table] order by [id] desc")), (QStringList{"5", "4"}));
    // #01/03/2020# reads month first as January 3, so only rows 4 and 5 are later.
    EXPECT_EQ(Rows(QStringLiteral("select [Name] from [My Table] where [Order Date] > #01/03/2020# order by 1")),
              (QStringList{"n4", "n5"}));
    EXPECT_EQ(Rows(QStringLiteral("select [Name] & '!' from [My Table] where [Name] like 'n*' and [id] = 1")),
              (QStringList{"n1!"}));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from (select top 3 id from [My Table])")), QStringLiteral("3"));
    // For row 2, named n2: UCase gives N2, Len 2, Mid(Name, 2, 1) the 2, IIf big, Left n, Right 2,
    // Year 2020 and Nz(null, 'z') z, joined by '|'.
    EXPECT_EQ(Scalar(QStringLiteral("select UCase(Name), Len(Name), Mid(Name, 2, 1), IIf(id > 1, 'big', 'small'), "
                                    "Left(Name, 1), Right(Name, 1), Year([Order Date]), Nz(null, 'z') "
                                    "from [My Table] where id = 2")),
              QStringLiteral("N2|2|2|big|n|2|2020|z"));
    // With disallow null is accepted, and the unique index then refuses a second 'n1'.
    Exec(QStringLiteral("create unique index ix_name on [My Table] ([Name]) with disallow null"));
    EXPECT_FALSE(ErrorOf([&] { Exec(QStringLiteral("insert into [My Table] (id, Name) values (9, 'n1')")); }).isEmpty());
    // Once the index is dropped, the duplicate name goes in, and delete * then removes that one
    // row.
    Exec(QStringLiteral("drop index ix_name on [My Table]"));
    Exec(QStringLiteral("insert into [My Table] (id, Name) values (9, 'n1')"));
    EXPECT_EQ(Exec(QStringLiteral("delete * from [My Table] where id = 9")), 1);
    EXPECT_EQ(ErrorOf([&] { Exec(QStringLiteral("truncate table [My Table]")); }),
              QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or 'UPDATE'."));
    // Only the five rows inserted first are left to delete.
    EXPECT_EQ(Exec(QStringLiteral("delete from [My Table]")), 5);
    Exec(QStringLiteral("alter table [My Table] add column [Code] Text(3)"));
    // The column added by alter table gets the Text(3) length check as well.
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("update [My Table] set [Code] = 'abcd'")); })
                    .startsWith(QStringLiteral("The field is too small")));
    Exec(QStringLiteral("drop table [My Table]"));
    EXPECT_TRUE(ErrorOf([&] { Exec(QStringLiteral("select * from [My Table]")); })
                    .startsWith(QStringLiteral("The database engine cannot find the input table or query 'My Table'.")));
}

TEST_F(AccessDbTest, ExistingTableIsReported)
{
    Exec(QStringLiteral("create table t ([a] Long)"));
    // The table was created as t, so the clash is found regardless of case, and the message quotes
    // the name as the failing statement wrote it.
    EXPECT_EQ(ErrorOf([&] { Exec(QStringLiteral("create table [T] ([b] Long)")); }), QStringLiteral("Table 'T' already exists."));
}

// ---------------------------------------------------------------- queries and transactions

TEST_F(AccessDbTest, PreparedInsertWithNamedParametersAndTransactions)
{
    Exec(QStringLiteral("create table t ([a] Long, [b] Text(10), [c] DateTime)"));
    TUniQuery q(&Connection);
    q.SetAutoPrepare(false);
    // Parameters are parsed from the text on SetSQL, before any Prepare, across the CRLF and the
    // trailing space.
    q.SetSQL(QStringLiteral("insert into [t] ([a],[b],[c]) \r\n  values (:p_a_0,:p_b_0,:p_c_0) "));
    ASSERT_EQ(q.ParamCount(), 3);
    EXPECT_EQ(q.Params()[1].Name(), QStringLiteral("p_b_0"));
    q.Prepare();
    EXPECT_TRUE(q.Prepared());
    Connection.StartTransaction();
    EXPECT_EQ(Connection.TransactionCount(), 1);
    for (int i = 0; i < 2500; ++i) {
        q.ParamByName(QStringLiteral("p_a_0")).SetAsInteger(i);
        // The name is looked up regardless of case, so P_B_0 is p_b_0.
        q.ParamByName(QStringLiteral("P_B_0")).SetAsString(QStringLiteral("r%1").arg(i));
        q.ParamByName(QStringLiteral("p_c_0")).SetAsString(QStringLiteral("2020-01-01 00:00:00"));
        q.Execute();
        EXPECT_EQ(q.RowsAffected(), 1);
        // Commits after rows 1000 and 2000 leave rows 2000 to 2499, 500 of them, in the open
        // transaction.
        if ((i + 1) % 1000 == 0) {
            Connection.Commit();
            Connection.StartTransaction();
        }
    }
    // A failed row leaves the transaction open with the good rows in it.
    q.ParamByName(QStringLiteral("p_a_0")).SetAsString(QStringLiteral("x"));
    EXPECT_FALSE(ErrorOf([&] { q.Execute(); }).isEmpty());
    EXPECT_TRUE(Connection.InTransaction());
    // Rolling back drops the 500 uncommitted rows, leaving 2000 rows with a up to 1999.
    Connection.Rollback();
    EXPECT_FALSE(Connection.InTransaction());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*), max(a) from t")), QStringLiteral("2000|1999"));
    q.UnPrepare();
    EXPECT_FALSE(q.Prepared());
}

TEST_F(AccessDbTest, OpenReadsForwardOnlyWithRecordCount)
{
    Exec(QStringLiteral("create table t ([a] Long, [b] Text(10), [y] YesNo)"));
    Exec(QStringLiteral("insert into t values (1, 'x', true)"));
    Exec(QStringLiteral("insert into t values (2, null, false)"));
    TUniQuery q(&Connection);
    // A trailing semicolon is accepted, and :lo is bound before Open.
    q.SetSQL(QStringLiteral("select * from t where a >= :lo order by a;"));
    q.ParamByName(QStringLiteral("lo")).SetAsInteger(1);
    q.SetQueryRecCount(true);
    q.Open();
    EXPECT_TRUE(q.IsQuery());
    // The count is known on opening, before the rows are read.
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldNames(), (QStringList{"a", "b", "y"}));
    // Field names are looked up regardless of case.
    EXPECT_EQ(q.FieldByName(QStringLiteral("B")).AsString(), QStringLiteral("x"));
    EXPECT_TRUE(q.FieldByName(QStringLiteral("y")).AsBoolean());
    // A yes/no field reads as a boolean and shows as True in text.
    EXPECT_EQ(q.FieldByName(QStringLiteral("y")).AsString(), QStringLiteral("True"));
    q.Next();
    EXPECT_TRUE(q.FieldByName(QStringLiteral("b")).IsNull());
    EXPECT_FALSE(q.FieldByName(QStringLiteral("y")).AsBoolean());
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(ErrorOf([&] { q.FieldByName(QStringLiteral("zz")); }), QStringLiteral("Field 'zz' not found"));

    q.Close();
    q.SetSQL(QStringLiteral("select * from t where 1=0"));
    q.Open();
    EXPECT_TRUE(q.Eof());
    // An empty result still has its three fields.
    EXPECT_EQ(q.FieldCount(), 3);
}

TEST_F(AccessDbTest, ClosingTheConnectionInvalidatesOpenQueries)
{
    Exec(QStringLiteral("create table t ([a] Long)"));
    Exec(QStringLiteral("insert into t values (1)"));
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("select a from t"));
    q.Open();
    Connection.StartTransaction();
    Exec(QStringLiteral("insert into t values (2)"));
    Connection.Close();  // rolls the open transaction back
    EXPECT_FALSE(Connection.Connected());
    // After the close the field gives null, not the row read earlier.
    EXPECT_TRUE(q.Fields(0).IsNull());
    q.Close();
    q.Open();  // opens the connection again
    // One row remains, because the row inserted in the open transaction went with the close.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from t")), QStringLiteral("1"));
}

TEST_F(AccessDbTest, BoundTextKeepsACharacterZeroAndItsLength)
{
    // Memo has no length limit, while Text(3) refuses more than three characters.
    Exec(QStringLiteral("create table t ([m] Memo, [s] Text(3))"));
    TUniQuery q(&Connection);
    q.SetSQL(QStringLiteral("insert into [t] ([m],[s]) values (:m,:s)"));
    const struct {
        QString Text;
        bool Fits;
    } rows[] = {
        {QStringLiteral("abc"), true},
        {QStringView(u"a\u0000c", 3).toString(), true},
        {QStringView(u"ab\u0000c", 4).toString(), false},  // four characters, the NUL counted
        {QStringLiteral("abcd"), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text.size());
        q.ParamByName(QStringLiteral("m")).SetAsString(row.Text);
        q.ParamByName(QStringLiteral("s")).SetAsString(row.Text);
        // A row whose s is too long refuses the whole insert, m included.
        EXPECT_EQ(ErrorOf([&] { q.Execute(); }).isEmpty(), row.Fits);
    }
    // Two rows went in, abc and a, NUL, c. Each is three bytes in both columns, so both byte sums
    // are 6, and the NUL was neither dropped nor cut at.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*), sum(length(cast(m as blob))), sum(length(cast(s as blob))) from t")), QStringLiteral("2|6|6"));
}

// ALTER COLUMN gives a column another type in place: each stored value is
// stored again under it and must meet its checks, or nothing changes. The
// key, the indexes and a child table's link stay.
TEST_F(AccessDbTest, AlterColumnChangesTheTypeOfEveryStoredValueOrNothing)
{
    const struct {
        const char* name;
        const char* column;
        const char* type;
        const char* declared;  // after the statement
        const char* stored;    // the value and its storage class after it
        // A failing case must leave the declared type and the stored value as they were.
        bool fails;
    } cases[] = {
        {"an integer to a wider one", "n", "BigInt", "BIGINT", "7|integer", false},
        {"an integer to text", "n", "Text(255)", "VARCHAR(255)", "7|text", false},
        {"an integer to memo", "n", "Memo", "LONGCHAR", "7|text", false},
        {"a short text to memo", "s", "Memo", "LONGCHAR", "seven|text", false},
        {"a text that is no number to an integer", "s", "Long", "VARCHAR(10)", "seven|text", true},
        {"a text to a length it does not fit", "s", "Text(3)", "VARCHAR(10)", "seven|text", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // kid is dropped before t, the table it references.
        Exec(QStringLiteral("drop table if exists kid"));
        Exec(QStringLiteral("drop table if exists t"));
        // Each case rebuilds the same table, index, child table and rows, so no case sees
        // another's changes.
        Exec(QStringLiteral("create table t ([id] Long not null, [n] Long, [s] Text(10), CONSTRAINT pk PRIMARY KEY([id]))"));
        Exec(QStringLiteral("create index ix_s on t ([s])"));
        Exec(QStringLiteral("create table kid ([t_id] Long references t ([id]), [v] Text(5))"));
        Exec(QStringLiteral("insert into t ([id], [n], [s]) values (1, 7, 'seven')"));
        Exec(QStringLiteral("insert into kid ([t_id], [v]) values (1, 'x')"));
        const QString error = ErrorOf([&] {
            Exec(QStringLiteral("alter table t alter column [%1] %2").arg(QLatin1String(c.column), QLatin1String(c.type)));
        });
        // An error is expected exactly when the case says it fails.
        EXPECT_EQ(!error.isEmpty(), c.fails) << error.toStdString();
        EXPECT_EQ(Scalar(QStringLiteral("select type from pragma_table_info('t') where name = '%1'").arg(QLatin1String(c.column))),
                  QLatin1String(c.declared));
        // typeof gives the storage class: 7 turns from integer to text under a text type and stays
        // integer under BigInt.
        EXPECT_EQ(Scalar(QStringLiteral("select [%1], typeof([%1]) from t").arg(QLatin1String(c.column))), QLatin1String(c.stored));
        // Both the primary key index (origin 'pk') and ix_s must still be there after the change.
        EXPECT_EQ(Scalar(QStringLiteral("select count(*) from pragma_index_list('t') where name = 'ix_s' or origin = 'pk'")),
                  QStringLiteral("2"));
        // The child row still finds its parent.
        EXPECT_EQ(Scalar(QStringLiteral("select [v] from kid where [t_id] = 1")), QStringLiteral("x"));
        // The file must pass SQLite's integrity check after each change or refusal.
        EXPECT_EQ(Scalar(QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
    }
}
