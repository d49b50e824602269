// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDBOutClasses.h"
#include "UException.h"
#include "ULog.h"
#include "UMemoryLogAppender.h"
#include "USqlCreator.h"
#include "UTableStruct.h"

#include <gtest/gtest.h>

namespace {

// Expected statement texts join their clauses with a carriage return and line feed, so the insert
// and update expectations are built from this.
const QString CRLF = QStringLiteral("\r\n");

// A destination structure without a database: columns name=ftKind.
class TSqlCreatorTest : public ::testing::Test {
protected:
    // Registration runs before the database type is set. The table name T appears quoted as [T] in
    // every expected statement.
    void SetUp() override
    {
        RegisterDBOutClasses();
        FStruct.SetDBType(QStringLiteral("Access"));
        FStruct.TableName = QStringLiteral("T");
    }

    // Each entry is "name" or "name=kind". The name is the text before the first '='; the kind is
    // the rest. A kind is recorded only when TryFieldTypeFromName accepts it, so a plain "name"
    // leaves the column without a kind. The creator is then rebound and prepared, so parameter
    // names and column classes match the new list. A test that changes FStruct afterwards must
    // call PrepareStatements again.
    void Columns(const QStringList& nameKinds)
    {
        // Columns runs many times in one test, so earlier names and kinds are dropped here or they
        // would pile up.
        FStruct.FieldNames.Clear();
        FStruct.FieldTypes.clear();
        for (const QString& entry : nameKinds) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            FStruct.FieldNames.Add(name);
            TFieldType type = ftUnknown;
            if (TryFieldTypeFromName(entry.section(QLatin1Char('='), 1), type))
                FStruct.FieldTypes.insert(name, type);
        }
        FCreator.SetTableStruct(&FStruct);
        FCreator.PrepareStatements();
    }

    TTableStruct FStruct;
    TSqlCreator FCreator;
};

// Every parameter is "p_" + cleaned name + "_0". A name already taken, compared without case, gets
// "_001" appended, once per collision: ID, id, Id give p_ID_0, p_id_0_001, p_Id_0_001_001. Other
// characters become "_" and line breaks are dropped. Names are capped at 30 characters: 40 letters
// keep 26 before "_0", and 24 before "_001".
TEST_F(TSqlCreatorTest, NamesParametersByTheCounterRule)
{
    const QString letters40 = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    struct TRow {
        QStringList columns;
        QStringList params;
    };
    // Each row lists columns and the exact parameter names expected in the same order. "a/b" keeps
    // only "a", and "+1" and "-1" both clean to "_1", so the second gets "_001".
    const TRow rows[] = {
        {{QStringLiteral("id"), QStringLiteral("Order Date"), QStringLiteral("Order-Date")},
         {QStringLiteral("p_id_0"), QStringLiteral("p_Order_Date_0"), QStringLiteral("p_Order_Date_0_001")}},
        {{QStringLiteral("a/b"), QStringLiteral("x.y:z\"w\\v?u|t`s~r!q@p#o$n%m^l&k*j(i)h[g]f<e>d'c")},
         {QStringLiteral("p_a_0"), QStringLiteral("p_x_y_z_w_v_u_t_s_r_q_p_o_n__0")}},
        {{QStringLiteral("line\r\nbreak")}, {QStringLiteral("p_linebreak_0")}},
        // Only letters, digits and "_" end up in a name: the statement reads no other.
        {{QStringLiteral("+1"), QStringLiteral("-1"), QStringLiteral("a+b"), QStringLiteral("c,d"), QStringLiteral("e;f"),
          QStringLiteral("g,h"), QStringLiteral("{i}"), QStringLiteral("Größe")},
         {QStringLiteral("p__1_0"), QStringLiteral("p__1_0_001"), QStringLiteral("p_a_b_0"), QStringLiteral("p_c_d_0"),
          QStringLiteral("p_e_f_0"), QStringLiteral("p_g_h_0"), QStringLiteral("p__i__0"), QStringLiteral("p_Größe_0")}},
        {{QStringLiteral("ID"), QStringLiteral("id"), QStringLiteral("Id")},
         {QStringLiteral("p_ID_0"), QStringLiteral("p_id_0_001"), QStringLiteral("p_Id_0_001_001")}},
        {{letters40, letters40, letters40},
         {QStringLiteral("p_abcdefghijklmnopqrstuvwxyz_0"), QStringLiteral("p_abcdefghijklmnopqrstuvwx_001"),
          QStringLiteral("p_abcdefghijklmnopqrstuvwx_002")}},
    };
    // SCOPED_TRACE labels any failure with the row's column list.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.columns.join(QLatin1Char(',')).toStdString());
        Columns(row.columns);
        EXPECT_EQ(FCreator.ParamNames(), row.params);
    }
}

