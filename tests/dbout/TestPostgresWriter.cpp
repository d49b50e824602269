// SPDX-License-Identifier: MIT
#include "PgOutFixture.h"
#include "UBoundRow.h"
#include "UPgCopyExecutor.h"
#include "UPgDatabase.h"
#include "UPostgresWriter.h"
#include "URttiUtil.h"

namespace {

class TPostgresWriterTest : public TPgOutFixture {
protected:
    std::unique_ptr<TPostgresWriter> NewWriter(TDBTableStruct& ts)
    {
        auto writer = TRttiUtil::CreateObjectAs<TPostgresWriter>(QStringLiteral("UPostgresWriter.TPostgresWriter"));
        writer->SetConnection(&FConnection);
        writer->SetTableStruct(&ts);
        return writer;
    }

    // Rows through the writer's thread, as a run queues them; one error text
    // per row ("" for a stored one).
    static QStringList QueueRows(TDataWriter& writer, const QList<QStringList>& rows)
    {
        QStringList errors;
        QList<int> queued;
        QString failure;
        // A full queue gives back the oldest outcome first, as a run takes them.
        auto takeOldest = [&] {
            EXPECT_TRUE(writer.TakeOutcome(true, failure));
            errors[queued.takeFirst()] = failure;
        };
        for (const QStringList& row : rows) {
            while (writer.QueueFull())
                takeOldest();
            errors.append(QString());
            try {
                writer.NewRecord();
                for (int c = 0; c < row.size(); ++c)
                    writer.SetValue(c, row[c]);
            } catch (const Exception& e) {
                errors.last() = e.Message();
                continue;
            }
            writer.Queue();
            queued.append(int(errors.size()) - 1);
        }
        while (!queued.isEmpty())
            takeOldest();
        return errors;
    }

    // A whole run on the writer's thread.
    QStringList Run(TDBTableStruct& ts, const QList<QStringList>& rows)
    {
        auto writer = NewWriter(ts);
        writer->BeforeWork();
        EXPECT_TRUE(writer->StartQueue());
        const QStringList errors = QueueRows(*writer, rows);
        writer->AfterWork();
        return errors;
    }
};

// Every value COPY's text format must escape reaches the server as it was.
TEST_F(TPostgresWriterTest, CopyRowsKeepEveryCharacter)
{
    Exec(QStringLiteral("create table %1 (t text, n bigint, d double precision, b boolean, x bytea)").arg(Table("C")));
    struct TRow {
        const char* label;
        QVariant text;
        QString stored;
    };
    const TRow rows[] = {
        {"backslash", QStringLiteral("a\\b\\\\c"), QStringLiteral("a\\b\\\\c")},
        {"tab and line ends", QStringLiteral("a\tb\nc\r\nd"), QStringLiteral("a\tb\nc\r\nd")},
        {"the null mark as a text", QStringLiteral("\\N"), QStringLiteral("\\N")},
        {"unicode", QStringLiteral("\u00e9t\u00e9 \u4e2d \U0001F600"), QStringLiteral("\u00e9t\u00e9 \u4e2d \U0001F600")},
        {"long, escaped bytes only in the later words", QStringLiteral("01234567" "89abcde\\" "\tfghijklmnop\r\n"),
         QStringLiteral("01234567" "89abcde\\" "\tfghijklmnop\r\n")},
        {"long, nothing to escape", QStringLiteral("a text of more than eight bytes, \u00e9 too"),
         QStringLiteral("a text of more than eight bytes, \u00e9 too")},
        {"empty is not null", QStringLiteral(""), QStringLiteral("")},
        {"null", QVariant(), QStringLiteral("<null>")},
    };
    QByteArray block;
    const std::vector<int> indexes{0, 1, 2, 3, 4};
    for (const TRow& row : rows) {
        TBoundRow values;
        values.Clear(5);
        if (!row.text.isNull())
            values.SetText(0, row.text.toString());
        values.SetVariant(1, qint64(9007199254740993));
        values.SetVariant(2, 0.1);
        values.SetVariant(3, true);
        values.SetVariant(4, QByteArray("\x00\\\t", 3));
        TPgCopyExecutor::AppendCopyRow(block, values, indexes, "True", "False");
    }
    FSchema.Db().Copy(QStringLiteral("copy %1 from stdin").arg(Table("C")), block);
    const QStringList stored = Rows(QStringLiteral("select coalesce(t, '<null>'), n, d, b, encode(x, 'hex') from %1").arg(Table("C")));
    ASSERT_EQ(stored.size(), qsizetype(std::size(rows)));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].label);
        EXPECT_EQ(stored[qsizetype(i)], rows[i].stored + QStringLiteral("|9007199254740993|0.1|t|005c09"));
    }
}

