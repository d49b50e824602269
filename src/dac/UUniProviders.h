// SPDX-License-Identifier: MIT
#pragma once
// The providers by name: "Access" (the embedded engine) and "PostgreSQL".

#include "UUniProvider.h"

class TUniProviders {
public:
    // nullptr for a name no provider has (names compare without letter case).
    static const TUniProvider* Find(const QString& name);
    // Raises "Provider "<name>" is not supported" when absent.
    static const TUniProvider& Get(const QString& name);
    static void Register(std::unique_ptr<TUniProvider> provider);
    static QStringList Names();
};

// The tokens of a text in the SQL of the named provider (the Access dialect
// for a name no provider has).
std::vector<TAccessToken> SqlTokens(const QString& providerName, const QString& sql);
// The distinct ":name" parameters of a text in order of first appearance.
QStringList SqlParamNames(const QString& providerName, const QString& sql);
