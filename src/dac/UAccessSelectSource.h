// SPDX-License-Identifier: MIT
#pragma once
// Which table a select reads its rows from, when it reads them from exactly
// one: "select [top n] <list> from <table> [[as] alias] [where ...] [order by ...]".
// A join, a second table, a grouping, a union, a subquery in the from clause
// or a distinct result has no single source: its rows are not rows of a table.

#include <QString>

struct TAccessSelectSource {
    QString Table;        // the bare table name; empty when there is no single source
    int FromOffset = -1;  // where the top-level "from" starts in the text
};

TAccessSelectSource SingleTableSource(const QString& accessSql);