// A block the server refuses is sent again row by row: only the bad rows are
// rejected, each with the server's words, and the blocks commit as they go.
TEST_F(TPostgresWriterTest, AppendRejectsOnlyTheRowsTheServerRefuses)
{
    Exec(QStringLiteral("create table %1 (id integer primary key, name varchar(5), v integer check (v >= 0))").arg(Table("A")));
    Exec(QStringLiteral("insert into %1 values (-1, 'old', 0)").arg(Table("A")));
    QList<QStringList> rows;
    for (int i = 0; i < 25000; ++i)
        rows.append({QString::number(i), QStringLiteral("n"), QString::number(i % 7)});
    rows[6][1] = QStringLiteral("too long");   // longer than the column
    rows[10001][2] = QStringLiteral("-5");     // the check refuses it
    rows[10002][0] = QStringLiteral("5");      // a key stored before
    rows[24999][1] = QStringLiteral("tail!!");  // in the last, short block
    rows[3][0] = QStringLiteral("three");      // refused by the converter, never sent
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("A"));
    auto writer = NewWriter(ts);
    writer->BeforeWork();
    EXPECT_EQ(writer->ExecutorKind(), QStringLiteral("pg_copy"));
    ASSERT_TRUE(writer->StartQueue());
    const QStringList errors = QueueRows(*writer, rows);
    // The blocks up to the last full one are committed before the end of the
    // run: 20,000 rows sent (the row refused by the converter is never sent,
    // so the blocks end one source row later), 3 of them refused.
    EXPECT_EQ(Count(QStringLiteral("A")), 1 + 20000 - 3);
    writer->AfterWork();

    const struct {
        int row;
        const char* says;
    } refused[] = {
        {3, "'three' is not a valid integer value"},
        {6, "value too long for type character varying(5)"},
        {10001, "violates check constraint"},
        {10002, "duplicate key value violates unique constraint"},
        {24999, "value too long for type character varying(5)"},
    };
    QStringList expected(rows.size(), QString());
    for (const auto& r : refused) {
        SCOPED_TRACE(r.row);
        EXPECT_TRUE(errors[r.row].contains(QLatin1String(r.says))) << errors[r.row].toStdString();
        expected[r.row] = errors[r.row];
    }
    EXPECT_EQ(errors, expected);
    EXPECT_EQ(Count(QStringLiteral("A")), 1 + 25000 - 5);
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1 where id in (5, 7, 10000, 10003, 24998)").arg(Table("A"))),
              QStringList{QStringLiteral("5")});
    EXPECT_EQ(writer->CommittedRows(), 25000 - 5);
}