// The update key "ID" matches column "id" without regard to case. The update sets every other
// column and puts the key in the where clause.
TEST_F(TSqlCreatorTest, WritesTheStatementTexts)
{
    Columns({QStringLiteral("id=ftInteger"), QStringLiteral("Order Date=ftDateTime"), QStringLiteral("name=ftString")});
    FStruct.UpdateKey = QStringLiteral("ID");
    const QString insert = QStringLiteral("insert into [T] ([id],[Order Date],[name]) ") + CRLF
                           + QStringLiteral("  values (:p_id_0,:p_Order_Date_0,:p_name_0) ");
    const QString update = QStringLiteral("update [T] set [Order Date]=:p_Order_Date_0,[name]=:p_name_0") + CRLF
                           + QStringLiteral("where [id]=:p_id_0 ");
    EXPECT_EQ(FCreator.GetInsertSql(), insert);
    EXPECT_EQ(FCreator.GetInsertSqlWithParams(), insert);
    EXPECT_EQ(FCreator.GetUpdateSql(), update);
    EXPECT_EQ(FCreator.GetTruncateSql(), QStringLiteral("truncate table [T]"));
    EXPECT_EQ(FCreator.GetDeleteSql(), QStringLiteral("delete from [T]"));
    EXPECT_EQ(FCreator.GetQualifiedTableName(), QStringLiteral("[T]"));

    // Load type names are read without regard to case. Append and replace both write the insert
    // statement; update writes the update statement.
    struct TRow { QString loadType; QString sql; };
    for (const TRow& row : {TRow{QStringLiteral("Append"), insert}, TRow{QStringLiteral("REPLACE"), insert},
                            TRow{QStringLiteral("update"), update}}) {
        SCOPED_TRACE(row.loadType.toStdString());
        FStruct.LoadType = LoadTypeOf(row.loadType);
        EXPECT_EQ(FCreator.GetWriteSql(), row.sql);
    }
    FStruct.LoadType = TLoadType::Upsert;
    EXPECT_THROW(FCreator.GetWriteSql(), Exception);  // Access has no upsert statement
}

// With kinds given, date, number and large-object columns come from the kind. Large objects keep
// column order, and ftBlob makes HasBinaryLob true. GetFieldType(4) is column "s".
TEST_F(TSqlCreatorTest, ClassifiesColumnsByKindOrBySamples)
{
    Columns({QStringLiteral("d=ftDate"), QStringLiteral("n=ftCurrency"), QStringLiteral("m=ftWideMemo"),
             QStringLiteral("b=ftBlob"), QStringLiteral("s=ftString")});
    EXPECT_EQ(FCreator.DateColumns().List(), QStringList{QStringLiteral("d")});
    EXPECT_EQ(FCreator.NumberColumns().List(), QStringList{QStringLiteral("n")});
    EXPECT_EQ(FCreator.LobColumns().List(), (QStringList{QStringLiteral("m"), QStringLiteral("b")}));
    EXPECT_TRUE(FCreator.HasBinaryLob());
    EXPECT_EQ(FCreator.GetFieldType(4), ftString);

    // Without kinds (an SQL file) the samples decide.
    Columns({QStringLiteral("d"), QStringLiteral("n")});
    // These settings are made after Columns has already prepared, so the prepare call below is
    // needed to reclassify. Column 0 has no recorded kind, hence ftUnknown.
    FStruct.DateFormats.SetValue(QStringLiteral("d"), QStringLiteral("yyyymmdd"));
    FStruct.NumericFields.Add(QStringLiteral("n"));
    FCreator.PrepareStatements();
    EXPECT_EQ(FCreator.DateColumns().List(), QStringList{QStringLiteral("d")});
    EXPECT_EQ(FCreator.NumberColumns().List(), QStringList{QStringLiteral("n")});
    EXPECT_EQ(FCreator.GetFieldType(0), ftUnknown);
}

