#pragma once
// The convert page's part: the bundle of its progress controls and the
// controller that runs the session through the same TConvertSessionExecutor
// as the command line, reporting to a TProgressConvertOutputer over the
// page's widgets.

#include "UDataConvertController.h"
#include "UQtProgressControls.h"

#include <memory>

class QLabel;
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
    // Connects to the target database first (false when that fails); then the
    // log file, an empty output, "Converting..." and the executor's run.
    virtual bool Run();
    // Ends the run after its current record.
    void Stop();
    bool Running() const { return FRunning; }

    TConvertSessionExecutor& Executor() const { return *FExecutor; }
    TProgressConvertOutputer& Outputer() const { return *FOutputer; }
    TConvertSession* Session() const { return FSession; }

private:
    TConvertSession* FSession = nullptr;
    std::unique_ptr<TConvertSessionExecutor> FExecutor;
    std::unique_ptr<TProgressConvertOutputer> FOutputer;
    bool FRunning = false;
};
