// SPDX-License-Identifier: MIT
#include "UImportCmdHandler.h"

#include "UConvertSession.h"
#include "UConvertSessionCmdHandler.h"
#include "UColumnProfile.h"
#include "UCreateTableCommand.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UException.h"
#include "UFieldMapMatcher.h"
#include "UFileDownloader.h"
#include "UFolderChoiceOptions.h"
#include "UImportDefaults.h"
#include "UJsonReader.h"
#include "UJsonSchemaScan.h"
#include "UJsonSourceOptions.h"
#include "ULoadType.h"
#include "ULog.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UMyIniFile.h"
#include "URunSummary.h"
#include "USourceTableProposal.h"
#include "USqlExecutor.h"
#include "USteadyClock.h"
#include "UStopSignal.h"
#include "UTableCreator.h"
#include "UTableDateFormatMatcher.h"
#include "UTableCreateHelper.h"
#include "UTableDestOptions.h"
#include "URecordPlan.h"
#include "UTableStruct.h"
#include "UDBHelper.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UUniField.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

// The records whose columns and types a new table takes before the run
// checks every later one against them: enough that a later record rarely
// differs, few enough to cost nothing beside the run.
constexpr qint64 FirstRecordsToScan = 16384;

TLogger& CmdLog()
{
    return TLog::CmdLine();
}

bool IsUrl(const QString& source)
{
    return source.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || source.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A whole number parameter; "" gives the default.
int IntParam(const QString& name, const QString& value, int defaultValue, int minimum)
{
    if (value.isEmpty())
        return defaultValue;
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok || n < minimum)
        throw Exception(name + QStringLiteral("=") + value + QStringLiteral(" is not a whole number of at least ")
                        + QString::number(minimum) + QStringLiteral("."));
    return n;
}

// The database type of each member=kind entry of kinds, the creator's default where the kind has none.
QStringList DBTypesOf(const TStringList& kinds, const QString& dbType, TTableCreator& creator)
{
    TTableCreateHelper helper;
    helper.BuildFieldTypes(kinds, dbType);
    QStringList types;
    for (int i = 0; i < kinds.Count(); ++i) {
        const QString type = helper.FieldDBTypes.ValueFromIndex(i);
        types << (type.isEmpty() ? creator.DefaultFieldType() : type);
    }
    return types;
}

// A cell of the printed sample on one line.
QString OneLine(QString text)
{
    return text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

}  // namespace

TImportCmdHandler::TImportCmdHandler(TConvertSessionObjectFactory& factory, TDBObjectFactory& target,
                                     const TStringList& params)
    : FFactory(factory), FTarget(target), FParams(params)
{
}

TImportCmdHandler::~TImportCmdHandler() = default;

QString TImportCmdHandler::Param(const char* name) const
{
    return FParams.Values(QString::fromLatin1(name));
}

QString TImportCmdHandler::LocalFileOf(const QString& source)
{
    if (source == QLatin1String("-")) {
        // Standard input is read more than once (sample, then run): spool it.
        // The file's name gives the default table name "stdin".
        FSpoolDir = std::make_unique<QTemporaryDir>();
        const QString spooled = FSpoolDir->filePath(QStringLiteral("stdin.json"));
        const auto fail = [&](const QString& reason) {
            throw EInOutError(QStringLiteral("Cannot spool standard input to ") + spooled + QStringLiteral(": ") + reason);
        };
        if (!FSpoolDir->isValid())
            fail(FSpoolDir->errorString());
        CmdLog().Info(QStringLiteral("Reading standard input into ") + spooled);
        SpoolStandardInput(spooled, fail);
        return spooled;
    }
    if (IsUrl(source)) {
        // As the URL page does, into the data folder under the URL's file
        // name, but in a folder of the run's own that goes when it ends: the
        // download serves this import, and no file there is replaced.
        const QFileInfo target(TFileDownloader::DefaultTargetOfUrl(source));
        FDownloadDir = std::make_unique<QTemporaryDir>(target.absolutePath() + QStringLiteral("/download-XXXXXX"));
        if (!FDownloadDir->isValid())
            throw EInOutError(QStringLiteral("Cannot create a folder for the download in %1: %2")
                                  .arg(target.absolutePath(), FDownloadDir->errorString()));
        FSource->SetSourceUrl(source);
        FSource->SetFileName(FDownloadDir->filePath(target.fileName()));
        FSession->ConvertTypeOptions().SetSourceStoreType(QStringLiteral("Url"));
        FSource->Download();
        return FSource->SourceFile();
    }
    if (!QFileInfo(source).isFile())
        throw Exception(QStringLiteral("Json File: \"%1\" not exists.").arg(source));
    return QFileInfo(source).absoluteFilePath();
}

void TImportCmdHandler::SpoolStandardInput(const QString& spooled, const std::function<void(const QString&)>& fail)
{
    const int out = ::open(QFile::encodeName(spooled).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0)
        fail(qt_error_string(errno));
    const struct TClose {
        int Fd;
        ~TClose() { ::close(Fd); }
    } closer{out};
    std::vector<char> block(1 << 20);
    for (;;) {
        // A pause in the input must not hide a signal: the wait ends now and then to look.
        TStopSignal::CheckPoint();
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, TStopSignal::RepeatIntervalMs) <= 0)
            continue;
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw EInOutError(QStringLiteral("Cannot read standard input: ") + qt_error_string(errno));
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, block.data() + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            if (put < 0)
                fail(qt_error_string(errno));
            done += put;
        }
    }
    if (::fsync(out) != 0 && errno != EINVAL)
        fail(qt_error_string(errno));
}

