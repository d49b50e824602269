// SPDX-License-Identifier: MIT
// Two ways for a Replace run to keep the table's old rows until its last row
// is in: (1) the emptying and every new row in one transaction, committed at
// the end; (2) the new rows into a staging table in blocks of 1,000, then in
// one transaction the table emptied, filled from the staging table, and the
// staging table dropped. The table holds as many old rows as the run brings.
// Both go through the data-access layer with one prepared insert, as the
// one-by-one writer does; the rows are counted after each run.
//
// Run: replace_bench [--benchmark_filter=...]; the row count is the argument.

#include "UAccessEngine.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int KCommitInterval = 1000;

const char* const KColumns = "([id] Long, [qty] Long, [name] Text(50), [note] Text(100), [price] Double, [created] DateTime)";

// A database whose table [bench] holds rows old rows, made before the clock runs.
QString NewDatabase(QTemporaryDir& dir, int rows)
{
    const QString path = dir.filePath(QStringLiteral("bench.accdb"));
    AccessEngine::CreateDatabaseFile(path);
    TUniConnection c;
    c.SetProviderName(QStringLiteral("Access"));
    c.SetDatabase(path);
    c.Open();
    c.ExecSQL(QStringLiteral("create table [bench] ") + QString::fromLatin1(KColumns));
    c.Close();
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray fill = QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                           "insert into bench select -i, i % 5000, 'old ' || i, 'an old note', i * 0.5, "
                                           "'2020-01-01 10:00:00' from n")
                                .arg(rows)
                                .toUtf8();
    if (sqlite3_exec(db, fill.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_close(db);
    return path;
}

struct TWriter {
    TUniConnection C;
    TUniQuery Q{&C};
    std::vector<TUniParam*> P;
    std::vector<QString> Names;

    TWriter(const QString& path, const QString& table)
    {
        C.SetProviderName(QStringLiteral("Access"));
        C.SetDatabase(path);
        C.Open();
        Q.SetAutoPrepare(false);
        Q.SetSQL(QStringLiteral("insert into [%1] ([id],[qty],[name],[note],[price],[created]) "
                                "values (:p_id,:p_qty,:p_name,:p_note,:p_price,:p_created)")
                     .arg(table));
        Q.Prepare();
        for (const char* name : {"p_id", "p_qty", "p_name", "p_note", "p_price", "p_created"})
            P.push_back(&Q.ParamByName(QString::fromLatin1(name)));
        for (int k = 0; k < 1000; ++k)
            Names.push_back(QStringLiteral("Name %1").arg(k));
    }
    void Row(int i)
    {
        P[0]->SetAsInteger(i);
        P[1]->SetAsInteger(i % 5000);
        P[2]->SetAsString(Names[size_t(i % 1000)]);
        P[3]->SetAsString(QStringLiteral("A note of some length, to fill the page"));
        P[4]->SetAsFloat(i * 0.25);
        P[5]->SetAsString(QStringLiteral("2021-06-15 08:30:00"));
        Q.Execute();
    }
    int Count()
    {
        TUniQuery count(&C);
        count.SetSQL(QStringLiteral("select count(*) from [bench] where [id] > 0"));
        count.Open();
        return count.Fields(0).AsInteger();
    }
};

void BM_OneTransaction(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = NewDatabase(dir, rows);
        state.ResumeTiming();
        TWriter w(path, QStringLiteral("bench"));
        w.C.StartTransaction();
        w.C.ExecSQL(QStringLiteral("delete from [bench]"));
        for (int i = 1; i <= rows; ++i)
            w.Row(i);
        w.C.Commit();
        w.Q.UnPrepare();
        state.PauseTiming();
        if (w.Count() != rows)
            state.SkipWithError("rows lost");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_StagingTable(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = NewDatabase(dir, rows);
        state.ResumeTiming();
        {
            TUniConnection c;
            c.SetProviderName(QStringLiteral("Access"));
            c.SetDatabase(path);
            c.Open();
            c.ExecSQL(QStringLiteral("create table [bench_stage] ") + QString::fromLatin1(KColumns));
        }
        TWriter w(path, QStringLiteral("bench_stage"));
        w.C.StartTransaction();
        for (int i = 1; i <= rows; ++i) {
            w.Row(i);
            if (i % KCommitInterval == 0) {
                w.C.Commit();
                w.C.StartTransaction();
            }
        }
        w.C.Commit();
        w.Q.UnPrepare();
        w.C.StartTransaction();
        w.C.ExecSQL(QStringLiteral("delete from [bench]"));
        w.C.ExecSQL(QStringLiteral("insert into [bench] select * from [bench_stage]"));
        w.C.ExecSQL(QStringLiteral("drop table [bench_stage]"));
        w.C.Commit();
        state.PauseTiming();
        if (w.Count() != rows)
            state.SkipWithError("rows lost");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_OneTransaction)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagingTable)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
