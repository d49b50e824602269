// SPDX-License-Identifier: MIT
// The query window over a large table: how soon the first rows show, and what
// scrolling to the end costs in time and memory.
//
//   sqlform_bench prepare FILE [ROWS]  creates FILE with ROWS (1,000,000) orders
//   sqlform_bench window FILE          runs "select * from Orders" in the window,
//                                      paints it, then scrolls to the end
//   sqlform_bench fetchall FILE        reads every row into memory at once, as a
//                                      grid without fetch-as-you-scroll would
//
// Prints the times and the peak resident memory of the process.

#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UPanDBGrid.h"
#include "UQueryTableModel.h"
#include "USqlForm.h"
#include "UStringList.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

long PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::unique_ptr<TDBObjectFactory> Logon(const QString& file)
{
    RegisterDBConnClasses();
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file}));
    return factory;
}

int Prepare(const QString& file, int rows)
{
    QFile::remove(file);
    AccessEngine::CreateDatabaseFile(file);
    auto factory = Logon(file);
    TUniConnection& connection = factory->Connection();
    connection.ExecSQL(QStringLiteral("create table Orders (id Long, ordered DateTime, [customer.name] Text(50), "
                                      "[customer.city] Text(50), amount Double, paid YesNo, CONSTRAINT pk PRIMARY KEY (id))"));
    TUniQuery insert(&connection);
    insert.SetSQL(QStringLiteral("insert into Orders values (:id, :ordered, :name, :city, :amount, :paid)"));
    connection.StartTransaction();
    for (int i = 1; i <= rows; ++i) {
        insert.ParamByName(QStringLiteral("id")).SetAsInteger(i);
        insert.ParamByName(QStringLiteral("ordered")).SetAsString(QStringLiteral("2024-%1-%2 10:30:00").arg(i % 12 + 1, 2, 10, QLatin1Char('0')).arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
        insert.ParamByName(QStringLiteral("name")).SetAsString(QStringLiteral("Customer number %1").arg(i));
        insert.ParamByName(QStringLiteral("city")).SetAsString(QStringLiteral("City %1").arg(i % 977));
        insert.ParamByName(QStringLiteral("amount")).SetAsFloat(i * 0.25);
        insert.ParamByName(QStringLiteral("paid")).SetAsBoolean(i % 3 == 0);
        insert.Execute();
        if (i % 100000 == 0) {
            connection.Commit();
            connection.StartTransaction();
        }
    }
    connection.Commit();
    std::printf("prepared %d rows in %s\n", rows, qPrintable(file));
    return 0;
}

int Window(const QString& file)
{
    auto factory = Logon(file);
    QElapsedTimer clock;
    clock.start();
    TSqlForm form;
    form.SetFactory(factory.get());
    form.resize(1000, 700);
    form.show();
    form.SetSqlText(QStringLiteral("select * from [Orders]"));
    form.RunSql();
    auto* grid = form.findChild<TPanDBGrid*>(QStringLiteral("SqlGrid"));
    grid->viewport()->grab();  // the first rows painted
    const qint64 firstRows = clock.elapsed();
    const int rows = form.Model().rowCount();

    // Scroll to the end the way a user drags the thumb: 200 stops on the way, each painted.
    clock.restart();
    QScrollBar* bar = grid->verticalScrollBar();
    for (int step = 1; step <= 200; ++step) {
        bar->setValue(static_cast<int>(static_cast<qint64>(bar->maximum()) * step / 200));
        grid->viewport()->grab();
    }
    const qint64 toEnd = clock.elapsed();
    const QString last = form.Model().data(form.Model().index(rows - 1, 0), Qt::DisplayRole).toString();
    std::printf("window: %d record(s); first rows painted after %lld ms; 200 painted stops to the end in %lld ms "
                "(last id %s, %d rows cached); peak resident %ld MB\n",
                rows, firstRows, toEnd, qPrintable(last), form.Model().CachedRows(), PeakMegabytes());

    // Back up from the end: a forward-only query is read again from its start for a page behind it.
    clock.restart();
    for (int step = 1; step <= 20; ++step) {
        bar->setValue(bar->value() - bar->pageStep());
        grid->viewport()->grab();
    }
    const qint64 pagesUp = clock.elapsed();
    const int reopensUp = form.Model().Reopens();
    clock.restart();
    for (int step = 199; step >= 0; --step) {
        bar->setValue(static_cast<int>(static_cast<qint64>(bar->maximum()) * step / 200));
        grid->viewport()->grab();
    }
    std::printf("back: 20 pages up from the end in %lld ms (%d reopen(s)); 200 painted stops back to the top in %lld ms "
                "(%d reopens in all); peak resident %ld MB\n",
                pagesUp, reopensUp, clock.elapsed(), form.Model().Reopens(), PeakMegabytes());
    return 0;
}

int FetchAll(const QString& file)
{
    auto factory = Logon(file);
    QElapsedTimer clock;
    clock.start();
    TUniQuery query(&factory->Connection());
    query.SetSQL(QStringLiteral("select * from Orders"));
    query.Open();
    std::vector<std::vector<QVariant>> rows;
    for (; !query.Eof(); query.Next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < query.FieldCount(); ++i)
            row.push_back(query.FieldValue(i));
        rows.push_back(std::move(row));
    }
    std::printf("fetchall: %zu rows read in %lld ms; peak resident %ld MB\n", rows.size(), clock.elapsed(), PeakMegabytes());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: sqlform_bench prepare|window|fetchall FILE [ROWS]\n");
        return 2;
    }
    if (args[0] == QLatin1String("prepare"))
        return Prepare(args[1], args.size() > 2 ? args[2].toInt() : 1000000);
    if (args[0] == QLatin1String("window"))
        return Window(args[1]);
    if (args[0] == QLatin1String("fetchall"))
        return FetchAll(args[1]);
    return 2;
}
