// SPDX-License-Identifier: MIT
#pragma once
// The pass over every record of a JSON source that decides a new table's
// columns and types: each member met in any record is a column (in order of
// first meeting), and each column's type keeps every value it met. One scan
// can read several files (every file of a folder) into one answer.

#include "UArrayTables.h"
#include "UColumnProfile.h"
#include "UJsonReader.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDateFormatParser;

class TJsonSchemaScan : public TJsonValueObserver {
public:
    // Told the records read so far, every few thousand records; false stops the scan.
    using TProgress = std::function<bool(qint64 records)>;

    TJsonSchemaScan();
    ~TJsonSchemaScan() override;

    void SetProgress(TProgress progress) { FProgress = std::move(progress); }

    // Reads every record of the file as the node and the levels say. False
    // when the progress stopped it: what was read so far still counts.
    bool ScanFile(const QString& fileName, const QString& dataItem, int sublevel);
    // Array members go to child tables (their elements are profiled there)
    // instead of columns. Set before the first file.
    void SetArrayTables(bool value) { FArrayTables = value; }
    // The files' layout, as their reader is told it. Set before the first file.
    void SetFormat(TJsonFormat value) { FFormat = value; }
    // Only the records a run's row window stores: of each file, those after
    // the first skip, and at most rows of them (0: all). The rest of the file
    // is not read.
    void SetWindow(int skip, int rows)
    {
        FSkip = skip;
        FWindowRows = rows;
    }

    // Goes on from the records scanned to those a run reads with reader:
    // each value of a later record is profiled as the run reads it, and
    // diverged is called once, before the run stores the record, when that
    // record makes the columns or a type differ from those the scan gave so
    // far. A scan of the first records thus stands for a scan of them all.
    void Watch(const TJsonReader& reader, std::function<void()> diverged);
    void StopWatching();
    // How the first record that did not fit differed; "" while none did.
    const QString& Divergence() const { return FDivergence; }

    void Observe(int column, TJsonValueKind kind, QStringView text) override;
    void ObserveUtf8(int column, TJsonValueKind kind, const TUtf8Text& text) override;
    void ObserveArray(const QString& path, const TJsonValue* array) override;
    void ObserveUnread(const QString& name, TJsonValueKind kind) override;

    // Without the members that held nothing but null where others held an
    // array (those are arrays for child tables) or an object whose members
    // are columns.
    QStringList Columns() const;
    // The members met that Columns leaves out.
    QStringList NoColumns() const;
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
    int ColumnOfSlot(int slot);
    // Whether a column is kept (see Columns); objects: FlattenedObjects of the columns.
    bool IsColumn(size_t column, const QSet<QString>& objects) const;
    // Whether a value told now belongs to a record to profile: a watched
    // run's records of the scanned rows were profiled already.
    bool ValueToProfile()
    {
        if (!FWatching || FPastScanned)
            return true;
        FPastScanned = FReader->RowIndex() > FRecords;
        return FPastScanned;
    }
    // Profiles a value of the column of slot with add.
    template <typename TAdd> void Profile(int slot, TAdd add);
    // What Columns, Types, MixedDateColumns and ArrayTables give.
    struct TSchema {
        QStringList Columns;
        QList<TProposedColumnType> Types;
        QStringList MixedDateColumns;
        std::vector<TArrayTable> Arrays;
    };
    TSchema Schema() const;
    // A profile changed: does the schema the watch began with still hold?
    void CheckWatched();
    void Diverge(const QString& how);

    TProgress FProgress;
    std::unique_ptr<TDateFormatParser> FParser;
    QStringList FColumns;
    QHash<QString, int> FColumnOfName;
    std::vector<TColumnProfile> FProfiles;
    const TJsonReader* FReader = nullptr;  // the one being read
    std::vector<int> FColumnOfSlot;        // of FReader
    qint64 FRecords = 0;
    bool FStopped = false;
    bool FArrayTables = false;
    TJsonFormat FFormat = TJsonFormat::Auto;
    int FSkip = 0;
    int FWindowRows = 0;
    int FSublevel = 1;
    std::unique_ptr<TArrayScan> FArrays;  // the records' own: no columns, their arrays as children
    // Watch: the schema when it began, and who is told of the first difference.
    bool FWatching = false;
    bool FPastScanned = false;  // the run reads the records after the scanned ones
    TSchema FWatched;
    std::function<void()> FDiverged;
    QString FDivergence;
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
