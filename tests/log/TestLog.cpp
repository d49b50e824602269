// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UDebugHelper.h"
#include "UException.h"
#include "UExceptionStat.h"
#include "UFileLogAppender.h"
#include "ULog.h"
#include "ULogUtil.h"
#include "UMemoryLogAppender.h"
#include "UUserLocale.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A fixed moment with a nonzero millisecond part, so the expected stamps stay constant and show
// the 123 after the seconds.
const QDateTime Example(QDate(2020, 6, 25), QTime(18, 56, 40, 123));

TEST(LogFormat, StampUsesTheLocaleTimeSeparator)
{
    // With the English locale the separator is ':', and it also stands between the seconds and the
    // milliseconds, so the stamp has three of them.
    EXPECT_EQ(FormatLogStamp(Example), QStringLiteral("2020-06-25 18:56:40:123"));
    TUserLocaleData dotted = TUserLocaleData::English();
    // Only the time separator changes; the date keeps its '-' signs, so it does not take this
    // locale field.
    dotted.TimeSeparator = QLatin1Char('.');
    TUserLocale::Set(dotted);
    EXPECT_EQ(FormatLogStamp(Example), QStringLiteral("2020-06-25 18.56.40.123"));
    // The locale is set through a static call and stays in force for later tests in the same run,
    // so English is put back to keep their ':' stamps.
    TUserLocale::Set(TUserLocaleData::English());
}

TEST(LogFormat, LevelPrefixes)
{
    // Each level gives its lower-case name in brackets, a tab, then the message; the file and
    // debug-log tests below search for this exact shape.
    EXPECT_EQ(TLogger::FormatLine(TLogLevel::Debug, QStringLiteral("m")), QStringLiteral("[debug]\tm"));
    EXPECT_EQ(TLogger::FormatLine(TLogLevel::Info, QStringLiteral("m")), QStringLiteral("[info]\tm"));
    EXPECT_EQ(TLogger::FormatLine(TLogLevel::Warn, QStringLiteral("m")), QStringLiteral("[warn]\tm"));
    EXPECT_EQ(TLogger::FormatLine(TLogLevel::Error, QStringLiteral("m")), QStringLiteral("[error]\tm"));
    EXPECT_EQ(TLogger::FormatLine(TLogLevel::Fatal, QStringLiteral("m")), QStringLiteral("[fatal]\tm"));
}

// A message's later lines start with a tab: none reads as a log line of its own.
TEST(FileLog, LinesAreStampedAndMultiLineMessagesKept)
{
    TTestDir dir;
    const QString file = dir.File(QStringLiteral("run.log"));
    TFileLogAppender appender(file);
    TLogger logger(QStringLiteral("test"));
    logger.AddAppender(&appender);
    logger.Error(QStringLiteral("first\r\nsecond"));
    const QString text = ReadFileText(file);
    // Anchored at both ends, so the file holds one entry only: "[stamp] " plus the formatted line.
    // The message's CR LF becomes CR LF plus a tab before "second", and the entry ends with CR LF.
    static const QRegularExpression line(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3}\\] \\[error\\]\tfirst\r\n\tsecond\r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
}

TEST(FileLog, LevelsFilterPerAppender)
{
    TTestDir dir;
    TFileLogAppender errors(dir.File(QStringLiteral("exception.log")));
    // The error appender accepts neither the debug line nor the info line below; the info appender
    // rejects only the debug one.
    errors.SetErrorLevel();
    TFileLogAppender info(dir.File(QStringLiteral("cmd.log")));
    info.SetInfoLevel();
    TMemoryLogAppender memory;
    TLogger logger(QStringLiteral("levels"));
    logger.AddAppender(&memory);
    logger.AddAppender(&errors);
    logger.AddAppender(&info);
    logger.Debug(QStringLiteral("trace"));
    EXPECT_EQ(memory.Lines().size(), 1);
    // Neither file exists after the rejected message, so a file is made only once its appender
    // accepts a line.
    EXPECT_FALSE(QFile::exists(errors.FileName()));
    EXPECT_FALSE(QFile::exists(info.FileName()));
    logger.Info(QStringLiteral("progress"));
    EXPECT_FALSE(QFile::exists(errors.FileName()));
    EXPECT_TRUE(ReadFileText(info.FileName()).contains(QStringLiteral("[info]\tprogress")));
    logger.Error(QStringLiteral("broken"));
    EXPECT_TRUE(ReadFileText(errors.FileName()).contains(QStringLiteral("[error]\tbroken")));
    // The memory appender has no level set and took all three lines, debug included.
    EXPECT_EQ(memory.Lines().size(), 3);
}

TEST(FileLog, EmptyFileNameWritesNothing)
{
    // Braces, not parentheses: "appender(QString())" would declare a function. With an empty name,
    // both calls do nothing rather than raise.
    TFileLogAppender appender{QString()};
    EXPECT_NO_THROW(appender.Append(QStringLiteral("[info]\tx")));
    EXPECT_NO_THROW(AppendLogLine(QString(), QStringLiteral("x")));
}

