// SPDX-License-Identifier: MIT
#include "UConvertApp.h"

#include "UBatchFileCreator.h"
#include "UConvertGlobalStore.h"
#include "UConvertSessionObjectFactory.h"
#include "UErrorReport.h"
#include "UException.h"
#include "USessionManager.h"

TConvertApp::TConvertApp() = default;

TConvertApp::~TConvertApp()
{
    DoFree();
}

// FFreed makes any second call do nothing, so a subclass destructor and this one can both call it.
// The store pointers are cleared before the objects they point to are freed.
void TConvertApp::DoFree()
{
    // Destruction order of the original: the factory, the database objects,
    // the session manager, the batch-file creator; the stores go with them.
    if (FFreed)
        return;
    FFreed = true;
    TConvertGlobalStore::SessionObjectFactory() = nullptr;
    TConvertGlobalStore::UseFixedDateTimeText() = false;
    FSessionObjectFactory.reset();
    // When reached from this class's destructor, FreeObjects resolves to the empty version here. A
    // subclass that owns objects therefore calls DoFree from its own destructor.
    FreeObjects();
    FSessionManager.reset();
    FBatchFileCreator.reset();
}

TConvertApp* TConvertApp::ConvertInstance()
{
    auto* app = dynamic_cast<TConvertApp*>(AppObject());
    if (!app)
        throw Exception(QStringLiteral("TConvertApp not create."));
    return app;
}

// Order matters: the logon options are read from objects that InitObjects made, and the stores are
// set only after the factory exists. EAbort passes through unchanged; any other std::exception is
// shown and turned into a silent EAbort.
void TConvertApp::Initialize()
{
    try {
        CreateSessionObjectFactory();
        InitObjects();
        TConvertGlobalStore::SessionObjectFactory() = FSessionObjectFactory.get();
        TConvertGlobalStore::UseFixedDateTimeText() = UseFixedDateTimeText();
        FBatchFileCreator = std::make_unique<TLogonBatchFileCreator>();
        FBatchFileCreator->SourceLogonOption = GetSourceLogonOption();
        FBatchFileCreator->TargetLogonOption = GetTargetLogonOption();
        FSessionManager = std::make_unique<TSessionManager>();
        TLogonBatchFileCreator* creator = FBatchFileCreator.get();
        // The lambda keeps a raw pointer to the creator. DoFree frees the session manager, which
        // holds the lambda, before the creator.
        FSessionManager->SetBatchFileDialog([creator](const QString& sessionFile) { creator->CreateDialog(sessionFile); });
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowErrorReport(ExceptionMessage(e));
        throw EAbort();
    }
}