void TImportCmdHandler::SetUpFolder(const QString& folder)
{
    auto& set = dynamic_cast<TNItemSourceSetOptions&>(FSession->SourceSetOptions());
    auto& choice = dynamic_cast<TFolderChoiceOptions&>(set.ChoiceOptions());
    choice.SetDataFolder(QFileInfo(folder).absoluteFilePath());
    const QString filter = Param("filter");
    choice.SetFilter(filter.isEmpty() ? QStringLiteral("*.json") : filter);
    choice.SetRecursive(Param("recursive") == QLatin1String("1"));
    set.Refresh();
    const QString first = choice.FirstItemName();
    if (first.isEmpty())
        throw Exception(QStringLiteral("No file matches \"") + choice.Filter() + QStringLiteral("\" in folder \"") + folder
                        + QStringLiteral("\"."));
    FSource->SetSourceName(first);
}

void TImportCmdHandler::BuildSession(const QString& source, bool checkedRun)
{
    const bool folder = source != QLatin1String("-") && !IsUrl(source) && QFileInfo(source).isDir();
    const auto type = TConvertTypeOptions::CreateFromConvertType(folder ? ConvertTypes::JsonSetToTable
                                                                        : ConvertTypes::JsonToTable);
    if (!folder)
        type->SetSourceStoreType(QStringLiteral("File"));
    FSession = FFactory.NewSession(*type);
    FSource = dynamic_cast<TJsonSourceOptions*>(&FSession->SourceSetOptions().SourceOptions());
    FDest = dynamic_cast<TTableDestOptions*>(&FSession->DestSetOptions().DestOptions());
    if (!FSource || !FDest)
        throw Exception(QStringLiteral("The import road needs a JSON source and a table destination."));
    TJsonFormat format = TJsonFormat::Auto;
    if (!JsonFormatOfText(Param("format"), format))
        throw Exception(QStringLiteral("format=") + Param("format") + QStringLiteral(" is not one of lines, document."));
    FSource->SetFormat(format);
    // Before the source is read: a row window bounds the pass over the records too.
    ApplyRowWindowParams(FParams, FSession->RowsSelectOptions());
    FSource->SetRecordLimit(FSession->RowsSelectOptions().ReadLimit());
    // A database with schemas takes the table into the named one, else its default ("public").
    const QString schema = Param("schema");
    FDest->SchemaOptions().SetSchema(schema.isEmpty() ? FTarget.GetDictionary().GetDefaultSchema() : schema);
    if (folder)
        SetUpFolder(source);
    else
        FSource->SetFileName(LocalFileOf(source));
    ReadSample(source, checkedRun);
}

void TImportCmdHandler::ReadSample(const QString& source, bool checkedRun)
{
    const QString file = FSource->SourceFile();
    QString dataItem = Param("dataitem");
    if (dataItem.isEmpty())
        dataItem = TImportDefaults::DataItemOf(file, FSource->Format());
    FSource->SetDataItem(dataItem);
    FSource->SetSublevel(IntParam(QStringLiteral("sublevel"), Param("sublevel"), 1, 1));
    const QString arrays = Param("arrays");
    if (!arrays.isEmpty() && arrays != QLatin1String("tables") && arrays != QLatin1String("text"))
        throw Exception(QStringLiteral("arrays=") + arrays + QStringLiteral(" is not one of tables, text."));
    FSource->SetArrayTables(arrays == QLatin1String("tables"));
    const QString noRecords =
        QStringLiteral("no records in ") + (source == QLatin1String("-") ? QStringLiteral("standard input") : source);
    // Before anything is created: a table of no columns and no rows helps nobody.
    if (!QFileInfo(source).isDir() && QFileInfo(file).size() == 0)
        throw Exception(noRecords);
    try {
        FSource->Refresh();
    } catch (const EStopSignal&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Cannot read data item \"") + dataItem + QStringLiteral("\" of \"") + file
                        + QStringLiteral("\": ") + ExceptionMessage(e));
    }
    // A new table made from one file in its whole can take its columns and
    // types from the first records, the run checking each later one against
    // them; anything else needs them from every record before it begins.
    const bool firstRecords = checkedRun && !QFileInfo(source).isDir() && !FSession->RowsSelectOptions().IsPart();
    ScanRecords(firstRecords);
    if (FSource->ScannedRecords() == 0 && !FSource->ScanStopped())
        throw Exception(noRecords);
    if (FSource->ColumnNames().isEmpty())
        throw Exception(QStringLiteral("Data item \"") + dataItem + QStringLiteral("\" of \"") + file
                        + QStringLiteral("\" has no columns; name the node that holds the records with dataitem=."));
}

void TImportCmdHandler::ScanRecords(bool firstRecords)
{
    const QString file = FSource->SourceFile();
    CmdLog().Info(QStringLiteral("Scanning %1 for the columns and types of its records").arg(file));
    try {
        const uint64_t start = GetTickCount64();
        // After the first records the file is read in its whole.
        const bool again = FFirstRecords != nullptr;
        FFirstRecords.reset();
        if (again) {
            FSource->ScanSchema();
        } else if (firstRecords) {
            FFirstRecords = std::make_unique<TJsonSchemaScan>();
            FFirstRecords->SetProgress([](qint64 records) { return records < FirstRecordsToScan; });
            FSource->ScanSchemaWith(*FFirstRecords);
            // A file of few records was read in its whole: nothing to check.
            if (!FFirstRecords->Stopped())
                FFirstRecords.reset();
        } else {
            TImportDefaults::ScanSource(FSession->SourceSetOptions(), {}, &FSession->RowsSelectOptions());
        }
        CmdLog().Info(QStringLiteral("Columns and types from %1%2 records, read in %3 s%4.")
                          .arg(FFirstRecords ? QStringLiteral("the first ") : QString())
                          .arg(FSource->ScannedRecords())
                          .arg(double(GetTickCount64() - start) / 1000, 0, 'f', 2)
                          .arg(FFirstRecords ? QStringLiteral("; the run checks every later record against them")
                                             : QString()));
    } catch (const EStopSignal&) {
        throw;
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("Cannot read data item \"") + FSource->DataItem() + QStringLiteral("\" of \"")
                        + file + QStringLiteral("\": ") + ExceptionMessage(e));
    }
}

