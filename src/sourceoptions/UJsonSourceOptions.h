// SPDX-License-Identifier: MIT
#pragma once
// TJsonSourceOptions: one JSON file as the source of an item: the file (and
// the URL it comes from), the node that holds the records and how many levels
// of nested objects become columns. It owns the reader and sets it up again
// before every sampling and run.

#include "UFileSourceOptions.h"
#include "UJsonSchemaScan.h"

#include <QStringList>
#include <memory>

class TJsonReader;
class TPartColumnDataReaderAdapter;
class TTableStruct;

class TJsonSourceOptions : public TFileSourceOptions {
    AMBERTIDE_CLASS(TJsonSourceOptions)
public:
    TJsonSourceOptions();
    ~TJsonSourceOptions() override;

    // The file source's keys, then "DataItem", "Sublevel", "ArrayTables" and "Format".
    void SaveToIni(TMyIniFile& ini, const QString& section) override;
    // "DataItem" goes through SetDataItem; a missing "Sublevel" gives 1.
    void LoadFromIni(const TMyIniFile& ini, const QString& section) override;
    // Data item, sublevel, then the file-source comparison.
    bool IsEqual(const TDataConvertModel& other) const override;

    void CreateTableStruct() override;
    TDataReader* DataReader() override;
    void CreateDataReader() override;
    // File-name flags, the file, the data item (for "SetTypeNToN" with the
    // file's default item when the configured one gives no column), the
    // sublevel; then the item name follows the data item actually used.
    void ConfigureReader() override;
    void ReadSample(int maxRows, QStringList& columnNames, QList<QStringList>& rows) override;
    void SetStructFieldNames(const QStringList& names) override;
    // Types from the pass over every record when there is one for this file,
    // node and levels; from the rows otherwise.
    void SetStructSampleRows(const QList<QStringList>& rows) override;
    // The pass over every record first, when the columns and types do not
    // come from one yet.
    void BuildStructure() override;
    TTableStruct* TableStruct() override { return FTableStruct.get(); }
    // Downloads with a monitor that shows nothing.
    void DownloadSource(const QString& url, const QString& fileName) override;
    // "orders.json.gz" is named as "orders.json" is: a compression is no part
    // of the data's name.
    void SetFileName(const QString& fileName) override;

    // Reads every record of the file, keeps the columns and types it finds,
    // and refreshes the columns. A stopped pass keeps what it read.
    void ScanSchema(const TJsonSchemaScan::TProgress& progress = {});
    // The same with scan, which the caller keeps (and whose progress may end it early).
    void ScanSchemaWith(TJsonSchemaScan& scan);
    // Columns and types found by a scan of this file's node (or of every
    // file of a folder, by the caller), then the columns refreshed.
    void SetScannedSchema(const TJsonSchemaScan& scan, const TSchemaScanKey& key);
    bool HasScannedSchema() const { return FSchemaKey == CurrentSchemaKey(); }
    TSchemaScanKey CurrentSchemaKey() const { return {SourceFile(), FDataItem, FSublevel, FArrayTables}; }
    // How many records the last scan read, and whether it was stopped.
    qint64 ScannedRecords() const { return FScannedRecords; }
    bool ScanStopped() const { return FScanStopped; }
    const QStringList& ScannedColumns() const { return FScannedColumns; }
    const QList<TProposedColumnType>& ScannedTypes() const { return FScannedTypes; }
    // The arrays the last scan found, when they go to child tables.
    const std::vector<TArrayTable>& ScannedArrayTables() const { return FScannedArrayTables; }
    bool HasMixedDateForms(const QString& column) const override;

    const QString& DataItem() const { return FDataItem; }
    // Unless the path is "{}" or "[]" (or empty), the item name follows it.
    void SetDataItem(const QString& path);
    int Sublevel() const { return FSublevel; }
    void SetSublevel(int value) { FSublevel = value; }
    // Array members go to child tables of the target table instead of
    // columns of JSON text (off unless chosen).
    bool ArrayTables() const { return FArrayTables; }
    void SetArrayTables(bool value) { FArrayTables = value; }
    // One record per line, one document, or found from the file's start.
    TJsonFormat Format() const { return FFormat; }
    void SetFormat(TJsonFormat value) { FFormat = value; }
    // Not saved: the run's rows select it.
    void SetRecordLimit(int count) override { FRecordLimit = count; }
    TJsonReader& Reader() { return *FReader; }

    // The default table name of a data-item path: the last segment; a segment
    // with indexes loses them and is made singular ("Categories^0" gives
    // "category", "Items^3" gives "Item"); "orders" stays "orders". A path
    // as jq writes it ("data.items[0]") is taken in the program's form.
    static QString ItemNameOfDataItem(const QString& path);
    // The text of a file's root node: "[]" when its first line, trimmed,
    // starts with "[" or when it holds a series of records, else "{}".
    static QString RootNodeText(const QString& fileName, TJsonFormat format = TJsonFormat::Auto);
    // The node the source page selects when it opens the file: the root, or
    // the only member of a root object.
    static QString DefaultDataItemOf(const QString& fileName, TJsonFormat format = TJsonFormat::Auto);

private:
    void FollowDataItem(const QString& path);

    QString FDataItem;
    int FSublevel = 0;  // 0 reads like 1
    bool FArrayTables = false;
    TJsonFormat FFormat = TJsonFormat::Auto;
    int FRecordLimit = 0;
    std::unique_ptr<TJsonReader> FReader;
    std::unique_ptr<TTableStruct> FTableStruct;
    std::unique_ptr<TPartColumnDataReaderAdapter> FColumnAdapter;
    QStringList FColumnIndexTexts;  // what the column adapter's filter reads
    TSchemaScanKey FSchemaKey;       // what the scanned columns and types are of
    QStringList FScannedColumns;
    QStringList FScannedNoColumns;
    QList<TProposedColumnType> FScannedTypes;
    QStringList FMixedDateColumns;
    std::vector<TArrayTable> FScannedArrayTables;
    qint64 FScannedRecords = 0;
    bool FScanStopped = false;
};
