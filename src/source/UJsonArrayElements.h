// SPDX-License-Identifier: MIT
#pragma once
// The rows an array member gives its child table, one per element. An object
// element's members are its columns, nested objects flattened as a record's
// are (parent.child, within the levels, a clash taking the counter's name as
// the reader gives it: a.b_001); an array inside an element goes to a child
// table of the element's own; any other element is one column "value".
// The pass that proposes the child tables and the writer that fills them
// both read elements here, so that they agree on the columns; the record
// plan (URecordPlan.h) names their fields.

#include "UJsonTree.h"

#include <QString>
#include <utility>
#include <vector>

struct TJsonElementRow {
    // Name and value; the values belong to the tree the element lies in.
    std::vector<std::pair<QString, const TJsonValue*>> Columns;
    // Member path and array, for the element's own child tables.
    std::vector<std::pair<QString, const TJsonValue*>> Arrays;
};

// The column of an element that is no object.
inline const QString ElementValueColumn = QStringLiteral("value");

// sublevel as for records: 1 keeps nested objects as JSON text.
void FlattenElement(const TJsonValue* element, int sublevel, TJsonElementRow& row);
