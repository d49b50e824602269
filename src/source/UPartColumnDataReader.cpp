// SPDX-License-Identifier: MIT
#include "UPartColumnDataReader.h"

#include "UException.h"

// Maps output column index to an inner column by reading entry index of the list as an integer.
// The number is cached per entry in FReadEntries, so an entry's text is parsed again only when it
// changed.
int TPartColumnDataReader::InnerIndex(int index) const
{
    if (index < 0 || index >= FColumnIndexes->size())
        RaiseColumnIndexError(index);
    const QString& entry = FColumnIndexes->at(index);
    // FReadEntries grows on demand to cover index, so a list that gained entries since the last
    // call is handled; new slots start with a null Text.
    if (FReadEntries.size() <= size_t(index))
        FReadEntries.resize(size_t(index) + 1);
    TReadEntry& read = FReadEntries[size_t(index)];
    // A null Text means the slot was never read; a different data pointer means the list's entry
    // now holds another text, so it is parsed again. With entry " 2 ", trimmed() gives "2" and
    // Inner becomes 2.
    if (read.Text.isNull() || read.Text.constData() != entry.constData()) {
        bool ok = false;
        const int number = entry.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(entry));
        read = {entry, number};
    }
    const int inner = read.Inner;
    // An index past the inner columns would read outside the row; refuse it
    // with the position instead.
    if (inner < -1 || inner >= FInner->ColumnCount())
        RaiseColumnIndexError(inner);
    return inner;
}

QString TPartColumnDataReader::ColumnName(int index) const
{
    const int inner = InnerIndex(index);
    // For -1, an empty column, the name and the values are empty strings.
    return inner < 0 ? QString() : FInner->ColumnName(inner);
}

QString TPartColumnDataReader::ColumnValue(int index) const
{
    const int inner = InnerIndex(index);
    return inner < 0 ? QString() : FInner->ColumnValue(inner);
}

QString TPartColumnDataReader::FilteredValue(int index) const
{
    const int inner = InnerIndex(index);
    return inner < 0 ? QString() : FInner->FilteredValue(inner);
}

namespace {

// A column the source does not have is in no record.
bool AbsentColumn(TUtf8Text& text)
{
    text = TUtf8Text();
    text.State = TCellState::Absent;
    return true;
}

}  // namespace

bool TPartColumnDataReader::ColumnUtf8(int index, TUtf8Text& text) const
{
    const int inner = InnerIndex(index);
    // An empty column reports its cell as Absent and still returns true.
    return inner < 0 ? AbsentColumn(text) : FInner->ColumnUtf8(inner, text);
}

bool TPartColumnDataReader::FilteredUtf8(int index, TUtf8Text& text) const
{
    const int inner = InnerIndex(index);
    return inner < 0 ? AbsentColumn(text) : FInner->FilteredUtf8(inner, text);
}

QStringList TPartColumnDataReader::KeptValues(const std::string& record) const
{
    const QStringList inner = FInner->KeptValues(record);
    QStringList values;
    values.reserve(FColumnIndexes->size());
    for (int c = 0, n = ColumnCount(); c < n; ++c) {
        const int index = InnerIndex(c);
        // inner.value gives an empty string for an index past the inner record's list.
        values << (index < 0 ? QString() : inner.value(index));
    }
    return values;
}

TDataReader* TPartColumnDataReaderAdapter::Wrap(TDataReader* inner, const QStringList* columnIndexes)
{
    // The old filter is freed before the new one is built, so the adapter never holds two.
    FReader.reset();
    FReader = std::make_unique<TPartColumnDataReader>(inner, columnIndexes);
    return FReader.get();
}
