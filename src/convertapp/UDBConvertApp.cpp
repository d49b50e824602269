// SPDX-License-Identifier: MIT
#include "UDBConvertApp.h"

#include "UConvertSessionObjectFactory.h"
#include "UDBConvertCmdLineProcessor.h"
#include "UDBConvertObjectFactory.h"
#include "UDBGlobalStore.h"
#include "UDBKinds.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UException.h"
#include "UUniConnection.h"

// Registered kinds are searched first, so a registered code wins over the fixed table. For
// example, "Ora" with no registered kind gives "Oracle", while "ora" comes back unchanged because
// matching is case-sensitive.
QString NormalizeDBCode(const QString& code)
{
    for (const TDBKind& kind : DBKinds())
        if (code == kind.Code)
            return kind.Type;
    // The family's other kinds, which register no descriptor here.
    static const struct {
        const char* code;
        const char* type;
    } others[] = {{"My", "Mysql"}, {"Ora", "Oracle"}, {"Sql", "MsSql"}};
    for (const auto& other : others)
        if (code == QLatin1String(other.code))
            return QString::fromLatin1(other.type);
    return code;
}

TDBConvertApp::TDBConvertApp() = default;

TDBConvertApp::~TDBConvertApp()
{
    // The database objects go while this layer still exists.
    DoFree();
}

TDBConvertApp* TDBConvertApp::DBConvertInstance()
{
    auto* app = dynamic_cast<TDBConvertApp*>(AppObject());
    if (!app)
        throw Exception(QStringLiteral("TDBConvertApp not create."));
    return app;
}

void TDBConvertApp::InitTargetDBType()
{
    // A kind asked for on the command line overrides the product's own code. With none asked, the
    // product's TargetDBCode goes through NormalizeDBCode.
    FTargetDBType = FAskedTargetDBType.isEmpty() ? NormalizeDBCode(TargetDBCode()) : FAskedTargetDBType;
}

// An empty type gives no database factory. With IsSameDB, the target shares the source factory and
// FOwnedTargetFactory stays empty. Both convert factories are always made, but each is bound to a
// connection only when its database factory exists. The global stores are set last, once
// everything is built.
void TDBConvertApp::InitObjects()
{
    InitSourceDBType();
    InitTargetDBType();
    if (!FSourceDBType.isEmpty())
        FSourceFactory = std::make_unique<TDBObjectFactory>(FSourceDBType);
    if (IsSameDB()) {
        FTargetFactory = FSourceFactory.get();
    } else if (!FTargetDBType.isEmpty()) {
        FOwnedTargetFactory = std::make_unique<TDBObjectFactory>(FTargetDBType);
        FTargetFactory = FOwnedTargetFactory.get();
    }
    FSourceConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    FTargetConvertFactory = std::make_unique<TDBConvertObjectFactory>();
    if (FSourceFactory)
        FSourceConvertFactory->SetConnection(&FSourceFactory->Connection());
    if (FTargetFactory)
        FTargetConvertFactory->SetConnection(&FTargetFactory->Connection());
    TDBGlobalStore::SourceDBObjectFactory() = FSourceFactory.get();
    TDBGlobalStore::TargetDBObjectFactory() = FTargetFactory;
    TDBConvertGlobalStore::SourceDBConvertObjectFactory() = FSourceConvertFactory.get();
    TDBConvertGlobalStore::TargetDBConvertObjectFactory() = FTargetConvertFactory.get();
}

// The global stores are cleared before anything is freed. The target pointer is dropped before the
// owned target goes, and the source goes last because the target may point to it.
void TDBConvertApp::FreeObjects()
{
    TDBGlobalStore::SourceDBObjectFactory() = nullptr;
    TDBGlobalStore::TargetDBObjectFactory() = nullptr;
    TDBConvertGlobalStore::SourceDBConvertObjectFactory() = nullptr;
    TDBConvertGlobalStore::TargetDBConvertObjectFactory() = nullptr;
    FSourceConvertFactory.reset();
    FTargetConvertFactory.reset();
    FTargetFactory = nullptr;
    FOwnedTargetFactory.reset();
    FSourceFactory.reset();
}

TLogonOption* TDBConvertApp::GetSourceLogonOption() const
{
    return FSourceFactory ? &FSourceFactory->GetLogon().GetLogonOption() : nullptr;
}

TLogonOption* TDBConvertApp::GetTargetLogonOption() const
{
    return FTargetFactory ? &FTargetFactory->GetLogon().GetLogonOption() : nullptr;
}

// When the command line names a target kind other than the current one, and source and target are
// separate, all objects are rebuilt with FAskedTargetDBType set so that InitTargetDBType picks
// that kind. The processor then gets the current factories, and its exit code becomes the
// application's.
bool TDBConvertApp::RunCommandLine()
{
    // A command line may log on to another kind of database than the
    // product's own: the target's objects are made for that kind.
    const QString asked = TDBConvertCmdLineProcessor::TargetDBTypeOf(CommandLine());
    if (!asked.isEmpty() && asked != FTargetDBType && !IsSameDB()) {
        FreeObjects();
        FAskedTargetDBType = asked;
        InitObjects();
    }
    TDBConvertCmdLineProcessor processor;
    processor.SetSessionObjectFactory(SessionObjectFactory());
    processor.SetSourceDBObjectFactory(FSourceFactory.get());
    processor.SetTargetDBObjectFactory(FTargetFactory);
    processor.SetSourceDBConvertObjectFactory(FSourceConvertFactory.get());
    processor.SetTargetDBConvertObjectFactory(FTargetConvertFactory.get());
    const bool result = processor.Run(CommandLine());
    SetExitCode(processor.ExitCode());
    return result;
}

// Empty unless the factory exists and is connected. Type T with server version V gives "DB Type:
// T", CR LF, "Version: V".
QString TDBConvertApp::Description(const TDBObjectFactory* factory)
{
    if (!factory || !factory->Connection().Connected())
        return QString();
    return QStringLiteral("DB Type: ") + factory->GetDBType() + QStringLiteral("\r\nVersion: ")
        + factory->Connection().ServerVersion();
}

QString TDBConvertApp::GetSourceDBDescription() const
{
    return Description(FSourceFactory.get());
}

QString TDBConvertApp::GetTargetDBDescription() const
{
    return Description(FTargetFactory);
}

// Each connected side adds one CR LF line to the base information; a side that is missing or not
// connected adds nothing.
QString TDBConvertApp::GetSystemInfo() const
{
    QString info = TConvertApp::GetSystemInfo();
    if (FSourceFactory && FSourceFactory->Connection().Connected())
        info += QStringLiteral("\r\nSource DB Version: ") + FSourceFactory->Connection().ServerVersion();
    if (FTargetFactory && FTargetFactory->Connection().Connected())
        info += QStringLiteral("\r\nDest DB Version: ") + FTargetFactory->Connection().ServerVersion();
    return info;
}