QString TImportCmdHandler::ProposedName() const
{
    const QString table = Param("table");
    return table.isEmpty() ? FSource->ItemName() : table;
}

QString TImportCmdHandler::FindTable(const QString& wanted) const
{
    return TImportDefaults(FTarget).FindTable(FDest->SchemaOptions().Schema(), wanted);
}

void TImportCmdHandler::ConfigureRun()
{
    QString loadType = Param("loadtype");
    if (loadType.isEmpty())
        loadType = LoadTypes::Append;
    bool known = false;
    for (const QString& type : {LoadTypes::Append, LoadTypes::Replace, LoadTypes::Update, LoadTypes::Upsert})
        if (type.compare(loadType, Qt::CaseInsensitive) == 0) {
            loadType = type;
            known = true;
        }
    if (!known)
        throw Exception(QStringLiteral("loadtype=") + loadType + QStringLiteral(" is not one of Append, Replace, Update, Upsert."));
    // key= names the member that keys the records: a new table's primary
    // key, and the update key.
    const QString member = Param("key");
    QString key = Param("updatekey");
    if (!member.isEmpty() && !key.isEmpty() && member.compare(key, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("key=%1 and updatekey=%2 name different keys: give one of them.").arg(member, key));
    if (key.isEmpty())
        key = member;
    if (LoadTypeUsesKey(loadType) && key.isEmpty())
        throw Exception(QStringLiteral("select update key: loadtype=") + loadType
                        + QStringLiteral(" needs key=MEMBER (or updatekey=FIELD)."));
    FDest->SetLoadType(loadType);
    FDest->SetUpdateKey(key);

    const QString alter = Param("alter");
    if (!alter.isEmpty() && alter != QLatin1String("0") && alter != QLatin1String("1"))
        throw Exception(QStringLiteral("alter=") + alter + QStringLiteral(" is not one of 0, 1."));
    FSession->MiscOptions().SetErrorsToAllow(IntParam(QStringLiteral("errors"), Param("errors"), 0, 0));
}

void ApplyRowWindowParams(const TStringList& params, TConvertRowsSelectOptions& select)
{
    const QString skipText = params.Values(QStringLiteral("skip"));
    const QString rowsText = params.Values(QStringLiteral("rows"));
    if (skipText.isEmpty() && rowsText.isEmpty())
        return;
    const bool window = select.IsPart();
    const int skip = IntParam(QStringLiteral("skip"), skipText, window ? select.SkipRows() : 0, 0);
    int rows = IntParam(QStringLiteral("rows"), rowsText, 0, 1);
    if (rows == 0)
        rows = window && select.LoadRows() > 0 ? select.LoadRows() : INT_MAX - skip - 1;
    select.SetLoadRowsType(QStringLiteral("Part"));
    select.SetSkipRows(skip);
    select.SetLoadRows(rows);
}

void TImportCmdHandler::MatchFields(TFieldMapMatcher& matcher, const QString& table)
{
    TImportDefaults::MatchFields(matcher);
    // Never a guess: two members the table's fields cannot tell apart stop the run.
    if (!matcher.MatchProblem().isEmpty())
        throw Exception(QStringLiteral("Table %1: ").arg(table) + matcher.MatchProblem());
    QStringList left;
    for (TFieldMapRow& row : matcher.Rows())
        if (row.TableField.isEmpty()) {
            row.Include = false;
            left.append(row.FileColumn);
        }
    if (left.size() == static_cast<int>(matcher.Rows().size()))
        throw Exception(QStringLiteral("No column of the source matches a field of table ") + table
                        + QStringLiteral(" (columns: ") + FSource->ColumnNames().join(QStringLiteral(", "))
                        + QStringLiteral("; fields: ") + matcher.DBFieldNames().join(QStringLiteral(", "))
                        + QStringLiteral("); alter=1 adds a field for each column."));
    FLeftColumns = left;
    if (!left.isEmpty())
        CmdLog().Warn(QStringLiteral("Columns without a field in table ") + table + QStringLiteral(", not imported: ")
                      + left.join(QStringLiteral(", ")) + QStringLiteral("; alter=1 adds a field for each."));
    const TFieldMapProblem problem = matcher.Validate();
    if (!problem.IsEmpty())
        throw Exception(problem.Message
                        + (problem.Row < 0 ? QString()
                                           : QStringLiteral(" (column ") + matcher.Rows()[problem.Row].FileColumn
                                                 + QStringLiteral(" of table ") + table + QStringLiteral(")")));
    // key= names a member: the update key is the field it goes to.
    const QString member = Param("key");
    for (const TFieldMapRow& row : matcher.Rows())
        if (!member.isEmpty() && row.Include && !row.TableField.isEmpty()
            && row.FileColumn.compare(member, Qt::CaseInsensitive) == 0)
            FDest->SetUpdateKey(row.TableField);
    const QString keyProblem = matcher.CheckUpdateKey(FDest->TableOptions().UpdateKey);
    if (!keyProblem.isEmpty())
        throw Exception(keyProblem + QStringLiteral(" is no mapped field of table ") + table + QStringLiteral("."));
}

std::unique_ptr<TRecordPlan> TImportCmdHandler::PlanOf(const QString& table, TTableCreator& creator) const
{
    auto plan = std::make_unique<TRecordPlan>(creator, &FTarget.GetDictionary(), FDest->SchemaOptions().Schema(), table);
    QString problem;
    plan->AddScan(FSource->ColumnNames(), ScannedTypesOf(FSource->ColumnNames()),
                  FSource->ArrayTables() ? FSource->ScannedArrayTables() : std::vector<TArrayTable>(), &problem);
    if (!problem.isEmpty())
        throw Exception(problem);
    return plan;
}

void TImportCmdHandler::AlterTable(const QString& table)
{
    const QString schema = FDest->SchemaOptions().Schema();
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FTarget);
    const std::unique_ptr<TRecordPlan> plan = PlanOf(table, *creator);
    QStringList statements;
    for (TTablePlan* part : plan->Tables()) {
        if (!part->Exists())
            continue;
        TStringList kinds;
        QStringList fields;
        for (const TTablePlan::TColumn& column : part->Columns())
            if (column.Field.isEmpty()) {
                kinds.Add(column.Member + QLatin1Char('=') + column.Type.KindText());
                fields << part->NewFieldName(column.Member);
            }
        if (fields.isEmpty())
            continue;
        const QStringList types = DBTypesOf(kinds, FTarget.GetDBType(), *creator);
        for (int i = 0; i < fields.size(); ++i) {
            const QString& type = types[i];
            statements << creator->AddColumnSql(schema, part->Name(), fields[i], type);
            CmdLog().Info(QStringLiteral("alter=1: table %1 gets field %2 (%3) for member \"%4\".")
                              .arg(part->Name(), fields[i], creator->ShownTypeName(type), kinds.Names(i)));
        }
    }
    for (const QString& sql : statements)
        FTarget.GetSqlExecutor().ExecSql(sql);
}

