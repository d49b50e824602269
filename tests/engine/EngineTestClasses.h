// SPDX-License-Identifier: MIT
#pragma once
// Stand-ins for the JSON source, folder choice and table destination classes
// of the session, built on the real JSON reader, the real Access writer and
// the SQL-file writer, and registered under the names the factory asks for.

#include "UAccessDBDictionary.h"
#include "UAccessWriter.h"
#include "UDestOptions.h"
#include "UFileSourceOptions.h"
#include "UJsonReader.h"
#include "USourceSetChoiceOptions.h"
#include "USqlWriter.h"
#include "UTableStruct.h"

#include <QStringList>
#include <memory>

class TUniConnection;

// Reads JSON from the file set on the base class. ReadSample opens a short-lived reader for column
// names and sample rows, while ConfigureReader builds the reader that DataReader hands to the run.
// FStruct holds the field names given through SetStructFieldNames.
class TEngineJsonSourceOptions : public TFileSourceOptions {
    AMBERTIDE_CLASS(TEngineJsonSourceOptions)
public:
    void ReadSample(int maxRows, QStringList& columnNames, QList<QStringList>& rows) override;
    void ConfigureReader() override;
    TDataReader* DataReader() override { return FReader.get(); }
    TTableStruct* TableStruct() override { return &FStruct; }
    void SetStructFieldNames(const QStringList& names) override;

    // Tells the reader where the records sit. The tests leave it empty for JSON lines and use
    // "{}|data" for an array under a top-level data key.
    QString DataItem;
    int Sublevel = 1;

private:
    std::unique_ptr<TJsonReader> NewReader() const;

    // This is the run's reader; it stays null until ConfigureReader sees a source file.
    std::unique_ptr<TJsonReader> FReader;
    TTableStruct FStruct;
};

// Turns one folder into a list of items. Refresh lists the JSON files, ConfigureItem points a
// source at one of them by index, and AfterRun can move the processed ones. Saving and loading do
// nothing and IsEqual is always false, so these options exist only as built in code.
class TEngineFolderChoiceOptions : public TSourceSetChoiceOptions {
    AMBERTIDE_CLASS(TEngineFolderChoiceOptions)
public:
    void SaveToIni(TMyIniFile& ini, const QString& section) override {}
    void LoadFromIni(const TMyIniFile& ini, const QString& section) override {}
    bool IsEqual(const TDataConvertModel& other) const override { return false; }
    void Refresh() override;
    QString GetDescription() const override { return DataFolder; }
    QString FirstItemName() const override { return FFiles.isEmpty() ? QString() : FFiles.first(); }
    int ItemCount() const override { return FFiles.size(); }
    // index must lie in 0..ItemCount()-1; the path is used as the source name as is.
    void ConfigureItem(TSourceOptions& options, int index) override { options.SetSourceName(FFiles[index]); }
    // The name must be the full path that Refresh stored; any other name gives -1.
    int IndexOfItemName(const QString& name) const override { return FFiles.indexOf(name); }
    QStringList ItemNames() const override { return FFiles; }
    QString ItemName(int index) const override { return FFiles[index]; }
    // Moves the converted files when a folder is given.
    void AfterRun(const QStringList& processedItems) override;

    QString DataFolder;
    QString MoveToFolder;

private:
    // Holds full paths in name order, refilled on each Refresh.
    QStringList FFiles;
};

// Counts how often the run starts and finishes it.
class TCountingAccessWriter : public TAccessWriter {
public:
    void BeforeWork() override;
    void AfterWork() override;
    // Static, so the counts add up over every writer made until they are reset. A folder run
    // therefore shows a single BeforeWork when one writer serves all files.
    static int BeforeWorkCount;
    static int AfterWorkCount;
};

// PrepareWriter builds the table struct and one writer, and DataWriter returns that writer.
// Connection and Dictionary are borrowed from the fixture, which must outlive the session.
class TEngineTableDestOptions : public TDestOptions {
    AMBERTIDE_CLASS(TEngineTableDestOptions)
public:
    void SaveToIni(TMyIniFile& ini, const QString& section) override {}
    void LoadFromIni(const TMyIniFile& ini, const QString& section) override {}
    bool IsEqual(const TDataConvertModel& other) const override { return false; }
    QString GetDescription() const override { return QStringLiteral("Table ") + Table; }
    QString GetSetDescription() const override { return QStringLiteral("DB: test.accdb, Table: ") + Table; }
    QString GetDestName() const override { return Table; }
    void PrepareWriter() override;
    TDataWriter* DataWriter() override { return FWriter; }

    TUniConnection* Connection = nullptr;
    TAccessDBDictionary* Dictionary = nullptr;
    QString Table;
    // Read through LoadTypeOf when the writer is prepared; the tests use Append and Replace.
    QString LoadType = QStringLiteral("Append");
    // When a path is set, SQL statements are written there instead of into the table.
    QString SqlFile;
    // Given to the SQL writer as is; the "Unicode" test reads UTF-16 back.
    QString SqlEncoding = QStringLiteral("UTF-8");
    // Raised on every PrepareWriter call and never reset.
    int PrepareCount = 0;

private:
    TDBTableStruct FStruct;
    std::unique_ptr<TCountingAccessWriter> FAccessWriter;
    std::unique_ptr<TSqlWriter> FSqlWriter;
    // Borrows either FAccessWriter or FSqlWriter; it is null until PrepareWriter runs.
    TDataWriter* FWriter = nullptr;
};

// Registers the three stand-ins and the engine's classes.
void RegisterEngineTestClasses();
