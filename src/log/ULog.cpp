// SPDX-License-Identifier: MIT
#include "ULog.h"

#include <memory>
#include <vector>

namespace {

// Kept for the whole process: appenders freed during shut-down still find it.
std::vector<std::unique_ptr<TLogger>>& Loggers()
{
    // Allocated with new and never deleted, so no exit-time destructor frees the vector.
    static auto* loggers = new std::vector<std::unique_ptr<TLogger>>();
    return *loggers;
}

}  // namespace

TLogger& TLog::GetLogger(const QString& name)
{
    auto& loggers = Loggers();
    for (auto& logger : loggers)
        if (logger->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *logger;
    // The logger keeps the name as it was first asked for; the unique_ptr keeps returned
    // references valid when the vector grows.
    loggers.push_back(std::make_unique<TLogger>(name));
    return *loggers.back();
}

void TLog::RemoveAppenderEverywhere(TLogAppender* appender)
{
    for (auto& logger : Loggers())
        logger->RemoveAppender(appender);
}

TLogAppender::~TLogAppender()
{
    // Runs for every appender, so none stays registered after it is freed.
    TLog::RemoveAppenderEverywhere(this);
}
