// SPDX-License-Identifier: MIT
#pragma once
// The command-line road: name=value parameters, the log file on the "cmdline"
// logger, and the error trap around the work of the layer above.

#include "UStringList.h"

#include <QString>
#include <QStringList>
#include <memory>

class TConsoleLogAppender;
class TFileLogAppender;
class TRunSummary;
class TSessionObjectFactory;

// How a command-line run ended, for the process exit code.
enum class TCmdLineOutcome {
    Success = 0,        // everything asked for ran and every item ended "Success"
    Failed = 1,         // something could not run
    RowsRejected = 2,   // the run finished, but rows were rejected or an item ended "Partly"
};

class TCmdLineProcessor {
public:
    TCmdLineProcessor();
    virtual ~TCmdLineProcessor();
    TCmdLineProcessor(const TCmdLineProcessor&) = delete;
    TCmdLineProcessor& operator=(const TCmdLineProcessor&) = delete;

    void SetSessionObjectFactory(TSessionObjectFactory* factory) { FSessionObjectFactory = factory; }
    // False without arguments or when an error escapes Execute (it is logged).
    bool Run(const QStringList& arguments);

    // The value of the first parameter of that name (letter case ignored), trimmed; "" when absent.
    QString Param(const QString& name) const;
    // One name=value entry per parameter, the first of each name, values trimmed.
    const TStringList& Params() const { return FParams; }
    const QString& LogFileName() const { return FLogFileName; }
    TCmdLineOutcome Outcome() const { return FOutcome; }
    // The process's exit code: the outcome's, or 128 + the signal that stopped the run.
    int ExitCode() const;

    // "--version": the program's, Qt's and SQLite's versions, printed to standard output.
    static QString VersionText();

protected:
    virtual bool Execute() { return false; }
    // The files the run reads or changes: the log file must be none of them.
    virtual QStringList FilesOfTheRun() const;
    // The parameter names this road takes (lower case); any other is an error.
    virtual QStringList KnownParams() const;
    // A worse outcome replaces a better one.
    void ReportOutcome(TCmdLineOutcome outcome);
    TSessionObjectFactory* SessionObjectFactory() const { return FSessionObjectFactory; }
    // What summary=json prints when the run ends; null without it.
    TRunSummary* Summary() const { return FSummary.get(); }

private:
    // After a signal that no run reported: "Stopped by signal ..." and the
    // committed rows, on standard error and in the log.
    void ReportStop();
    bool RunParsed(const QStringList& arguments);
    // Why the log file cannot take the log; empty when it can (then it exists).
    QString LogFileProblem() const;
    // Why an argument cannot be taken: a name=value of no parameter of this
    // road (with the nearest known name), or a session file that is not
    // there; empty when every argument can.
    QString ArgumentProblem(const QStringList& arguments) const;

    TStringList FParams;
    QString FLogFileName;
    TSessionObjectFactory* FSessionObjectFactory = nullptr;
    std::unique_ptr<TFileLogAppender> FAppender;
    std::unique_ptr<TConsoleLogAppender> FConsoleAppender;
    std::unique_ptr<TRunSummary> FSummary;
    TCmdLineOutcome FOutcome = TCmdLineOutcome::Success;
};
