// SPDX-License-Identifier: MIT
#include "UConvertSessionCmdHandler.h"

#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "URunSummary.h"
#include "UOutputer.h"
#include "USessionExecutor.h"
#include "USessionObjectFactory.h"

// A function-local static, so every handler in the process shares one counter. Each RunSession
// adds its executor's TotalRecords to it, whatever the result, and nothing resets it.
// CommittedRows reads it.
int& TConvertSessionCmdHandler::CommittedRowsTotal()
{
    static int total = 0;
    return total;
}

TSessionExecutor::TRunResult TConvertSessionCmdHandler::RunSessionFile(const QString& sessionFile, const QString& logFile,
                                                                       const std::function<void(TConvertSession&)>& prepare)
{
    // prepare works on the loaded session before RunSession builds the outputer and executor. The
    // executor therefore sees its changes, such as a row window.
    std::unique_ptr<TConvertSession> session = FFactory->CreateSessionFromFile(sessionFile);
    if (prepare)
        prepare(*session);
    return RunSession(*session, sessionFile, logFile);
}

TSessionExecutor::TRunResult TConvertSessionCmdHandler::RunSession(TConvertSession& session, const QString& sessionName,
                                                                   const QString& logFile)
{
    std::unique_ptr<TOutputer> outputer = FFactory->CreateOutputer(sessionName, logFile);
    if (FSummary) {
        FSummary->BeginRun(session.GetDestName());
        // With a summary, the run writes through the outputer that Follow returns in place of the
        // factory's. BeginRun and EndRun bracket each run, so the summary can tell one run from
        // the next.
        outputer = FSummary->Follow(std::move(outputer));
    }
    std::unique_ptr<TSessionExecutor> executor = FFactory->CreateExecutor(sessionName);
    executor->SetSession(&session);
    executor->SetOutputer(outputer.get());
    executor->SetUnattended(true);
    if (auto* convert = dynamic_cast<TConvertSessionExecutor*>(executor.get()))
        convert->SetEarlierRows(FEarlierRows);
    // FRunning lets Stop and Discard reach the executor only while Execute is under way. It is
    // cleared right after, so a call between runs does nothing.
    FRunning = executor.get();
    const bool ran = executor->Execute();
    FRunning = nullptr;
    CommittedRowsTotal() += executor->TotalRecords();
    // A false Execute counts as Failed whatever RunResult holds. BadFiles is taken in both cases,
    // so it always describes the latest run.
    const TSessionExecutor::TRunResult result = ran ? executor->RunResult() : TSessionExecutor::TRunResult::Failed;
    FBadFiles = executor->BadFiles();
    if (FSummary)
        if (const auto* convert = dynamic_cast<const TConvertSessionExecutor*>(executor.get()))
            FSummary->EndRun(convert->ItemCount(), convert->TotalRecords());
    // The executor and the outputer refer to the session: free them first.
    executor.reset();
    outputer.reset();
    return result;
}

void TConvertSessionCmdHandler::Stop()
{
    if (FRunning)
        FRunning->Stop();
}

void TConvertSessionCmdHandler::Discard()
{
    if (FRunning)
        FRunning->Discard();
}
