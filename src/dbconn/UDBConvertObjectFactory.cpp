// SPDX-License-Identifier: MIT
#include "UDBConvertObjectFactory.h"

#include "UDBTypeNames.h"
#include "UException.h"
#include "URttiUtil.h"
#include "UUniConnection.h"

QString TDBConvertObjectFactory::ConnectionType() const
{
    // This raises before any class lookup. The type is normalised from the provider name, so it
    // matches the names DBClassName is keyed by.
    if (!FConnection)
        throw Exception(QStringLiteral("TDBConvertObjectFactory has no connection."));
    return NormalizeDBType(FConnection->ProviderName());
}

std::unique_ptr<TObject> TDBConvertObjectFactory::CreateWriter() const
{
    // Only objects that implement TConnectionUser receive the connection; others come back as
    // created. Ownership passes to the caller.
    auto writer = TRttiUtil::CreateObject(DBClassName(ConnectionType(), DBRoles::Writer));
    if (auto* user = dynamic_cast<TConnectionUser*>(writer.get()))
        user->SetConnection(FConnection);
    return writer;
}

std::unique_ptr<TObject> TDBConvertObjectFactory::CreateDateFormatParser(const QString& dbType) const
{
    return TRttiUtil::CreateObject(DBClassName(dbType, DBRoles::DateFormatParser));
}

std::unique_ptr<TObject> TDBConvertObjectFactory::CreateReader() const
{
    // Unlike the writer, a reader is not handed the connection.
    return TRttiUtil::CreateObject(DBClassName(ConnectionType(), DBRoles::Reader));
}

void TDBConvertObjectFactory::RaiseCastError(const QString& expected, const QString& real)
{
    TRttiUtil::RaiseCastError(expected, real);
}
