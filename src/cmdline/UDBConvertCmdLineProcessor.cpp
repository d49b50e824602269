// SPDX-License-Identifier: MIT
#include "UDBConvertCmdLineProcessor.h"

#include "UDBKinds.h"
#include "UConvertSession.h"
#include "UConvertSessionCmdHandler.h"
#include "UConvertSessionObjectFactory.h"
#include "UImportCmdHandler.h"
#include "UQueryCmdHandler.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "ULog.h"
#include "UMyIniFile.h"
#include "USessionObjectFactory.h"
#include "USqlExecutor.h"
#include "UStopSignal.h"
#include "UTextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace {

TLogger& CmdLog()
{
    return TLog::CmdLine();
}

// Whether the parameter takes the logon from the parameters: a name holding
// "database" or "server", or a logon parameter of a kind other than the
// default, which asks for that kind.
bool GivesLogon(const QString& name)
{
    // A name holding either word counts whatever its kind. A logon parameter of the default kind
    // whose name holds neither word does not count, so it alone never switches the logon to the
    // parameters.
    if (name.contains(QLatin1String("database"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("server"), Qt::CaseInsensitive))
        return true;
    const TDBKind* kind = DBKindOfLogonParam(name);
    return kind && kind->Type != DefaultDBKind().Type;
}

// What import= and query= need when no logon is given: the parameters that
// give one, kind by kind.
QString LogonsText()
{
    // Builds one group per kind, such as "a=, b= (Caption)", and joins the groups with ", or ". A
    // kind with no parameter that passes GivesLogon is left out, and with none at all the text is
    // empty.
    QStringList kinds;
    for (const TDBKind& kind : DBKinds()) {
        QStringList names;
        for (const TCmdLineParam& param : kind.LogonParams.Params)
            if (GivesLogon(param.Name))
                names << param.Name + QLatin1Char('=');
        if (!names.isEmpty())
            kinds << names.join(QStringLiteral(", ")) + QStringLiteral(" (") + kind.Caption + QLatin1Char(')');
    }
    return kinds.join(QStringLiteral(", or "));
}

QString ReadTextFile(const QString& fileName)
{
    QFile f(fileName);
    // An unopenable file raises, with its name and Qt's reason. The text is decoded from the bytes
    // with detection, so no encoding parameter is needed.
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    return DecodeText(f.readAll(), Encodings::AutoDetect);
}

}  // namespace

QString TDBConvertCmdLineProcessor::TargetDBTypeOf(const QStringList& arguments)
{
    QString session;
    // The first logon parameter decides, even one that comes after session=. For example,
    // ["session=a.ini", "pg_host=x"] answers the Postgres kind without reading a.ini. eq > 0 skips
    // arguments with no '=' (indexOf gives -1) or with an empty name. Only the first session= is
    // kept.
    for (const QString& argument : arguments) {
        const qsizetype eq = argument.indexOf(QLatin1Char('='));
        const QString name = argument.left(eq).trimmed();
        if (const TDBKind* kind = eq > 0 ? DBKindOfLogonParam(name) : nullptr)
            return kind->Type;
        if (eq > 0 && session.isEmpty() && name.compare(QLatin1String("session"), Qt::CaseInsensitive) == 0)
            session = argument.mid(eq + 1).trimmed();
    }
    // The session file is read only when it exists as a file. An empty or absent DBType gives ""
    // rather than a normalized value.
    if (session.isEmpty() || !QFileInfo(session).isFile())
        return QString();
    const QString type = TMyIniFile(session).ReadString(QStringLiteral("TargetDB"), QStringLiteral("DBType"), QString());
    return type.isEmpty() ? QString() : NormalizeDBType(type);
}

QString TDBConvertCmdLineProcessor::TwoTargetsProblem() const
{
    QString first;
    const TDBKind* firstKind = nullptr;
    // Every logon parameter is compared with the kind of the first one. Several parameters of one
    // kind pass, while a second kind stops the run before any logon, naming both parameters and
    // their captions.
    for (int i = 0; i < Params().Count(); ++i) {
        const QString name = Params().Names(i).toLower();
        const TDBKind* kind = DBKindOfLogonParam(name);
        if (!kind)
            continue;
        if (!firstKind) {
            first = name;
            firstKind = kind;
        } else if (kind->Type != firstKind->Type) {
            return QStringLiteral("%1= (%2) and %3= (%4) log on to two databases: give the logon of one.")
                .arg(first, firstKind->Caption, name, kind->Caption);
        }
    }
    return QString();
}

