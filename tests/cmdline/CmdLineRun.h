// SPDX-License-Identifier: MIT
#pragma once
// Starting the real program from a black-box test, and reading back what it
// stored.

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

// The test's environment without a display: the command-line road must not need one.
QProcessEnvironment ProgramEnvironment();

struct TSplitRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program with input on its standard input, the environment changed
// by env, in workDir when given; standard output and error apart.
TSplitRun RunSplit(const QStringList& args, const QByteArray& input = QByteArray(),
                   const std::function<void(QProcessEnvironment&)>& env = nullptr, const QString& workDir = QString());

// Until a program started in the background has ended. RunSplit's event
// loop may already have seen it end, and waitForFinished is false then.
inline bool AwaitEnd(QProcess& process, int msecs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(msecs);
}

// Rows of a query on a database file, values joined by "|".
QStringList Query(const QString& db, const QString& sql);