// Text is quoted with apostrophes doubled, and a NUL is refused. A NULLIF of exactly "NULL" does
// not null a text, but other NULLIF spellings compare without case. Numbers drop thousands commas,
// read a lone comma as a decimal point and accept brackets ("(12)" gives 12). N/A, NaN, "--" and
// empty become null; inf is refused. Dates are rewritten from their format (20200131 gives
// '2020-01-31'), with placeholders as null. Booleans give -1 or 0 and ignore NULLIF.
TEST_F(TSqlCreatorTest, FillsLiteralsForEveryColumnClass)
{
    struct TRow {
        const char* label;
        QString kind;
        QString nullIf;
        QString dateFormat;
        QString value;
        QString literal;  // "!" + text: the error expected
    };
    const TRow rows[] = {
        {"text with apostrophe", QStringLiteral("ftString"), {}, {}, QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {"text null is a text", QStringLiteral("ftString"), {}, {}, QStringLiteral("null"), QStringLiteral("'null'")},
        {"the default NULLIF turns no text into NULL", QStringLiteral("ftString"), QStringLiteral("NULL"), {},
         QStringLiteral("NULL"), QStringLiteral("'NULL'")},
        {"a NULLIF typed in other letters does", QStringLiteral("ftString"), QStringLiteral("null"), {},
         QStringLiteral("NULL"), QStringLiteral("null")},
        {"text NULL is a text", QStringLiteral("ftString"), {}, {}, QStringLiteral("NULL"), QStringLiteral("'NULL'")},
        // The value as a direct import stores it: no quote is dropped.
        {"text quote-ampersand", QStringLiteral("ftString"), {}, {}, QStringLiteral("a'&b"), QStringLiteral("'a''&b'")},
        {"text that closes its quote", QStringLiteral("ftString"), {}, {}, QStringLiteral("x'); drop table [K]; --"),
         QStringLiteral("'x''); drop table [K]; --'")},
        {"text with a NUL", QStringLiteral("ftString"), {}, {}, QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
         QStringLiteral("!A text holding the character U+0000 cannot be written into an SQL statement.")},
        {"number that is SQL", QStringLiteral("ftInteger"), {}, {}, QStringLiteral("0); DROP TABLE [K]; --"),
         QStringLiteral("!'0); DROP TABLE [K]; --' is not a valid integer value")},
        {"number with a condition", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("1 or 1=1"),
         QStringLiteral("!'1 or 1=1' is not a valid floating point value")},
        {"number infinite", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("inf"),
         QStringLiteral("!'inf' is not a valid floating point value")},
        {"number with an exponent", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("-6e-1"), QStringLiteral("-6e-1")},
        {"text keeps line breaks", QStringLiteral("ftWideString"), {}, {}, QStringLiteral("a\r\nb"), QStringLiteral("'a\r\nb'")},
        {"text NULLIF", QStringLiteral("ftString"), QStringLiteral("none"), {}, QStringLiteral("NONE"), QStringLiteral("null")},
        {"number in brackets", QStringLiteral("ftInteger"), {}, {}, QStringLiteral("(12)"), QStringLiteral("12")},
        {"number n/a", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("N/A"), QStringLiteral("null")},
        {"number nan", QStringLiteral("ftFloat"), {}, {}, QStringLiteral(" NaN "), QStringLiteral("null")},
        {"number dash", QStringLiteral("ftInteger"), {}, {}, QStringLiteral("--"), QStringLiteral("null")},
        {"number empty", QStringLiteral("ftInteger"), {}, {}, QString(), QStringLiteral("null")},
        {"number thousands", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("1,234,567"), QStringLiteral("1234567")},
        {"number decimal comma", QStringLiteral("ftFloat"), {}, {}, QStringLiteral("12,5"), QStringLiteral("12.5")},
        {"number NULLIF", QStringLiteral("ftInteger"), QStringLiteral("x"), {}, QStringLiteral("X"), QStringLiteral("null")},
        {"date placeholder", QStringLiteral("ftDateTime"), {}, QStringLiteral("yyyymmdd"), QStringLiteral("1900-01-01"), QStringLiteral("null")},
        {"date rewritten", QStringLiteral("ftDateTime"), {}, QStringLiteral("yyyymmdd"), QStringLiteral("20200131"), QStringLiteral("'2020-01-31'")},
        {"date N/A", QStringLiteral("ftDate"), {}, QStringLiteral("yyyymmdd"), QStringLiteral("n/a"), QStringLiteral("null")},
        {"date the engine refuses", QStringLiteral("ftDateTime"), {}, {}, QStringLiteral("2024-02-30"),
         QStringLiteral("!'2024-02-30' is not a valid date and time")},
        {"date that closes its quote", QStringLiteral("ftDateTime"), {}, {}, QStringLiteral("2024-03-02'); drop table [K]; --"),
         QStringLiteral("!'2024-03-02'); drop table [K]; --' is not a valid date and time")},
        {"date NULLIF", QStringLiteral("ftDate"), QStringLiteral("never"), {}, QStringLiteral("never"), QStringLiteral("null")},
        {"boolean empty", QStringLiteral("ftBoolean"), {}, {}, QString(), QStringLiteral("null")},
        {"boolean yes", QStringLiteral("ftBoolean"), {}, {}, QStringLiteral("Yes"), QStringLiteral("-1")},
        {"boolean false", QStringLiteral("ftBoolean"), {}, {}, QStringLiteral("false"), QStringLiteral("0")},
        {"boolean ignores NULLIF", QStringLiteral("ftBoolean"), QStringLiteral("no"), {}, QStringLiteral("no"), QStringLiteral("0")},
        {"boolean word", QStringLiteral("ftBoolean"), {}, {}, QStringLiteral("maybe"), QStringLiteral("!'maybe' is not a valid yes/no value")},
        {"boolean number", QStringLiteral("ftBoolean"), {}, {}, QStringLiteral("2.5"), QStringLiteral("!'2.5' is not a valid yes/no value")},
    };
    // NULLIF and date format are cleared for each row so one row's settings cannot reach the next.
    // They are set for "c" before Columns prepares the statements.
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        FStruct.NullIfValues.Clear();
        FStruct.DateFormats.Clear();
        FStruct.NullIfValues.SetValue(QStringLiteral("c"), row.nullIf);
        FStruct.DateFormats.SetValue(QStringLiteral("c"), row.dateFormat);
        Columns({QStringLiteral("c=") + row.kind, QStringLiteral("c2=ftString")});
        // The template names column 0 twice with column 1 between. FillValue must replace both
        // occurrences of p_c_0 and leave p_c2_0 as written.
        const QString sql = QStringLiteral("x=:p_c_0 and y=:p_c2_0 and z=:p_c_0");
        // Rows whose literal starts with "!" expect an exception. The message is compared with the
        // text after the "!".
        if (row.literal.startsWith(QLatin1Char('!'))) {
            try {
                FCreator.FillValue(sql, 0, row.value);
                ADD_FAILURE() << "no error";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), row.literal.mid(1));
            }
            continue;
        }
        EXPECT_EQ(FCreator.FillValue(sql, 0, row.value),
                  QStringLiteral("x=") + row.literal + QStringLiteral(" and y=:p_c2_0 and z=") + row.literal);
    }
}

