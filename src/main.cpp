// SPDX-License-Identifier: MIT
// Ambertide: with any parameter the command-line road (no window, no display
// needed), without parameters the main window; a single existing session file
// (".jif", ".jin") opens the main window with that session's wizard. An
// unattended run reports on standard error, in its log and by its exit code
// (0 success, 2 rows rejected, 1 failed).

#include "UAmbertide.h"
#include "UConvertSessionCmdHandler.h"
#include "UInteractiveApplication.h"
#include "UStartup.h"
#include "UStopSignal.h"

#include <QCoreApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// While the window system is set up: Qt's own account of a missing display
// ends in an abort and advice to reinstall. The user gets one line instead.
void NoDisplayHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg)
        return;  // the platform plugin's warnings that lead up to the fatal one
    std::fputs("ambertide: the main window needs a display and none could be opened; "
               "\"ambertide help\" lists the unattended road (name=value parameters)\n",
               stderr);
    _exit(1);
}

std::unique_ptr<QCoreApplication> CreateInteractiveApplication(int& argc, char** argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(NoDisplayHandler);
    auto app = std::make_unique<TInteractiveApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // The desktop opens a session file with the program: a window, not a run.
    const QString sessionFile = DesktopSessionFile(arguments);
    const bool commandLine = argc > 1 && sessionFile.isEmpty();
    // An unattended run ends on SIGINT and SIGTERM the way it ends on a
    // failure, at whatever moment the signal comes: from here on.
    if (commandLine)
        TStopSignal::Install();
    std::unique_ptr<QCoreApplication> qt;
    if (commandLine)
        qt = std::make_unique<QCoreApplication>(argc, argv);
    else
        qt = CreateInteractiveApplication(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Corvella"));
    QCoreApplication::setApplicationName(QStringLiteral("Ambertide"));
    TApp::SetCommandLine(commandLine ? QCoreApplication::arguments().mid(1) : QStringList());

    TAmbertide::AddStartupRegistrations();
    RunUnitStartup();
    if (!commandLine)
        InstallInteractiveRoad(sessionFile);
    int exitCode = 0;
    try {
        TAmbertide* app = TAmbertide::Instance();
        app->Run();
        exitCode = app->ExitCode();
    } catch (...) {
        // The application objects could not be built; the error was shown.
        exitCode = commandLine ? 1 : 0;
    }
    TAmbertide::FreeInstance();
    RunUnitShutdown();
    // A signal after the run's own report still says how the process ended.
    if (const int signal = commandLine ? TStopSignal::Received() : 0) {
        if (!TStopSignal::Reported())
            std::fprintf(stderr, "%s\nThe run had ended: %d rows are committed.\n",
                         qUtf8Printable(TStopSignal::StoppedText(signal)), TConvertSessionCmdHandler::CommittedRows());
        return 128 + signal;
    }
    return exitCode;
}
