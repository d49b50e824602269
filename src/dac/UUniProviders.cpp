// SPDX-License-Identifier: MIT
#include "UUniProviders.h"

#include "UAccessProvider.h"
#include "UException.h"
#include "UFoldedIndex.h"
#include "UPgProvider.h"

namespace {

std::vector<std::unique_ptr<TUniProvider>>& Registry()
{
    // Built once, on first use, with Access first and PostgreSQL second; Register appends after
    // them.
    static std::vector<std::unique_ptr<TUniProvider>> providers = [] {
        std::vector<std::unique_ptr<TUniProvider>> list;
        list.push_back(std::make_unique<TAccessProvider>());
        list.push_back(std::make_unique<TPgProvider>());
        return list;
    }();
    return providers;
}

}  // namespace

const TUniProvider* TUniProviders::Find(const QString& name)
{
    // A case-insensitive linear search in which the first match wins, so a registered provider
    // named like an earlier one is never found.
    for (const auto& p : Registry())
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

const TUniProvider& TUniProviders::Get(const QString& name)
{
    if (const TUniProvider* p = Find(name))
        return *p;
    // The message lists every provider name, each in quotes: names A and B give "A", "B".
    throw Exception(QStringLiteral("Provider \"%1\" is not supported; the providers are %2.")
                        .arg(name, QLatin1Char('"') + Names().join(QStringLiteral("\", \"")) + QLatin1Char('"')));
}

void TUniProviders::Register(std::unique_ptr<TUniProvider> provider)
{
    Registry().push_back(std::move(provider));
}

QStringList TUniProviders::Names()
{
    QStringList names;
    for (const auto& p : Registry())
        names.append(p->Name());
    return names;
}

std::vector<TAccessToken> SqlTokens(const QString& providerName, const QString& sql)
{
    const TUniProvider* provider = TUniProviders::Find(providerName);
    // A name no provider has, an empty one included, falls back to the Access tokenizer.
    return provider ? provider->Tokens(sql) : TokenizeAccessSql(sql, true);
}

QStringList SqlParamNames(const QString& providerName, const QString& sql)
{
    QStringList names;
    TFoldedIndex seen;
    // Only parameter tokens are kept; a name seen before is skipped, so the list keeps the order
    // and the spelling of first appearance.
    for (const auto& t : SqlTokens(providerName, sql))
        if (t.Kind == TAccessToken::Param && seen.Find(t.Value) < 0) {
            seen.Add(t.Value, int(names.size()));
            names.append(t.Value);
        }
    return names;
}