TEST(FileLog, WriteFailureIsRaised)
{
    // The folder is missing and AppendLogLine does not create it, so the write fails with
    // EInOutError.
    EXPECT_THROW(AppendLogLine(QStringLiteral("/nonexistent-folder-ambertide/a.log"), QStringLiteral("x")), EInOutError);
}

TEST(MemoryLog, TrimRuleWithCapacity20)
{
    // Capacity is 20 characters. The check runs on the 1,001st append and cuts the text to
    // "......" (6) plus the last 14 characters, "9\r\nline 1000\r\n" (3 + 11): 20 in all.
    TMemoryLogAppender appender(20);
    QString joined;
    for (int i = 0; i < 1001; ++i)
        appender.Append(QStringLiteral("line %1").arg(i));
    // The check ran on the 1,001st append: the buffer is "......" plus the last 14 characters.
    const QString text = appender.GetText();
    EXPECT_EQ(text.size(), 20);
    EXPECT_TRUE(text.startsWith(QStringLiteral("......")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("line 1000\r\n")));
}

TEST(MemoryLog, NoCheckBeforeThe1001stAppend)
{
    TMemoryLogAppender appender(20);
    for (int i = 0; i < 1000; ++i)
        appender.Append(QStringLiteral("x"));
    // A thousand appends stay whole, far above capacity 20, because no check has run yet.
    EXPECT_EQ(appender.Lines().size(), 1000);
    // Capacity 0 never trims: all 2,500 lines remain.
    TMemoryLogAppender unbounded(0);
    for (int i = 0; i < 2500; ++i)
        unbounded.Append(QStringLiteral("x"));
    EXPECT_EQ(unbounded.Lines().size(), 2500);
}

TEST(Loggers, NamesWithoutLetterCaseAndDistinct)
{
    // Logger names match without letter case, so "GLOBAL" gives the very object that Global()
    // returns.
    EXPECT_EQ(&TLog::GetLogger(QStringLiteral("GLOBAL")), &TLog::Global());
    EXPECT_NE(&TLog::CmdLine(), &TLog::Global());
    TMemoryLogAppender global;
    TLog::Global().AddAppender(&global);
    TLog::CmdLine().Info(QStringLiteral("only cmdline"));
    // A line sent to the command-line logger does not reach the global logger's appenders.
    EXPECT_TRUE(global.Lines().isEmpty());
}

TEST(Loggers, FreedAppenderLeavesEveryLogger)
{
    auto appender = std::make_unique<TMemoryLogAppender>();
    TLog::Global().AddAppender(appender.get());
    TLog::CmdLine().AddAppender(appender.get());
    // Kept only to compare pointers after the free; it is never dereferenced.
    TMemoryLogAppender* raw = appender.get();
    appender.reset();
    EXPECT_FALSE(TLog::Global().HasAppender(raw));
    EXPECT_FALSE(TLog::CmdLine().HasAppender(raw));
    // Logging after the free must not reach the freed appender.
    EXPECT_NO_THROW(TLog::Global().Error(QStringLiteral("after free")));
}

TEST(DebugHelper, DebugLogAndDescribedFiles)
{
    TDebugHelper::Initialize();
    TDebugHelper::Clear();
    TLog::Global().Debug(QStringLiteral("tracing"));
    // The debug log takes the global logger's debug lines. A tab sits before the level prefix, and
    // each line ends with CR LF.
    EXPECT_TRUE(TDebugHelper::GetLogText().contains(QStringLiteral("\t[debug]\ttracing\r\n")));
    TDebugHelper::AddDescribedFile(QStringLiteral("/data/A.json"));
    // Described files match without letter case over the whole path.
    EXPECT_TRUE(TDebugHelper::IsFileDescribed(QStringLiteral("/DATA/a.JSON")));
    // Clear empties both the log text and the set of described files.
    TDebugHelper::Clear();
    EXPECT_TRUE(TDebugHelper::GetLogText().isEmpty());
    EXPECT_FALSE(TDebugHelper::IsFileDescribed(QStringLiteral("/data/A.json")));
    TDebugHelper::Finalize();
}

TEST(ExceptionStat, CountsOnlyErrorsWhileItExists)
{
    // Before Create, no count is kept.
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::Create();
    TLog::Global().Info(QStringLiteral("fine"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TLog::Global().Error(QStringLiteral("bad"));
    EXPECT_TRUE(TExceptionStat::HasErrors());
    // Showing the errors also resets the count.
    TExceptionStat::ShowIfErrors(QStringLiteral("Convert Has Exception."));
    EXPECT_FALSE(TExceptionStat::HasErrors());
    TExceptionStat::Destroy();
    // After Destroy, errors are no longer counted.
    TLog::Global().Error(QStringLiteral("after"));
    EXPECT_FALSE(TExceptionStat::HasErrors());
}

}  // namespace
