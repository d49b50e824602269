// SPDX-License-Identifier: MIT
#include "UUniParam.h"

#include "UException.h"

int TUniParams::IndexOf(const QString& name) const
{
    // -1 when no parameter has the name.
    return FIndex.Find(name);
}

TUniParam* TUniParams::FindParam(const QString& name) const
{
    const int i = IndexOf(name);
    return i < 0 ? nullptr : FItems[i].get();
}

TUniParam& TUniParams::ParamByName(const QString& name) const
{
    if (TUniParam* p = FindParam(name))
        return *p;
    throw Exception(QStringLiteral("Parameter '%1' not found").arg(name));
}

// A new list and index are built from names; a repeated name is skipped, and a parameter that
// already existed is moved over with its value and type. For example old [a, b] with names [b, c]
// keeps b, creates c and drops a. IndexOf still looks in the old index here, which holds because
// FIndex is replaced only at the end.
void TUniParams::Rebuild(const QStringList& names)
{
    std::vector<std::unique_ptr<TUniParam>> items;
    TFoldedIndex index;
    for (const QString& name : names) {
        if (index.Find(name) >= 0)
            continue;
        index.Add(name, int(items.size()));
        const int old = IndexOf(name);
        if (old >= 0)
            items.push_back(std::move(FItems[size_t(old)]));
        else
            items.push_back(std::make_unique<TUniParam>(name));
    }
    // Parameters not moved are destroyed when items replaces FItems.
    FItems = std::move(items);
    FIndex = std::move(index);
}