// Rows stream into a COPY that stays open across many rows: a refused row
// anywhere in it, alone or among others, costs only itself; the rows before
// it and after it are stored in their order, so that a key taken by an
// earlier row refuses the later one.
TEST_F(TPostgresWriterTest, RefusedRowsInALongCopyLeaveTheirNeighboursStored)
{
    constexpr int Count = 12500;
    struct TCase {
        const char* label;
        const char* loadType;
        std::vector<int> tooLong;              // rows whose name is too long
        std::vector<std::pair<int, int>> keys;  // rows given another row's key
        std::vector<int> refused;              // the rows the run rejects
    };
    const TCase cases[] = {
        {"the first rows, the last and both sides of a commit", "Append", {0, 1, 9999, 10000, Count - 1}, {}, {0, 1, 9999, 10000, Count - 1}},
        {"a stretch of refused rows and one far behind it", "Append", {500, 501, 502, 503, 504, 505, 506, 507, 3000}, {}, {500, 501, 502, 503, 504, 505, 506, 507, 3000}},
        // Row 4000 takes row 4001's key first: row 4001 is the one refused.
        {"keys taken by earlier rows of the same copy", "Append", {}, {{3000, 2999}, {4000, 4001}}, {3000, 4001}},
        {"one transaction for the whole run", "Replace", {7, 8000}, {{8001, 8002}}, {7, 8000, 8002}},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QString table = QStringLiteral("L") + QString::number(++n);
        Exec(QStringLiteral("create table %1 (id integer primary key, name varchar(5))").arg(Table(table)));
        QList<QStringList> rows;
        for (int i = 0; i < Count; ++i)
            rows.append({QString::number(i), QStringLiteral("n") + QString::number(i % 1000)});
        for (const int row : c.tooLong)
            rows[row][1] = QStringLiteral("too long");
        for (const auto& [row, keyOf] : c.keys)
            rows[row][0] = QString::number(keyOf);
        TDBTableStruct ts;
        Bind(ts, table, QLatin1String(c.loadType));
        const QStringList errors = Run(ts, rows);

        QStringList expected(Count, QString());
        for (const int row : c.refused) {
            SCOPED_TRACE(row);
            EXPECT_TRUE(errors[row].contains(QLatin1String("value too long for type character varying(5)"))
                        || errors[row].contains(QLatin1String("duplicate key value violates unique constraint")))
                << errors[row].toStdString();
            expected[row] = errors[row];
        }
        EXPECT_EQ(errors, expected);
        // Each stored row as it was sent, the rejected ones missing.
        QStringList stored;
        for (int i = 0; i < Count; ++i)
            if (expected[i].isEmpty())
                stored.append(rows[i].join(QLatin1Char('|')));
        stored.sort();
        QStringList inTable = Rows(QStringLiteral("select id, name from %1").arg(Table(table)));
        inTable.sort();
        EXPECT_EQ(inTable, stored);
    }
}

// A run that ends without waiting for the rows it queued (a stop) drops
// those not settled: what the writer says it committed is in the table, and
// the connection takes statements again.
TEST_F(TPostgresWriterTest, EndingWithRowsOnTheirWayKeepsTheSettledOnes)
{
    for (const char* loadType : {"Append", "Replace"}) {
        SCOPED_TRACE(loadType);
        const QString table = QStringLiteral("E") + QLatin1String(loadType);
        Exec(QStringLiteral("create table %1 (id integer primary key, name text)").arg(Table(table)));
        TDBTableStruct ts;
        Bind(ts, table, QLatin1String(loadType));
        auto writer = NewWriter(ts);
        writer->BeforeWork();
        ASSERT_TRUE(writer->StartQueue());
        QString failure;
        // Long enough rows that some go to the server before the run ends.
        const QString name(200, QLatin1Char('x'));
        for (int i = 0; i < 14000; ++i) {
            while (writer->QueueFull())
                ASSERT_TRUE(writer->TakeOutcome(true, failure));
            writer->NewRecord();
            writer->SetValue(0, QString::number(i));
            writer->SetValue(1, name);
            writer->Queue();
        }
        writer->AfterWork();
        EXPECT_EQ(Count(table), writer->CommittedRows());
        EXPECT_GT(writer->CommittedRows(), 0);
        EXPECT_EQ(FConnection.PgSession()->Rows(QStringLiteral("select 1")), (std::vector<QStringList>{{"1"}}));
    }
}

