// SPDX-License-Identifier: MIT
#include "DBOutFixture.h"
#include "UAccessWriter.h"
#include "UDBWriteExecutor.h"
#include "UOneByOneExecutor.h"
#include "URttiUtil.h"
#include "USqlCreator.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");
// Values of the rows below that are no text: a null, and a member the record lacks.
const QString NullValue = QStringLiteral("\x01null");
const QString AbsentValue = QStringLiteral("\x01absent");

// Sets a value of the row, or no value for one of the markers above.
void SetCell(TDataWriter& writer, int column, const QString& value)
{
    if (value == NullValue || value == AbsentValue)
        writer.SetNull(column, value == AbsentValue);
    else
        writer.SetValue(column, value);
}

class TDBWriterTest : public TDBOutFixture {
protected:
    std::unique_ptr<TAccessWriter> NewWriter(TDBTableStruct& ts)
    {
        auto writer = TRttiUtil::CreateObjectAs<TAccessWriter>(QStringLiteral("UAccessWriter.TAccessWriter"));
        writer->SetConnection(&FConnection);
        writer->SetTableStruct(&ts);
        return writer;
    }

    // Writes the rows; returns one error text per rejected row ("" for a stored one).
    static QStringList WriteRows(TDataWriter& writer, const QList<QStringList>& rows)
    {
        QStringList errors;
        for (const QStringList& row : rows) {
            try {
                writer.NewRecord();
                for (int c = 0; c < row.size(); ++c)
                    SetCell(writer, c, row[c]);
                writer.Write();
                errors.append(QString());
            } catch (const Exception& e) {
                errors.append(e.Message());
            }
        }
        return errors;
    }

    // WriteRows through the writer's own thread, as a run queues rows. With
    // taken, each value is offered in UTF-8 first and taken counts those the
    // writer took so.
    static QStringList QueueRows(TDataWriter& writer, const QList<QStringList>& rows, int* taken = nullptr)
    {
        QStringList errors;
        QList<int> queued;  // rows waiting for their outcome, oldest first
        for (const QStringList& row : rows) {
            errors.append(QString());
            try {
                writer.NewRecord();
                for (int c = 0; c < row.size(); ++c) {
                    if (taken) {
                        const QByteArray bytes = row[c].toUtf8();
                        const TUtf8Text text{bytes.constData(), bytes.size(), row[c].size(), row[c].contains(QChar(0))};
                        if (writer.SetValueUtf8(c, text)) {
                            ++*taken;
                            continue;
                        }
                    }
                    SetCell(writer, c, row[c]);
                }
            } catch (const Exception& e) {
                errors.last() = e.Message();
                continue;
            }
            writer.Queue();
            queued.append(int(errors.size()) - 1);
        }
        QString failure;
        for (const int row : queued) {
            EXPECT_TRUE(writer.TakeOutcome(true, failure));
            errors[row] = failure;
        }
        return errors;
    }

    QStringList Run(TDBTableStruct& ts, const QList<QStringList>& rows)
    {
        auto writer = NewWriter(ts);
        writer->BeforeWork();
        const QStringList errors = WriteRows(*writer, rows);
        writer->AfterWork();
        return errors;
    }
};

