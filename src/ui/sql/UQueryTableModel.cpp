// SPDX-License-Identifier: MIT
#include "UQueryTableModel.h"

#include "UException.h"
#include "UFieldTypes.h"
#include "UUniField.h"
#include "UUniQuery.h"

TQueryTableModel::TQueryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TQueryTableModel::Attach(TUniQuery* query, int recordCount)
{
    // The reset tells views to drop all rows and columns before the caches and field lists are
    // replaced.
    beginResetModel();
    FQuery = query;
    FPages.clear();
    FTypes.clear();
    FSizes.clear();
    FLabels.clear();
    FEditable.clear();
    FRecordCount = recordCount;
    FEndRow = -1;
    // The query stands on its first row when attached, so the first page needs no reopen.
    FCursor = 0;
    FReopens = 0;
    for (int i = 0; i < query->FieldCount(); ++i) {
        FTypes.push_back(query->Fields(i).DataType());
        FSizes.push_back(query->Fields(i).Size());
        FLabels.append(query->Fields(i).DisplayLabel());
        FEditable.push_back(query->FieldUpdatable(i));
    }
    // The first page is read at once to learn whether the result ends inside it.
    ReadPages(0, 0);
    // Example: a 100-row result ends in the first page, so the view sees 100 rows; a 1000-row one
    // shows 256 until fetchMore adds more. rowCount ignores this when the count is known.
    FShownRows = FEndRow >= 0 ? FEndRow : static_cast<int>(FPages[0].Rows.size());
    endResetModel();
}

void TQueryTableModel::Detach()
{
    beginResetModel();
    // With no query, rowCount is 0 and RowAt reads nothing; the end row and cursor are reset by
    // the next Attach.
    FQuery = nullptr;
    FPages.clear();
    FTypes.clear();
    FSizes.clear();
    FLabels.clear();
    FEditable.clear();
    FRecordCount = -1;
    FShownRows = 0;
    endResetModel();
}

bool TQueryTableModel::Updatable() const
{
    return FQuery && !FQuery->UpdatingTable().isEmpty();
}

int TQueryTableModel::CachedRows() const
{
    int rows = 0;
    // At most MaxPages pages are kept, so this stays near 64 × 256 = 16384 rows.
    for (const auto& page : FPages)
        rows += static_cast<int>(page.second.Rows.size());
    return rows;
}

void TQueryTableModel::Reopen()
{
    // The count is known already; the query need not count again.
    FQuery->SetQueryRecCount(false);
    // Closing and opening is the only way back for a forward-only query: it starts over on its
    // first row, where the cursor now stands.
    FQuery->Close();
    FQuery->Open();
    FCursor = 0;
    ++FReopens;
}

void TQueryTableModel::NoteEnd()
{
    // Only the first end seen is kept; at the end, the cursor equals the number of rows.
    if (FEndRow < 0)
        FEndRow = FCursor;
}

void TQueryTableModel::ReadPages(int first, int last)
{
    // Example: page 3 starts at row 768; with the cursor at 1000 the query reopens and skips 768
    // rows before reading.
    const int firstRow = first * PageRows;
    // A query closed by Refresh, setData or a failed read is reopened too.
    if (!FQuery->Active() || FCursor > firstRow)
        Reopen();
    while (FCursor < firstRow && !FQuery->Eof()) {
        FQuery->Next();
        ++FCursor;
    }
    for (int p = first; p <= last; ++p) {
        TPage& page = FPages[p];
        // A page read again replaces its old rows instead of adding to them.
        page.Rows.clear();
        page.LastUse = ++FUseClock;
        const int count = FQuery->FieldCount();
        while (static_cast<int>(page.Rows.size()) < PageRows && !FQuery->Eof()) {
            TRow row;
            row.Values.reserve(count);
            for (int i = 0; i < count; ++i)
                row.Values.push_back(FQuery->FieldValue(i));
            // FEditable has one entry per field, so every row keeps a key whenever the query has
            // fields; it is read while the query stands on the row.
            if (!FEditable.empty())
                row.Key = FQuery->RowKey();
            page.Rows.push_back(std::move(row));
            FQuery->Next();
            ++FCursor;
        }
        // After the end no further page is made, so RowAt finds none for rows past it.
        if (FQuery->Eof()) {
            NoteEnd();
            break;
        }
    }
    Evict();
}

void TQueryTableModel::Evict()
{
    // The page with the smallest use stamp goes, one at a time, until no more than MaxPages
    // remain.
    while (static_cast<int>(FPages.size()) > MaxPages) {
        auto oldest = FPages.begin();
        for (auto it = FPages.begin(); it != FPages.end(); ++it)
            if (it->second.LastUse < oldest->second.LastUse)
                oldest = it;
        FPages.erase(oldest);
    }
}

