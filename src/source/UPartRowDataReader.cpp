// SPDX-License-Identifier: MIT
#include "UPartRowDataReader.h"

#include <algorithm>
#include <limits>

namespace {

// Row numbers stay 32-bit; out-of-range sums are clamped rather than wrapped.
int ClampToInt(qint64 value)
{
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

int TPartRowDataReader::RowIndex() const
{
    return ClampToInt(qint64(FInner->RowIndex()) - FFirstRow + 1);
}

void TPartRowDataReader::GotoIndex(int index)
{
    FInner->GotoIndex(ClampToInt(qint64(index) + FFirstRow - 1));
    if (index == 1)
        FStartFraction = std::max(FInner->ReadFraction(), 0.0);
}

int TPartRowDataReader::RowCount() const
{
    qint64 count = qint64(FInner->RowCount()) + 1 - FFirstRow;
    count = std::min<qint64>(count, FMaxRows);
    return ClampToInt(std::max<qint64>(count, 0));
}

bool TPartRowDataReader::HasNext()
{
    const int index = RowIndex();
    // An unknown count is not asked for: the inner reader's end ends the window.
    const int last = FInner->RowCountUnknown() ? FMaxRows : RowCount();
    return index >= 1 && index <= last && FInner->HasNext();
}

double TPartRowDataReader::ReadFraction() const
{
    const double inner = FInner->ReadFraction();
    const double bytes = inner < 0 || FStartFraction >= 1 ? -1 : (inner - FStartFraction) / (1 - FStartFraction);
    const double rows = FMaxRows > 0 ? double(RowIndex() - 1) / FMaxRows : -1;
    return std::clamp(std::max(bytes, rows), -1.0, 1.0);
}
