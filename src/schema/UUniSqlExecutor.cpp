// SPDX-License-Identifier: MIT
#include "UUniSqlExecutor.h"

#include "ULog.h"
#include "UUniConnection.h"
#include "UUniScript.h"

TUniSqlExecutor::TUniSqlExecutor(TUniConnection* connection)
    : FScript(std::make_unique<TUniScript>(connection)), FConnection(connection)
{
    // The handler clears FSuccess and then throws, which ends the script from inside Execute. The
    // statements that already ran are not undone.
    FScript->SetOnError([this](const Exception& error, const QString&, TErrorAction&) {
        FSuccess = false;
        throw Exception(error.Message());
    });
}

TUniSqlExecutor::~TUniSqlExecutor() = default;

bool TUniSqlExecutor::ExecSql(const QString& sql)
{
    TLog::Global().Debug(sql);
    // FSuccess is reset on every call, so a failure in an earlier call cannot mark this one as
    // failed.
    FSuccess = true;
    // The connection is set again on each run, before the SQL, so the script always uses
    // FConnection.
    FScript->SetConnection(FConnection);
    FScript->SetSQL(sql);
    FScript->Execute();
    // The DBF provider sees new tables only after it reconnects.
    if (FSuccess && FConnection && FConnection->ProviderName().compare(QLatin1String("DBF"), Qt::CaseInsensitive) == 0) {
        FConnection->Close();
        FConnection->Open();
    }
    return FSuccess;
}
