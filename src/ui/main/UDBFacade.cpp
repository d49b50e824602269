// SPDX-License-Identifier: MIT
#include "UDBFacade.h"

#include "UAppSettings.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UException.h"
#include "ULog.h"
#include "URegistry.h"
#include "UUniConnection.h"

#include <QString>

namespace {

// The registry key and value that keep the kind of the last successful logon across runs.
const QString KKey = QStringLiteral("Software\\Corvella\\Ambertide");
const QString KLastDBType = QStringLiteral("LastDBType");

}  // namespace

// The saved kind is restored at most once per facade, and only while disconnected. A failure to
// restore it is only logged. The kind is saved only after the logon window reports success; a
// failed write is reported, but the logon still counts as done.
bool TDBFacade::Logon()
{
    if (!FKindRestored && !IsConnected()) {
        // Set before reading, so a missing key or a rejected kind is not tried again on later
        // logons.
        FKindRestored = true;
        TRegistry reg;
        const QString last = reg.OpenKeyReadOnly(KKey) ? reg.ReadString(KLastDBType) : QString();
        // A kind this build no longer has leaves the window on the default one.
        try {
            if (!last.isEmpty())
                FFactory.SetDBType(last);
        } catch (const std::exception& e) {
            TLog::Global().Debug(QStringLiteral("The last kind of database is not offered: ") + e.what());
        }
    }
    if (!FFactory.GetLogon().LogonByForm())
        return false;
    try {
        TRegistry reg;
        if (reg.OpenKey(KKey, true))
            reg.WriteString(KLastDBType, FFactory.GetDBType());
    } catch (const EInOutError& e) {
        SettingsNotSaved(e.Message());
    }
    return true;
}

// Reports the real connection state rather than assuming the disconnect worked.
bool TDBFacade::Logoff()
{
    FFactory.GetLogon().Disconnect();
    return !IsConnected();
}

bool TDBFacade::IsConnected() const
{
    return FFactory.Connection().Connected();
}
