// SPDX-License-Identifier: MIT
#pragma once
// summary=json: what a command-line run did, as one JSON object on standard
// output when it ends, for scripts: the items run, the tables written, the
// rows committed and rejected, the bad files, the seconds it took and the
// exit code.

#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TConvertStatus;
class TOutputer;

class TRunSummary {
public:
    TRunSummary() { FClock.start(); }

    // One session's run: its items, its table, the rows it committed.
    void BeginRun(const QString& table);
    void EndRun(int items, qint64 committedRows);
    // An item of the current run has ended.
    void ItemEnded(const TConvertStatus& status);
    // The last run does not count: what it stored is gone (a table made again).
    void ForgetLastRun();

    QString Json(int exitCode) const;

    // The outputer of a run that also tells this summary where each item
    // ended; it hands everything on to outputer.
    std::unique_ptr<TOutputer> Follow(std::unique_ptr<TOutputer> outputer);

private:
    struct TRun {
        QString Table;
        int Items = 0;
        qint64 Committed = 0;
        qint64 Rejected = 0;
        QStringList BadFiles;
    };
    QList<TRun> FRuns;
    QElapsedTimer FClock;
};
