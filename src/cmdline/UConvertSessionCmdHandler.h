// SPDX-License-Identifier: MIT
#pragma once
// Runs one session file unattended: load it, attach a log outputer writing to
// the run's log file, execute.

#include "USessionExecutor.h"

#include <QString>
#include <QStringList>
#include <functional>

class TConvertSession;
class TRunSummary;
class TSessionObjectFactory;

class TConvertSessionCmdHandler {
public:
    explicit TConvertSessionCmdHandler(TSessionObjectFactory* factory) : FFactory(factory) {}
    // How the run ended; a session that cannot even be run raises. prepare,
    // when given, changes the loaded session before it runs.
    TSessionExecutor::TRunResult RunSessionFile(const QString& sessionFile, const QString& logFile,
                                                const std::function<void(TConvertSession&)>& prepare = {});
    // The same for a session built in memory; sessionName stands for its file.
    TSessionExecutor::TRunResult RunSession(TConvertSession& session, const QString& sessionName, const QString& logFile);
    // Ends the run in progress before its next record, as the stop button does.
    void Stop();
    // The rows every run of the process has committed so far.
    static int CommittedRows() { return CommittedRowsTotal(); }
    // The same for a run that is to be made again: its end is no result.
    void Discard();
    // The bad files the last run wrote rejected rows into.
    const QStringList& BadFiles() const { return FBadFiles; }
    // The summary that each run tells what it did (not owned; none by default).
    void SetSummary(TRunSummary* summary) { FSummary = summary; }
    // Rows an earlier part of the run committed before its table was
    // widened: the run that goes on counts them in its messages.
    void SetEarlierRows(int rows) { FEarlierRows = rows; }

private:
    static int& CommittedRowsTotal();
    TSessionObjectFactory* FFactory;  // not owned
    TRunSummary* FSummary = nullptr;
    int FEarlierRows = 0;
    TSessionExecutor* FRunning = nullptr;
    QStringList FBadFiles;
};
