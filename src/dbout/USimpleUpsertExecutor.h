// SPDX-License-Identifier: MIT
#pragma once
// The upsert of kinds without an upsert statement: per row an update with
// literal values, then an insert when the update changed no row. The rows go
// into transactions committed every Interval rows, like the inserts of the
// one-by-one executor: a commit per statement waits for the disk every row.
// A member a record lacks is left out of its update (the stored value
// stays) and inserted as NULL.

#include "UDBWriteExecutor.h"
#include "USqlCreator.h"

#include <map>
#include <vector>

class TSimpleUpsertExecutor : public TDBWriteExecutor {
public:
    void Prepare() override;
    void Finish() override;
    void PostRow(int row) override;
    void SetValue(int row, int column, const QString& value) override;
    void SetNull(int row, int column, bool absent) override;
    void NewRow() override;

    // The statements of the last row posted.
    const QString& UpdateSql() const { return FUpdateSql; }
    const QString& InsertSql() const { return FInsertSql; }

private:
    // The update template of a row without the absent columns.
    const TSqlStatementTemplate& UpdateTemplate();

    // Filled in one pass: a value's text is never searched for placeholders.
    TSqlStatementTemplate FUpdateTemplate;
    TSqlStatementTemplate FInsertTemplate;
    QString FUpdateSql;
    QString FInsertSql;
    // The current row: each column's literal, made when its value is set
    // (a value the column refuses is refused there), and the absent ones.
    std::vector<QString> FLiterals;
    std::vector<int> FAbsent;
    std::map<std::vector<int>, TSqlStatementTemplate> FUpdateShapes;  // by the absent columns
};
