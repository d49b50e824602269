// SPDX-License-Identifier: MIT
// The JSON source page opening a large file, offscreen: how long until the
// tree and the 10-row preview are shown, and the process's peak memory
// against the file's size (bench/source_page.sh makes the files and runs it).
//
//   source_page_bench FILE
//
// Prints one line: file size, milliseconds to open, rows, preview rows,
// tree root, resident memory before and the peak afterwards (MiB).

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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambertide"));
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 1 || !QFileInfo(args.first()).isFile()) {
        std::fprintf(stderr, "usage: source_page_bench FILE\n");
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
    const qint64 elapsed = clock.elapsed();

    const double size = QFileInfo(file).size() / 1048576.0;
    std::printf("file %.0f MiB  open %lld ms  %s  preview %d rows  root %s  rss before %.0f MiB  peak %.0f MiB "
                "(%.2fx file)\n",
                size, static_cast<long long>(elapsed), qPrintable(controls.lblRows->text()),
                controls.grdSheet->rowCount(), qPrintable(controls.tvNodes->topLevelItem(0)->text(0)), before,
                StatusMiB("VmHWM:"), StatusMiB("VmHWM:") / size);
    RunUnitShutdown();
    return controls.grdSheet->rowCount() > 0 ? 0 : 1;
}
