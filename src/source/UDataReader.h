// SPDX-License-Identifier: MIT
#pragma once
// The row and column contract of every source. Callers see a table with a
// fixed list of named columns and a cursor over its rows; a value is text, or
// no value: null, or absent from the record (see ColumnUtf8). Column
// indexes are 0-based, row numbers 1-based.

#include "UObject.h"
#include "UUtf8Text.h"

#include <QString>
#include <QStringList>
#include <string>

class TJsonValue;

class TDataReader : public TObject {
    AMBERTIDE_CLASS(TDataReader)
public:
    TDataReader() = default;
    ~TDataReader() override = default;
    TDataReader(const TDataReader&) = delete;
    TDataReader& operator=(const TDataReader&) = delete;

    // 1-based number of the current row.
    virtual int RowIndex() const { return FRowIndex; }
    // Names the current row in error messages: " Row " + RowIndex.
    QString PositionText() const;
    // Appends PositionText to text, in text's own buffer when it has room.
    virtual void AppendPositionText(QString& text) const;
    // Whether ColumnName gives names taken from the source.
    virtual bool HasColumnNames() const { return FHasColumnNames; }
    virtual QString DebugText() const;

    // Afterwards RowCount, ColumnCount and the column names are valid.
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Reopen() { Open(); }
    // Opens for a sample of at most count rows; a reader may prepare only those.
    virtual void OpenFirst(int count) { Open(); }
    // Makes row index (1-based) the current row.
    virtual void GotoIndex(int index) = 0;
    virtual bool HasNext() = 0;
    virtual void Next() = 0;

    virtual QString ColumnName(int index) const = 0;
    virtual QString ColumnValue(int index) const = 0;
    // The value handed to the writer.
    virtual QString FilteredValue(int index) const { return ColumnValue(index); }
    // ColumnValue and FilteredValue as UTF-8 bytes, when the reader holds the
    // value so (valid until the reader moves on); false to ask for the text.
    // A value that is no text comes back true with text.State Null or
    // Absent (ColumnValue gives its cell text: "null", or ""); a reader that
    // cannot tell gives every value as text.
    virtual bool ColumnUtf8(int index, TUtf8Text& text) const { return false; }
    virtual bool FilteredUtf8(int index, TUtf8Text& text) const { return ColumnUtf8(index, text); }
    // The current row as bytes into record, from which KeptValues gives its
    // ColumnValue of every column again once the reader has moved on: what a
    // row stored later needs for its error report costs a copy of its bytes.
    // False when the reader cannot (the caller then copies the values).
    virtual bool KeepRecord(std::string& record) const { return false; }
    // The bytes KeepRecord copies, while the row is current.
    virtual QByteArrayView KeptBytes() const { return {}; }
    virtual QStringList KeptValues(const std::string& record) const { return {}; }
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    // When true the engine reads until HasNext is false instead of RowCount
    // rows, and RowCount may cost a pass over the source.
    virtual bool RowCountUnknown() const { return false; }
    // The share of the source read so far (0 to 1), for a progress estimate
    // while the row count is unknown; -1 when there is none.
    virtual double ReadFraction() const { return -1; }
    // One line describing the source for status displays.
    virtual QString SourceText() const = 0;
    // The file that collects the rejected records of this source.
    virtual QString BadFileName() const = 0;
    // Lines for the run's log about source data that reached no column since
    // Open, such as members that are not columns; none for most readers.
    virtual QStringList ReadNotes() const { return {}; }
    // Arrays that go to child tables: the member paths met since Open (as
    // columns are named), and the current row's array at a path's index
    // (nullptr when the row lacks it; a null where it holds null), valid
    // until the cursor moves. Readers of other sources have none.
    virtual int ArrayCount() const { return 0; }
    virtual QString ArrayPath(int index) const { return QString(); }
    virtual const TJsonValue* ArrayValue(int index) const { return nullptr; }

    void SetHasColumnNames(bool value) { FHasColumnNames = value; }

protected:
    bool FHasColumnNames = false;
    int FRowIndex = 0;
};

// Raised for a column index outside the reader's columns.
[[noreturn]] void RaiseColumnIndexError(int index);

// The values of up to maxRows rows of an open reader, from its current row
// on. Next is called between rows, not after the last: that would read a row
// nobody asked for.
QList<QStringList> ReadFirstRows(TDataReader& reader, int maxRows);
