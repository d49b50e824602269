#include "UDBFacade.h"

#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UUniConnection.h"

bool TDBFacade::Logon()
{
    return FFactory.GetLogon().LogonByForm();
}

bool TDBFacade::Logoff()
{
    FFactory.GetLogon().Disconnect();
    return !IsConnected();
}

bool TDBFacade::IsConnected() const
{
    return FFactory.Connection().Connected();
}