TEST_F(TDBWriterTest, BindsEveryFieldKind)
{
    struct TRow {
        const char* label;
        QString type;
        QString dateFormat;
        QString value;
        QString stored;  // "!" when the row is rejected
    };
    const TRow rows[] = {
        {"text", QStringLiteral("Text(20)"), {}, QStringLiteral("O'Brien"), QStringLiteral("O'Brien")},
        {"text null word is a text", QStringLiteral("Text(20)"), {}, QStringLiteral("null"), QStringLiteral("null")},
        {"text (null) is a text", QStringLiteral("Text(20)"), {}, QStringLiteral("(null)"), QStringLiteral("(null)")},
        {"text NULL is a text", QStringLiteral("Text(20)"), {}, QStringLiteral("NULL"), QStringLiteral("NULL")},
        {"text too long", QStringLiteral("Text(3)"), {}, QStringLiteral("abcd"), QStringLiteral("!")},
        {"text longer in UTF-16 units than in characters, with a leading mark", QStringLiteral("Text(4)"), {},
         QStringLiteral("\uFEFF\U0001F600\U0001F600\U0001F600"), QStringLiteral("\uFEFF\U0001F600\U0001F600\U0001F600")},
        {"memo", QStringLiteral("Memo"), {}, QString(300, QLatin1Char('m')), QString(300, QLatin1Char('m'))},
        {"integer", QStringLiteral("Integer"), {}, QStringLiteral(" 42 "), QStringLiteral("42")},
        {"integer with a plus sign", QStringLiteral("Integer"), {}, QStringLiteral("+7"), QStringLiteral("7")},
        {"integer with a minus sign and zeros", QStringLiteral("Integer"), {}, QStringLiteral("-0012"), QStringLiteral("-12")},
        {"integer empty", QStringLiteral("Integer"), {}, QString(), QStringLiteral("<null>")},
        {"integer N/A", QStringLiteral("Integer"), {}, QStringLiteral("n/a"), QStringLiteral("<null>")},
        {"integer dash", QStringLiteral("Integer"), {}, QStringLiteral("-"), QStringLiteral("<null>")},
        {"integer in brackets", QStringLiteral("Integer"), {}, QStringLiteral("(12)"), QStringLiteral("12")},
        {"integer of ten digits goes as text", QStringLiteral("Integer"), {}, QStringLiteral("1234567890"), QStringLiteral("1234567890")},
        {"integer of eleven digits is refused", QStringLiteral("Integer"), {}, QStringLiteral("12345678901"), QStringLiteral("!")},
        {"integer word", QStringLiteral("Integer"), {}, QStringLiteral("abc"), QStringLiteral("!")},
        {"integer hexadecimal", QStringLiteral("Integer"), {}, QStringLiteral("FF"), QStringLiteral("255")},
        {"number", QStringLiteral("Double"), {}, QStringLiteral("2.5"), QStringLiteral("2.5")},
        {"number decimal comma", QStringLiteral("Double"), {}, QStringLiteral("12,5"), QStringLiteral("12.5")},
        {"number N/A", QStringLiteral("Double"), {}, QStringLiteral("N/A"), QStringLiteral("<null>")},
        {"number in brackets", QStringLiteral("Double"), {}, QStringLiteral("(7.25)"), QStringLiteral("7.25")},
        {"number long", QStringLiteral("Double"), {}, QStringLiteral("12345678901"), QStringLiteral("12345678901")},
        {"currency", QStringLiteral("Currency"), {}, QStringLiteral("$3.5"), QStringLiteral("3.5")},
        {"yes/no true", QStringLiteral("YesNo"), {}, QStringLiteral("-1"), QStringLiteral("True")},
        {"yes/no True", QStringLiteral("YesNo"), {}, QStringLiteral("True"), QStringLiteral("True")},
        {"yes/no word", QStringLiteral("YesNo"), {}, QStringLiteral("maybe"), QStringLiteral("!")},
        {"yes/no N/A", QStringLiteral("YesNo"), {}, QStringLiteral("N/A"), QStringLiteral("<null>")},
        {"date rewritten", QStringLiteral("DateTime"), QStringLiteral("yyyymmdd"), QStringLiteral("20200131"), QStringLiteral("2020-01-31 00:00:00")},
        {"date with time", QStringLiteral("DateTime"), QStringLiteral("dd.mm.yyyy hh24:mi:ss"), QStringLiteral("31.01.2020 10:15:00"), QStringLiteral("2020-01-31 10:15:00")},
        {"date placeholder", QStringLiteral("DateTime"), QStringLiteral("yyyymmdd"), QStringLiteral("1900-01-01"), QStringLiteral("<null>")},
        {"date empty", QStringLiteral("DateTime"), {}, QStringLiteral("  "), QStringLiteral("<null>")},
        {"date that is none", QStringLiteral("DateTime"), QStringLiteral("yyyymmdd"), QStringLiteral("someday"), QStringLiteral("!")},
    };
    int n = 0;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        const QString table = QStringLiteral("K") + QString::number(++n);
        Exec(QStringLiteral("create table [") + table + QStringLiteral("] ([v] ") + row.type + QStringLiteral(")"));
        TDBTableStruct ts;
        Bind(ts, table);
        ts.DateFormats.SetValue(QStringLiteral("v"), row.dateFormat);
        const QStringList errors = Run(ts, {{row.value}});
        if (row.stored == QLatin1String("!")) {
            EXPECT_FALSE(errors.value(0).isEmpty());
            EXPECT_EQ(Count(table), 0);
            continue;
        }
        EXPECT_EQ(errors, QStringList{QString()});
        EXPECT_EQ(Rows(QStringLiteral("select [v] from [") + table + QStringLiteral("]")), QStringList{row.stored});
    }
}

