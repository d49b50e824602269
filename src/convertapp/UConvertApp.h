// SPDX-License-Identifier: MIT
#pragma once
// A conversion tool: the application object with the session object factory,
// the session manager and the batch-file creator. Building them needs virtual
// calls, so the leaf's Instance runs Initialize right after construction.

#include "UApp.h"

#include <memory>

class TConvertSessionObjectFactory;
class TLogonBatchFileCreator;
class TLogonOption;
class TSessionManager;

class TConvertApp : public TApp {
    AMBERTIDE_CLASS(TConvertApp)
public:
    TConvertApp();
    ~TConvertApp() override;

    // "TConvertApp not create." when there is none.
    static TConvertApp* ConvertInstance();

    // The construction steps; an error is shown in the error report and ends
    // in a silent abort.
    void Initialize();

    virtual void InitObjects() {}
    virtual void FreeObjects() {}
    virtual void CreateSessionObjectFactory() = 0;
    virtual bool UseFixedDateTimeText() const { return false; }
    virtual TLogonOption* GetSourceLogonOption() const { return nullptr; }
    virtual TLogonOption* GetTargetLogonOption() const { return nullptr; }

    TConvertSessionObjectFactory* SessionObjectFactory() const { return FSessionObjectFactory.get(); }
    TSessionManager* SessionManager() const { return FSessionManager.get(); }
    TLogonBatchFileCreator* BatchFileCreator() const { return FBatchFileCreator.get(); }

protected:
    void DoFree();

    std::unique_ptr<TConvertSessionObjectFactory> FSessionObjectFactory;

private:
    std::unique_ptr<TSessionManager> FSessionManager;
    std::unique_ptr<TLogonBatchFileCreator> FBatchFileCreator;
    bool FFreed = false;
};
