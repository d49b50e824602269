// SPDX-License-Identifier: MIT
#pragma once
// Field kind -> column type text of a new table, from the table of the
// database kind's descriptor. Keys are field kind names in lower case
// without "ft" ("widestring").

#include "UStringList.h"

#include <QString>

class TFieldKindTypeMap {
public:
    // Selects the table of the kind (letter case ignored); an unknown kind
    // selects none, and MapType then answers "".
    void SetDBType(const QString& dbKind);
    // "ftWideString" -> the type text; a plain string kind takes the user-wide
    // default field type when one is set; a kind the table lacks takes "unknown".
    QString MapType(const QString& kindName) const;

    const TStringList* SelectedTable() const { return FSelected ? &FTable : nullptr; }

private:
    // A copy: a kind registered later may move the registry's descriptors.
    TStringList FTable;
    bool FSelected = false;
};