QList<TProposedColumnType> TImportCmdHandler::ScannedTypesOf(const QStringList& columns) const
{
    QList<TProposedColumnType> types;
    for (const QString& column : columns) {
        const qsizetype at = FSource->ScannedColumns().indexOf(column);
        types << (at >= 0 ? FSource->ScannedTypes().value(at) : TProposedColumnType());
    }
    return types;
}

void TImportCmdHandler::CheckSessionFileName() const
{
    const QString fileName = Param("save_session");
    const QString convertType = FSession->ConvertTypeOptions().ConvertType();
    if (!fileName.isEmpty()
        && (!FFactory.IsSessionFile(fileName)
            || FFactory.GetConvertTypeOfExtension(QStringLiteral(".") + QFileInfo(fileName).suffix()) != convertType))
        throw Exception(QStringLiteral("save_session=") + fileName + QStringLiteral(": the session of this source is a \".")
                        + FFactory.GetSessionFileSetting(convertType).DefaultExt + QStringLiteral("\" file."));
}

void TImportCmdHandler::SaveSession(const QString& fileName)
{
    if (FDownloadDir) {
        // The session downloads again when it runs, to the file the URL page
        // would choose: this run's copy is gone by then.
        const QString runCopy = FSource->SourceFile();
        FSource->SetFileName(TFileDownloader::DefaultTargetOfUrl(FSource->SourceUrl()));
        FSession->SaveToFile(fileName);
        FSource->SetFileName(runCopy);
    } else {
        FSession->SaveToFile(fileName);
    }
    // The logon goes with it, as the batch-file creator writes it; a database
    // file named relative to this folder is written with its whole path, so
    // that the session finds it when run from elsewhere.
    TMyIniFile ini(fileName);
    const QString section = QStringLiteral("TargetDB");
    FTarget.GetLogon().GetLogonOption().SaveToIni(ini, section);
    const QString key = QStringLiteral("Database");
    const QFileInfo database(ini.ReadString(section, key, QString()));
    if (database.isRelative() && database.isFile())
        ini.WriteString(section, key, database.absoluteFilePath());
    CmdLog().Info(QStringLiteral("Session saved: ") + fileName);
}

TSessionExecutor::TRunResult TImportCmdHandler::Import(const TLogon& logon, const QString& logFile)
{
    BuildSession(Param("import"), true);
    CheckColumnCount();
    ConfigureRun();
    CheckSessionFileName();
    if (!logon())
        return TSessionExecutor::TRunResult::Failed;
    // An existing table's fields take what every record holds.
    if (FFirstRecords && !FindTable(ProposedName()).isEmpty())
        ScanRecords(false);
    try {
        const TSessionExecutor::TRunResult result = ImportRuns(logFile);
        if (result != TSessionExecutor::TRunResult::Success)
            DropTablesLeftEmpty();
        return result;
    } catch (...) {
        DropTablesLeftEmpty();
        throw;
    }
}

void TImportCmdHandler::DropTablesLeftEmpty()
{
    // A new table that holds nothing would be taken for the import's table
    // by the next run, which then matches it instead of making it afresh.
    if (FMadeTables.isEmpty())
        return;
    const QString schema = FDest->SchemaOptions().Schema();
    const QString table = FMadeTables.last();
    try {
        if (FTarget.GetDictionary().HasRows(schema, table))
            return;
        for (const QString& made : FMadeTables)
            FTarget.GetSqlExecutor().ExecSql(FTarget.GetDictionary().DropTableSQL(schema, made));
        CmdLog().Info(QStringLiteral("Table %1, made by this run, holds no row: it is dropped again.").arg(table));
    } catch (const std::exception& e) {
        CmdLog().Warn(QStringLiteral("Table %1, made by this run, holds no row, and cannot be dropped: %2")
                          .arg(table, ExceptionMessage(e)));
    }
    FMadeTables.clear();
}

