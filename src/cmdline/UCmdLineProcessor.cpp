// SPDX-License-Identifier: MIT
#include "UCmdLineProcessor.h"

#include "UAccessEngine.h"
#include "UConsole.h"
#include "UConsoleLogAppender.h"
#include "UException.h"
#include "UFileLogAppender.h"
#include "ULog.h"
#include "UStopSignal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

bool IsHelpRequest(const QString& argument)
{
    const QString a = argument.trimmed().toLower();
    return a == QLatin1String("help") || a == QLatin1String("-h") || a == QLatin1String("--help")
        || a.startsWith(QLatin1String("help="));
}

bool IsTrue(const QString& value)
{
    const QString v = value.toLower();
    return !v.isEmpty() && v != QLatin1String("0") && v != QLatin1String("false") && v != QLatin1String("no");
}

// The edits (insert, delete, replace, swap of neighbours) from a to b.
int EditDistance(const QString& a, const QString& b)
{
    const int n = int(a.size()), m = int(b.size());
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (int i = 0; i <= n; ++i)
        d[size_t(i)][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][size_t(j)] = j;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            int& x = d[size_t(i)][size_t(j)];
            x = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                          d[size_t(i - 1)][size_t(j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                x = std::min(x, d[size_t(i - 2)][size_t(j - 2)] + 1);
        }
    return d[size_t(n)][size_t(m)];
}

bool IsSessionFileName(const QString& argument)
{
    const QString suffix = QFileInfo(argument).suffix().toLower();
    return suffix == QLatin1String("jif") || suffix == QLatin1String("jin");
}

}  // namespace

TCmdLineProcessor::TCmdLineProcessor() = default;

TCmdLineProcessor::~TCmdLineProcessor()
{
    if (FAppender)
        TLog::CmdLine().RemoveAppender(FAppender.get());
    if (FConsoleAppender) {
        TLog::CmdLine().RemoveAppender(FConsoleAppender.get());
        TConsole::Close();
    }
}

QString TCmdLineProcessor::Param(const QString& name) const
{
    return FParams.Values(name);
}

QStringList TCmdLineProcessor::FilesOfTheRun() const
{
    QStringList files;
    for (int i = 0; i < FParams.Count(); ++i)
        if (FParams.Names(i).compare(QLatin1String("logfile"), Qt::CaseInsensitive) != 0)
            files.append(FParams.ValueFromIndex(i));
    return files;
}

QStringList TCmdLineProcessor::KnownParams() const
{
    return {QStringLiteral("logfile"), QStringLiteral("quiet")};
}

QString TCmdLineProcessor::ArgumentProblem(const QStringList& arguments) const
{
    const QStringList known = KnownParams();
    for (const QString& argument : arguments) {
        const QString a = argument.trimmed();
        const int eq = int(a.indexOf(QLatin1Char('=')));
        if (eq < 0) {
            // A session file that is not there would otherwise show as a failed logon.
            if (IsSessionFileName(a) && !QFileInfo::exists(a))
                return a + QStringLiteral(": no such session file");
            continue;
        }
        const QString name = a.left(eq).trimmed().toLower();
        if (known.contains(name))
            continue;
        QString nearest;
        int best = INT_MAX;
        for (const QString& k : known)
            if (const int d = EditDistance(name, k); d < best) {
                best = d;
                nearest = k;
            }
        return QStringLiteral("unknown parameter %1= (the nearest known one is %2=; \"ambertide help\" lists them)")
            .arg(a.left(eq).trimmed(), nearest);
    }
    return QString();
}

