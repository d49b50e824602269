// SPDX-License-Identifier: MIT
#include "UConvertSessionExecuteController.h"

#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UGuarded.h"
#include "UProgressConvertOutputer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <utility>

TConvertExecuteUIPackage::TConvertExecuteUIPackage() = default;
TConvertExecuteUIPackage::~TConvertExecuteUIPackage() = default;

void TConvertExecuteUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    pbConvert = FindControl<QProgressBar>(form, QStringLiteral("pbConvert"));
    lblMessage = FindControl<QLabel>(form, QStringLiteral("lblMessage"));
    lblNotify = FindControl<QLabel>(form, QStringLiteral("lblNotify"));
    lblPercent = FindControl<QLabel>(form, QStringLiteral("lblPercent"));
    memOutput = FindControl<QPlainTextEdit>(form, QStringLiteral("memOutput"));
    btnView = FindControl<QPushButton>(form, QStringLiteral("btnView"));
    FBar = std::make_unique<TQtProgressBarControl>(pbConvert);
    FStatus = std::make_unique<TQtLabelControl>(lblMessage);
    FNotice = std::make_unique<TQtLabelControl>(lblNotify);
    FPercent = std::make_unique<TQtLabelControl>(lblPercent);
    FMemo = std::make_unique<TQtMemoControl>(memOutput);
}

void TConvertExecuteUIPackage::ShowPending()
{
    for (TQtWidgetControl* control : std::initializer_list<TQtWidgetControl*>{FBar.get(), FStatus.get(), FNotice.get(),
                                                                              FPercent.get(), FMemo.get()})
        if (control)
            control->ShowPending();
}

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : FExecutor(std::make_unique<TConvertSessionExecutor>()),
      FOutputer(std::make_unique<TProgressConvertOutputer>()),
      FContext(std::make_unique<QObject>())
{
    FExecutor->SetOutputer(FOutputer.get());
}

TConvertSessionExecuteController::~TConvertSessionExecuteController()
{
    // The page goes away during a run: the run stops and what it committed
    // stays. Going away is no Stop of the user's: the title is left alone.
    if (FWorker) {
        StopRun();
        FWorker->wait();
        delete FWorker;
    }
    if (FRunning)
        --RunningCount;
    UnmarkStopped();
}

void TConvertSessionExecuteController::CreateView()
{
    auto* controls = UICast<TConvertExecuteUIPackage>(Package(), QStringLiteral("TUIPackage"));
    FOutputer->Setup(controls->Bar(), controls->StatusLabel(), controls->Memo(), controls->PercentLabel(),
                     controls->NoticeLabel());
}

void TConvertSessionExecuteController::SetSession(TConvertSession* session)
{
    FSession = session;
    FExecutor->SetSession(session);
}

bool TConvertSessionExecuteController::Run(std::function<void()> onEnd)
{
    if (FRunning)
        return false;
    if (TDBObjectFactory* source = TDBGlobalStore::SourceDBObjectFactory())
        if (!source->GetLogon().EnsureConnected())
            return false;
    if (TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory())
        if (!target->GetLogon().EnsureConnected())
            return false;
    UnmarkStopped();
    FOutputer->SetLogFile(FSession->MiscOptions().LogFile());
    FOutputer->Clear();
    FOutputer->WriteLog(QStringLiteral("Converting..."));
    FRunning = true;
    ++RunningCount;
    FWorkerDone = false;
    FError = nullptr;
    delete FWorker;
    FWorker = QThread::create([this] {
        try {
            FExecutor->Execute();
        } catch (...) {
            FError = std::current_exception();
        }
        FWorkerDone = true;
    });
    // Queued behind every change the worker queued for the page's widgets.
    QObject::connect(FWorker, &QThread::finished, FContext.get(), [this, onEnd = std::move(onEnd)] {
        FWorker->wait();
        const std::exception_ptr error = std::exchange(FError, nullptr);
        FRunning = false;
        --RunningCount;
        // The page shows the run's last state before its end handler looks at it.
        if (auto* controls = dynamic_cast<TConvertExecuteUIPackage*>(Package()))
            controls->ShowPending();
        RunGuarded([&] {
            if (onEnd)
                onEnd();
            if (error)
                std::rethrow_exception(error);
        });
    });
    FWorker->start();
    return true;
}

void TConvertSessionExecuteController::Stop()
{
    StopRun();
    if (!FMarkedStopped) {
        FTitleBefore = QGuiApplication::applicationDisplayName();
        FMarkedStopped = true;
    }
    QGuiApplication::setApplicationDisplayName(QStringLiteral("AmbertideConvert Stop"));
}

void TConvertSessionExecuteController::StopRun()
{
    // After the worker's end the executor would keep the request for the next run.
    if (!FWorkerDone)
        FExecutor->Stop();
}

void TConvertSessionExecuteController::UnmarkStopped()
{
    // The display name ends every window title: the mark of a stopped run
    // lasts until the next run or the end of its wizard, not in the main
    // window ever after. A name that was the application's own was not set
    // (an empty one appends nothing).
    if (!std::exchange(FMarkedStopped, false))
        return;
    QGuiApplication::setApplicationDisplayName(
        FTitleBefore == QCoreApplication::applicationName() ? QString() : FTitleBefore);
}
