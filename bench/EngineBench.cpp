// SPDX-License-Identifier: MIT
// What the conversion engine adds to the reader and the writer: a whole run of
// N JSON-lines rows of 10 columns into a new table, against reading every
// value through the JSON reader and writing the same rows through the Access
// writer separately.
//   engine_bench [--benchmark_filter=...]

#include "EngineTestClasses.h"
#include "JsonBenchData.h"
#include "UAccessEngine.h"
#include "UConsole.h"
#include "UConsoleProgress.h"
#include "UConvertStatus.h"
#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "ULogConvertOutputer.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UUniConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

const QString Table = QStringLiteral("rows");

// The file lives in a fixed temp folder named by row count; EnsureJsonLinesFile reuses it when its
// last record matches, so only the first run pays for generating it.
QString DataFile(int rows)
{
    const QString folder = QDir::temp().filePath(QStringLiteral("ambertide_engine_bench"));
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("rows_%1.jsonl").arg(rows));
    EnsureJsonLinesFile(path, rows);
    return path;
}

// Reads the VmRSS line, for example "VmRSS:   12345 kB": mid(6) and trimmed give "12345 kB", the
// first field 12345 divided by 1024 is about 12.06 MB; it returns 0 when the file cannot be opened
// or has no such line.
double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A new database with the 10-column table of the generated records.
struct TDatabase {
    // The columns follow the order of the keys in each generated record, id through address,
    // because the writer is fed values by reader column index.
    TDatabase()
    {
        RegisterEngineTestClasses();
        const QString file = Dir.filePath(QStringLiteral("bench.accdb"));
        AccessEngine::CreateDatabaseFile(file);
        Connection.SetProviderName(QStringLiteral("Access"));
        Connection.SetDatabase(file);
        Connection.Open();
        Dictionary.SetConnection(&Connection);
        Connection.ExecSQL(QStringLiteral("create table [rows] ([id] Integer, [price] Double, [name] Text(100), "
                                          "[active] Text(10), [deleted] Text(10), [note] Text(10), [qty] Integer, "
                                          "[ratio] Double, [path] Text(50), [address] Text(100))"));
    }
    // Declared first, so the directory is removed only after the connection and dictionary are
    // destroyed.
    QTemporaryDir Dir;
    TUniConnection Connection;
    TAccessDBDictionary Dictionary;
};