// Each text a yes/no column reads, and texts it refuses rather than store No:
// the same outcome whether the row is bound to the prepared insert or written
// into the literal statements of an upsert.
TEST_F(TDBWriterTest, YesNoColumnsReadOnlyYesNoWords)
{
    struct TRow {
        QString value;
        QString stored;  // "!" when the row is refused
    };
    const TRow rows[] = {
        {QStringLiteral("true"), QStringLiteral("True")},   {QStringLiteral("FALSE"), QStringLiteral("False")},
        {QStringLiteral("Yes"), QStringLiteral("True")},    {QStringLiteral("no"), QStringLiteral("False")},
        {QStringLiteral("ON"), QStringLiteral("True")},     {QStringLiteral("off"), QStringLiteral("False")},
        {QStringLiteral("y"), QStringLiteral("True")},      {QStringLiteral("N"), QStringLiteral("False")},
        {QStringLiteral("1"), QStringLiteral("True")},      {QStringLiteral("0"), QStringLiteral("False")},
        {QStringLiteral("-1"), QStringLiteral("True")},     {QStringLiteral("  yes\t"), QStringLiteral("True")},
        {QString(), QStringLiteral("<null>")},              {QStringLiteral("maybe"), QStringLiteral("!")},
        {QStringLiteral("2.5"), QStringLiteral("!")},       {QStringLiteral("2"), QStringLiteral("!")},
        {QStringLiteral("1.0"), QStringLiteral("!")},       {QStringLiteral("+1"), QStringLiteral("!")},
        {QStringLiteral("-0"), QStringLiteral("!")},        {QStringLiteral("yes please"), QStringLiteral("!")},
        {QStringLiteral("t"), QStringLiteral("!")},         {QStringLiteral("\u662f"), QStringLiteral("!")},
    };
    Exec(QStringLiteral("create table [Y] ([id] Integer, [v] YesNo)"));
    for (const QString& loadType : {QStringLiteral("Append"), QStringLiteral("Upsert")}) {
        SCOPED_TRACE(loadType.toStdString());
        Exec(QStringLiteral("delete from [Y]"));
        TDBTableStruct ts;
        Bind(ts, QStringLiteral("Y"), loadType, QStringLiteral("id"));
        QList<QStringList> input;
        for (int i = 0; i < int(std::size(rows)); ++i)
            input.append({QString::number(i), rows[i].value});
        const QStringList errors = Run(ts, input);
        for (int i = 0; i < int(std::size(rows)); ++i) {
            SCOPED_TRACE(rows[i].value.toStdString());
            const QStringList stored = Rows(QStringLiteral("select [v] from [Y] where [id]=%1").arg(i));
            if (rows[i].stored == QLatin1String("!")) {
                EXPECT_TRUE(errors[i].endsWith(QLatin1Char('\'') + rows[i].value + QStringLiteral("' is not a valid yes/no value")))
                    << errors[i].toStdString();
                EXPECT_EQ(stored, QStringList());
            } else {
                EXPECT_EQ(errors[i], QString());
                EXPECT_EQ(stored, QStringList{rows[i].stored});
            }
        }
    }
}

// A Memo column is text to the engine: its table keeps the prepared insert
// and the writer's thread, stores every value as it came and still refuses
// what a column cannot hold.
TEST_F(TDBWriterTest, MemoTablesUseThePreparedInsertOnTheWriterThread)
{
    Exec(QStringLiteral("create table [M] ([id] Integer, [m] Memo, [code] Text(3))"));
    QString longText;
    for (int i = 0; longText.size() < 100000; ++i)
        longText += QStringLiteral("line %1 \u00e9\u4e2d\U0001F600 'quoted' \"double\"\r\n").arg(i);
    longText.truncate(100000);
    const QString memos[] = {longText, QString(), QStringLiteral("\u00e9t\u00e9 \u4e2d\u6587 \U0001F600\U0001F680 \u05e9\u05dc\u05d5\u05dd"),
                             QStringLiteral("  blanks kept  "), QStringLiteral("a\tb\nc")};
    QList<QStringList> input;
    for (int i = 0; i < int(std::size(memos)); ++i)
        input.append({QString::number(i), memos[i], QStringLiteral("ok")});
    input.append({QStringLiteral("10"), NullValue, QStringLiteral("ok")});
    input.append({QStringLiteral("11"), QStringLiteral("refused by the converter"), QStringLiteral("ok")});
    input[6][0] = QStringLiteral("eleven");
    input.append({QStringLiteral("12"), QStringLiteral("refused by the statement"), QStringLiteral("long")});
    input.append({QStringLiteral("13"), QStringLiteral("after the refusals"), QStringLiteral("ok")});

    TDBTableStruct ts;
    Bind(ts, QStringLiteral("M"));
    auto writer = NewWriter(ts);
    writer->BeforeWork();
    EXPECT_TRUE(writer->Query()->Prepared());
    ASSERT_TRUE(writer->StartQueue());
    const QStringList errors = QueueRows(*writer, input);
    writer->AfterWork();

    EXPECT_EQ(errors.mid(0, 6), QStringList(6, QString()));
    EXPECT_EQ(errors[6], QStringLiteral("TOneByOneExecutor.SetValue id") + CRLF + QStringLiteral("'eleven' is not a valid integer value"));
    EXPECT_TRUE(errors[7].contains(QStringLiteral("Field \"code\""))) << errors[7].toStdString();
    EXPECT_EQ(errors[8], QString());
    TUniQuery q(&FConnection);
    q.SetSQL(QStringLiteral("select [id], [m] from [M] order by [id]"));
    q.Open();
    QStringList ids;
    for (; !q.Eof(); q.Next()) {
        const int id = q.Fields(0).AsInteger();
        ids << QString::number(id);
        SCOPED_TRACE(id);
        if (id < int(std::size(memos))) {
            EXPECT_EQ(q.Fields(1).AsString(), memos[id]);
        }
        EXPECT_EQ(q.Fields(1).IsNull(), id == 10);
    }
    EXPECT_EQ(ids, (QStringList{"0", "1", "2", "3", "4", "10", "13"}));
}

