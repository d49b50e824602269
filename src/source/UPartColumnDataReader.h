// SPDX-License-Identifier: MIT
#pragma once
// The column filter: output column i is the inner column named by entry i of
// an index list ("-1" gives an empty column). The list belongs to the source
// options; the filter looks at it on every access, so it follows their
// changes, and reads an entry's number again only when its text changed.

#include "UFilterDataReader.h"

#include <QStringList>
#include <memory>
#include <vector>

class TPartColumnDataReader : public TFilterDataReader {
    AMBERTIDE_CLASS(TPartColumnDataReader)
public:
    TPartColumnDataReader(TDataReader* inner, const QStringList* columnIndexes)
        : TFilterDataReader(inner), FColumnIndexes(columnIndexes) {}

    QString ColumnName(int index) const override;
    QString ColumnValue(int index) const override;
    QString FilteredValue(int index) const override;
    bool ColumnUtf8(int index, TUtf8Text& text) const override;
    bool FilteredUtf8(int index, TUtf8Text& text) const override;
    QStringList KeptValues(const std::string& record) const override;
    int ColumnCount() const override { return static_cast<int>(FColumnIndexes->size()); }

    const QStringList& ColumnIndexes() const { return *FColumnIndexes; }
    // The inner column of output column index; -1 for an empty column.
    int InnerIndex(int index) const;

private:
    const QStringList* FColumnIndexes;  // not owned
    // Each entry as last read, and its number. Holding the text shares it, so
    // a change to the list's entry gives that entry a text of its own.
    struct TReadEntry {
        QString Text;
        int Inner = -1;
    };
    mutable std::vector<TReadEntry> FReadEntries;
};

// Holds the column filter of one source options object.
class TPartColumnDataReaderAdapter {
public:
    // Frees the filter it holds and builds a new one over inner and the list.
    TDataReader* Wrap(TDataReader* inner, const QStringList* columnIndexes);
    TPartColumnDataReader* Reader() const { return FReader.get(); }

private:
    std::unique_ptr<TPartColumnDataReader> FReader;
};