bool TDBConvertCmdLineProcessor::Execute()
{
    // Either would be taken silently, and the rows go where they were not meant to.
    if (const QString problem = TwoTargetsProblem(); !problem.isEmpty()) {
        CmdLog().Error(problem);
        return false;
    }
    for (const char* road : {"import", "columns"}) {
        const QString name = QString::fromLatin1(road);
        // IndexOfName finds "import=" with nothing after it, whereas Param gives "" both then and
        // when the parameter is absent. Only a given but empty value is rejected here.
        if (Params().IndexOfName(name) >= 0 && Param(name).isEmpty()) {
            CmdLog().Error(name + QStringLiteral("= needs a JSON file, a URL, a folder or - (standard input)."));
            return false;
        }
    }
    // Only parameters can log on for import= and query=. A session file's sections are never
    // consulted on these roads.
    for (const char* road : {"import", "query"})
        if (Params().IndexOfName(QString::fromLatin1(road)) >= 0 && !LogonFromParams()) {
            CmdLog().Error(QString::fromLatin1(road) + QStringLiteral("= needs the logon of a database: ") + LogonsText()
                           + QLatin1Char('.'));
            return false;
        }
    // Either value is non-empty by now, since an empty one was rejected above. import= and
    // columns= both go to RunImport, which tells them apart.
    if (!Param(QStringLiteral("import")).isEmpty() || !Param(QStringLiteral("columns")).isEmpty())
        return RunImport();
    // query= is matched by name, so an empty query= still goes to RunQuery.
    if (Params().IndexOfName(QStringLiteral("query")) >= 0)
        return RunQuery();
    FSessionFileName = Param(QStringLiteral("session"));
    FWorkspaceFileName = Param(QStringLiteral("workspace"));
    // The cause first: a missing file would otherwise show as a failed logon.
    if (!FWorkspaceFileName.isEmpty() && !CanRead(QStringLiteral("workspace file: "), FWorkspaceFileName))
        return false;
    // With a workspace and a logon from the parameters, session= is not used to log on. Its file
    // is therefore not checked here.
    const bool sessionNeeded = FWorkspaceFileName.isEmpty() || !LogonFromParams();
    if (!FSessionFileName.isEmpty() && sessionNeeded && !CanRead(QStringLiteral("session file: "), FSessionFileName))
        return false;
    // Logon runs before any workspace, session or SQL file. Its failure returns false, which means
    // nothing could run.
    if (!Logon())
        return false;
    // The order of precedence is workspace, then session, then SQL files. Among the SQL parameters
    // only the first given one runs, in the order source_sql, dest_sql, sql.
    if (!FWorkspaceFileName.isEmpty()) {
        RunWorkspace();
    } else if (!FSessionFileName.isEmpty()) {
        RunSession();
    } else {
        const struct {
            const char* param;
            const char* mode;
        } sqlParams[] = {{"source_sql", "source"}, {"dest_sql", "dest"}, {"sql", "check"}};
        for (const auto& p : sqlParams) {
            const QString file = Param(QString::fromLatin1(p.param));
            if (!file.isEmpty()) {
                FSqlFileName = file;
                FSqlMode = QString::fromLatin1(p.mode);
                RunSqlFile(FSqlFileName, FSqlMode);
                break;
            }
        }
    }
    // A failure inside a run goes to ReportOutcome and still answers true. False is kept for a run
    // that could not begin.
    return true;
}

QStringList TDBConvertCmdLineProcessor::FilesOfTheRun() const
{
    // Without a session factory only the base list is returned. Otherwise each workspace line
    // counts as a session file, and each session adds the files the factory says it names.
    QStringList files = TCmdLineProcessor::FilesOfTheRun();
    if (!SessionObjectFactory())
        return files;
    QStringList sessions{Param(QStringLiteral("session"))};
    const QString workspace = Param(QStringLiteral("workspace"));
    if (QFileInfo(workspace).isFile()) {
        TStringList lines;
        lines.SetText(ReadTextFile(workspace));
        for (const QString& line : lines)
            sessions.append(line);
    }
    files += sessions;
    for (const QString& session : sessions)
        files += SessionObjectFactory()->FilesNamedBy(session);
    return files;
}

bool TDBConvertCmdLineProcessor::CanRead(const QString& what, const QString& fileName)
{
    // Existence is checked first, so a missing file reads "not exists." rather than an open error.
    if (!QFileInfo::exists(fileName)) {
        CmdLog().Error(what + fileName + QStringLiteral(" not exists."));
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        CmdLog().Error(what + fileName + QStringLiteral(" can not be read: ") + file.errorString());
        return false;
    }
    return true;
}

