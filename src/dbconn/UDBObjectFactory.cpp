// SPDX-License-Identifier: MIT
#include "UDBObjectFactory.h"

#include "UDBDictionary.h"
#include "UDBHelper.h"
#include "UDBLogon.h"
#include "UDBTypeNames.h"
#include "URttiUtil.h"
#include "UUniConnection.h"
#include "UUniSqlExecutor.h"

TDBObjectFactory::TDBObjectFactory(const QString& dbType) : FDBType(dbType)
{
    // The logon is created first because the dictionary and the executor are bound to its
    // connection.
    FLogon = std::make_unique<TDBLogon>(dbType);
    // Routes a type change chosen in the logon window to the factory, so the dictionary and
    // executor follow the logon's new type.
    FLogon->SetTypeSwitcher([this](const QString& type) { SetDBType(type); });
    // The dictionary class is picked by the connection's provider name, which the logon set from
    // the type.
    FDictionary = CreateDBObject<TDBDictionary>(FLogon->Connection().ProviderName(), DBRoles::DBDictionary);
    FDictionary->SetConnection(&FLogon->Connection());
    FSqlExecutor = std::make_unique<TUniSqlExecutor>(&FLogon->Connection());
}

void TDBObjectFactory::SetDBType(const QString& dbType)
{
    // Both sides are normalised, since FDBType still holds the unnormalised name given to the
    // constructor until the first switch.
    const QString type = NormalizeDBType(dbType);
    if (type == NormalizeDBType(FDBType))
        return;
    // The new dictionary is built before the logon changes type, so the logon is switched only
    // once a dictionary of that type exists.
    std::unique_ptr<TDBDictionary> dictionary = CreateDBObject<TDBDictionary>(type, DBRoles::DBDictionary);
    FLogon->SetDBType(type);
    dictionary->SetConnection(&FLogon->Connection());
    FDictionary = std::move(dictionary);
    // The executor is rebuilt on the logon's connection after the switch. FDBType is updated last
    // and holds the normalised name.
    FSqlExecutor = std::make_unique<TUniSqlExecutor>(&FLogon->Connection());
    FDBType = type;
}

// Defined here, where the owned types are complete, as the unique_ptr members require.
TDBObjectFactory::~TDBObjectFactory() = default;

TUniConnection& TDBObjectFactory::Connection() const
{
    return FLogon->Connection();
}

std::unique_ptr<TDBHelper> TDBObjectFactory::CreateDBHelper(const QString& dbType)
{
    return CreateDBObject<TDBHelper>(dbType, DBRoles::DBHelper);
}

std::unique_ptr<TObject> TDBObjectFactory::CreateTableCreator(const QString& dbType)
{
    // The class is created by the name DBClassName gives for the type and role, so only a
    // registered class can be built.
    return TRttiUtil::CreateObject(DBClassName(dbType, DBRoles::TableCreator));
}
