// SPDX-License-Identifier: MIT
#include "UAmbertide.h"

#include "UAccessDBClassInit.h"
#include "UDBGlobalStore.h"
#include "UDBOutClasses.h"
#include "UDestOptionsClassInit.h"
#include "UEngineClassInit.h"
#include "USourceOptionsClassInit.h"
#include "UTableDestOptions.h"
#include "UStartup.h"
#include "UTableCreatorClasses.h"
#include "UValueParseClassInit.h"

#include <memory>

namespace {
// Holds the object that Instance creates. As a function-local static, it is built on first use.
std::unique_ptr<TAmbertide>& Owned()
{
    static std::unique_ptr<TAmbertide> app;
    return app;
}
}  // namespace

TAmbertide* TAmbertide::Instance()
{
    // Only the first call builds the object. Initialize runs after construction because it makes
    // virtual calls. If it throws, the local unique_ptr frees the object and nothing is stored in
    // Owned.
    if (!AppObject()) {
        auto app = std::make_unique<TAmbertide>();
        app->Initialize();
        Owned() = std::move(app);
    }
    // Null when the application object that the base reports is not a TAmbertide.
    return dynamic_cast<TAmbertide*>(TApp::Instance());
}

void TAmbertide::FreeInstance()
{
    Owned().reset();
}

void TAmbertide::AddStartupRegistrations()
{
    AddStartupStep(RegisterValueParseClasses);
    AddStartupStep(RegisterDBConnClasses);
    AddStartupStep(RegisterTableCreatorClasses);
    AddStartupStep(RegisterDBOutClasses);
    AddStartupStep(RegisterSourceOptionsClasses);
    AddStartupStep(RegisterDestOptionsClasses);
    AddStartupStep(RegisterEngineClasses);
    // The table destination reaches the target database through the global stores.
    AddStartupStep([] {
        // The provider reads the global stores each time it is called, not when this step runs, so
        // it sees whatever factories are current then.
        TTableDestOptions::SetTargetProvider([] {
            return TTableDestTarget{TDBGlobalStore::TargetDBObjectFactory(),
                                    TDBConvertGlobalStore::TargetDBConvertObjectFactory()};
        });
    });
}