TSessionExecutor::TRunResult TImportCmdHandler::ImportRuns(const QString& logFile)
{
    const int committedBefore = TConvertSessionCmdHandler::CommittedRows();
    TSessionExecutor::TRunResult result = CreateAndRun(logFile);
    QStringList earlierBadFiles;
    qint64 lastStored = -1;
    while (FFirstRecords && !FFirstRecords->Divergence().isEmpty()) {
        // A run that a signal ended keeps what it committed.
        TStopSignal::CheckPoint();
        // The run stopped before the record that did not fit and committed
        // the ones before it. Another run may have stored rows in the table
        // since it was made: the table is widened in place, never dropped
        // with them.
        const int committed = TConvertSessionCmdHandler::CommittedRows() - committedBefore;
        const qint64 stored = FFirstRecords->DivergedRecord() - 1;
        for (const QString& bad : FBadFiles)
            if (!earlierBadFiles.contains(bad))
                earlierBadFiles << bad;
        // The records read so far, the one that did not fit among them, give
        // the types: the run goes on checking the later ones against those.
        // A record that still does not fit then (a member the reader did not
        // profile) takes a pass over every record.
        const bool again = stored == lastStored || FFirstRecords->DivergedOnUnreadMember();
        lastStored = stored;
        QStringList inexact;
        for (const QString& column : FFirstRecords->WatchedColumns())
            if (!FFirstRecords->Columns().contains(column))
                inexact << QStringLiteral("member \"%1\" is no column").arg(column);
        const bool resumable = inexact.isEmpty() && stored > 0 && stored < INT_MAX && !FMadeTables.isEmpty();
        // The columns come from the scan alone, not from the first run's map.
        FSource->ClearSelection();
        FSource->SetMapColumns(false);
        if (resumable && !again) {
            FSource->SetScannedSchema(*FFirstRecords, FSource->CurrentSchemaKey());
            CheckColumnCount();
            if (WidenTables(FMadeTables.last(), inexact, true)) {
                result = ResumeRun(logFile, int(stored), committed, earlierBadFiles);
                continue;
            }
        }
        ScanRecords(false);
        CheckColumnCount();
        if (resumable && inexact.isEmpty() && WidenTables(FMadeTables.last(), inexact, true))
            return ResumeRun(logFile, int(stored), committed, earlierBadFiles);
        // A stored value would not keep: the table is made again from a
        // pass over every record, when it holds no other run's rows.
        const QString table = FMadeTables.isEmpty() ? ProposedName() : FMadeTables.last();
        if (!DropOwnTables(committed))
            throw Exception(QStringLiteral("Table %1 holds rows another run stored, and the values stored would not keep "
                                           "exactly in the types every record needs (%2): nothing is dropped or changed; "
                                           "%3 rows of this run are committed. Import into a table of its own, or give "
                                           "the fields these types first.")
                                .arg(table, inexact.join(QStringLiteral("; ")))
                                .arg(committed));
        // Tables made from every record take all of them.
        if (FSummary)
            FSummary->ForgetLastRun();
        CmdLog().Warn(QStringLiteral("Table %1 holds only this run's rows: it is made again from every record (%2).")
                          .arg(table, inexact.join(QStringLiteral("; "))));
        if (FResumeSkip >= 0) {
            // From the first record again.
            TConvertRowsSelectOptions& select = FSession->RowsSelectOptions();
            select.SetLoadRowsType(FResumeWindowType);
            FSource->SetRecordLimit(select.ReadLimit());
            FResumeSkip = -1;
        }
        return CreateAndRun(logFile);
    }
    return result;
}

TSessionExecutor::TRunResult TImportCmdHandler::ResumeRun(const QString& logFile, int stored, int committed,
                                                          const QStringList& earlierBadFiles)
{
    TConvertRowsSelectOptions& select = FSession->RowsSelectOptions();
    if (FResumeSkip < 0)
        FResumeWindowType = select.LoadRowsType();
    FResumeSkip = stored;
    select.SetLoadRowsType(QStringLiteral("Part"));
    select.SetSkipRows(stored);
    select.SetLoadRows(INT_MAX - stored - 1);
    FSource->SetRecordLimit(select.ReadLimit());
    CmdLog().Info(QStringLiteral("%1 rows are committed; the run goes on from record %2.").arg(committed).arg(stored + 1));
    QList<QPair<QString, QByteArray>> earlierBad;
    for (const QString& bad : earlierBadFiles) {
        QFile file(bad);
        if (file.open(QIODevice::ReadOnly))
            earlierBad.append({bad, file.readAll()});
    }
    FEarlierRows = committed;
    TSessionExecutor::TRunResult result = CreateAndRun(logFile);
    FEarlierRows = 0;
    for (const auto& [bad, rows] : earlierBad)
        KeepEarlierBadRows(bad, rows);
    if (FSummary)
        FSummary->JoinLastRun();
    for (const QString& bad : earlierBadFiles)
        if (!FBadFiles.contains(bad))
            FBadFiles.prepend(bad);
    if (result == TSessionExecutor::TRunResult::Success && !earlierBadFiles.isEmpty())
        result = TSessionExecutor::TRunResult::Partly;
    return result;
}

void TImportCmdHandler::KeepEarlierBadRows(const QString& path, const QByteArray& earlier)
{
    // The run that goes on writes the bad file afresh, or removes it when it
    // rejects nothing: the rows rejected before stay ahead of its own.
    QFile file(path);
    QByteArray later;
    if (file.open(QIODevice::ReadOnly))
        later = file.readAll();
    file.close();
    const qsizetype header = earlier.indexOf('\n') + 1;
    QByteArray merged = earlier;
    merged += header > 0 && later.left(header) == earlier.left(header) ? later.mid(header) : later;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(merged) != merged.size())
        CmdLog().Warn(QStringLiteral("The rejected rows before the widening could not be kept in %1: %2")
                          .arg(path, file.errorString()));
}

