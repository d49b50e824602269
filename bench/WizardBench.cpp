// SPDX-License-Identifier: MIT
// The wizard's convert page on a saved session, offscreen, against the same
// session on the command line (bench/wizard_vs_cmdline.sh runs both).
//
//   wizard_bench access_database=DB session=JOB [stop_after_ms=N]
//
// Opens the wizard on JOB (which starts at its summary page), presses Next and
// prints the run's wall time and row count. While idle and during the run, a
// probe thread posts an event to the window's thread every 10 ms and records
// how long it waited to be handled (median, 99th percentile, maximum). With
// stop_after_ms, presses Stop that long after the run started and prints how
// long the record loop took to end after the click.

#include "UAmbertide.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionExecutor.h"
#include "UConvertSessionViewConfiguration.h"
#include "UConvertStatus.h"
#include "UProgressConvertOutputer.h"
#include "UConvertWizard.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UStartup.h"
#include "UStringList.h"
#include "UWizardStandIns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// Posts a stamped call to the window's thread every 10 ms; each call records
// how long it waited in the queue.
class TLatencyProbe {
public:
    explicit TLatencyProbe(QObject* receiver) : FReceiver(receiver)
    {
        FClock.start();
        FThread = QThread::create([this] {
            while (!FQuit) {
                const qint64 posted = FClock.nsecsElapsed();
                QMetaObject::invokeMethod(
                    FReceiver,
                    [this, posted] {
                        std::lock_guard<std::mutex> guard(FLock);
                        FWaits.push_back((FClock.nsecsElapsed() - posted) / 1e6);
                    },
                    Qt::QueuedConnection);
                QThread::msleep(10);
            }
        });
        FThread->start();
    }
    ~TLatencyProbe()
    {
        FQuit = true;
        FThread->wait();
        delete FThread;
    }
    // The waits recorded since the last call, as "median p99 max (n)".
    QString Take()
    {
        std::vector<double> waits;
        {
            std::lock_guard<std::mutex> guard(FLock);
            waits.swap(FWaits);
        }
        if (waits.empty())
            return QStringLiteral("no events");
        std::sort(waits.begin(), waits.end());
        const auto at = [&](double q) { return waits[std::min(waits.size() - 1, size_t(q * waits.size()))]; };
        return QString::asprintf("median %.3f ms, p99 %.3f ms, max %.3f ms (%zu events)", at(0.5), at(0.99),
                                 waits.back(), waits.size());
    }

private:
    QObject* FReceiver;
    QElapsedTimer FClock;
    QThread* FThread = nullptr;
    std::atomic<bool> FQuit = false;
    std::mutex FLock;
    std::vector<double> FWaits;
};

// Runs the event loop for ms milliseconds, or until done returns true (checked every millisecond).
void Spin(int ms, const std::function<bool()>& done = {})
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done && done())
            loop.quit();
    });
    check.start(1);
    if (ms > 0)
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace


int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambertide"));
    TStringList params;
    for (const QString& a : QCoreApplication::arguments().mid(1))
        params.Add(a);
    const QString database = params.Values(QStringLiteral("access_database"));
    const QString session = params.Values(QStringLiteral("session"));
    const int stopAfter = params.Values(QStringLiteral("stop_after_ms")).toInt();
    if (database.isEmpty() || session.isEmpty()) {
        std::fprintf(stderr, "usage: wizard_bench access_database=DB session=JOB [stop_after_ms=N]\n");
        return 1;
    }
    TApp::SetCommandLine({});
    TAmbertide::AddStartupRegistrations();
    RunUnitStartup();
    // Pages not built yet are stood in for; real ones registered at start-up win.
    RegisterWizardStandIns();
    TAmbertide* app = TAmbertide::Instance();
    int exitCode = 0;
    TMarrowick::SetInteractiveRoad([&] {
        if (!TDBGlobalStore::TargetDBObjectFactory()->GetLogon().LogonFromParams(
                TStringList({QStringLiteral("database=") + database}))) {
            exitCode = 1;
            return;
        }
        auto wizard = TConvertWizard::OpenSessionFile(session, *app->SessionObjectFactory(), *app->SessionManager());
        TConvertSessionExecuteController& execute = wizard->Configuration().ExecuteController();
        QObject receiver;
        TLatencyProbe probe(&receiver);
        Spin(1000);
        const QString idle = probe.Take();
        QElapsedTimer clock;
        qint64 clicked = -1;
        std::atomic<qint64> loopEnded = -1;
        int rowsAtClick = 0;
        if (stopAfter > 0) {
            QTimer::singleShot(stopAfter, [&] {
                TConvertStatus& status = execute.Executor().Converter().Status();
                rowsAtClick = status.ConvertedRows;
                // The record loop has ended when the run's end handler fires
                // (on the worker; the executor attached the outputer's handlers at the start).
                status.OnEnd = [&](TConvertStatus& s) {
                    loopEnded = clock.nsecsElapsed();
                    execute.Outputer().HandleEnd(s);
                };
                clicked = clock.nsecsElapsed();
                wizard->ConvertPage()->StopButton()->click();
            });
        }
        clock.start();
        wizard->SummaryPage()->NextButton()->click();
        Spin(0, [&] { return !execute.Running(); });
        const qint64 returned = clock.nsecsElapsed();
        const QString during = probe.Take();
        std::printf("wizard: %d rows in %.3f s\n", execute.Executor().TotalRecords(), returned / 1e9);
        std::printf("window's thread, idle: %s\n", qPrintable(idle));
        std::printf("window's thread, during the run: %s\n", qPrintable(during));
        if (clicked >= 0)
            std::printf("stop: clicked at %d rows; the record loop ended %.1f ms later; the page showed the end %.1f ms later\n",
                        rowsAtClick, (loopEnded - clicked) / 1e6, (returned - clicked) / 1e6);
        wizard.reset();
    });
    app->Run();
    TAmbertide::FreeInstance();
    RunUnitShutdown();
    return exitCode;
}
