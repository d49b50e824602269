// SPDX-License-Identifier: MIT
#pragma once
// The provider "Access": the embedded engine. Database is the file path.
// Its statements speak the Access dialect; the rows of a select over one
// table can be written back.

#include "UUniProvider.h"

class TAccessProvider : public TUniProvider {
public:
    QString Name() const override { return QStringLiteral("Access"); }
    std::unique_ptr<TUniSession> Open(const TUniLogon& logon) const override;
    QString ClientVersion() const override;
    std::vector<TAccessToken> Tokens(const QString& sql) const override;
};
