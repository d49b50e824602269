// SPDX-License-Identifier: MIT
// The JSON source page opening a large file, offscreen: how long until the
// tree and the 10-row preview are shown, the process's peak memory against
// the file's size, and, while the records of a JSON-lines file are counted
// on their own thread, how long the window went without answering (the
// longest gap between ticks of a 5 ms timer) and how long typing one more
// character into the file box took (bench/source_page.sh and
// bench/source_page_large.sh make the files and run it).
//
//   source_page_bench FILE [--retype-after MS]
//
// Prints one line: file size, milliseconds to the first rows, rows label,
// preview rows, tree root, resident memory before and the peak afterwards
// (MiB), then the count's milliseconds and the longest gap (or, with
// --retype-after, the milliseconds of a keystroke typed MS into the count).

#include "UJsonSourceUIPackage.h"
#include "UJsonSourceView.h"
#include "UOpenJsonDlg.h"
#include "UStartup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>

namespace {

// A figure of /proc/self/status in MiB: "VmRSS" now, "VmHWM" the peak.
double StatusMiB(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

bool Counted(const QLabel* rows)
{
    return rows->text().endsWith(QStringLiteral(" Rows"));
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambertide"));
    QStringList args = QCoreApplication::arguments().mid(1);
    int retypeAfter = -1;
    if (const qsizetype at = args.indexOf(QStringLiteral("--retype-after")); at >= 0 && at + 1 < args.size()) {
        retypeAfter = args[at + 1].toInt();
        args.remove(at, 2);
    }
    if (args.size() != 1 || !QFileInfo(args.first()).isFile()) {
        std::fprintf(stderr, "usage: source_page_bench FILE [--retype-after MS]\n");
        return 1;
    }
    RunUnitStartup();
    const QString file = args.first();
    TOpenJsonDlg page;
    page.show();
    TJsonSourceUIPackage controls;
    controls.BindControls(&page);
    TJsonSourceView view(controls);
    QApplication::processEvents();
    const double before = StatusMiB("VmRSS:");

    QElapsedTimer clock;
    clock.start();
    controls.edtDataFile->setText(file);
    QApplication::processEvents();
    const qint64 firstRows = clock.elapsed();
    const QString rowsAtFirst = controls.lblRows->text();

    // The window's answers while the count goes on: a tick every 5 ms, and
    // the longest time between two of them.
    qint64 longestGap = 0;
    qint64 retype = -1;
    QElapsedTimer tick;
    tick.start();
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestGap = std::max(longestGap, tick.restart()); });
    ticker.start();
    clock.restart();
    while (!Counted(controls.lblRows) && clock.elapsed() < 600000) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (retypeAfter >= 0 && clock.elapsed() >= retypeAfter) {
            // The user types on: the name is no file now, and the count stops.
            QElapsedTimer key;
            key.start();
            QTest::keyClick(controls.edtDataFile, Qt::Key_X);
            QApplication::processEvents();
            retype = key.elapsed();
            break;
        }
    }
    const qint64 counted = clock.elapsed();
    ticker.stop();

    const double size = QFileInfo(file).size() / 1048576.0;
    std::printf("file %.0f MiB  first rows %lld ms (%s)  preview %d rows  root %s  rss before %.0f MiB  peak %.0f MiB "
                "(%.2fx file)",
                size, static_cast<long long>(firstRows), qPrintable(rowsAtFirst), controls.grdSheet->rowCount(),
                qPrintable(controls.tvNodes->topLevelItem(0) ? controls.tvNodes->topLevelItem(0)->text(0) : QString()),
                before, StatusMiB("VmHWM:"), StatusMiB("VmHWM:") / size);
    if (retype >= 0)
        std::printf("  keystroke after %d ms of counting: %lld ms\n", retypeAfter, static_cast<long long>(retype));
    else
        std::printf("  count %lld ms (%s)  longest gap %lld ms\n", static_cast<long long>(counted),
                    qPrintable(controls.lblRows->text()), static_cast<long long>(longestGap));
    RunUnitShutdown();
    return firstRows >= 0 && (retype >= 0 || Counted(controls.lblRows)) ? 0 : 1;
}