void TImportCmdHandler::ExecInTransaction(const std::function<void()>& work)
{
    TUniConnection& connection = FTarget.Connection();
    connection.StartTransaction();
    try {
        work();
        connection.Commit();
    } catch (...) {
        try {
            connection.Rollback();
        } catch (const std::exception&) {
            // The first failure is the one to tell.
        }
        throw;
    }
}

namespace {

// The kind as the proposal names it: a database may tell its texts as wide ones.
TFieldType NarrowKind(TFieldType kind)
{
    return kind == ftWideString ? ftString : kind == ftWideMemo ? ftMemo : kind;
}

// A field of kind from converts to kind to without changing a value as
// the run would have stored it: integers to wider integers and to text,
// text to longer text.
bool ExactWidening(TFieldType from, TFieldType to)
{
    switch (NarrowKind(from)) {
    case ftInteger: return to == ftLargeint || to == ftString || to == ftMemo;
    case ftLargeint: return to == ftString || to == ftMemo;
    case ftString: return to == ftMemo;
    default: return false;
    }
}

// Whether the field holds a value that is not null.
bool HoldsValues(TDBObjectFactory& target, const QString& schema, const QString& table, const QString& field)
{
    TDBDictionary& dictionary = target.GetDictionary();
    TUniQuery query(&target.Connection());
    query.SetUniDirectional(true);
    query.SetQueryRecCount(false);
    const std::unique_ptr<TDBHelper> helper = TDBObjectFactory::CreateDBHelper(target.GetDBType());
    query.SetSQL(helper->LimitRows(dictionary.SelectAllSQL(schema, table) + QStringLiteral(" where ")
                                       + helper->QuoteName(field) + QStringLiteral(" is not null"),
                                   1));
    query.Open();
    return !query.Eof();
}

}  // namespace

bool TImportCmdHandler::WidenTables(const QString& table, QStringList& inexact, bool allOrNothing)
{
    const QString schema = FDest->SchemaOptions().Schema();
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FTarget);
    const std::unique_ptr<TRecordPlan> plan = PlanOf(table, *creator);
    bool exact = true;
    ExecInTransaction([&] {
        // The types are read and changed under one lock: another run's
        // change in between is seen, not undone.
        for (TTablePlan* part : plan->Tables())
            if (part->Exists()) {
                const QString lock = creator->LockTableSql(schema, part->Name());
                if (!lock.isEmpty())
                    FTarget.GetSqlExecutor().ExecSql(lock);
            }
        QStringList statements, said;
        for (TTablePlan* part : plan->Tables()) {
            // A new child table is made as the run goes on.
            if (!part->Exists())
                continue;
            TDBTableStruct now;
            now.SetSource(FTarget.GetDBType(), &FTarget.GetDictionary(), &FTarget.Connection());
            now.Schema = schema;
            now.TableName = part->Name();
            now.FillStruct();
            TStringList kinds;
            QStringList fields;
            QList<bool> added;
            for (const TTablePlan::TColumn& column : part->Columns()) {
                const bool missing = column.Field.isEmpty();
                const QString field = missing ? part->NewFieldName(column.Member) : column.Field;
                if (!missing) {
                    const TFieldType kind = NarrowKind(now.FieldTypes.value(field, ftUnknown));
                    if (kind == NarrowKind(column.Type.Kind))
                        continue;
                    if (!ExactWidening(kind, column.Type.Kind) && HoldsValues(FTarget, schema, part->Name(), field)) {
                        inexact << QStringLiteral("field %1 of table %2 holds %3 values and needs %4")
                                       .arg(field, part->Name(), FieldTypeName(kind).mid(2),
                                            column.Type.KindText().mid(2));
                        exact = false;
                        continue;
                    }
                }
                kinds.Add(column.Member + QLatin1Char('=') + column.Type.KindText());
                fields << field;
                added << missing;
            }
            const QStringList types = DBTypesOf(kinds, FTarget.GetDBType(), *creator);
            for (int i = 0; i < fields.size(); ++i) {
                const QString& type = types[i];
                statements << (added[i] ? creator->AddColumnSql(schema, part->Name(), fields[i], type)
                                        : creator->AlterColumnTypeSql(schema, part->Name(), fields[i], type));
                said << QStringLiteral("table %1 %2 field %3 (%4) for member \"%5\"")
                            .arg(part->Name(), added[i] ? QStringLiteral("gets") : QStringLiteral("widens"), fields[i],
                                 creator->ShownTypeName(type), kinds.Names(i));
            }
        }
        if (!exact && allOrNothing)
            return;
        if (!statements.isEmpty())
            CmdLog().Info(QStringLiteral("Widening table %1 in place, in one transaction.").arg(table));
        for (const QString& sql : statements) {
            TStopSignal::CheckPoint();
            FTarget.GetSqlExecutor().ExecSql(sql);
        }
        for (const QString& line : said)
            CmdLog().Warn(QStringLiteral("Widened in place: ") + line + QLatin1Char('.'));
    });
    return exact;
}