// Values handed over in UTF-8 are stored as their texts are: every cell and
// every refusal the same, whether the writer takes the bytes as they are,
// reads a plain number from them, or leaves the value to the text's rules.
TEST_F(TDBWriterTest, ValuesInUtf8StoreAsTheirTexts)
{
    const struct {
        QString Type;
        QString DateFormat;
        bool FromBytes = true;  // some values are taken from their bytes
        QString NullIf;         // the column's text for NULL
    } types[] = {
        {QStringLiteral("Text(5)")}, {QStringLiteral("Memo")}, {QStringLiteral("Long")}, {QStringLiteral("Integer")},
        {QStringLiteral("Byte")}, {QStringLiteral("BigInt")}, {QStringLiteral("Double")}, {QStringLiteral("Single")},
        {QStringLiteral("Currency")}, {QStringLiteral("Decimal(28,6)")}, {QStringLiteral("YesNo")},
        {QStringLiteral("DateTime")},
        {QStringLiteral("DateTime"), QStringLiteral("yyyy-mm-dd hh24:mi:ss")},
        {QStringLiteral("DateTime"), QStringLiteral("yyyy-mm-dd")},
        // Formats that rewrite or read their dates: every value is parsed.
        {QStringLiteral("DateTime"), QStringLiteral("yyyymmdd"), false},
        {QStringLiteral("DateTime"), QStringLiteral("dd-mm-yyyy"), false},
        {QStringLiteral("DateTime"), QStringLiteral("yyyy-mm-dd hh24:mi:ss.fff"), false},
        {QStringLiteral("DateTime"), QStringLiteral("Excel DateTime"), false},
        {QStringLiteral("DateTime"), QStringLiteral("Detect Per Record"), false},
        // Only the values that could be the NULL text take the general rule.
        {QStringLiteral("Text(5)"), QString(), true, QStringLiteral("NULL")},
        {QStringLiteral("Long"), QString(), true, QStringLiteral("-")},
        {QStringLiteral("DateTime"), QStringLiteral("yyyy-mm-dd hh:mi:ss"), true, QStringLiteral("NULL")},
        // The Kelvin sign folds to k: a value or a NULL text beyond ASCII is compared as text.
        {QStringLiteral("Text(5)"), QString(), true, QStringLiteral("k")},
        {QStringLiteral("Text(5)"), QString(), true, QStringLiteral("\u212A")},
        {QStringLiteral("Text(5)"), QString(), true, QStringLiteral("\u00e9t\u00e9")},
    };
    // Longer in UTF-16 units than in characters: the general conversion decides, and keeps the mark.
    const QString mark = QStringLiteral("\uFEFF\U0001F600\U0001F600\U0001F600");
    const QString values[] = {
        mark, QStringLiteral("12"), QStringLiteral("-0012"), QStringLiteral("0"), QStringLiteral("-0"),
        QStringLiteral("255"), QStringLiteral("256"), QStringLiteral("-129"), QStringLiteral("32768"),
        QStringLiteral("123456789"), QStringLiteral("1234567890"), QStringLiteral("2147483648"),
        QStringLiteral("12345678901"), QStringLiteral("123456789012345678"), QStringLiteral("-999999999999999999"),
        QStringLiteral("1234567890123456789"), QStringLiteral("99999999999999999999"),
        QStringLiteral("2.5"), QStringLiteral("-2.50"), QStringLiteral("1e5"), QStringLiteral("1E-3"),
        QStringLiteral("2.5e+3"), QStringLiteral("0.30000000000000004"), QStringLiteral("3.4e39"), QStringLiteral("1e400"),
        QStringLiteral("1e-400"), QStringLiteral("922337203685477.5807"), QStringLiteral("1.2.3"), QStringLiteral("1,5"),
        QStringLiteral("+7"), QStringLiteral(" 42"), QStringLiteral("5."), QStringLiteral(".5"), QStringLiteral("-"),
        QStringLiteral("1-"), QStringLiteral("abc"), QString(), QStringLiteral("null"), QStringLiteral("(null)"),
        QStringLiteral("NULL"), QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("True"),
        QStringLiteral("yes"), QStringLiteral("N/A"), QStringLiteral("abcde"), QStringLiteral("abcdef"),
        QStringLiteral("\u00e9t\u00e9 \u4e2d"), QStringLiteral("ab\U0001F600cd"), QStringLiteral("\U0001F600\U0001F600\U0001F600"),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("\uFEFFab"),
        // Dates come late: those of the first rows take the general rule for the log.
        QStringLiteral("2020-01-31 10:15:00"), QStringLiteral("2020-01-31"), QStringLiteral("1900-01-01"),
        QStringLiteral("1899-12-31 00:00:00"), QStringLiteral("1900-01-01 00:00:00"), QStringLiteral("2020-13-45 99:99:99"),
        QStringLiteral("2020-02-30"), QStringLiteral("2020-01-31T10:15:00"), QStringLiteral("2020-01-31 10:15:00Z"),
        QStringLiteral("0000-00-00 00:00:00"), QStringLiteral("2020-1-31 10:15:00"), QStringLiteral("31-01-2020"),
        QStringLiteral("2020-01-31 10:15:00.123"), QStringLiteral("43861.5"),
        QStringLiteral("2020-01-31T10:15:00+02:00"), QStringLiteral("2020-01-31T10:15:00.1234567Z"),
        QStringLiteral("2020-01-31T24:00:00"), QStringLiteral("2020-01-31T10:15"), QStringLiteral("31/01/2020 10:15"),
        // Blanks around a date are trimmed; placeholders stand for no date.
        QStringLiteral(" 2020-01-31"), QStringLiteral("2020-01-31 "), QStringLiteral("2020-01-31\t"),
        QStringLiteral("\u00a02020-01-31"), QStringLiteral("2020-01-31T10:15:00\u3000"), QStringLiteral("00-00-0000"),
        QStringLiteral("0/0/0 0:0:0.0"), QStringLiteral("0000-00-00 00:00:00.0"), QStringLiteral("--"), QStringLiteral("n/a"),
        // Against the NULL texts above.
        QStringLiteral("nUlL"), QStringLiteral("NUL"), QStringLiteral("NULLS"), QStringLiteral("K"), QStringLiteral("k"),
        QStringLiteral("\u212A"), QStringLiteral("\u00c9T\u00c9"), QStringLiteral("\u00e9t\u00e9"),
    };
    int n = 0;
    for (const auto& type : types) {
        SCOPED_TRACE((type.Type + u' ' + type.DateFormat + u' ' + type.NullIf).toStdString());
        // The first value of a number column decides how its numbers are
        // written; a plain one lets the later ones be read from their bytes.
        QList<QStringList> rows{{QStringLiteral("1")}};
        for (const QString& value : values)
            rows.append({value});
        QStringList stored[2];
        QStringList errors[2];
        // One table name for both, so that the refusals can be compared as they are worded.
        const QString table = QStringLiteral("U") + QString::number(++n);
        for (const bool utf8 : {false, true}) {
            Exec(QStringLiteral("create table [") + table + QStringLiteral("] ([k] Long, [v] ") + type.Type + QStringLiteral(")"));
            TDBTableStruct ts;
            Bind(ts, table);
            ts.DateFormats.SetValue(QStringLiteral("v"), type.DateFormat);
            ts.NullIfValues.SetValue(QStringLiteral("v"), type.NullIf);
            auto writer = NewWriter(ts);
            writer->BeforeWork();
            ASSERT_TRUE(writer->StartQueue());
            QList<QStringList> keyed;
            for (int r = 0; r < rows.size(); ++r)
                keyed.append({QString::number(r), rows[r][0]});
            int taken = 0;
            errors[utf8] = QueueRows(*writer, keyed, utf8 ? &taken : nullptr);
            writer->AfterWork();
            // Every key but the first, which decides how the column's numbers are written.
            if (utf8)
                EXPECT_EQ(taken > int(rows.size()) - 1, type.FromBytes) << taken;
            stored[utf8] = Rows(QStringLiteral("select [k], [v] from [") + table + QStringLiteral("] order by [k]"));
            Exec(QStringLiteral("drop table [") + table + QStringLiteral("]"));
        }
        EXPECT_EQ(stored[1], stored[0]);
        EXPECT_EQ(errors[1], errors[0]);
        if (type.Type.startsWith(QStringLiteral("Text")))
            EXPECT_TRUE(stored[0].contains(QStringLiteral("1|") + mark));
    }
}