TEST_F(TPostgresWriterTest, WritesInTheFourModes)
{
    struct TRow {
        const char* label;
        QString loadType;
        QList<QStringList> rows;
        QStringList table;     // after the run, ordered by id
        QStringList refusals;  // per row, a part of the message; "" for a stored row
    };
    const TRow rows[] = {
        {"append keeps what is there", QStringLiteral("Append"),
         {{"3", "c"}, {"4", "far too long"}, {"5", "e"}},
         {"1|a", "2|b", "3|c", "5|e"},
         {"", "value too long", ""}},
        {"replace empties the table in the run's transaction", QStringLiteral("Replace"),
         {{"3", "c"}, {"4", "far too long"}, {"5", "e"}},
         {"3|c", "5|e"},
         {"", "value too long", ""}},
        {"update changes matching rows only", QStringLiteral("Update"),
         {{"2", "B"}, {"1", "far too long"}, {"9", "X"}, {"1", "A"}},
         {"1|A", "2|B"},
         {"", "value too long", "no row of", ""}},
        {"upsert updates or inserts by the key's unique index", QStringLiteral("Upsert"),
         {{"1", "A"}, {"5", "far too long"}, {"5", "e"}},
         {"1|A", "2|b", "5|e"},
         {"", "value too long", ""}},
    };
    int n = 0;
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.label);
        const QString table = QStringLiteral("M") + QString::number(++n);
        Exec(QStringLiteral("create table %1 (id integer primary key, name varchar(5))").arg(Table(table)));
        Exec(QStringLiteral("insert into %1 values (1, 'a'), (2, 'b')").arg(Table(table)));
        TDBTableStruct ts;
        Bind(ts, table, row.loadType, QStringLiteral("id"));
        const QStringList errors = Run(ts, row.rows);
        ASSERT_EQ(errors.size(), row.refusals.size());
        for (qsizetype i = 0; i < errors.size(); ++i) {
            SCOPED_TRACE(i);
            if (row.refusals[i].isEmpty())
                EXPECT_EQ(errors[i], QString());
            else
                EXPECT_TRUE(errors[i].contains(row.refusals[i])) << errors[i].toStdString();
        }
        EXPECT_EQ(Rows(QStringLiteral("select * from %1 order by id").arg(Table(table))), row.table);
    }
}

TEST_F(TPostgresWriterTest, UpsertWithoutAUniqueKeySaysSoBeforeWriting)
{
    Exec(QStringLiteral("create table %1 (id integer, name varchar(5))").arg(Table("N")));
    Exec(QStringLiteral("create index ix_plain on %1 (id)").arg(Table("N")));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("N"), QStringLiteral("Upsert"), QStringLiteral("id"));
    auto writer = NewWriter(ts);
    try {
        writer->BeforeWork();
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("needs a unique index or primary key on (id)"))) << e.Message().toStdString();
    }
    // With one the same writer runs.
    Exec(QStringLiteral("create unique index ix_unique on %1 (id)").arg(Table("N")));
    writer->BeforeWork();
    writer->AfterWork();
}

// Replace empties the table in the transaction of the new rows: a run that
// ends early leaves the old rows as they were.
TEST_F(TPostgresWriterTest, ReplaceKeepsTheOldRowsWhenTheRunFails)
{
    Exec(QStringLiteral("create table %1 (id integer)").arg(Table("R")));
    Exec(QStringLiteral("insert into %1 values (100), (101)").arg(Table("R")));
    TDBTableStruct ts;
    Bind(ts, QStringLiteral("R"), QStringLiteral("Replace"));
    QList<QStringList> rows;
    for (int i = 0; i < 25000; ++i)
        rows.append({QString::number(i)});
    {
        auto writer = NewWriter(ts);
        writer->BeforeWork();
        ASSERT_TRUE(writer->StartQueue());
        EXPECT_EQ(QueueRows(*writer, rows), QStringList(rows.size(), QString()));
        writer->AbortWork();
    }
    EXPECT_EQ(Rows(QStringLiteral("select id from %1 order by id").arg(Table("R"))),
              (QStringList{QStringLiteral("100"), QStringLiteral("101")}));
    EXPECT_EQ(Run(ts, rows.mid(0, 3)), QStringList(3, QString()));
    EXPECT_EQ(Rows(QStringLiteral("select id from %1 order by id").arg(Table("R"))),
              (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
}

}  // namespace
