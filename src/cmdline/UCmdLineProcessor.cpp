// SPDX-License-Identifier: MIT
#include "UCmdLineProcessor.h"

#include "UAccessEngine.h"
#include "UCmdLineHelp.h"
#include "UCmdLineParams.h"
#include "UConsole.h"
#include "UConsoleLogAppender.h"
#include "UConvertSessionCmdHandler.h"
#include "UException.h"
#include "UFileLogAppender.h"
#include "URunSummary.h"
#include "ULog.h"
#include "UStopSignal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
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
    return CmdLineParamNames();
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
            QTextStream(stdout) << CmdLineUsage();
            return true;
        }
        if (argument.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("completions"), Qt::CaseInsensitive) == 0) {
            const QString script = CompletionScript(argument.section(QLatin1Char('='), 1).trimmed());
            if (script.isEmpty()) {
                std::fputs("completions= takes bash or zsh.\n", stderr);
                ReportOutcome(TCmdLineOutcome::Failed);
                return false;
            }
            QTextStream(stdout) << script;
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
    if (FParams.IndexOfName(QStringLiteral("summary")) >= 0)
        FSummary = std::make_unique<TRunSummary>();
    const bool result = RunParsed(arguments);
    // Last on standard output, whatever came before it (the rows of query=).
    if (FSummary)
        QTextStream(stdout) << FSummary->Json(ExitCode());
    return result;
}

bool TCmdLineProcessor::RunParsed(const QStringList& arguments)
{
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
    if (FSummary && Param(QStringLiteral("summary")).compare(QLatin1String("json"), Qt::CaseInsensitive) != 0) {
        TConsole::Error(QStringLiteral("summary= takes json."));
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
        // A signal since the start of main ends the run before it does anything.
        TStopSignal::CheckPoint();
        const bool result = Execute();
        if (!result)
            ReportOutcome(TCmdLineOutcome::Failed);
        ReportStop();
        return result;
    } catch (const EStopSignal&) {
        ReportStop();
        return false;
    } catch (const std::exception& e) {
        if (TStopSignal::Received()) {
            // The stage the signal broke off failed because of it: the stop is the news.
            ReportStop();
            return false;
        }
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

void TCmdLineProcessor::ReportStop()
{
    const int signal = TStopSignal::Received();
    if (signal == 0 || TStopSignal::Reported())
        return;
    TStopSignal::SetReported();
    // The run itself reports a stop during its rows; this is a stop before,
    // between or after runs, which have committed what they say.
    for (const QString& line : {TStopSignal::StoppedText(signal),
                                QStringLiteral("The run stopped: %1 rows are committed.").arg(TConvertSessionCmdHandler::CommittedRows())}) {
        TConsole::Error(line);
        try {
            TLog::CmdLine().Info(line);
        } catch (const std::exception&) {
            // The console has it; a log that cannot be written was reported before.
        }
    }
}

QString TCmdLineProcessor::VersionText()
{
    return QStringLiteral("ambertide " AMBERTIDE_VERSION "\nQt ") + QString::fromLatin1(qVersion())
        + QStringLiteral("\nSQLite ") + AccessEngine::SQLiteVersion() + QLatin1Char('\n');
}
