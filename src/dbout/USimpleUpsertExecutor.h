// SPDX-License-Identifier: MIT
#pragma once
// The upsert of kinds without an upsert statement: per row an update with
// literal values, then an insert when the update changed no row. The rows go
// into transactions committed every Interval rows, like the inserts of the
// one-by-one executor: a commit per statement waits for the disk every row.

#include "UDBWriteExecutor.h"
#include "USqlCreator.h"

#include <QStringList>

class TSimpleUpsertExecutor : public TDBWriteExecutor {
public:
    void Prepare() override;
    void Finish() override;
    void PostRow(int row) override;
    void SetValue(int row, int column, const QString& value) override;

private:
    // Filled once per row: a value's text is never searched for placeholders.
    TSqlStatementTemplate FUpdateTemplate;
    TSqlStatementTemplate FInsertTemplate;
    QStringList FLiterals;  // of the current row, by column
};
