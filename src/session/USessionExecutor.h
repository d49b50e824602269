// SPDX-License-Identifier: MIT
#pragma once
// TSessionExecutor: runs a session and reports to an outputer (neither owned).

#include "UObject.h"

#include <QStringList>

class TConvertSession;
class TOutputer;

class TSessionExecutor : public TObject {
    AMBERTIDE_CLASS(TSessionExecutor)
public:
    virtual void SetSession(TConvertSession* session) { FSession = session; }
    // True when the run succeeded.
    virtual bool Execute() = 0;
    // Asks a running execution to stop.
    virtual void Stop() = 0;
    // Stops it as Stop does, for a run that is to be made again: its end is
    // told as stopped, not as a result.
    virtual void Discard() { Stop(); }

    // How the last Execute ended, item by item: all "Success", some "Partly"
    // (rows rejected or stopped), or some "Failed".
    enum class TRunResult { Success, Partly, Failed };
    virtual TRunResult RunResult() const { return TRunResult::Success; }
    // The rows the last Execute committed.
    virtual int TotalRecords() const { return 0; }
    // The bad files the last Execute wrote rejected rows into.
    virtual const QStringList& BadFiles() const
    {
        static const QStringList none;
        return none;
    }

    void SetOutputer(TOutputer* outputer) { FOutputer = outputer; }
    // True for command-line runs.
    void SetUnattended(bool unattended) { FUnattended = unattended; }

    TConvertSession* Session() const { return FSession; }
    TOutputer* Outputer() const { return FOutputer; }
    bool Unattended() const { return FUnattended; }

private:
    TConvertSession* FSession = nullptr;
    TOutputer* FOutputer = nullptr;
    bool FUnattended = false;
};