QString TCmdLineProcessor::LogFileProblem() const
{
    for (const QString& file : FilesOfTheRun())
        if (!file.isEmpty() && SameFile(file, FLogFileName))
            return QStringLiteral("logfile=%1 names a file this run reads or writes; the log would be written into it.")
                .arg(FLogFileName);
    // Opened as the log writer opens it (O_APPEND: /dev/stdout cannot seek).
    const int fd = ::open(QFile::encodeName(FLogFileName).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        return QStringLiteral("Cannot write the log file \"%1\": %2").arg(FLogFileName, qt_error_string(errno));
    ::close(fd);
    return QString();
}

int TCmdLineProcessor::ExitCode() const
{
    if (const int signal = TStopSignal::Received())
        return 128 + signal;
    return static_cast<int>(FOutcome);
}

void TCmdLineProcessor::ReportOutcome(TCmdLineOutcome outcome)
{
    // Failed (1) outranks rejected rows (2), which outrank success (0).
    auto rank = [](TCmdLineOutcome o) {
        return o == TCmdLineOutcome::Failed ? 2 : o == TCmdLineOutcome::RowsRejected ? 1 : 0;
    };
    if (rank(outcome) > rank(FOutcome))
        FOutcome = outcome;
}

bool TCmdLineProcessor::Run(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return false;
    for (const QString& argument : arguments) {
        if (IsHelpRequest(argument)) {
            QTextStream(stdout) << UsageText();
            return true;
        }
        if (argument.trimmed() == QLatin1String("--version")) {
            QTextStream(stdout) << VersionText();
            return true;
        }
    }
    for (const QString& argument : arguments) {
        const int eq = argument.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString name = argument.left(eq).trimmed();
        if (FParams.IndexOfName(name) >= 0)
            continue;
        FParams.Add(name + QLatin1Char('=') + argument.mid(eq + 1).trimmed());
    }
    TStopSignal::Install();
    const bool quiet = IsTrue(Param(QStringLiteral("quiet")));
    TConsole::Open(quiet);
    // First in the list: a log file that cannot be written must not keep the line off the terminal.
    FConsoleAppender = std::make_unique<TConsoleLogAppender>();
    FConsoleAppender->SetLevel(quiet ? TLogLevel::Error : TLogLevel::Warn);
    TLog::CmdLine().AddAppender(FConsoleAppender.get());
    for (const QString& argument : arguments) {
        // Anything else without "=" is ignored, but a mistyped option would pass unnoticed.
        if (!argument.contains(QLatin1Char('=')) && argument.trimmed().startsWith(QLatin1Char('-'))) {
            TConsole::Error(QStringLiteral("unknown option: ") + argument.trimmed()
                            + QStringLiteral(" (\"ambertide help\" lists the parameters)"));
            ReportOutcome(TCmdLineOutcome::Failed);
            return false;
        }
    }
    // A misspelt name would otherwise be ignored, and the run do something else than asked.
    if (const QString problem = ArgumentProblem(arguments); !problem.isEmpty()) {
        TConsole::Error(problem);
        ReportOutcome(TCmdLineOutcome::Failed);
        return false;
    }
    FLogFileName = Param(QStringLiteral("logfile"));
    // Checked before anything is done: a run must not go on unrecorded.
    if (!FLogFileName.isEmpty()) {
        const QString problem = LogFileProblem();
        if (!problem.isEmpty()) {
            TConsole::Error(problem);
            ReportOutcome(TCmdLineOutcome::Failed);
            return false;
        }
    }
    FAppender = std::make_unique<TFileLogAppender>(FLogFileName);
    FAppender->SetInfoLevel();
    TLog::CmdLine().AddAppender(FAppender.get());
    try {
        const bool result = Execute();
        if (!result)
            ReportOutcome(TCmdLineOutcome::Failed);
        return result;
    } catch (const std::exception& e) {
        ReportOutcome(TCmdLineOutcome::Failed);
        try {
            TLog::CmdLine().Error(ExceptionMessage(e));
        } catch (const std::exception& logError) {
            // The console, first in the list, has shown the error; the log's own failure is said there too.
            TConsole::Error(QStringLiteral("Cannot write the log file \"%1\": %2").arg(FLogFileName, ExceptionMessage(logError)));
        }
        return false;
    }
}

QString TCmdLineProcessor::VersionText()
{
    return QStringLiteral("ambertide " AMBERTIDE_VERSION "\nQt ") + QString::fromLatin1(qVersion())
        + QStringLiteral("\nSQLite ") + AccessEngine::SQLiteVersion() + QLatin1Char('\n');
}

QString TCmdLineProcessor::UsageText()
{
    return QStringLiteral(
        "Usage: ambertide [name=value ...]\n"
        "       ambertide help | -h | --help | --version\n"
        "\n"
        "Without parameters the main window opens (it needs a display). With name=value\n"
        "parameters nothing is shown: the program logs on, runs what it is given and ends.\n"
        "Names ignore letter case; the first of two equal names counts.\n"
        "\n"
        "What to run (the first one given):\n"
        "  import=SOURCE access_database=DB [table=NAME] [dataitem=PATH] [sublevel=N]\n"
        "        [arrays=tables|text] [format=lines|document] [loadtype=Append|Replace|Update|Upsert]\n"
        "        [updatekey=FIELD] [errors=N] [skip=N] [rows=N] [save_session=FILE] [filter=MASK]\n"
        "        [recursive=1]\n"
        "                       a JSON file, a URL, every \"*.json\" file of a folder, or \"-\"\n"
        "                       (standard input) into one table, chosen as the wizard does: the\n"
        "                       table is named after the data item (a folder's after the folder)\n"
        "                       and created when missing, columns are matched by name;\n"
        "                       dataitem= also takes data.items and data[0].items; format= says\n"
        "                       how the records lie (found by parsing the file's start if not\n"
        "                       given); skip= and rows= read only the rows they select;\n"
        "                       save_session= keeps the session; arrays=tables puts each array\n"
        "                       member into a child table TABLE_MEMBER (TABLE_id, _pos, the\n"
        "                       elements' columns)\n"
        "  columns=SOURCE [dataitem=PATH] [sublevel=N] [arrays=tables|text] [format=lines|document]\n"
        "        [access_database=DB table=NAME]\n"
        "                       prints the columns, their kinds, the types of a new table, the\n"
        "                       date formats (and the table's fields) and the first 10 rows\n"
        "  workspace=FILE       the session files listed in FILE, one path per line, in order\n"
        "  session=FILE [skip=N] [rows=N]\n"
        "                       a saved session (.jif: one JSON file, .jin: a folder of them);\n"
        "                       skip= and rows= replace the session's own row window\n"
        "  dest_sql=FILE        an SQL script run on the database (also sql=FILE;\n"
        "                       source_sql=FILE always fails: there is no source database)\n"
        "Logon (without these the session's [TargetDB] section is used):\n"
        "  access_database=FILE the database; one that does not exist yet (in an existing\n"
        "                       folder) is created, and \"Created database FILE\" is printed\n"
        "  access_username=NAME, access_password=TEXT, access_unicode=True|False\n"
        "                       (database=, username=, password= are the same); a password\n"
        "                       here is visible to other users: keep it in [TargetDB] instead\n"
        "Output:\n"
        "  logfile=FILE         append the run's log to FILE (/dev/stdout works too)\n"
        "  quiet=1              print errors and warnings only: no progress, no summary\n"
        "\n"
        "Standard error gets every error, the summary of each item and, on a terminal,\n"
        "a progress line. Standard output gets nothing unless asked for.\n"
        "\n"
        "Exit codes:\n"
        "  0  everything ran and every item succeeded\n"
        "  2  the run finished, but rows were rejected or an item was only partly converted\n"
        "  1  something could not run: no logon, a missing or invalid session or workspace,\n"
        "     a load error, a failed item, an SQL error, an unknown option or parameter\n"
        "  130, 143  stopped by SIGINT or SIGTERM after the current row; the rows not\n"
        "     committed are rolled back (with loadtype=Replace: all of them)\n"
        "\n"
        "Examples:\n"
        "  ambertide import=issues.json access_database=shop.accdb dataitem='{}|data|items' sublevel=2\n"
        "  ambertide session=orders.jif logfile=orders.log\n"
        "  ambertide workspace=nightly.txt access_database=shop.accdb logfile=nightly.log\n"
        "  ambertide access_database=shop.accdb dest_sql=schema.sql\n"
        "\n"
        "Where things go:\n"
        "  log file             only where logfile= says; without it no log file is written\n"
        "  bad file             rejected rows, beside the source as NAME_bad.txt (or in\n"
        "                       ~/Documents/Ambertide/ when that folder cannot be written)\n"
        "  settings             ~/.config/Corvella/registry.ini (recent sessions, remembered\n"
        "                       logons) and ~/.local/share/Ambertide/config.ini\n");
}
