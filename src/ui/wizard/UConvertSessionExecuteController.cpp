#include "UConvertSessionExecuteController.h"

#include "UConvertSession.h"
#include "UConvertSessionExecutor.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UProgressConvertOutputer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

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

TConvertSessionExecuteController::TConvertSessionExecuteController()
    : FExecutor(std::make_unique<TConvertSessionExecutor>()), FOutputer(std::make_unique<TProgressConvertOutputer>())
{
    FExecutor->SetOutputer(FOutputer.get());
}

TConvertSessionExecuteController::~TConvertSessionExecuteController() = default;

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

bool TConvertSessionExecuteController::Run()
{
    if (TDBObjectFactory* source = TDBGlobalStore::SourceDBObjectFactory())
        if (!source->GetLogon().EnsureConnected())
            return false;
    if (TDBObjectFactory* target = TDBGlobalStore::TargetDBObjectFactory())
        if (!target->GetLogon().EnsureConnected())
            return false;
    FOutputer->SetLogFile(FSession->MiscOptions().LogFile());
    FOutputer->Clear();
    FOutputer->WriteLog(QStringLiteral("Converting..."));
    FRunning = true;
    struct TDone {
        bool& Running;
        ~TDone() { Running = false; }
    } done{FRunning};
    return FExecutor->Execute();
}

void TConvertSessionExecuteController::Stop()
{
    FExecutor->Stop();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("AmbertideConvert Stop"));
}
