// SPDX-License-Identifier: MIT
#include "UDebugHelper.h"

#include "ULog.h"
#include "UMemoryLogAppender.h"

#include <QSet>
#include <memory>

namespace {

std::unique_ptr<TMemoryLogAppender>& DebugAppender()
{
    // Created on the first call; the unique_ptr owns the appender until Finalize resets it.
    static std::unique_ptr<TMemoryLogAppender> appender;
    return appender;
}

QSet<QString>& DescribedFiles()
{
    static QSet<QString> files;
    return files;
}

}  // namespace

void TDebugHelper::Initialize()
{
    auto& appender = DebugAppender();
    // A second call returns here, so the appender is added to "Global" only once.
    if (appender)
        return;
    appender = std::make_unique<TMemoryLogAppender>(Capacity);
    appender->SetDebugLevel();
    TLog::Global().AddAppender(appender.get());
}

void TDebugHelper::Finalize()
{
    // Freeing the appender runs its destructor, which takes it out of every logger first.
    DebugAppender().reset();
    DescribedFiles().clear();
}

TMemoryLogAppender* TDebugHelper::Appender()
{
    return DebugAppender().get();
}

QString TDebugHelper::GetLogText()
{
    return DebugAppender() ? DebugAppender()->GetText() : QString();
}

void TDebugHelper::AddDescribedFile(const QString& fileName)
{
    // Names are stored in lower case, so "Data.CSV" and "data.csv" count as one file.
    DescribedFiles().insert(fileName.toLower());
}

bool TDebugHelper::IsFileDescribed(const QString& fileName)
{
    return DescribedFiles().contains(fileName.toLower());
}

void TDebugHelper::Clear()
{
    if (DebugAppender())
        DebugAppender()->Clear();
    DescribedFiles().clear();
}