// "Order Date" and "Order-Date" clean to the same name, so the second placeholder is
// p_Order_Date_0_001. Filling p_Order_Date_0 must not touch it even though it starts with the same
// text.
TEST_F(TSqlCreatorTest, FillingOnePlaceholderLeavesLongerNamesAlone)
{
    Columns({QStringLiteral("Order Date=ftString"), QStringLiteral("Order-Date=ftString")});
    FStruct.LoadType = TLoadType::Append;
    const QString filled = FCreator.FillValue(FCreator.GetInsertSql(), 0, QStringLiteral("a"));
    EXPECT_TRUE(filled.endsWith(QStringLiteral("values ('a',:p_Order_Date_0_001) "))) << filled.toStdString();
    // Filling column 1 into the already filled text completes the values list.
    EXPECT_TRUE(FCreator.FillValue(filled, 1, QStringLiteral("b")).endsWith(QStringLiteral("values ('a','b') ")));
}

// Values go into a statement in one pass: a text holding the placeholder of
// a later column stays that text, and quoted names are never filled.
TEST_F(TSqlCreatorTest, AStatementTemplateFillsEachPlaceholderOnce)
{
    // The statement is given a trailing comment holding a bracketed and a quoted placeholder. The
    // expected output keeps both as written.
    Columns({QStringLiteral("a=ftString"), QStringLiteral("b=ftString"), QStringLiteral("c=ftInteger")});
    FStruct.LoadType = TLoadType::Append;
    const TSqlStatementTemplate statement =
        FCreator.StatementTemplate(FCreator.GetInsertSql() + QStringLiteral(" -- [x :p_b_0] ':p_c_0'"));
    // The vector is indexed by column. Column 0's value contains the placeholder texts of b and c,
    // and they must stay in its literal.
    std::vector<QString> literals{FCreator.LiteralOf(0, QStringLiteral(":p_b_0 :p_c_0")),
                                  FCreator.LiteralOf(1, QStringLiteral("x); drop table K; --")),
                                  FCreator.LiteralOf(2, QStringLiteral("7"))};
    EXPECT_EQ(statement.Fill(literals), QStringLiteral("insert into [T] ([a],[b],[c]) \r\n  values (':p_b_0 :p_c_0',"
                                                       "'x); drop table K; --',7)  -- [x :p_b_0] ':p_c_0'"));
    // A column without a value keeps its placeholder.
    literals[1] = QString();
    // Column 1's value is now an empty QString, so its placeholder stays between the neighbouring
    // values.
    EXPECT_TRUE(statement.Fill(literals).contains(QStringLiteral(",:p_b_0,")));
}

