// SPDX-License-Identifier: MIT
#include "UTaskScheduler.h"

#include "UException.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QRegularExpression>

namespace {

QString& CrontabProgramName()
{
    static QString name = QStringLiteral("crontab");
    return name;
}

const QString TaskTag = QStringLiteral(" # Ambertide task: ");

// The batch file as one sh word that cron passes on unchanged. cron turns an
// unescaped "%" into a line break and keeps a backslash pair as it is, so a
// "%" becomes "\%" and a backslash (which a single-quoted word cannot escape)
// is written outside the quotes as "\\".
QString ShellQuote(const QString& text)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : text) {
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("'\\\\'");
        else if (c == QLatin1Char('%'))
            quoted += QStringLiteral("\\%");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}

// The word ShellQuote wrote, read back from the crontab's text from pos to
// the first blank outside quotes; end is where the word ends.
QString ShellUnquote(const QString& line, qsizetype pos, qsizetype& end)
{
    QString text;
    bool quoted = false;
    for (end = pos; end < line.size(); ++end) {
        const QChar c = line[end];
        if (c == QLatin1Char(' ') && !quoted)
            break;
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (c == QLatin1Char('\\') && end + 1 < line.size() && (!quoted || line[end + 1] == QLatin1Char('%')))
            text += line[++end];
        else
            text += c;
    }
    return text;
}

// cron cuts a line at the first "%" not preceded by a backslash, and a
// backslash escapes whatever follows it. In the name every backslash is
// doubled and every "%" escaped, so no "%" of it ever counts as a cut.
QString EscapeTaskName(const QString& name)
{
    QString escaped;
    escaped.reserve(name.size() + 4);
    for (const QChar c : name) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

QString UnescapeTaskName(const QString& text)
{
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size())
            ++i;
        name += text[i];
    }
    return name;
}

}  // namespace

void TTaskScheduler::SetCrontabProgram(const QString& program)
{
    CrontabProgramName() = program;
}

QString TTaskScheduler::CrontabProgram()
{
    return CrontabProgramName();
}

QString TTaskScheduler::CheckSchedule(const QString& schedule)
{
    static const QRegularExpression macro(
        QStringLiteral("^@(reboot|yearly|annually|monthly|weekly|daily|midnight|hourly)$"));
    static const QRegularExpression field(QStringLiteral("^[0-9*/,\\-A-Za-z]+$"));
    const QString s = schedule.trimmed();
    if (macro.match(s).hasMatch())
        return QString();
    const QStringList fields = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 5)
        return QStringLiteral("A schedule has five time fields (minute hour day month weekday): \"%1\"").arg(schedule);
    for (const QString& f : fields)
        if (!field.match(f).hasMatch())
            return QStringLiteral("Invalid schedule field \"%1\" in \"%2\"").arg(f, schedule);
    return QString();
}

QString TTaskScheduler::TaskLine(const TScheduledTask& task)
{
    return task.Schedule.simplified() + QStringLiteral(" sh ") + ShellQuote(task.BatchFile) + TaskTag
        + EscapeTaskName(task.Name);
}

bool TTaskScheduler::ParseTaskLine(const QString& line, TScheduledTask& task)
{
    // The tag is looked for right after the batch file's word: a path or a
    // name may hold the tag's text too.
    const qsizetype sh = line.indexOf(QStringLiteral(" sh '"));
    if (sh < 0)
        return false;
    qsizetype end = 0;
    const QString batchFile = ShellUnquote(line, sh + 4, end);
    if (QStringView(line).mid(end, TaskTag.size()) != TaskTag)
        return false;
    task.Schedule = line.left(sh);
    task.BatchFile = batchFile;
    task.Name = UnescapeTaskName(line.mid(end + TaskTag.size()));
    return true;
}

