// SPDX-License-Identifier: MIT
#pragma once
// Runs the real program and sends it a signal at a named moment: once its
// standard error shows the line that starts that stage (the run's log goes
// there through logfile=/dev/stderr), never after a guessed pause.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <csignal>
#include <functional>

struct TSignalledRun {
    int ExitCode = -1;     // -1: did not end normally
    QString Err;           // standard error, the log among it
    bool Sent = false;     // the stage was seen and the signal sent
    bool Ended = false;    // the program ended
};

// args gain logfile=/dev/stderr, which wins over a logfile= among them.
// input goes to standard input, which is closed afterwards unless
// keepInputOpen. env changes the environment. When given, ready must hold
// too (asked after the stage was seen) before the signal goes: for a moment
// that no line shows, such as a wait for a lock. A stage not seen within a
// minute ends the program without a signal (Sent stays false).
inline TSignalledRun RunSignalledAt(const QStringList& args, const QString& stage, int signal,
                                    const std::function<void(QProcessEnvironment&)>& env = nullptr,
                                    const QByteArray& input = QByteArray(), bool keepInputOpen = false,
                                    const std::function<bool()>& ready = nullptr)
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.remove(QStringLiteral("DISPLAY"));
    e.remove(QStringLiteral("WAYLAND_DISPLAY"));
    e.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (env)
        env(e);
    p.setProcessEnvironment(e);
    p.setReadChannel(QProcess::StandardError);
    // First: the first of two equal names counts, and args may name a log file of their own.
    p.start(QStringLiteral(AMBERTIDE_EXE), QStringList{QStringLiteral("logfile=/dev/stderr")} + args);
    TSignalledRun run;
    if (!p.waitForStarted(10000))
        return run;
    p.write(input);
    if (!keepInputOpen)
        p.closeWriteChannel();
    QByteArray err;
    const QDeadlineTimer stageDeadline(60000);
    while (!run.Sent && p.state() == QProcess::Running && !stageDeadline.hasExpired()) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError();
        // A pid of 0 would signal the whole process group, this test's too.
        const qint64 pid = p.processId();
        if (pid > 0 && err.contains(stage.toUtf8()) && (!ready || ready())) {
            ::kill(static_cast<pid_t>(pid), signal);
            run.Sent = true;
        }
    }
    run.Ended = run.Sent ? p.waitForFinished(60000) : p.waitForFinished(0);
    if (!run.Ended) {
        p.kill();
        p.waitForFinished(10000);
    }
    err += p.readAllStandardError();
    run.Err = QString::fromUtf8(err);
    if (run.Ended && p.exitStatus() == QProcess::NormalExit)
        run.ExitCode = p.exitCode();
    return run;
}
