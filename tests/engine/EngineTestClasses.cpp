// SPDX-License-Identifier: MIT
#include "EngineTestClasses.h"

#include "UDBOutClasses.h"
#include "UEngineClassInit.h"
#include "URttiUtil.h"
#include "UUniConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::unique_ptr<TJsonReader> TEngineJsonSourceOptions::NewReader() const
{
    // Each call opens a new reader with the current DataItem and Sublevel, so a change made after
    // ConfigureReader reaches only readers made later.
    auto reader = std::make_unique<TJsonReader>();
    reader->OpenFile(SourceFile());
    reader->SetDataItem(DataItem);
    reader->SetSublevel(Sublevel);
    return reader;
}

void TEngineJsonSourceOptions::ReadSample(int maxRows, QStringList& columnNames, QList<QStringList>& rows)
{
    std::unique_ptr<TJsonReader> reader = NewReader();
    // The sample is capped twice, by maxRows here and by RowCount below. For example, maxRows 10
    // over a four-record file gives four rows.
    reader->OpenFirst(maxRows);
    for (int c = 0; c < reader->ColumnCount(); ++c)
        columnNames.append(reader->ColumnName(c));
    const int count = std::min(reader->RowCount(), maxRows);
    for (int r = 0; r < count; ++r) {
        // The reader already stands on the first record after OpenFirst, so Next is called only
        // before the second and later rows.
        if (r > 0)
            reader->Next();
        QStringList row;
        for (int c = 0; c < reader->ColumnCount(); ++c)
            row.append(reader->ColumnValue(c));
        rows.append(row);
    }
    reader->Close();
}

void TEngineJsonSourceOptions::ConfigureReader()
{
    // With no source file yet, FReader is left as it was, so DataReader can still return null.
    if (!SourceFile().isEmpty())
        FReader = NewReader();
}

void TEngineJsonSourceOptions::SetStructFieldNames(const QStringList& names)
{
    // The base class gets the names first. The local list is then rebuilt from empty, so calling
    // this twice does not stack the names.
    TFileSourceOptions::SetStructFieldNames(names);
    FStruct.FieldNames = TStringList();
    for (const QString& name : names)
        FStruct.FieldNames.Add(name);
}

void TEngineFolderChoiceOptions::Refresh()
{
    // The list is cleared first, so each call reflects the folder as it is now.
    FFiles.clear();
    const QDir dir(DataFolder);
    // Only regular files matching *.json are listed, sorted by name and stored as full paths. The
    // name order is the run's item order, which gives a, b, c in the folder tests.
    for (const QString& name : dir.entryList(QStringList{QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        FFiles.append(dir.filePath(name));
}

void TEngineFolderChoiceOptions::AfterRun(const QStringList& processedItems)
{
    // With no MoveToFolder set, processed files stay where they are.
    if (MoveToFolder.isEmpty())
        return;
    QDir().mkpath(MoveToFolder);
    for (const QString& item : processedItems)
        QFile::rename(item, QDir(MoveToFolder).filePath(QFileInfo(item).fileName()));
}

// These counters are shared by every TCountingAccessWriter; the fixtures reset them.
int TCountingAccessWriter::BeforeWorkCount = 0;
int TCountingAccessWriter::AfterWorkCount = 0;

void TCountingAccessWriter::BeforeWork()
{
    // The count is raised before delegating, so a call whose base step throws still counts.
    ++BeforeWorkCount;
    TAccessWriter::BeforeWork();
}

void TCountingAccessWriter::AfterWork()
{
    ++AfterWorkCount;
    TAccessWriter::AfterWork();
}

void TEngineTableDestOptions::PrepareWriter()
{
    // Tests check that this stays at 1 for a whole folder run, showing that one writer serves
    // every item.
    ++PrepareCount;
    // The struct is cleared so that a repeated prepare does not build on the previous table's
    // fields.
    FStruct.Clear();
    FStruct.SetSource(QStringLiteral("Access"), Dictionary, Connection);
    FStruct.TableName = Table;
    FStruct.LoadType = LoadTypeOf(LoadType);
    // Connection, Dictionary and Table must be set before this, as ConfigureDest does.
    FStruct.FillStruct();
    // An empty SqlFile makes the writer load the table itself. Otherwise statements go to the file
    // and the table is left alone. Only one writer is made per call, and FWriter borrows it while
    // the unique_ptr owns it.
    if (SqlFile.isEmpty()) {
        FAccessWriter = std::make_unique<TCountingAccessWriter>();
        FAccessWriter->SetConnection(Connection);
        FAccessWriter->SetTableStruct(&FStruct);
        FWriter = FAccessWriter.get();
    } else {
        FSqlWriter = std::make_unique<TSqlWriter>();
        FSqlWriter->SetFileName(SqlFile);
        FSqlWriter->Encoding = SqlEncoding;
        FSqlWriter->SetTableStruct(&FStruct);
        FWriter = FSqlWriter.get();
    }
}

void RegisterEngineTestClasses()
{
    RegisterDBOutClasses();
    RegisterEngineClasses();
    // Each lambda builds a new object for every lookup of its name, and the returned unique_ptr
    // owns it.
    TRttiUtil::RegisterClass(QStringLiteral("UJsonSourceOptions.TJsonSourceOptions"),
                             [] { return std::unique_ptr<TObject>(new TEngineJsonSourceOptions()); });
    TRttiUtil::RegisterClass(QStringLiteral("UFolderChoiceOptions.TFolderChoiceOptions"),
                             [] { return std::unique_ptr<TObject>(new TEngineFolderChoiceOptions()); });
    TRttiUtil::RegisterClass(QStringLiteral("UTableDestOptions.TTableDestOptions"),
                             [] { return std::unique_ptr<TObject>(new TEngineTableDestOptions()); });
}
