// SPDX-License-Identifier: MIT
#include "UDBLogon.h"

#include "UAppSettings.h"
#include "UDBHelper.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "ULog.h"
#include "ULogonFormIntf.h"
#include "UMyIniFile.h"
#include "URttiUtil.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <QFileInfo>

namespace {

TDBLogon::TMessageHandler& MessageHandler()
{
    // One handler is shared by all TDBLogon objects, and it stays empty until set.
    static TDBLogon::TMessageHandler handler;
    return handler;
}

void ShowMessage(const QString& message)
{
    // Every message is logged as an error, and it is also shown when a handler is set.
    TLog::Global().Error(message);
    if (MessageHandler())
        MessageHandler()(message);
}

}  // namespace

void TDBLogon::SetMessageHandler(TMessageHandler handler)
{
    MessageHandler() = std::move(handler);
}

TDBLogon::TDBLogon(const QString& dbType) : FDBType(NormalizeDBType(dbType))
{
    // The provider object, a connection with no login prompt and the logon option are all chosen
    // by the normalised type. A failed creation propagates out of the constructor.
    FProvider = TRttiUtil::CreateObject(DBProviderClassName(FDBType));
    FConnection = std::make_unique<TUniConnection>();
    FConnection->SetLoginPrompt(false);
    FConnection->SetProviderName(DBProviderName(FDBType));
    FLogonOption = CreateDBObject<TDBLogonOption>(FDBType, DBRoles::DBLogonOption);
}

TDBLogon::~TDBLogon() = default;

// The order is: apply the settings, let BeforeConnect create a missing file, then open.
// AfterConnect runs only on a connection that can be written.
void TDBLogon::ConnectWith(const TDBLogonOption& option, TUniConnection& connection)
{
    // New settings replace the old logon; the engine takes them on opening.
    if (connection.Connected())
        connection.Close();
    option.ApplyToConnectionWithSSH(connection);
    option.BeforeConnect();
    connection.Open();
    // A logon is for importing: a file the engine can only read would refuse
    // every row instead.
    if (connection.ReadOnly()) {
        // The path is captured before Close. A writable file means the folder is what blocks
        // writing. Closing before the raise leaves no read-only connection open.
        const QFileInfo file(connection.Database());
        connection.Close();
        throw Exception(file.isWritable()
                            ? QStringLiteral("The folder of the database file '%1' is read-only; the engine needs to "
                                             "write beside the file.").arg(file.filePath())
                            : QStringLiteral("The database file '%1' is read-only.").arg(file.filePath()));
    }
    option.AfterConnect();
}

void TDBLogon::Connect()
{
    ConnectWith(*FLogonOption, *FConnection);
}

bool TDBLogon::LogonWith(const QString& via)
{
    try {
        Connect();
    } catch (const std::exception& e) {
        // Example: "Can not via ini login database a.mdb. " followed by the engine's message. The
        // path shown is read from the connection after the failure.
        throw Exception(QStringLiteral("Can not via ") + via + QStringLiteral(" login database ") + FConnection->Database()
                        + QStringLiteral(". ") + ExceptionMessage(e));
    }
    return FConnection->Connected();
}

bool TDBLogon::LogonFromIni(const QString& fileName, const QString& section)
{
    TMyIniFile ini(fileName);
    FLogonOption->LoadFromIni(ini, section);
    return LogonWith(QStringLiteral("ini"));
}

bool TDBLogon::LogonFromParams(const TStringList& params)
{
    FLogonOption->LoadFromParams(params);
    return LogonWith(QStringLiteral("cmd"));
}

void TDBLogon::SetDBType(const QString& dbType)
{
    const QString type = NormalizeDBType(dbType);
    if (type == FDBType)
        return;
    // Both new objects are created before anything changes, so a failure leaves the old type fully
    // intact.
    std::unique_ptr<TObject> provider = TRttiUtil::CreateObject(DBProviderClassName(type));
    std::unique_ptr<TDBLogonOption> option = CreateDBObject<TDBLogonOption>(type, DBRoles::DBLogonOption);
    FConnection->Close();
    // The settings of the old kind mean nothing to the new provider.
    FConnection->SpecificOptions().Clear();
    FConnection->SetProviderName(DBProviderName(type));
    FProvider = std::move(provider);
    FLogonOption = std::move(option);
    // The form belongs to the old type, and LogonByForm builds a new one on its next pass.
    FLogonForm.reset();
    FDBType = type;
}

bool TDBLogon::LogonByForm()
{
    // The form is shown again each time the user picks another type. FTypeSwitcher lets the owner
    // perform the switch; otherwise SetDBType does it here.
    for (;;) {
        if (!FLogonForm) {
            FLogonForm = CreateDBObject<TLogonFormIntf>(FDBType, DBRoles::LogonForm);
            FLogonForm->SetDBLogonOption(FLogonOption.get());
        }
        FLogonForm->SetConnection(FConnection.get());
        FLogonForm->SetFormUseMode(fumSingleLogon);
        FLogonForm->ShowLogon();
        const QString chosen = FLogonForm->ChosenDBType();
        if (chosen.isEmpty() || NormalizeDBType(chosen) == FDBType)
            return FConnection->Connected();
        if (FTypeSwitcher)
            FTypeSwitcher(chosen);
        else
            SetDBType(chosen);
    }
}

bool TDBLogon::EnsureConnected()
{
    bool connected = false;
    // A type's helper may give a test statement. If it opens, the connection counts as live. Any
    // failure, including a dropped link, counts as not connected.
    const QString testSql = CreateDBObject<TDBHelper>(FDBType, DBRoles::DBHelper)->ConnectionTestSQL();
    if (!testSql.isEmpty()) {
        try {
            TUniQuery query(FConnection.get());
            query.SetSQL(testSql);
            query.Open();
            connected = true;
        } catch (const std::exception&) {
            connected = false;
        }
    } else {
        connected = FConnection->Connected();
    }
    if (!connected) {
        // An open failure is shown, not thrown, and the result still comes from Connected().
        try {
            FConnection->Open();
        } catch (const std::exception& e) {
            ShowMessage(ExceptionMessage(e));
        }
    }
    return FConnection->Connected();
}

void TDBLogon::Disconnect()
{
    FConnection->Close();
}

QString TDBLogon::GetConnectionKey() const
{
    return FLogonOption->GetConnectionKey(*FConnection);
}

void TDBLogon::RememberLogonOf(TDBLogonOption& option, const TUniConnection& connection, const QString& role)
{
    // The key is computed once and used for both the saved settings and the last-logon record.
    const QString key = option.GetConnectionKey(connection);
    try {
        option.SaveToRegistry(key);
        option.WriteLastLogon(key, role);
    } catch (const EInOutError& e) {
        SettingsNotSaved(e.Message());
    }
    TLog::Global().Debug(option.GetDescription());
}

void TDBLogon::RememberLogon(const QString& role)
{
    RememberLogonOf(*FLogonOption, *FConnection, role);
}
