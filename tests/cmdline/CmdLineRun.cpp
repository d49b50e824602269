// SPDX-License-Identifier: MIT
#include "CmdLineRun.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

// Helpers that start the program binary from black-box tests: an environment with no display, a
// run that feeds standard input and collects the two output streams apart, and a sqlite3 query
// that reads back what was stored. RunSplit returns a default TSplitRun with exit code -1 when the
// program does not start within ten seconds or does not end within two minutes.
QProcessEnvironment ProgramEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without these variables the child finds no window system to connect to.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

TSplitRun RunSplit(const QStringList& args, const QByteArray& input,
                   const std::function<void(QProcessEnvironment&)>& env, const QString& workDir)
{
    QProcess p;
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    QProcessEnvironment e = ProgramEnvironment();
    if (env)
        env(e);
    p.setProcessEnvironment(e);
    p.start(QStringLiteral(AMBERTIDE_EXE), args);
    if (!p.waitForStarted(10000))
        return {};
    p.write(input);
    // Closing the channel lets a program that reads standard input, as import=- does, see its end.
    p.closeWriteChannel();
    // An event loop rather than waitForFinished: a test server of this
    // process may have to answer the program meanwhile.
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    // The timer ends the loop after two minutes even if the program hangs; the state check that
    // follows then returns a default result.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    // A program that already ended before the connection would never quit the loop, so the loop
    // only runs while it is still running.
    if (p.state() != QProcess::NotRunning)
        loop.exec();
    if (p.state() != QProcess::NotRunning)
        return {};
    // A crash or a kill maps to -1, the same value as a program that never started or never ended.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QStringList Query(const QString& db, const QString& sql)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {db, sql});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
