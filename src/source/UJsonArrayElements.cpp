// SPDX-License-Identifier: MIT
#include "UJsonArrayElements.h"

namespace {

QString Joined(const QString& prefix, QStringView name)
{
    return prefix.isEmpty() ? name.toString() : prefix + QLatin1Char('.') + name.toString();
}

void FlattenMembers(const TJsonValue* object, const QString& prefix, int budget, TJsonElementRow& row)
{
    const auto* members = static_cast<const TJsonObject*>(object);
    for (int m = 0, n = members->ElementCount(); m < n; ++m) {
        const TJsonValue* member = members->GetElement(m);
        const TJsonValueKind kind = member->ValueKind();
        QString name = Joined(prefix, members->NameView(m));
        if (kind == TJsonValueKind::Array)
            row.Arrays.emplace_back(std::move(name), member);
        else if (kind == TJsonValueKind::Object && budget >= 2)
            FlattenMembers(member, name, budget - 1, row);
        else
            row.Columns.emplace_back(std::move(name), member);
    }
}

}  // namespace

void FlattenElement(const TJsonValue* element, int sublevel, TJsonElementRow& row)
{
    row.Columns.clear();
    row.Arrays.clear();
    if (KindOf(element) == TJsonValueKind::Object)
        FlattenMembers(element, QString(), sublevel, row);
    else
        row.Columns.emplace_back(ElementValueColumn, element);
}