void TTaskScheduler::StartCrontab(QProcess& process, const QString& argument) const
{
    process.start(CrontabProgram(), {argument});
    if (process.waitForStarted(30000))
        return;
    // The system's own words ("execvp: No such file or directory") tell a
    // user nothing to do.
    if (process.error() == QProcess::FailedToStart && QStandardPaths::findExecutable(CrontabProgram()).isEmpty()
        && !QFileInfo(CrontabProgram()).isFile())
        throw Exception(QStringLiteral("The program \"%1\" was not found. Scheduled tasks are lines of your "
                                       "crontab: install the cron package (apt-get install cron) to use them.")
                            .arg(CrontabProgram()));
    throw Exception(QStringLiteral("Cannot run \"%1 %2\": %3").arg(CrontabProgram(), argument, process.errorString()));
}

QList<QByteArray> TTaskScheduler::ReadCrontab() const
{
    QProcess p;
    StartCrontab(p, QStringLiteral("-l"));
    if (!p.waitForFinished(30000))
        throw Exception(QStringLiteral("Cannot run \"%1 -l\": %2").arg(CrontabProgram(), p.errorString()));
    const QByteArray out = p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit)
        throw Exception(QStringLiteral("\"%1 -l\" failed").arg(CrontabProgram()));
    // A user without a crontab gets exit code 1 and "no crontab for ..." on stderr.
    if (p.exitCode() != 0) {
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        if (err.contains(QStringLiteral("no crontab"), Qt::CaseInsensitive))
            return {};
        throw Exception(QStringLiteral("\"%1 -l\" failed: %2").arg(CrontabProgram(), err.trimmed()));
    }
    // The user's own lines go back as the bytes they were, whatever their encoding.
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TTaskScheduler::WriteCrontab(const QList<QByteArray>& lines) const
{
    QProcess p;
    StartCrontab(p, QStringLiteral("-"));
    QByteArray text = lines.join('\n');
    if (!text.isEmpty())
        text += '\n';
    p.write(text);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Exception(QStringLiteral("\"%1 -\" failed: %2")
                            .arg(CrontabProgram(), QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}

QList<TScheduledTask> TTaskScheduler::List() const
{
    QList<TScheduledTask> tasks;
    for (const QByteArray& line : ReadCrontab()) {
        TScheduledTask task;
        if (ParseTaskLine(QString::fromLocal8Bit(line), task))
            tasks.append(task);
    }
    return tasks;
}

void TTaskScheduler::CreateTask(const TScheduledTask& task)
{
    // A line break would end the crontab line in the middle of the name.
    if (task.Name.trimmed().isEmpty() || task.Name.contains(QLatin1Char('\n')) || task.Name.contains(QLatin1Char('\r')))
        throw Exception(QStringLiteral("Please enter a task name."));
    const QString problem = CheckSchedule(task.Schedule);
    if (!problem.isEmpty())
        throw Exception(problem);
    QList<QByteArray> lines = LinesWithout(ReadCrontab(), task.Name);
    lines.append(TaskLine(task).toLocal8Bit());
    WriteCrontab(lines);
}

bool TTaskScheduler::DeleteTask(const QString& name)
{
    const QList<QByteArray> before = ReadCrontab();
    const QList<QByteArray> lines = LinesWithout(before, name);
    if (lines.size() == before.size())
        return false;
    WriteCrontab(lines);
    return true;
}

QList<QByteArray> TTaskScheduler::LinesWithout(const QList<QByteArray>& lines, const QString& name)
{
    QList<QByteArray> kept;
    for (const QByteArray& line : lines) {
        TScheduledTask task;
        if (!ParseTaskLine(QString::fromLocal8Bit(line), task) || task.Name != name)
            kept.append(line);
    }
    return kept;
}

bool TTaskScheduler::RunNow(const QString& name) const
{
    for (const TScheduledTask& task : List())
        if (task.Name == name)
            return QProcess::startDetached(QStringLiteral("sh"), {task.BatchFile});
    return false;
}