// Empty, dashes, lowercase "null", N/A in any case and zero or 1899-12-31 / 1900-01-01 dates count
// as null dates. Uppercase "NULL", another date, and a dash with spaces around it do not.
TEST_F(TSqlCreatorTest, RecognisesNullDates)
{
    const QStringList nulls{QString(), QStringLiteral("-"), QStringLiteral("--"), QStringLiteral("null"),
                            QStringLiteral("1899-12-31"), QStringLiteral("1899-12-31 00:00:00"),
                            QStringLiteral("1900-01-01"), QStringLiteral("1900-01-01 00:00:00"),
                            QStringLiteral("0000-00-00 00:00:00.0"), QStringLiteral("00-00-0000"),
                            QStringLiteral("0/0/0 0:0:0.0"), QStringLiteral("N/A"), QStringLiteral("n/A")};
    for (const QString& v : nulls)
        EXPECT_TRUE(TSqlCreator::IsNullDate(v)) << v.toStdString();
    for (const QString& v : {QStringLiteral("NULL"), QStringLiteral("1900-01-02"), QStringLiteral(" - ")})
        EXPECT_FALSE(TSqlCreator::IsNullDate(v)) << v.toStdString();
}

// The appender lives on this stack frame, so it is removed from the global log before the test
// ends. Its lines are inspected afterwards.
TEST_F(TSqlCreatorTest, ClassifiesANumberColumnOnceAndLogsIt)
{
    TMemoryLogAppender log;
    TLog::Global().AddAppender(&log);
    Columns({QStringLiteral("n=ftFloat")});
    // "1,5" makes the column decimal-comma, so the next value "1.234" has its dot read as a
    // thousands separator and gives 1234.
    EXPECT_EQ(FCreator.ParseNumber(0, QStringLiteral("1,5"), QStringLiteral("DB")), QStringLiteral("1.5"));
    // The first value made the column decimal-comma: 1.234 is read that way too.
    EXPECT_EQ(FCreator.ParseNumber(0, QStringLiteral("1.234"), QStringLiteral("DB")), QStringLiteral("1234"));
    TLog::Global().RemoveAppender(&log);
    // Two ParseNumber calls produce one classification log line, because the column is classified
    // only once.
    EXPECT_EQ(log.Lines().filter(QStringLiteral("In TSqlCreator.ParseNumber, n => nfNethedland")).size(), 1);
    FCreator.PrepareStatements();  // a new run classifies afresh
    // After the new prepare call, "1.5" is read with a decimal point again.
    EXPECT_EQ(FCreator.ParseNumber(0, QStringLiteral("1.5"), QStringLiteral("DB")), QStringLiteral("1.5"));
}

// Append ignores the update key, and a key matching a written column without regard to case
// passes. Update with a key that is not written is refused, as is upsert with no key.
TEST_F(TSqlCreatorTest, RefusesAnUpdateKeyThatIsNotWritten)
{
    Columns({QStringLiteral("id=ftInteger"), QStringLiteral("name=ftString")});
    struct TRow { QString loadType; QString key; QString error; };
    const TRow rows[] = {
        {QStringLiteral("Append"), QStringLiteral("code"), QString()},
        {QStringLiteral("Update"), QStringLiteral("ID"), QString()},
        {QStringLiteral("Update"), QStringLiteral("code"),
         QStringLiteral("Update key \"code\" is not one of the fields written to [T] (id, name); an update without it "
                        "would change every row, so nothing was written.")},
        {QStringLiteral("upsert"), QString(),
         QStringLiteral("Load type Upsert of table [T] needs an update key; nothing was written.")},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE((row.loadType + QLatin1Char(' ') + row.key).toStdString());
        FStruct.LoadType = LoadTypeOf(row.loadType);
        FStruct.UpdateKey = row.key;
        // The error stays empty when CheckUpdateKey does not throw, so rows expecting success
        // compare against an empty string.
        QString error;
        try {
            FCreator.CheckUpdateKey();
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, row.error);
    }
}

}  // namespace
