// SPDX-License-Identifier: MIT
#pragma once
// The command line of a database conversion tool: logon (from parameters or
// from the session file's "SourceDB"/"TargetDB" sections), then a workspace,
// a session or an SQL file; or, with import= or columns=, a JSON source
// imported or described without a session file; or, with query=, one
// statement whose rows go to standard output.

#include "UCmdLineProcessor.h"
#include "USessionExecutor.h"

class TDBObjectFactory;
class TDBConvertObjectFactory;

class TDBConvertCmdLineProcessor : public TCmdLineProcessor {
public:
    // The kind of target database the arguments ask for: the kind of the
    // first logon parameter (pg_host= asks for "Postgres"), else the DBType of
    // the [TargetDB] of the session= file; "" when they name none.
    static QString TargetDBTypeOf(const QStringList& arguments);

    void SetSourceDBObjectFactory(TDBObjectFactory* factory) { FSourceFactory = factory; }
    void SetTargetDBObjectFactory(TDBObjectFactory* factory) { FTargetFactory = factory; }
    void SetSourceDBConvertObjectFactory(TDBConvertObjectFactory* factory) { FSourceConvertFactory = factory; }
    void SetTargetDBConvertObjectFactory(TDBConvertObjectFactory* factory) { FTargetConvertFactory = factory; }

protected:
    bool Execute() override;
    // The parameters' files, and what the sessions to run name.
    QStringList FilesOfTheRun() const override;

private:
    // Why the parameters cannot run: the logons of two kinds of database
    // together; "" when they can.
    QString TwoTargetsProblem() const;
    // Logs the error and answers false when the file is missing or cannot be opened.
    static bool CanRead(const QString& what, const QString& fileName);
    // Any parameter name holding "database" or "server", or a logon
    // parameter of a kind other than the default, takes the logon from the
    // parameters.
    bool LogonFromParams() const;
    bool Logon();
    bool LogonOne(TDBObjectFactory* factory, bool fromParams, const QString& section, const QString& failure);
    bool SessionHasSection(const QString& section) const;
    void RunWorkspace();
    void RunSession();
    void ReportRunResult(TSessionExecutor::TRunResult result);
    // import= or columns=: one JSON source into one table, the wizard's way.
    bool RunImport();
    // query=: one statement on the target, its rows on standard output.
    bool RunQuery();
    void RunSqlFile(const QString& fileName, const QString& mode);

    QString FWorkspaceFileName;
    QString FSessionFileName;
    QString FSqlFileName;
    QString FSqlMode;
    TDBObjectFactory* FSourceFactory = nullptr;
    TDBObjectFactory* FTargetFactory = nullptr;
    TDBConvertObjectFactory* FSourceConvertFactory = nullptr;
    TDBConvertObjectFactory* FTargetConvertFactory = nullptr;
};
