// SPDX-License-Identifier: MIT
#pragma once
// The convert page's part: the bundle of its progress controls and the
// controller that runs the session through the same TConvertSessionExecutor
// as the command line, reporting to a TProgressConvertOutputer over the
// page's widgets. The run goes on a worker thread, so the window answers the
// user (and assistive technology) while it goes on.

#include "UDataConvertController.h"
#include "UQtProgressControls.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QObject;
class QThread;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TConvertSession;
class TConvertSessionExecutor;
class TProgressConvertOutputer;

class TConvertExecuteUIPackage : public TPartUIPackage {
    AMBERTIDE_CLASS(TConvertExecuteUIPackage)
public:
    TConvertExecuteUIPackage();
    ~TConvertExecuteUIPackage() override;
    void BindControls(QWidget* form) override;
    // Shows what the run changed and its controls hold back for their next turn.
    virtual void ShowPending();

    QProgressBar* pbConvert = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblNotify = nullptr;
    QLabel* lblPercent = nullptr;
    QPlainTextEdit* memOutput = nullptr;
    QPushButton* btnView = nullptr;

    // The widgets as the outputer sees them (valid after BindControls).
    TProgressBarControl* Bar() const { return FBar.get(); }
    TLabelControl* StatusLabel() const { return FStatus.get(); }
    TLabelControl* NoticeLabel() const { return FNotice.get(); }
    TLabelControl* PercentLabel() const { return FPercent.get(); }
    TMemoControl* Memo() const { return FMemo.get(); }

private:
    std::unique_ptr<TQtProgressBarControl> FBar;
    std::unique_ptr<TQtLabelControl> FStatus;
    std::unique_ptr<TQtLabelControl> FNotice;
    std::unique_ptr<TQtLabelControl> FPercent;
    std::unique_ptr<TQtMemoControl> FMemo;
};

class TConvertSessionExecuteController : public TDataConvertController {
    AMBERTIDE_CLASS(TConvertSessionExecuteController)
public:
    TConvertSessionExecuteController();
    ~TConvertSessionExecuteController() override;

    // The bundle must be a TConvertExecuteUIPackage; its controls go to the outputer.
    void CreateView() override;
    void SetSession(TConvertSession* session);
    // Connects to the databases first (false when that fails, and onEnd is
    // not called); then the log file, an empty output, "Converting..." and the
    // executor's run on a worker thread. onEnd runs on this thread after every
    // change the run made to the page; an error that escaped the executor is
    // raised after it.
    virtual bool Run(std::function<void()> onEnd);
    // The user's Stop: ends the run after its current record, and the
    // application's title says so until the next run or the wizard's end.
    void Stop();
    // From Run until onEnd has returned.
    bool Running() const { return FRunning; }
    // Whether any import runs now: the database must stay connected meanwhile.
    static bool AnyRunning() { return RunningCount > 0; }

    TConvertSessionExecutor& Executor() const { return *FExecutor; }
    TProgressConvertOutputer& Outputer() const { return *FOutputer; }
    TConvertSession* Session() const { return FSession; }

private:
    // Asks a running worker to end after its current record.
    void StopRun();
    // Gives the application back the title Stop replaced.
    void UnmarkStopped();

    TConvertSession* FSession = nullptr;
    std::unique_ptr<TConvertSessionExecutor> FExecutor;
    std::unique_ptr<TProgressConvertOutputer> FOutputer;
    // Lives on this thread and receives the worker's end.
    std::unique_ptr<QObject> FContext;
    QThread* FWorker = nullptr;
    std::atomic<bool> FWorkerDone = true;
    std::exception_ptr FError;
    bool FRunning = false;
    bool FMarkedStopped = false;
    QString FTitleBefore;
    // Runs of all controllers, counted on the window's thread.
    static inline int RunningCount = 0;
};
