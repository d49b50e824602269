// SPDX-License-Identifier: MIT
#pragma once
// The import road of the command line: one JSON source (file, URL, folder or
// standard input) into one table, with every choice the wizard's pages make
// by default: the data item of the source page's first view, the table named
// after it and created as the create-table dialog proposes it, the fields
// matched as the target page matches them. The session it builds runs through
// the same executor as a saved one, and can be saved.

#include "UColumnProfile.h"
#include "USessionExecutor.h"
#include "UStringList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTemporaryDir;
class QTextStream;
class TConvertSession;
class TCreateTableCommand;
class TConvertSessionObjectFactory;
class TDBObjectFactory;
class TFieldMapMatcher;
class TJsonSchemaScan;
class TJsonSourceOptions;
class TRecordPlan;
class TTableCreator;
class TRunSummary;
class TTableDestOptions;
class TTableStruct;

class TConvertRowsSelectOptions;

// skip= and rows= of the command line on the rows a session converts: each
// one given replaces the session's own, the other stays (all rows when it
// had no window). Raises for a value that is no whole number.
void ApplyRowWindowParams(const TStringList& params, TConvertRowsSelectOptions& select);

class TImportCmdHandler {
public:
    // Logs on to the target; false when it could not (and has said why).
    using TLogon = std::function<bool()>;

    // Nothing is owned; params are the command line's name=value entries.
    TImportCmdHandler(TConvertSessionObjectFactory& factory, TDBObjectFactory& target, const TStringList& params);
    ~TImportCmdHandler();

    // import=SOURCE: reads the source, logs on, finds or creates the table,
    // matches the fields, saves the session when asked, runs it.
    TSessionExecutor::TRunResult Import(const TLogon& logon, const QString& logFile);
    // columns=SOURCE: the proposal and the first rows, written to out; logs
    // on only when a table is named.
    void PrintColumns(QTextStream& out, const TLogon& logon);
    // The bad files the import's run wrote rejected rows into.
    const QStringList& BadFiles() const { return FBadFiles; }
    // The summary the run tells what it did (not owned; none by default).
    void SetSummary(TRunSummary* summary) { FSummary = summary; }

private:
    QString Param(const char* name) const;
    // The session for the source, its columns and sample read; with
    // checkedRun a run that can check the records after the first ones follows.
    void BuildSession(const QString& source, bool checkedRun);
    QString LocalFileOf(const QString& source);
    // Copies standard input into the spool file; fail raises with the reason.
    static void SpoolStandardInput(const QString& spooled, const std::function<void(const QString&)>& fail);
    void SetUpFolder(const QString& folder);
    void ReadSample(const QString& source, bool checkedRun);
    // The columns and types from the source's records: from the first ones
    // only when firstRecords (kept in FFirstRecords while later ones may differ).
    void ScanRecords(bool firstRecords);
    void CheckColumnCount() const;
    // Finds or creates the table, matches the fields, saves the session when
    // asked, runs it.
    TSessionExecutor::TRunResult CreateAndRun(const QString& logFile);
    // The run; when a later record did not fit the first ones, the table
    // widened and the run going on from that record (as often as needed),
    // or the table made again from every record.
    TSessionExecutor::TRunResult ImportRuns(const QString& logFile);
    // The run from the record after the stored ones, still checking each
    // record; the bad files of the earlier part keep their rows.
    TSessionExecutor::TRunResult ResumeRun(const QString& logFile, int stored, int committed,
                                           const QStringList& earlierBadFiles);
    // Drops the tables this run made when they hold no row.
    void DropTablesLeftEmpty();
    // The tables of the record plan into table (after a record that did not
    // fit the first ones: those this run made) take the types of every record
    // in place, in one transaction,
    // where each stored value converts exactly (a wider integer, a number
    // or a short text becoming text, a field that holds only nulls), and
    // get the fields of new members. False, with nothing changed, when a
    // stored value would not convert exactly; what needs what is in inexact.
    // With allOrNothing false the exact ones are made whatever the others.
    bool WidenTables(const QString& table, QStringList& inexact, bool allOrNothing);
    // Drops the tables this run made, in one transaction, when the table
    // holds no row but the committed ones this run stored; false, with
    // nothing dropped, when another run added rows.
    bool DropOwnTables(int committed);
    // The bad file at path holds the rows earlier rejected ahead of those a
    // run that went on from a later record rejected.
    static void KeepEarlierBadRows(const QString& path, const QByteArray& earlier);
    // Runs work in one transaction; a failure rolls all of it back and raises.
    void ExecInTransaction(const std::function<void()>& work);
    // The existing table named like the wanted one (as given, then cleaned);
    // "" when there is none.
    QString FindTable(const QString& wanted) const;
    QString ProposedName() const;
    // The new table as the create-table dialog proposes it: name and columns.
    QString CreateTable();
    void ConfigureRun();
    // Matches the source's columns to the table's fields by the record
    // plan's rule; columns without a field are left out and named in a
    // warning, two columns the fields cannot tell apart stop the run.
    void MatchFields(TFieldMapMatcher& matcher, const QString& table);
    // The record plan of the source into table, from the scan.
    std::unique_ptr<TRecordPlan> PlanOf(const QString& table, TTableCreator& creator) const;
    // alter=1: a field of the type the scan found for each member the
    // existing table, or one of its child tables, lacks.
    void AlterTable(const QString& table);
    // The scan's type of each column (the plain text type for one it did not see).
    QList<TProposedColumnType> ScannedTypesOf(const QStringList& columns) const;
    // save_session= names a session file of the source's kind.
    void CheckSessionFileName() const;
    void SaveSession(const QString& fileName);
    // The child tables the proposal makes for the source's arrays, after the table's columns.
    static void PrintChildTables(QTextStream& out, TCreateTableCommand& command);

    TConvertSessionObjectFactory& FFactory;
    TDBObjectFactory& FTarget;
    const TStringList& FParams;
    std::unique_ptr<QTemporaryDir> FSpoolDir;  // holds standard input while the run reads it
    std::unique_ptr<QTemporaryDir> FDownloadDir;  // holds a URL's download while the run reads it
    // The structure a table still to be created would have; the session's
    // destination refers to it, so it goes after the session.
    std::unique_ptr<TTableStruct> FProposedStruct;
    std::unique_ptr<TConvertSession> FSession;
    TJsonSourceOptions* FSource = nullptr;     // in FSession
    TTableDestOptions* FDest = nullptr;        // in FSession
    QStringList FLeftColumns;                  // source columns no field of an existing table took
    std::unique_ptr<TJsonSchemaScan> FFirstRecords;
    QStringList FMadeTables;  // the tables the run's table creation made, children first
    int FResumeSkip = -1;     // a run going on after widening: the records stored before
    QString FResumeWindowType;  // the row window's kind before it went on
    int FEarlierRows = 0;     // a run going on after widening: the rows committed before
    QStringList FBadFiles;
    TRunSummary* FSummary = nullptr;
};