bool TDBConvertCmdLineProcessor::LogonFromParams() const
{
    for (int i = 0; i < Params().Count(); ++i) {
        if (GivesLogon(Params().Names(i)))
            return true;
    }
    return false;
}

bool TDBConvertCmdLineProcessor::SessionHasSection(const QString& section) const
{
    // False with no session file or a missing one. Logon then gets an empty section and logs its
    // failure text.
    if (FSessionFileName.isEmpty() || !QFileInfo::exists(FSessionFileName))
        return false;
    TMyIniFile ini(FSessionFileName);
    TStringList sections;
    ini.ReadSections(sections);
    return sections.IndexOf(section) >= 0;
}

bool TDBConvertCmdLineProcessor::LogonOne(TDBObjectFactory* factory, bool fromParams, const QString& section,
                                          const QString& failure)
{
    // Parameters win over the session file's section. Logon errors are logged and turned into
    // false, so Logon itself does not raise for them.
    try {
        if (fromParams)
            return factory->GetLogon().LogonFromParams(Params());
        if (!section.isEmpty())
            return factory->GetLogon().LogonFromIni(FSessionFileName, section);
        CmdLog().Error(failure);
        return false;
    } catch (const std::exception& e) {
        CmdLog().Error(ExceptionMessage(e));
        return false;
    }
}

bool TDBConvertCmdLineProcessor::Logon()
{
    if (!FSourceFactory && !FTargetFactory)
        return true;
    const bool fromParams = LogonFromParams();
    bool result = true;
    if (FSourceFactory) {
        QString section;
        // [SourceDB] is preferred. When one factory serves both ends, [TargetDB] stands in for a
        // session that only has that section.
        if (SessionHasSection(QStringLiteral("SourceDB")))
            section = QStringLiteral("SourceDB");
        else if (FTargetFactory == FSourceFactory && SessionHasSection(QStringLiteral("TargetDB")))
            section = QStringLiteral("TargetDB");
        result = LogonOne(FSourceFactory, fromParams, section,
                          QStringLiteral("Can not logon Source DB, no cmd params, no ini values."));
        if (!result)
            return false;
    }
    // A factory shared by source and target is logged on once. A separate target is tried only
    // after the source has succeeded.
    if (FTargetFactory && FTargetFactory != FSourceFactory) {
        const QString section = SessionHasSection(QStringLiteral("TargetDB")) ? QStringLiteral("TargetDB") : QString();
        result = LogonOne(FTargetFactory, fromParams, section,
                          QStringLiteral("Can not logon Target DB, no cmd params, no ini values."));
    }
    return result;
}

void TDBConvertCmdLineProcessor::RunWorkspace()
{
    // A missing workspace is a Failed outcome, not an exception. Each line names a session file,
    // run in order.
    if (!QFileInfo::exists(FWorkspaceFileName)) {
        CmdLog().Error(QStringLiteral("workspace file: ") + FWorkspaceFileName + QStringLiteral(" not exists."));
        ReportOutcome(TCmdLineOutcome::Failed);
        return;
    }
    CmdLog().Info(FWorkspaceFileName);
    TStringList lines;
    lines.SetText(ReadTextFile(FWorkspaceFileName));
    for (const QString& line : lines) {
        // A signal that stopped a session ends the workspace too.
        if (TStopSignal::Received())
            break;
        // The field is overwritten per line, so after the loop it names the last session tried.
        FSessionFileName = line;
        RunSession();
    }
}

void TDBConvertCmdLineProcessor::RunSession()
{
    // A missing or invalid session file marks Failed and returns, so a workspace goes on with its
    // next line. An exception from the run is marked Failed and rethrown, which ends the workspace
    // loop and reaches the layer above.
    if (!QFileInfo::exists(FSessionFileName)) {
        CmdLog().Error(QStringLiteral("session file: ") + FSessionFileName + QStringLiteral(" not exists."));
        ReportOutcome(TCmdLineOutcome::Failed);
        return;
    }
    CmdLog().Info(FSessionFileName);
    if (!SessionObjectFactory()->IsSessionFile(FSessionFileName)) {
        CmdLog().Error(QStringLiteral("invalid session file: ") + FSessionFileName);
        ReportOutcome(TCmdLineOutcome::Failed);
        return;
    }
    TConvertSessionCmdHandler handler(SessionObjectFactory());
    handler.SetSummary(Summary());
    try {
        // skip= and rows= of the command line window the session's rows as they do an import's.
        ReportRunResult(handler.RunSessionFile(FSessionFileName, LogFileName(), [this](TConvertSession& session) {
            ApplyRowWindowParams(Params(), session.RowsSelectOptions());
        }));
    } catch (...) {
        // A session that cannot be loaded ends the run (a workspace stops here).
        ReportOutcome(TCmdLineOutcome::Failed);
        throw;
    }
}

