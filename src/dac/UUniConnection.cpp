// SPDX-License-Identifier: MIT
#include "UUniConnection.h"

#include "UException.h"
#include "UUniParam.h"
#include "UUniProviders.h"

TUniConnection::TUniConnection() = default;

TUniConnection::~TUniConnection()
{
    // Destroying the connection releases its session, so a provider session never outlives the
    // connection that owns it.
    Close();
}

bool TUniConnection::UseUnicode() const
{
    return StrToBoolDef(SpecificOption(QStringLiteral("UseUnicode")), false);
}

void TUniConnection::Open()
{
    // A live session makes Open do nothing; a session the server ended still fails Connected and
    // is replaced below.
    if (Connected())
        return;
    // Dropping the old session first means that if the provider's Open throws, the connection
    // holds no session rather than the broken one.
    FSession.reset();
    TUniLogon logon;
    logon.Server = FServer;
    logon.Port = FPort;
    logon.Database = FDatabase;
    logon.Username = FUsername;
    logon.Password = FPassword;
    // The logon copies the fields as they are now; setters called later take effect only at the
    // next Open.
    logon.SpecificOptions = FSpecificOptions;
    FSession = TUniProviders::Get(FProviderName).Open(logon);
}

void TUniConnection::Close()
{
    FSession.reset();
}

bool TUniConnection::Connected() const
{
    // A session the server ended counts as disconnected even while it is still held.
    return FSession && !FSession->Broken();
}

bool TUniConnection::ReadOnly() const
{
    return FSession && FSession->ReadOnly();
}

TAccessDatabase* TUniConnection::Engine() const
{
    return FSession ? FSession->AccessEngine() : nullptr;
}

TPgDatabase* TUniConnection::PgSession() const
{
    return FSession ? FSession->PgSession() : nullptr;
}

namespace {
// Methods that need the server raise this fixed message when closed, while InTransaction, ReadOnly
// and Connected simply answer false.
TUniSession& Need(const std::unique_ptr<TUniSession>& session)
{
    if (!session)
        throw Exception(QStringLiteral("The connection is closed."));
    return *session;
}
}  // namespace

QString TUniConnection::ServerVersion() const
{
    return Need(FSession).ServerVersion();
}

QString TUniConnection::ClientVersion() const
{
    // It asks the provider, not the session, so it works while the connection is closed.
    return TUniProviders::Get(FProviderName).ClientVersion();
}

void TUniConnection::StartTransaction()
{
    Need(FSession).StartTransaction();
}

void TUniConnection::Commit()
{
    Need(FSession).Commit();
}

void TUniConnection::Rollback()
{
    Need(FSession).Rollback();
}

bool TUniConnection::InTransaction() const
{
    return FSession && FSession->InTransaction();
}

qint64 TUniConnection::LastInsertId() const
{
    return Need(FSession).LastInsertId();
}

void TUniConnection::Savepoint(const QString& name)
{
    Need(FSession).Savepoint(name);
}

void TUniConnection::RollbackTo(const QString& name)
{
    Need(FSession).RollbackTo(name);
}

void TUniConnection::Release(const QString& name)
{
    Need(FSession).Release(name);
}

int TUniConnection::ExecSQL(const QString& sql)
{
    return Need(FSession).ExecSQL(sql);
}