const TQueryTableModel::TRow* TQueryTableModel::RowAt(int row)
{
    // Rows at or past a known end give null without touching the query.
    if (!FQuery || row < 0 || (FEndRow >= 0 && row >= FEndRow))
        return nullptr;
    // Example: row 1000 lies in page 1000 / 256 = 3, at index 1000 − 768 = 232.
    const int p = row / PageRows;
    auto it = FPages.find(p);
    if (it == FPages.end()) {
        // When the query must reopen anyway, up to PagesBack pages before the wanted one are read
        // in the same pass: for page 40 that is pages 8 to 40, for page 10 pages 0 to 10.
        const bool behind = !FQuery->Active() || FCursor > p * PageRows;
        try {
            ReadPages(behind ? std::max(0, p - PagesBack) : p, p);
        } catch (const Exception&) {
            // Reading happens while the grid paints; a row that cannot be read shows empty.
            FQuery->Close();
            // The query is closed so that the next read reopens it.
            return nullptr;
        }
        it = FPages.find(p);
        // The page is absent when the result ended before it.
        if (it == FPages.end())
            return nullptr;
    }
    // A touched page becomes the newest, so pages in use outlive the others in Evict.
    it->second.LastUse = ++FUseClock;
    const auto& rows = it->second.Rows;
    const int index = row - p * PageRows;
    return index < static_cast<int>(rows.size()) ? &rows[index] : nullptr;
}

bool TQueryTableModel::HasRow(int row)
{
    return RowAt(row) != nullptr;
}

QVariant TQueryTableModel::Value(int row, int column)
{
    const TRow* r = RowAt(row);
    // A missing row or a column outside the row gives a null variant.
    return r && column >= 0 && column < static_cast<int>(r->Values.size()) ? r->Values[column] : QVariant();
}

QString TQueryTableModel::Text(int row, int column)
{
    return TUniField::ValueText(Value(row, column), FTypes[column]);
}

void TQueryTableModel::Refresh()
{
    if (!FQuery)
        return;
    // With the cache empty and the query closed, the next read reopens the query and reads current
    // values; the row count stays as it was.
    FPages.clear();
    FQuery->Close();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int TQueryTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !FQuery)
        return 0;
    return FRecordCount >= 0 ? FRecordCount : FShownRows;
}

int TQueryTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(FTypes.size());
}

QVariant TQueryTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Reading a page changes only the cache, not what the model shows.
    auto* self = const_cast<TQueryTableModel*>(this);
    const QVariant value = self->Value(index.row(), index.column());
    // The editor starts from the raw value, not its display text.
    if (role == Qt::EditRole)
        return value;
    // A null binary value falls through to ValueText.
    if (IsBinaryLobType(FTypes[index.column()]) && !value.isNull())
        return QStringLiteral("(BLOB)");
    return TUniField::ValueText(value, FTypes[index.column()]);
}

QVariant TQueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < FLabels.size() ? FLabels[section] : QVariant();
    return section + 1;
}

Qt::ItemFlags TQueryTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() < static_cast<int>(FEditable.size()) && FEditable[index.column()])
        f |= Qt::ItemIsEditable;
    return f;
}

bool TQueryTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const TRow* row = RowAt(index.row());
    if (!row)
        return false;
    const QVariantList key = row->Key;
    // A pending read would hold the change back from other connections until it ends.
    FQuery->Close();
    try {
        // A result of 0 means no row matched the key.
        if (FQuery->UpdateValue(key, index.column(), value) == 0) {
            emit EditRefused(QStringLiteral("The row is no longer in table \"%1\"; nothing was stored.").arg(FQuery->UpdatingTable()));
            return false;
        }
    } catch (const Exception& e) {
        // The database's message goes to the form; the model returns false and its cached value
        // stays.
        emit EditRefused(e.Message());
        return false;
    }
    // What the engine stored (converted, for example) is read back.
    FPages.clear();
    emit dataChanged(index, index);
    return true;
}

bool TQueryTableModel::canFetchMore(const QModelIndex& parent) const
{
    // More rows are offered only without a known count and while the end is unknown or not yet
    // shown.
    return !parent.isValid() && FQuery && FRecordCount < 0 && (FEndRow < 0 || FShownRows < FEndRow);
}

void TQueryTableModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    const int wanted = FShownRows + PageRows;
    // Example: with 256 rows shown this reads row 511, in page 1; a 400-row result ends there, so
    // rows 256 to 399 are added and fetching stops.
    RowAt(wanted - 1);
    const int now = FEndRow >= 0 ? std::min(FEndRow, wanted) : wanted;
    // When the end fell exactly on the rows already shown, nothing is added and canFetchMore turns
    // false.
    if (now <= FShownRows)
        return;
    beginInsertRows(QModelIndex(), FShownRows, now - 1);
    FShownRows = now;
    endInsertRows();
}
