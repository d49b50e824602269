// The wizard's convert page on a saved session, offscreen, against the same
// session on the command line (bench/wizard_vs_cmdline.sh runs both).
//
//   wizard_bench access_database=DB session=JOB [stop_after_ms=N]
//
// Opens the wizard on JOB (which starts at its summary page), presses Next and
// prints the run's wall time and row count. With stop_after_ms, presses Stop
// that long after the run started and prints how long the record loop took to
// end after the click.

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
#include <QPushButton>
#include <QTimer>
#include <cstdio>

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
        QElapsedTimer clock;
        qint64 clicked = -1;
        qint64 loopEnded = -1;
        int rowsAtClick = 0;
        if (stopAfter > 0) {
            QTimer::singleShot(stopAfter, [&] {
                TConvertStatus& status = execute.Executor().Converter().Status();
                rowsAtClick = status.ConvertedRows;
                // The record loop has ended when the run's end handler fires
                // (the executor attached the outputer's handlers at the start).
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
        const qint64 returned = clock.nsecsElapsed();
        std::printf("wizard: %d rows in %.3f s\n", execute.Executor().TotalRecords(), returned / 1e9);
        if (clicked >= 0)
            std::printf("stop: clicked at %d rows; the record loop ended %.1f ms later; the run returned %.1f ms later\n",
                        rowsAtClick, (loopEnded - clicked) / 1e6, (returned - clicked) / 1e6);
        wizard.reset();
    });
    app->Run();
    TAmbertide::FreeInstance();
    RunUnitShutdown();
    return exitCode;
}