bool TImportCmdHandler::DropOwnTables(int committed)
{
    if (FMadeTables.isEmpty())
        return false;
    const QString schema = FDest->SchemaOptions().Schema();
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FTarget);
    bool own = false;
    ExecInTransaction([&] {
        const QString table = FMadeTables.last();
        const QString lock = creator->LockTableSql(schema, table);
        if (!lock.isEmpty())
            FTarget.GetSqlExecutor().ExecSql(lock);
        TUniQuery query(&FTarget.Connection());
        query.SetUniDirectional(true);
        query.SetSQL(QStringLiteral("select count(*) from ") + FTarget.GetDictionary().QualifiedName(schema, table));
        query.Open();
        own = query.Fields(0).AsLargeInt() == committed;
        query.Close();
        if (!own)
            return;
        for (const QString& made : FMadeTables)
            FTarget.GetSqlExecutor().ExecSql(FTarget.GetDictionary().DropTableSQL(schema, made));
    });
    return own;
}

void TImportCmdHandler::CheckColumnCount() const
{
    // Before the table exists: the engine would refuse it only when it is made.
    const QString tooMany = CreateTableCreatorFor(FTarget)->CheckColumnCount(int(FSource->ColumnNames().size()));
    if (!tooMany.isEmpty())
        throw Exception(Param("import") + QStringLiteral(": ") + tooMany);
}

TSessionExecutor::TRunResult TImportCmdHandler::CreateAndRun(const QString& logFile)
{
    TSourceTableProposal proposal(*FSource);
    TDestTableCreator creator(FTarget);
    creator.SetSchema(FDest->SchemaOptions().Schema());
    TFieldMapMatcher matcher(*FSource, *FDest);
    QString table = FindTable(ProposedName());
    const bool proposed = table.isEmpty();
    if (proposed) {
        // Matched against the proposed columns first, so that a run that
        // cannot go on stops before the table exists.
        const QString key = Param("key");
        creator.SetKeyMember(key);
        TImportDefaults::ProposeTable(creator, proposal, Param("table"));
        table = creator.GetTableName();
        if (!key.isEmpty()) {
            const QString field = creator.Command().KeyField();
            if (field.isEmpty())
                throw Exception(QStringLiteral("key=%1 is no member of the records (members: %2).")
                                    .arg(key, FSource->ColumnNames().join(QStringLiteral(", "))));
        }
        const QStringList& members = FSource->ColumnNames();
        for (int row : creator.Command().Design().GeneratedNameRows())
            CmdLog().Warn(QStringLiteral("Member \"%1\" has no name a field can take: it goes to field %2.")
                              .arg(row < members.size() ? members[row] : QString(),
                                   creator.Command().Design().Columns[size_t(row)].Name));
        QStringList columns;
        for (const TDesignColumn& column : creator.Command().Design().Columns)
            columns.append(column.Name);
        matcher.SetDBFieldNames(columns);
        MatchFields(matcher, table);
        TAcceptProposalView view;
        creator.SetView(&view);
        const bool created = creator.Command().ShowProposal();
        CmdLog().Info(view.OutcomeText());
        if (!created)
            throw Exception(QStringLiteral("Table create failed: ") + table);
        FMadeTables.clear();
        if (const TArrayTableProposal* children = creator.Command().ChildTables())
            for (const auto& child : children->Tables)
                FMadeTables.prepend(child->TableName);
        FMadeTables.append(table);
    } else if (!FSource->ScannedArrayTables().empty()) {
        // An existing table gets the child tables it lacks.
        creator.Command().SetArrayTables(FSource->ScannedArrayTables());
        const std::unique_ptr<TTableInfo> info = FTarget.GetDictionary().GetKeyInfo(FDest->SchemaOptions().Schema(), table);
        const TCreateTableCommand::TOutcome outcome = creator.Command().CreateMissingChildTables(*info);
        if (!outcome.Text.isEmpty())
            CmdLog().Info(QStringLiteral("Child tables created.\r\n") + outcome.Text);
        if (!outcome.Created)
            throw Exception(QStringLiteral("Table create failed: ") + outcome.Text);
    }
    if (!proposed && Param("alter") == QLatin1String("1") && FResumeSkip < 0) {
        AlterTable(table);
        // Fields too narrow for what every record holds are widened where
        // that keeps each stored value (another run may have made the
        // table); the values of others go to the bad file, as ever.
        QStringList inexact;
        WidenTables(table, inexact, false);
    }
    QStringList leftMembers;
    if (!proposed && FSource->ArrayTables()) {
        // The elements' members that no field of their existing child table takes.
        const std::unique_ptr<TTableCreator> tableCreator = CreateTableCreatorFor(FTarget);
        const std::unique_ptr<TRecordPlan> plan = PlanOf(table, *tableCreator);
        for (const TTablePlan* part : plan->Tables())
            if (part->Parent() && part->Exists() && !part->Unmatched().isEmpty()) {
                CmdLog().Warn(QStringLiteral("Members of array \"%1\" without a field in table %2, not imported: %3; "
                                             "alter=1 adds a field for each.")
                                  .arg(part->FullPath(), part->Name(), part->Unmatched().join(QStringLiteral(", "))));
                leftMembers << part->Unmatched();
            }
    }
    const QString wanted = ProposedName();
    if (table.compare(wanted, Qt::CaseInsensitive) != 0)
        CmdLog().Warn(QStringLiteral("The rows go to table %1: \"%2\" is no valid table name.").arg(table, wanted));
    FDest->SetTableName(table);
    FDest->Refresh();
    matcher.SetDBFieldNames(FDest->TableStruct().DBFieldNames.List());
    MatchFields(matcher, table);
    FLeftColumns << leftMembers;
    matcher.UpdateOptions();

    const QString sessionFile = Param("save_session");
    if (!sessionFile.isEmpty()) {
        // A run going on after widening reads from a later record; its session reads them all.
        TConvertRowsSelectOptions& select = FSession->RowsSelectOptions();
        const QString windowType = select.LoadRowsType();
        if (FResumeSkip >= 0)
            select.SetLoadRowsType(FResumeWindowType);
        SaveSession(sessionFile);
        select.SetLoadRowsType(windowType);
    }
    TConvertSessionCmdHandler runner(&FFactory);
    runner.SetSummary(FSummary);
    runner.SetEarlierRows(FEarlierRows);
    // The run reads every record: the scan of the first ones goes on with
    // it, and a record that does not fit stops it before it is stored.
    struct TWatch {
        TJsonSchemaScan* Scan;
        TJsonReader& Reader;
        ~TWatch()
        {
            if (!Scan)
                return;
            Reader.SetValueObserver(nullptr);
            Scan->StopWatching();
        }
    } watch{proposed || FResumeSkip >= 0 ? FFirstRecords.get() : nullptr, FSource->Reader()};
    if (watch.Scan) {
        watch.Reader.SetValueObserver(watch.Scan);
        watch.Scan->Watch(watch.Reader, [&] {
            CmdLog().Warn(QStringLiteral("The columns and types of the first %1 records do not fit %2: the run stops "
                                         "before it, and table %3 takes the types of every record.")
                              .arg(watch.Scan->Records())
                              .arg(watch.Scan->Divergence(), table));
            runner.Discard();
        });
    }
    const auto result =
        runner.RunSession(*FSession, sessionFile.isEmpty() ? QStringLiteral("import") : sessionFile, logFile);
    FBadFiles = runner.BadFiles();
    // Values of the left columns were not stored: the run did not do all its work.
    if (result == TSessionExecutor::TRunResult::Success && !FLeftColumns.isEmpty())
        return TSessionExecutor::TRunResult::Partly;
    return result;
}