void TDBConvertCmdLineProcessor::ReportRunResult(TSessionExecutor::TRunResult result)
{
    // ReportOutcome keeps the worst outcome. A later Success in a workspace therefore never undoes
    // an earlier RowsRejected or Failed.
    switch (result) {
    case TSessionExecutor::TRunResult::Success: break;
    case TSessionExecutor::TRunResult::Partly: ReportOutcome(TCmdLineOutcome::RowsRejected); break;
    case TSessionExecutor::TRunResult::Failed: ReportOutcome(TCmdLineOutcome::Failed); break;
    }
}

bool TDBConvertCmdLineProcessor::RunImport()
{
    auto* factory = dynamic_cast<TConvertSessionObjectFactory*>(SessionObjectFactory());
    if (!factory || !FTargetFactory) {
        CmdLog().Error(QStringLiteral("import= and columns= need a conversion session factory and a target database."));
        return false;
    }
    TImportCmdHandler handler(*factory, *FTargetFactory, Params());
    handler.SetSummary(Summary());
    // The handler calls this only when it needs the database. Import does so after its parameters
    // are checked; the columns road does so only with table=.
    const auto logon = [this] { return Logon(); };
    try {
        // An empty import= here means columns=. The columns are printed to standard output and no
        // outcome is reported.
        if (Param(QStringLiteral("import")).isEmpty()) {
            QTextStream out(stdout);
            handler.PrintColumns(out, logon);
            return true;
        }
        const TSessionExecutor::TRunResult result = handler.Import(logon, LogFileName());
        // The reasons of a failure are on standard error already, as in the
        // log; members left out are said where they are found.
        if (!handler.BadFiles().isEmpty())
            CmdLog().Warn(QStringLiteral("Rows were rejected: they are in the bad file %1.")
                              .arg(handler.BadFiles().join(QStringLiteral(", "))));
        ReportRunResult(result);
    } catch (const EStopSignal&) {
        throw;
    } catch (const std::exception& e) {
        CmdLog().Error(ExceptionMessage(e));
        ReportOutcome(TCmdLineOutcome::Failed);
    }
    return true;
}

bool TDBConvertCmdLineProcessor::RunQuery()
{
    // A failed logon answers false: the query could not run. Errors from the query itself become a
    // Failed outcome.
    if (!Logon())
        return false;
    try {
        QTextStream out(stdout);
        TQueryCmdHandler(FTargetFactory->Connection()).Run(Param(QStringLiteral("query")), Param(QStringLiteral("format")), out);
    } catch (const std::exception& e) {
        CmdLog().Error(ExceptionMessage(e));
        ReportOutcome(TCmdLineOutcome::Failed);
    }
    return true;
}

void TDBConvertCmdLineProcessor::RunSqlFile(const QString& fileName, const QString& mode)
{
    TDBObjectFactory* factory = nullptr;
    // "source" and "dest" pick their own factory. "check" (sql=) takes the source factory when one
    // is set, else the target factory.
    if (mode == QLatin1String("source"))
        factory = FSourceFactory;
    else if (mode == QLatin1String("dest"))
        factory = FTargetFactory;
    else
        factory = FSourceFactory ? FSourceFactory : FTargetFactory;
    if (!factory) {
        CmdLog().Error(QStringLiteral("can not execute sql file, check your parameter sql/source_sql/dest_sql."));
        ReportOutcome(TCmdLineOutcome::Failed);
        return;
    }
    // The whole SQL text is logged before it runs. "end execute sql." is logged after a failure
    // too.
    CmdLog().Info(QStringLiteral("start execute sql."));
    try {
        const QString text = ReadTextFile(fileName);
        CmdLog().Info(text);
        factory->GetSqlExecutor().ExecSql(text);
    } catch (const std::exception& e) {
        CmdLog().Error(QStringLiteral("exception: ") + ExceptionMessage(e));
        ReportOutcome(TCmdLineOutcome::Failed);
    }
    CmdLog().Info(QStringLiteral("end execute sql."));
}
