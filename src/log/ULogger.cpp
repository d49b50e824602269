// SPDX-License-Identifier: MIT
#include "ULogger.h"

#include <algorithm>

// Each call adds one entry with no duplicate check, so an appender added twice receives every line
// twice.
void TLogger::AddAppender(TLogAppender* appender)
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    FAppenders.push_back(appender);
}

void TLogger::RemoveAppender(TLogAppender* appender)
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    // The erase-remove pair drops every entry equal to the pointer, duplicates included; a pointer
    // that is not listed leaves the list as it was.
    FAppenders.erase(std::remove(FAppenders.begin(), FAppenders.end(), appender), FAppenders.end());
}

bool TLogger::HasAppender(const TLogAppender* appender) const
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return std::find(FAppenders.begin(), FAppenders.end(), appender) != FAppenders.end();
}

int TLogger::AppenderCount() const
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    return static_cast<int>(FAppenders.size());
}

QString TLogger::LevelPrefix(TLogLevel level)
{
    switch (level) {
    case TLogLevel::Debug: return QStringLiteral("[debug]\t");
    case TLogLevel::Info: return QStringLiteral("[info]\t");
    case TLogLevel::Warn: return QStringLiteral("[warn]\t");
    case TLogLevel::Error: return QStringLiteral("[error]\t");
    case TLogLevel::Fatal: return QStringLiteral("[fatal]\t");
    }
    // Reached only for a value outside the five named levels, which then gets no prefix.
    return QString();
}

QString TLogger::FormatLine(TLogLevel level, const QString& message)
{
    return LevelPrefix(level) + message;
}

void TLogger::Log(TLogLevel level, const QString& message)
{
    // The lock is held through every Append, so appenders are called one thread at a time, and an
    // appender that logs again re-enters this same lock.
    std::lock_guard<std::recursive_mutex> guard(FLock);
    // With no appender the line is not even formatted.
    if (FAppenders.empty())
        return;
    // Formatted once; every appender receives the same text.
    const QString line = FormatLine(level, message);
    // A copy: an appender may detach itself (or another) while the line goes out.
    const auto appenders = FAppenders;
    // The level filter compares the underlying numbers of the line's level and the appender's
    // level.
    for (TLogAppender* appender : appenders)
        if (static_cast<uint8_t>(level) >= static_cast<uint8_t>(appender->Level()))
            appender->Append(line);
}
