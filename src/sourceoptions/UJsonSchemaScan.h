#pragma once
// The pass over every record of a JSON source that decides a new table's
// columns and types: each member met in any record is a column (in order of
// first meeting), and each column's type keeps every value it met. One scan
// can read several files (every file of a folder) into one answer. A large
// file of JSON lines is read by two threads, each reading every other
// record; their answers are joined into the one a single reading gives.

#include "UArrayTables.h"
#include "UColumnProfile.h"
#include "UJsonReader.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDateFormatParser;

class TJsonSchemaScan {
public:
    // Told the records read so far, every few thousand records; false stops the scan.
    using TProgress = std::function<bool(qint64 records)>;

    TJsonSchemaScan();
    ~TJsonSchemaScan();

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }

    // Reads every record of the file as the node and the levels say. False
    // when the progress stopped it: what was read so far still counts.
    bool ScanFile(const QString& fileName, const QString& dataItem, int sublevel);
    // Array members go to child tables (their elements are profiled there)
    // instead of columns. Set before the first file.
    void SetArrayTables(bool value) { FArrayTables = value; }

    // Files from this size on are read by two threads when the machine has
    // two cores; by default 100 MiB, the size from which a file is read from
    // disk block by block rather than into memory whole.
    static void SetSplitFrom(qint64 bytes);

    // Without the members that held nothing but null where others held an
    // array: those are arrays for child tables.
    QStringList Columns() const;
    // One type per column.
    QList<TProposedColumnType> Types() const;
    // The columns whose dates come in more than one form.
    QStringList MixedDateColumns() const;
    qint64 Records() const { return FRecords; }
    // The arrays met, in order of first meeting, with their elements' columns and types.
    std::vector<TArrayTable> ArrayTables() const;
    bool Stopped() const { return FStopped; }

private:
    struct TArrayScan;
    struct TFilePass;
    // Adds a file's columns and profiles: of the pass over its records, or
    // of the passes over its even and its odd records.
    void AddPass(const TFilePass& pass, const TFilePass* other);
    // Whether a column is kept (see Columns).
    bool IsColumn(size_t column) const;

    TProgress FProgress;
    std::unique_ptr<TDateFormatParser> FParser;
    QStringList FColumns;
    QHash<QString, int> FColumnOfName;
    std::vector<TColumnProfile> FProfiles;
    qint64 FRecords = 0;
    bool FStopped = false;
    bool FArrayTables = false;
    int FSublevel = 1;
    std::unique_ptr<TArrayScan> FArrays;  // the records' own: no columns, their arrays as children
};

// Which pass a source's columns and types came from: the file (the first of
// a folder), its node and its levels.
struct TSchemaScanKey {
    QString FileName;
    QString DataItem;
    int Sublevel = 0;
    bool ArrayTables = false;
    bool operator==(const TSchemaScanKey&) const = default;
};