void TImportCmdHandler::PrintChildTables(QTextStream& out, TCreateTableCommand& command)
{
    if (command.ArrayTables().empty())
        return;
    const TArrayTableProposal& children = command.ProposeChildTables();
    for (size_t t = 0; t < children.Tables.size(); ++t) {
        const TTableInfo& info = *children.Tables[t];
        out << "\nchild table " << info.TableName << " (array " << children.Paths[qsizetype(t)] << ")\n";
        out << "column\ttype\n";
        for (const QString& field : info.FieldNames) {
            const QString type = info.FieldTypes.Values(field);
            out << OneLine(field) << '\t' << command.TableCreator()->ShownTypeName(type) << "\n";
        }
    }
    out << "\n";
}

void TImportCmdHandler::PrintColumns(QTextStream& out, const TLogon& logon)
{
    BuildSession(Param("columns"), false);
    const QString wanted = Param("table");
    QString table;
    if (!wanted.isEmpty()) {
        if (!logon())
            throw Exception(QStringLiteral("columns= with table= needs the database: access_database=FILE."));
        table = FindTable(wanted);
    }

    TSourceTableProposal proposal(*FSource);
    TDestTableCreator creator(FTarget);
    creator.SetSchema(FDest->SchemaOptions().Schema());
    TImportDefaults::ProposeTable(creator, proposal, wanted);
    const TCreateTableDesign& design = creator.Command().Design();
    TTableStruct* sourceStruct = FSource->TableStruct();
    const QStringList& columns = FSource->ColumnNames();

    TFieldMapMatcher matcher(*FSource, *FDest);
    // Formats as the target page detects them: against the table's own
    // structure, or, for a table still to be created, against the one the
    // proposal gives it.
    if (!table.isEmpty()) {
        FDest->SetTableName(table);
        FDest->Refresh();
        matcher.SetDBFieldNames(FDest->TableStruct().DBFieldNames.List());
    } else {
        FProposedStruct = std::make_unique<TTableStruct>();
        TTableStruct& proposed = *FProposedStruct;
        proposed.SetDBType(FTarget.GetDBType());
        QStringList names;
        for (int i = 0; i < static_cast<int>(design.Columns.size()) && i < columns.size(); ++i) {
            names.append(design.Columns[i].Name);
            proposed.FieldTypes.insert(names.last(), sourceStruct->FieldTypes.value(columns[i], ftString));
        }
        FDest->SetDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(proposed));
        matcher.SetDBFieldNames(names);
    }
    TImportDefaults::MatchFields(matcher);

    out << "column\ttype\tdate format";
    if (!wanted.isEmpty())
        out << "\tfield of " << (table.isEmpty() ? creator.GetTableName() + QStringLiteral(" (new)") : table);
    out << "\n";
    for (int i = 0; i < columns.size(); ++i) {
        const TFieldMapRow& row = matcher.Rows()[i];
        const QString type = i < static_cast<int>(design.Columns.size()) ? design.Columns[i].DataType : QString();
        out << OneLine(columns[i]) << '\t' << creator.TableCreator().ShownTypeName(type) << '\t' << row.Format;
        if (!wanted.isEmpty())
            out << '\t' << row.TableField;
        out << "\n";
    }
    // Columns the table gets beyond the source's (the key of child tables).
    for (size_t i = size_t(columns.size()); i < design.Columns.size(); ++i)
        out << design.Columns[i].Name << '\t' << design.Columns[i].DataType << "\t\n";
    PrintChildTables(out, creator.Command());
    out << (FSource->ScanStopped() ? "Types from the first " : "Types from all ") << FSource->ScannedRecords()
        << " records.\n";
    out << "\n";
    QStringList header;
    for (const QString& name : columns)
        header.append(OneLine(name));
    out << header.join(QLatin1Char('\t')) << "\n";
    for (const QStringList& sample : FSource->SampleRows()) {
        QStringList cells;
        for (const QString& value : sample)
            cells.append(OneLine(value));
        out << cells.join(QLatin1Char('\t')) << "\n";
    }
}
