// SPDX-License-Identifier: MIT
// Rows stored on the writer's own thread must leave everything as storing
// each row before the next is read: the rows in the table and their order,
// the lines of the run, the counts, the stop at the error limit and the bad file.

#include "EngineFixture.h"

#include "UGridDataConverter.h"

namespace {

struct TRunResult {
    bool Done = false;
    QStringList Rows;
    QStringList Lines;
    int ConvertedRows = 0;
    int ErrorCount = 0;
    QString StopReason;
    QByteArray BadFile;
};

class TWriterThreadTest : public TEngineFixture {
protected:
    void TearDown() override { TGridDataConverter::SetWriterThreadAllowed(true); }

    TRunResult RunOnce(const QString& source, int errorsToAllow, bool writerThread)
    {
        Exec(QStringLiteral("drop table if exists [people]"));
        Exec(QStringLiteral("create table [people] ([id] Integer, [name] Text(5), CONSTRAINT pk PRIMARY KEY ([id]))"));
        TGridDataConverter::SetWriterThreadAllowed(writerThread);
        auto session = FileSession(source);
        session->MiscOptions().SetErrorsToAllow(errorsToAllow);
        TRecordingOutputer out;
        TRunResult result;
        result.Done = Run(*session, out);
        // What a failed run left uncommitted is not kept: the rows compared are the committed ones.
        if (FConnection.InTransaction())
            FConnection.Rollback();
        result.Rows = Rows(QStringLiteral("select rowid, [id], [name] from [people] order by rowid"));
        // Elapsed times differ from run to run.
        for (const QString& line : out.Lines)
            if (!line.contains(QLatin1String("Elapsed")))
                result.Lines << line;
        const TConvertStatus& status = FExecutor->Converter().Status();
        result.ConvertedRows = status.ConvertedRows;
        result.ErrorCount = status.ErrorCount;
        result.StopReason = status.StopReason;
        const QString bad = source.chopped(5) + QStringLiteral("_bad.txt");
        result.BadFile = QFileInfo::exists(bad) ? ReadFileBytes(bad) : QByteArray();
        return result;
    }
};

// How MixedRows writes a record: what decides whether the reader keeps the
// record's text for a late error report or copies its values.
enum class TRecordShape {
    Plain,
    Escaped,  // strings with escapes: the kept text is decoded again
    EveryOtherReversed,  // the members in the other order: those records go the tree's way
};

// 9,000 rows, past eight commits and twice round the queue's 4,096 slots, with refusals
// the converter finds (an id that is no number) and refusals only the
// statement finds (a name too long, a key already stored); brokenLine ends
// the run with a line that is no JSON.
QByteArray MixedRows(int brokenLine, TRecordShape shape = TRecordShape::Plain)
{
    QByteArray text;
    for (int i = 1; i <= 9000; ++i) {
        QByteArray id = QByteArray::number(i);
        QByteArray name = (shape == TRecordShape::Escaped ? "\\u00e9" : "n") + QByteArray::number(i % 1000);
        if (i == 3 || i == 1500)
            id = "\"bad\"";
        if (i == 10 || i == 1000 || i == 1001 || i == 2400 || i == 8500)
            name = shape == TRecordShape::Escaped ? "much \\\"too\\\" long\\t" : "much too long";
        if (i == 2000)
            id = "1999";
        if (i == brokenLine) {
            text += "{\"id\":" + id + ",\"name\":\n";
            continue;
        }
        if (shape == TRecordShape::EveryOtherReversed && i % 2 == 0)
            text += "{\"name\":\"" + name + "\",\"id\":" + id + "}\n";
        else
            text += "{\"id\":" + id + ",\"name\":\"" + name + "\"}\n";
    }
    return text;
}

TEST_F(TWriterThreadTest, ReportsAndStoresWhatOneThreadDoes)
{
    const struct {
        int BrokenLine;
        int ErrorsToAllow;
        TRecordShape Shape;
    } cases[] = {{0, 0, TRecordShape::Plain},
                 {0, 1, TRecordShape::Plain},
                 {0, 4, TRecordShape::Plain},
                 {0, 6, TRecordShape::Plain},
                 {0, 100, TRecordShape::Plain},
                 {1700, 0, TRecordShape::Plain},
                 {1700, 100, TRecordShape::Plain},
                 {0, 100, TRecordShape::Escaped},
                 {0, 100, TRecordShape::EveryOtherReversed},
                 {1700, 100, TRecordShape::EveryOtherReversed}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "broken line " << c.BrokenLine << ", errors allowed " << c.ErrorsToAllow
                                        << ", shape " << int(c.Shape));
        const QString source = WriteJson(QStringLiteral("people%1.json").arg(n++), MixedRows(c.BrokenLine, c.Shape));
        const TRunResult one = RunOnce(source, c.ErrorsToAllow, false);
        const TRunResult two = RunOnce(source, c.ErrorsToAllow, true);
        EXPECT_EQ(two.Done, one.Done);
        EXPECT_EQ(two.Rows, one.Rows);
        EXPECT_EQ(two.Lines, one.Lines);
        EXPECT_EQ(two.ConvertedRows, one.ConvertedRows);
        EXPECT_EQ(two.ErrorCount, one.ErrorCount);
        EXPECT_EQ(two.StopReason, one.StopReason);
        EXPECT_EQ(two.BadFile, one.BadFile);
        // The case is one that tells: rows stored, rows refused.
        EXPECT_GT(one.Rows.size(), 0);
        EXPECT_GT(one.ErrorCount, 0);
    }
}

}  // namespace
