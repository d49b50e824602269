// SPDX-License-Identifier: MIT
#pragma once
// The row filter: row FirstRow of the inner reader becomes row 1, and at most
// MaxRows rows are passed on. It relies on the engine starting with
// GotoIndex(1) and stopping once RowIndex exceeds RowCount, or, while the
// inner reader's count is unknown, once HasNext is false.

#include "UFilterDataReader.h"

class TPartRowDataReader : public TFilterDataReader {
    AMBERTIDE_CLASS(TPartRowDataReader)
public:
    TPartRowDataReader(TDataReader* inner, int firstRow, int maxRows)
        : TFilterDataReader(inner), FFirstRow(firstRow), FMaxRows(maxRows) {}

    int RowIndex() const override;
    void GotoIndex(int index) override;
    int RowCount() const override;
    // Also false outside rows 1 to RowCount: a filter that passes on no rows
    // must not fall through to the inner reader's rows.
    bool HasNext() override;
    // The share of the window read: of its MaxRows rows, or of the inner
    // reader's bytes from the first row on, whichever is further.
    double ReadFraction() const override;

    int FirstRow() const { return FFirstRow; }
    int MaxRows() const { return FMaxRows; }

private:
    int FFirstRow;
    int FMaxRows;
    double FStartFraction = 0;  // the inner reader's at the first row
};
