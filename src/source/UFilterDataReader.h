// SPDX-License-Identifier: MIT
#pragma once
// A reader that passes everything to an inner reader it does not own. Open,
// Reopen and OpenFirst all reach the inner reader's Open, so a filter always
// sees every row of the source.

#include "UDataReader.h"

// Each override shown passes its call and arguments to FInner unchanged, so a subclass overrides
// only what it alters; FInner is dereferenced without a check and must outlive the filter.
class TFilterDataReader : public TDataReader {
    AMBERTIDE_CLASS(TFilterDataReader)
public:
    // The inner reader is neither copied nor deleted here, and a null pointer is not caught until
    // the first forwarded call.
    explicit TFilterDataReader(TDataReader* inner) : FInner(inner) {}

    TDataReader* Inner() const { return FInner; }

    int RowIndex() const override { return FInner->RowIndex(); }
    void AppendPositionText(QString& text) const override { FInner->AppendPositionText(text); }
    bool HasColumnNames() const override { return FInner->HasColumnNames(); }
    QString DebugText() const override { return FInner->DebugText(); }
    void Open() override { FInner->Open(); }
    void Close() override { FInner->Close(); }
    // Positions are the inner reader's own: GotoIndex and RowIndex both go to FInner, so an index
    // means the same row in the filter and the source.
    void GotoIndex(int index) override { FInner->GotoIndex(index); }
    bool HasNext() override { return FInner->HasNext(); }
    void Next() override { FInner->Next(); }
    QString ColumnName(int index) const override { return FInner->ColumnName(index); }
    QString ColumnValue(int index) const override { return FInner->ColumnValue(index); }
    QString FilteredValue(int index) const override { return FInner->FilteredValue(index); }
    bool ColumnUtf8(int index, TUtf8Text& text) const override { return FInner->ColumnUtf8(index, text); }
    bool FilteredUtf8(int index, TUtf8Text& text) const override { return FInner->FilteredUtf8(index, text); }
    bool KeepRecord(std::string& record) const override { return FInner->KeepRecord(record); }
    QByteArrayView KeptBytes() const override { return FInner->KeptBytes(); }
    QStringList KeptValues(const std::string& record) const override { return FInner->KeptValues(record); }
    // RowCount, RowCountUnknown and ReadFraction report the inner reader's figures, so rows that a
    // subclass drops are still counted unless the subclass overrides these too.
    int RowCount() const override { return FInner->RowCount(); }
    int ColumnCount() const override { return FInner->ColumnCount(); }
    bool RowCountUnknown() const override { return FInner->RowCountUnknown(); }
    double ReadFraction() const override { return FInner->ReadFraction(); }
    QString SourceText() const override { return FInner->SourceText(); }
    QString BadFileName() const override { return FInner->BadFileName(); }
    QStringList ReadNotes() const override { return FInner->ReadNotes(); }
    int ArrayCount() const override { return FInner->ArrayCount(); }
    QString ArrayPath(int index) const override { return FInner->ArrayPath(index); }
    const TJsonValue* ArrayValue(int index) const override { return FInner->ArrayValue(index); }

protected:
    // Protected, so subclasses can reach the inner reader without going through Inner().
    TDataReader* FInner;  // not owned
};
