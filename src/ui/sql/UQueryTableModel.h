// SPDX-License-Identifier: MIT
#pragma once
// The rows of an open forward-only query as a table model that reads them as
// the view asks for them. Rows are read in pages and only the pages used last
// are kept, so a million-row result costs the memory of a few thousand rows.
// A page behind the query's position is read again by reopening the query and
// skipping to it. With a known record count the view sees every row at once;
// without one the rows grow as the view scrolls to the end (fetchMore).
//
// A result that the query can write back (a select over one table) is editable
// in the fields of that table: a new value goes to the database at once.

#include "UFieldType.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <map>
#include <vector>

class TUniQuery;

class TQueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageRows = 256;
    static constexpr int MaxPages = 64;
    // How many pages before a wanted one are read along when the query is
    // reopened, so that scrolling back does not reopen it for every page.
    static constexpr int PagesBack = MaxPages / 2;

    explicit TQueryTableModel(QObject* parent = nullptr);

    // Shows the rows of the open query (not owned), which stands on its first
    // row; recordCount < 0 when the number of rows is not known.
    void Attach(TUniQuery* query, int recordCount);
    // Forgets the query (before it runs another statement).
    void Detach();
    TUniQuery* Query() const { return FQuery; }
    // Whether the result's rows can be written back.
    bool Updatable() const;
    // How many times the query was opened again (for the benchmark and tests).
    int Reopens() const { return FReopens; }
    int CachedRows() const;

    // Whether the row exists, reading up to it when needed.
    bool HasRow(int row);
    QVariant Value(int row, int column);
    // The value as text, as copying writes it.
    QString Text(int row, int column);
    TFieldType FieldType(int column) const { return FTypes[column]; }
    QString FieldLabel(int column) const { return FLabels[column]; }
    // The length of a text field, 0 for other kinds.
    int FieldSize(int column) const { return FSizes[column]; }
    // Reads the rows anew from the database.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // The database refused a new value; nothing was changed.
    void EditRefused(const QString& message);

private:
    struct TRow {
        std::vector<QVariant> Values;
        QVariantList Key;  // what finds the row again when it is written
    };
    struct TPage {
        std::vector<TRow> Rows;
        quint64 LastUse = 0;
    };

    const TRow* RowAt(int row);
    // Reads pages first..last in one pass; stops at the end of the rows.
    void ReadPages(int first, int last);
    void Reopen();
    void Evict();
    void NoteEnd();

    TUniQuery* FQuery = nullptr;
    std::vector<TFieldType> FTypes;
    QStringList FLabels;
    std::vector<int> FSizes;
    std::vector<bool> FEditable;
    int FRecordCount = -1;  // from the count query; -1 when unknown
    int FShownRows = 0;     // rows the view knows of when the count is unknown
    int FEndRow = -1;       // the number of rows, once the query reached its end
    int FCursor = 0;        // the row the query stands on
    std::map<int, TPage> FPages;
    quint64 FUseClock = 0;
    int FReopens = 0;
};
