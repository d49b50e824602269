// SPDX-License-Identifier: MIT
#include "UJsonArrayElements.h"

#include "UStringList.h"

#include <QSet>

namespace {

QString Joined(const QString& prefix, QStringView name)
{
    return prefix.isEmpty() ? name.toString() : prefix + QLatin1Char('.') + name.toString();
}

// Whether a nested object was flattened into row.
bool FlattenMembers(const TJsonValue* object, const QString& prefix, int budget, TJsonElementRow& row)
{
    bool flattened = false;
    const auto* members = static_cast<const TJsonObject*>(object);
    for (int m = 0, n = members->ElementCount(); m < n; ++m) {
        const TJsonValue* member = members->GetElement(m);
        const TJsonValueKind kind = member->ValueKind();
        QString name = Joined(prefix, members->NameView(m));
        if (kind == TJsonValueKind::Array) {
            row.Arrays.emplace_back(std::move(name), member);
        } else if (kind == TJsonValueKind::Object && budget >= 2) {
            FlattenMembers(member, name, budget - 1, row);
            flattened = true;
        } else {
            row.Columns.emplace_back(std::move(name), member);
        }
    }
    return flattened;
}

// A member "a.b" and the member b of a member a, flattened, are two columns:
// the second takes the counter's name, a.b_001, as the records' reader names it.
void SeparateClashes(TJsonElementRow& row)
{
    QSet<QString> taken;
    for (auto& [name, value] : row.Columns) {
        const int limit = int(name.size()) + 4;
        while (taken.contains(name))
            name = NameWithCounter(name, limit);
        taken.insert(name);
    }
}

}  // namespace

void FlattenElement(const TJsonValue* element, int sublevel, TJsonElementRow& row)
{
    row.Columns.clear();
    row.Arrays.clear();
    if (KindOf(element) != TJsonValueKind::Object)
        row.Columns.emplace_back(ElementValueColumn, element);
    else if (FlattenMembers(element, QString(), sublevel, row))
        SeparateClashes(row);
}
