// SPDX-License-Identifier: MIT
// The object tree over a database with many tables: how long binding after
// logon takes (reading the table and view lists and filling the tree), and a
// Refresh after it.
//
//   dbtree_bench prepare FILE [TABLES]  creates FILE with TABLES (2,000) tables and up to 20 views
//   dbtree_bench tree FILE              binds the tree to FILE, paints it, refreshes it
//
// Prints the times in milliseconds.

#include "UAccessDBClassInit.h"
#include "UAccessEngine.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBObjectView.h"
#include "UStringList.h"
#include "UUniConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTreeWidget>
#include <algorithm>
#include <cstdio>

namespace {

std::unique_ptr<TDBObjectFactory> Logon(const QString& file)
{
    RegisterDBConnClasses();
    auto factory = std::make_unique<TDBObjectFactory>(QStringLiteral("Access"));
    factory->GetLogon().LogonFromParams(TStringList({QStringLiteral("database=") + file}));
    return factory;
}

int Prepare(const QString& file, int tables)
{
    QFile::remove(file);
    AccessEngine::CreateDatabaseFile(file);
    auto factory = Logon(file);
    TUniConnection& connection = factory->Connection();
    connection.StartTransaction();
    for (int i = 1; i <= tables; ++i)
        connection.ExecSQL(QStringLiteral("create table [Table %1] (id Long, name Text(50), amount Double, "
                                          "CONSTRAINT pk_%1 PRIMARY KEY (id))").arg(i, 4, 10, QLatin1Char('0')));
    const int views = std::min(tables, 20);
    for (int i = 1; i <= views; ++i)
        connection.ExecSQL(QStringLiteral("create view [View %1] as select * from [Table %2]").arg(i).arg(i, 4, 10, QLatin1Char('0')));
    connection.Commit();
    std::printf("prepared %d tables and %d views in %s\n", tables, views, qPrintable(file));
    return 0;
}

int Tree(const QString& file)
{
    auto factory = Logon(file);
    TDBObjectView view;
    view.resize(300, 700);
    view.show();
    QElapsedTimer clock;
    clock.start();
    view.Bind(factory->GetLogon());
    view.Tree()->topLevelItem(0)->child(0)->setExpanded(true);
    view.Tree()->viewport()->grab();  // the first nodes painted
    const qint64 bind = clock.elapsed();
    clock.restart();
    view.Refresh();
    view.Tree()->viewport()->grab();
    const qint64 refresh = clock.elapsed();
    std::printf("tree: %d tables, %d views; bound and painted in %lld ms; refreshed and painted in %lld ms\n",
                view.Tree()->topLevelItem(0)->child(0)->childCount(), view.Tree()->topLevelItem(0)->child(1)->childCount(),
                bind, refresh);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: dbtree_bench prepare|tree FILE [TABLES]\n");
        return 2;
    }
    if (args[0] == QLatin1String("prepare"))
        return Prepare(args[1], args.size() > 2 ? args[2].toInt() : 2000);
    if (args[0] == QLatin1String("tree"))
        return Tree(args[1]);
    return 2;
}