void BM_ReadAllValues(benchmark::State& state)
{
    const QString file = DataFile(int(state.range(0)));
    for (auto _ : state) {
        TJsonReader reader;
        reader.OpenFile(file);
        reader.Open();
        // Reading starts at index 1 and runs while HasNext holds; opening the file is inside the
        // timed region.
        reader.GotoIndex(1);
        const int columns = reader.ColumnCount();
        while (reader.HasNext()) {
            for (int c = 0; c < columns; ++c)
                benchmark::DoNotOptimize(reader.FilteredValue(c));
            reader.Next();
        }
        reader.Close();
    }
    // Items are counted from the argument, not from the rows actually read.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_WriteAllRows(benchmark::State& state)
{
    // The sample is read before the timed loop; with 10,000 rows each of the 1,000 sample rows is
    // written ten times.
    const int rows = int(state.range(0));
    // The values of the first rows, read once and written round robin.
    QList<QStringList> sample;
    {
        TJsonReader reader;
        reader.OpenFile(DataFile(rows));
        reader.Open();
        reader.GotoIndex(1);
        while (reader.HasNext() && sample.size() < 1000) {
            QStringList row;
            for (int c = 0; c < reader.ColumnCount(); ++c)
                row.append(reader.FilteredValue(c));
            sample.append(row);
            reader.Next();
        }
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Making the database and filling the table structure stay out of the time.
        auto db = std::make_unique<TDatabase>();
        TDBTableStruct ts;
        ts.SetSource(QStringLiteral("Access"), &db->Dictionary, &db->Connection);
        ts.TableName = Table;
        ts.LoadType = TLoadType::Append;
        ts.FillStruct();
        TAccessWriter writer;
        writer.SetConnection(&db->Connection);
        writer.SetTableStruct(&ts);
        state.ResumeTiming();
        writer.BeforeWork();
        for (int i = 0; i < rows; ++i) {
            const QStringList& row = sample[i % sample.size()];
            writer.NewRecord();
            for (int c = 0; c < row.size(); ++c)
                writer.SetValue(c, row[c]);
            writer.Write();
        }
        writer.AfterWork();
        // Destroying the database, and with it the temporary file, is also left out of the time.
        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

void BM_ConvertSession(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString file = DataFile(rows);
    // Holds the growth measured in the last iteration, which with Iterations(1) is the only one.
    double growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TDatabase>();
        TMarrowickSessionObjectFactory factory;
        // The dynamic_casts to references below throw std::bad_cast when the options are not of
        // the engine test types.
        auto session = factory.NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable));
        session->ConvertTypeOptions().SetSourceStoreType(QStringLiteral("File"));
        auto& source = dynamic_cast<TEngineJsonSourceOptions&>(session->SourceSetOptions().SourceOptions());
        source.SetFileName(file);
        source.Sublevel = 0;
        auto& dest = dynamic_cast<TEngineTableDestOptions&>(session->DestSetOptions().DestOptions());
        dest.Connection = &db->Connection;
        dest.Dictionary = &db->Dictionary;
        dest.Table = Table;
        TLogConvertOutputer outputer;
        TConvertSessionExecutor executor;
        executor.SetSession(session.get());
        executor.SetOutputer(&outputer);
        // Memory is sampled while the clock is paused, before and after Execute, so the readings
        // are not timed.
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        // The run is marked as failed when Execute returns false or the total record count differs
        // from the rows in the file.
        if (!executor.Execute() || executor.TotalRecords() != rows)
            state.SkipWithError("the run did not convert every row");
        state.PauseTiming();
        growth = ResidentMegabytes() - before;
        session.reset();
        db.reset();
        state.ResumeTiming();
    }
    state.counters["rss_growth_MB"] = growth;
    state.SetItemsProcessed(state.iterations() * rows);
}

// What the terminal progress line adds to each record, to set against a
// record's whole cost in BM_ConvertSession. Argument 1: standard error is a
// pseudo-terminal and the line is drawn every 200 ms; 0: not a terminal.
void BM_ProgressPerRecord(benchmark::State& state)
{
    const bool terminal = state.range(0) != 0;
    int master = -1;
    int slave = -1;
    // Standard error is saved here and restored after the loop, whichever branch runs.
    const int savedStderr = dup(STDERR_FILENO);
    if (terminal) {
        if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        dup2(slave, STDERR_FILENO);
        // Non-blocking, so the drain loop below stops when the terminal is empty instead of
        // waiting.
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    TConsole::Open(false);
    TConvertStatus status;
    // 1 << 30 is 1,073,741,824, far above any count the loop reaches, so the progress never
    // reports completion.
    status.TotalRows = 1 << 30;
    status.SourceDesc = QStringLiteral("From File: /data/rows.jsonl");
    TConsoleProgress progress;
    progress.Start(status);
    char drain[4096];
    for (auto _ : state) {
        ++status.ConvertedRows;
        progress.Progress(status);
        // A line is about a hundred bytes, five a second; empty the terminal now and then.
        if (terminal && (status.ConvertedRows & 0xFFFFF) == 0)
            while (read(master, drain, sizeof drain) > 0) {
            }
    }
    progress.Finish();
    TConsole::Close();
    // Standard error is restored before the pseudo-terminal is closed.
    dup2(savedStderr, STDERR_FILENO);
    close(savedStderr);
    if (terminal) {
        close(slave);
        close(master);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Each iteration is one record; MinTime makes the library run for at least two seconds per
// argument.
BENCHMARK(BM_ProgressPerRecord)->Arg(0)->Arg(1)->MinTime(2.0);
BENCHMARK(BM_ReadAllValues)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAllRows)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ConvertSession)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