TEST_F(TDBWriterTest, NullIfTextsAndSetValueErrorsNameTheColumn)
{
    Exec(QStringLiteral("create table [T] ([id] Integer, [flag] YesNo, [name] Text(10))"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("T"));
    ts.NullIfValues.SetValue(QStringLiteral("name"), QStringLiteral("none"));
    ts.NullIfValues.SetValue(QStringLiteral("id"), QStringLiteral("-99"));
    const QStringList errors = Run(ts, {{QStringLiteral("-99"), QStringLiteral("0"), QStringLiteral("NONE")},
                                        {QStringLiteral("1e"), QStringLiteral("0"), QStringLiteral("x")}});
    EXPECT_EQ(errors[0], QString());
    EXPECT_EQ(errors[1], QStringLiteral("TOneByOneExecutor.SetValue id") + CRLF + QStringLiteral("'1e' is not a valid integer value"));
    EXPECT_EQ(Rows(QStringLiteral("select * from [T]")), QStringList{QStringLiteral("<null>|False|<null>")});
}

// 2,500 rows with rows 7 and 1,500 refused by the engine.
QList<QStringList> RowsWithTwoBad()
{
    QList<QStringList> rows;
    for (int i = 1; i <= 2500; ++i)
        rows.append({QString::number(i), i == 7 || i == 1500 ? QStringLiteral("not a number") : QString::number(i * 2)});
    return rows;
}

TEST_F(TDBWriterTest, RejectedRowsDoNotDisturbTheirNeighboursOrTheCommits)
{
    Exec(QStringLiteral("create table [T] ([id] Integer, [n] Text(20), [v] Integer)"));
    Exec(QStringLiteral("create table [U] ([id] Integer, [v] Integer)"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("U"));
    auto writer = NewWriter(ts);
    writer->BeforeWork();
    const QList<QStringList> rows = RowsWithTwoBad();
    const QString insert = QStringLiteral("insert into [U] ([id],[v]) ") + CRLF + QStringLiteral("  values (:p_id_0,:p_v_0) ");
    QStringList errors = WriteRows(*writer, rows.mid(0, 2100));
    for (int i = 0; i < errors.size(); ++i) {
        if (i == 6 || i == 1499) {
            EXPECT_TRUE(errors[i].startsWith(insert + CRLF)) << errors[i].toStdString();
            EXPECT_GT(errors[i].size(), insert.size() + 2);
        } else {
            EXPECT_EQ(errors[i], QString()) << i;
        }
    }
    // Losing the open transaction now keeps exactly the rows up to the commit after row 2,000.
    FConnection.Rollback();
    EXPECT_EQ(Count(QStringLiteral("U")), 1998);
    EXPECT_EQ(Rows(QStringLiteral("select max([id]) from [U]")), QStringList{QStringLiteral("2000")});

    // A whole run stores every good row; AfterWork commits the tail.
    Exec(QStringLiteral("delete from [U]"));
    EXPECT_EQ(Run(ts, rows).filter(QStringLiteral("insert into")).size(), 2);
    EXPECT_EQ(Count(QStringLiteral("U")), 2498);
    EXPECT_FALSE(FConnection.InTransaction());
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from [U] where [id] in (6, 8, 1499, 1501)")), QStringList{QStringLiteral("4")});
}

TEST_F(TDBWriterTest, ARunThatEndedInAnErrorLeavesNothingOpenForTheNext)
{
    Exec(QStringLiteral("create table [T] ([id] Integer)"));
    Exec(QStringLiteral("insert into [T] ([id]) values (100)"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("T"), QStringLiteral("Replace"));
    {
        auto broken = NewWriter(ts);
        broken->BeforeWork();
        WriteRows(*broken, {{QStringLiteral("1")}, {QStringLiteral("2")}});
        // the run stops here without AfterWork
    }
    EXPECT_TRUE(FConnection.InTransaction());
    auto writer = NewWriter(ts);
    writer->BeforeWork();
    WriteRows(*writer, {{QStringLiteral("3")}});
    writer->AfterWork();
    EXPECT_FALSE(FConnection.InTransaction());
    EXPECT_EQ(Rows(QStringLiteral("select [id] from [T]")), QStringList{QStringLiteral("3")});
}

TEST_F(TDBWriterTest, WritesInTheFourModes)
{
    struct TRow {
        const char* label;
        QString loadType;
        QList<QStringList> rows;
        QStringList table;     // after the run, ordered by id
        QStringList refusals;  // per row; empty: every row stored
    };
    const TRow rows[] = {
        {"append keeps what is there", QStringLiteral("Append"),
         {{QStringLiteral("3"), QStringLiteral("c")}},
         {QStringLiteral("1|a"), QStringLiteral("2|b"), QStringLiteral("3|c")}},
        {"replace empties the table first (truncate falls back to delete)", QStringLiteral("Replace"),
         {{QStringLiteral("3"), QStringLiteral("c")}, {QStringLiteral("4"), QStringLiteral("d")}},
         {QStringLiteral("3|c"), QStringLiteral("4|d")}},
        {"update changes matching rows only", QStringLiteral("Update"),
         {{QStringLiteral("2"), QStringLiteral("B")}, {QStringLiteral("9"), QStringLiteral("X")}},
         {QStringLiteral("1|a"), QStringLiteral("2|B")},
         // A key that matches no row changes nothing: the row is refused, not counted as written.
         {QString(), QStringLiteral("no row of [M3] has this value of the update key ID")}},
        {"upsert updates or inserts", QStringLiteral("Upsert"),
         {{QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("5"), QStringLiteral("e")}},
         {QStringLiteral("1|A"), QStringLiteral("2|b"), QStringLiteral("5|e")}},
    };
    Exec(QStringLiteral("create table [E] ([id] Integer)"));
    EXPECT_THROW(Exec(QStringLiteral("truncate table [E]")), Exception);  // so "Replace" takes the fallback
    int n = 0;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        const QString table = QStringLiteral("M") + QString::number(++n);
        Exec(QStringLiteral("create table [") + table + QStringLiteral("] ([id] Integer, [name] Text(10))"));
        Exec(QStringLiteral("insert into [") + table + QStringLiteral("] ([id],[name]) values (1,'a')"));
        Exec(QStringLiteral("insert into [") + table + QStringLiteral("] ([id],[name]) values (2,'b')"));
        TDBTableStruct ts;
        Bind(ts, table, row.loadType, QStringLiteral("ID"));
        EXPECT_EQ(Run(ts, row.rows), row.refusals.isEmpty() ? QStringList(row.rows.size(), QString()) : row.refusals);
        EXPECT_EQ(Rows(QStringLiteral("select * from [") + table + QStringLiteral("] order by [id]")), row.table);
    }
}

// A member a record lacks is NULL in an insert and left as it is by an
// update; a null is NULL in both. Rows of one shape share a statement, on
// the writer's thread as without it.
TEST_F(TDBWriterTest, UpdatesChangeOnlyWhatARecordCarries)
{
    const QString n = NullValue;
    const QString a = AbsentValue;
    const QList<QStringList> rows = {{"1", a, "11", a}, {"2", n, a, "2020-01-31"}, {"3", a, "33", a}, {"9", a, a, a}};
    const struct {
        const char* label;
        QString loadType;
        QStringList table;
    } modes[] = {
        {"Append", QStringLiteral("Append"),
         {"1|a|10|2001-01-01 00:00:00", "2|b|20|2002-02-02 00:00:00", "3|c|30|2003-03-03 00:00:00", "1|<null>|11|<null>",
          "2|<null>|<null>|2020-01-31 00:00:00", "3|<null>|33|<null>", "9|<null>|<null>|<null>"}},
        {"Update", QStringLiteral("Update"),
         {"1|a|11|2001-01-01 00:00:00", "2|<null>|20|2020-01-31 00:00:00", "3|c|33|2003-03-03 00:00:00"}},
        {"Upsert", QStringLiteral("Upsert"),
         {"1|a|11|2001-01-01 00:00:00", "2|<null>|20|2020-01-31 00:00:00", "3|c|33|2003-03-03 00:00:00",
          "9|<null>|<null>|<null>"}},
    };
    int t = 0;
    for (const bool queued : {false, true})
        for (const auto& mode : modes) {
            SCOPED_TRACE(std::string(mode.label) + (queued ? " queued" : ""));
            const QString table = QStringLiteral("S") + QString::number(++t);
            Exec(QStringLiteral("create table [%1] ([id] Integer, [t] Text(10), [n] Integer, [d] DateTime)").arg(table));
            Exec(QStringLiteral("insert into [%1] values (1, 'a', 10, #2001-01-01#)").arg(table));
            Exec(QStringLiteral("insert into [%1] values (2, 'b', 20, #2002-02-02#)").arg(table));
            Exec(QStringLiteral("insert into [%1] values (3, 'c', 30, #2003-03-03#)").arg(table));
            TDBTableStruct ts;
            Bind(ts, table, mode.loadType, QStringLiteral("id"));
            ts.DateFormats.SetValue(QStringLiteral("d"), QStringLiteral("yyyy-mm-dd"));
            auto writer = NewWriter(ts);
            writer->BeforeWork();
            // The upsert of literal statements has no thread: it runs as it is.
            const bool thread = queued && writer->StartQueue();
            const QStringList errors = thread ? QueueRows(*writer, rows) : WriteRows(*writer, rows);
            writer->AfterWork();
            const QString none = mode.loadType == QLatin1String("Update")
                                     ? QStringLiteral("no row of [%1] has this value of the update key id").arg(table)
                                     : QString();
            EXPECT_EQ(errors, (QStringList{QString(), QString(), QString(), none}));
            EXPECT_EQ(Rows(QStringLiteral("select * from [%1] order by rowid").arg(table)), mode.table);
        }
}

TEST_F(TDBWriterTest, UpsertRejectsAFailedRowAndStartsTheNextFromFreshTemplates)
{
    Exec(QStringLiteral("create table [T] ([id] Integer, [name] Text(3))"));
    Exec(QStringLiteral("insert into [T] ([id],[name]) values (1,'a')"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("T"), QStringLiteral("Upsert"), QStringLiteral("id"));
    auto writer = NewWriter(ts);
    writer->BeforeWork();
    EXPECT_EQ(writer->ExecutorKind(), QStringLiteral("simple_upsert"));
    const QStringList errors = WriteRows(*writer, {{QStringLiteral("1"), QStringLiteral("too long")},
                                                   {QStringLiteral("2"), QStringLiteral("O'B")}});
    writer->AfterWork();
    const QString failedUpdate = QStringLiteral("update [T] set [name]='too long'") + CRLF + QStringLiteral("where [id]=1 ");
    EXPECT_TRUE(errors[0].startsWith(failedUpdate + CRLF)) << errors[0].toStdString();
    EXPECT_EQ(errors[1], QString());
    EXPECT_EQ(Rows(QStringLiteral("select * from [T] order by [id]")),
              (QStringList{QStringLiteral("1|a"), QStringLiteral("2|O'B")}));
}

TEST_F(TDBWriterTest, StopsAnUpdateByAKeyThatIsNotWrittenBeforeWriting)
{
    Exec(QStringLiteral("create table [T] ([id] Integer, [name] Text(10), [code] Text(10))"));
    Exec(QStringLiteral("insert into [T] ([id],[name],[code]) values (1,'a','x')"));
    for (const QString& loadType : {QStringLiteral("Update"), QStringLiteral("Upsert")}) {
        SCOPED_TRACE(loadType.toStdString());
        TDBTableStruct ts;
        Bind(ts, QStringLiteral("T"), loadType, QStringLiteral("code"));
        ts.SetFieldNames(TStringList(QStringList{QStringLiteral("id"), QStringLiteral("name")}));  // the field map
        auto writer = NewWriter(ts);
        EXPECT_EQ(ErrorOf([&] { writer->BeforeWork(); }),
                  QStringLiteral("Update key \"code\" is not one of the fields written to [T] (id, name); an update "
                                 "without it would change every row, so nothing was written."));
        EXPECT_EQ(Rows(QStringLiteral("select * from [T]")), QStringList{QStringLiteral("1|a|x")});
    }
}

TEST_F(TDBWriterTest, RefusesToStartWithoutColumns)
{
    TDBTableStruct ts;
    ts.SetSource(QStringLiteral("Access"), &FDictionary, &FConnection);
    ts.TableName = QStringLiteral("T");
    auto writer = NewWriter(ts);
    EXPECT_EQ(ErrorOf([&] { writer->BeforeWork(); }), QStringLiteral("FieldNames is not init."));
}

TEST_F(TDBWriterTest, DescribesItselfAndItsWork)
{
    Exec(QStringLiteral("create table [Orders] ([id] Integer, [when] DateTime)"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("Orders"));
    EXPECT_EQ(ts.FieldNames.List(), (QStringList{QStringLiteral("id"), QStringLiteral("when")}));
    EXPECT_EQ(FieldTypeName(ts.FieldTypes.value(QStringLiteral("when"))), QStringLiteral("ftDateTime"));
    auto writer = NewWriter(ts);
    EXPECT_EQ(writer->GetDescription(), QStringLiteral("To Table: [Orders]"));
    EXPECT_EQ(writer->LogText(), QStringLiteral("DataWriter class TAccessWriter\r\n Desc: To Table: [Orders]"));
    EXPECT_EQ(writer->ColumnCount(), 2);
    EXPECT_FALSE(writer->NeedInitBySourceTableStruct());
    EXPECT_FALSE(writer->NeedReadSourceSample());
    ts.DateFormats.SetValue(QStringLiteral("when"), QStringLiteral("auto detect"));
    EXPECT_TRUE(writer->NeedReadSourceSample());
    writer->ReadSourceSample({{QStringLiteral("1"), QStringLiteral("20200131")}});
    EXPECT_EQ(ts.DateFormats.Values(QStringLiteral("when")), QStringLiteral("yyyymmdd"));
    writer->BeforeWork();
    EXPECT_EQ(writer->ExecutorKind(), QStringLiteral("one_by_one"));
    EXPECT_EQ(writer->Executor()->Interval(), 1000);
    WriteRows(*writer, {{QStringLiteral("1"), QStringLiteral("20200131")}});
    writer->AfterWork();
    EXPECT_EQ(Rows(QStringLiteral("select * from [Orders]")), QStringList{QStringLiteral("1|2020-01-31 00:00:00")});
}

}  // namespace

namespace {

TEST_F(TDBWriterTest, BindsTextAsWideStringsOnlyWithUseUnicode)
{
    Exec(QStringLiteral("create table [T] ([name] Text(10), [n] Integer)"));
    for (const bool unicode : {false, true}) {
        SCOPED_TRACE(unicode);
        FConnection.SetSpecificOption(QStringLiteral("UseUnicode"), unicode ? QStringLiteral("True") : QStringLiteral("False"));
        TDBTableStruct ts;
        Bind(ts, QStringLiteral("T"));
        auto writer = NewWriter(ts);
        writer->BeforeWork();
        writer->SetValue(0, QStringLiteral("\u00e9t\u00e9"));
        writer->SetValue(1, QStringLiteral("3"));
        EXPECT_EQ(FieldTypeName(writer->Query()->ParamByName(QStringLiteral("p_name_0")).DataType()),
                  FieldTypeName(unicode ? ftWideString : ftString));
        EXPECT_EQ(FieldTypeName(writer->Query()->ParamByName(QStringLiteral("p_n_0")).DataType()), QStringLiteral("ftInteger"));
        writer->Write();
        writer->AfterWork();
    }
    EXPECT_EQ(Rows(QStringLiteral("select [name] from [T]")), (QStringList(2, QStringLiteral("\u00e9t\u00e9"))));
}

TEST_F(TDBWriterTest, RefusesValuesOutsideItsColumnsOrBeforeItStarted)
{
    Exec(QStringLiteral("create table [T] ([id] Integer)"));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("T"));
    auto writer = NewWriter(ts);
    EXPECT_EQ(ErrorOf([&] { writer->Write(); }),
              QStringLiteral("TUniDBWriter.Write, the writer has not been started (BeforeWork)."));
    TAccessWriter unconnected;
    unconnected.SetTableStruct(&ts);
    EXPECT_EQ(ErrorOf([&] { unconnected.BeforeWork(); }),
              QStringLiteral("TUniDBWriter.BeforeWork, no connection is set for [T]"));
    writer->BeforeWork();
    EXPECT_EQ(ErrorOf([&] { writer->SetValue(1, QStringLiteral("x")); }),
              QStringLiteral("TUniDBWriter.SetValue, column index 1 is outside the 1 columns of [T]"));
    writer->AfterWork();
}

}  // namespace
