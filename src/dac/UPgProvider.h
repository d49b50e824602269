// SPDX-License-Identifier: MIT
#pragma once
// The provider "PostgreSQL" over libpq. Server, Port, Database, Username and
// Password of the connection are the logon fields; the specific option
// "ConnectionURI" is a libpq URI (or key=value text) that they complete.
// Statements are the server's own SQL with ":name" parameters, prepared on
// the server once and run as often as asked.

#include "UUniProvider.h"

// The tokens of PostgreSQL text: '' and E'' strings and $tag$ bodies are
// strings, "names" are names, -- and nested /* */ are comments, ":name" is a
// parameter (not the "::" of a cast), "::" is one symbol.
std::vector<TAccessToken> TokenizePgSql(const QString& sql);

class TPgProvider : public TUniProvider {
public:
    QString Name() const override { return QStringLiteral("PostgreSQL"); }
    std::unique_ptr<TUniSession> Open(const TUniLogon& logon) const override;
    QString ClientVersion() const override;
    std::vector<TAccessToken> Tokens(const QString& sql) const override { return TokenizePgSql(sql); }
};
