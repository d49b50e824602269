// SPDX-License-Identifier: MIT
#include "UDataConvertItem.h"

#include "UConvertMiscOptions.h"
#include "UConvertRowsSelectOptions.h"
#include "UDataReader.h"
#include "UDataWriter.h"
#include "UDestOptions.h"
#include "UException.h"
#include "UJsonSourceOptions.h"
#include "ULog.h"
#include "UPartRowDataReader.h"
#include "USourceOptions.h"

TDataConvertItem::TDataConvertItem() = default;
TDataConvertItem::~TDataConvertItem() = default;

// With no destination options the item counts as converting; otherwise the destination decides
// whether it writes data.
bool TDataConvertItem::ShouldConvertItem() const
{
    return !DestOptions || DestOptions->WritesData();
}

// No misc options means no errors are allowed.
int TDataConvertItem::ErrorsToAllow() const
{
    return MiscOptions ? MiscOptions->ErrorsToAllow() : 0;
}

bool TDataConvertItem::SharedWriter() const
{
    return DestOptions && DestOptions->MultiItem();
}

// An item without destination options counts as both the first and the last, as a lone item would.
bool TDataConvertItem::FirstItem() const
{
    return !DestOptions || DestOptions->FirstItem();
}

bool TDataConvertItem::LastItem() const
{
    return !DestOptions || DestOptions->LastItem();
}

// Raises Exception when either option set is missing, or when the source gives no reader or the
// destination no writer. The order matters: the reader is taken before the row window wraps it,
// and the writer is taken before it is initialised from the source's table structure.
void TDataConvertItem::Prepare()
{
    TLogger& log = TLog::Global();
    if (!SourceOptions || !DestOptions)
        throw Exception(QStringLiteral("TConvertItem.Prepare, the item is not configured."));

    log.Debug(QStringLiteral("SourceOptions.PrepareConvert"));
    TLog::CmdLine().Info(QStringLiteral("SourceOptions.PrepareConvert"));
    // A row window is all the run reads of the source.
    SourceOptions->SetRecordLimit(RowsSelectOptions ? RowsSelectOptions->ReadLimit() : 0);
    SourceOptions->PrepareConvert();

    log.Debug(QStringLiteral("SourceOptions.DataReader"));
    // The wrapper from an earlier Prepare is dropped before the new reader is taken. Otherwise an
    // item with no window would keep reading through a stale one, and FDataReader would point into
    // a wrapper that no longer belongs to this run.
    FPartRowReader.reset();
    FDataReader = SourceOptions->DataReader();
    if (!FDataReader)
        throw Exception(QStringLiteral("TConvertItem.Prepare, the source has no data reader."));

    // A later item of a shared-writer session keeps the first item's writer;
    // it is prepared here too when no earlier item got that far.
    if (!SharedWriter() || FirstItem() || !FDataWriter) {
        log.Debug(QStringLiteral("DestOptions.PrepareConvert"));
        DestOptions->PrepareConvert();
        log.Debug(QStringLiteral("DestOptions.DataWriter"));
        FDataWriter = DestOptions->DataWriter();
        // A JSON source hands its array tables and sublevel to the writer. The scanned tables are
        // passed only when a schema was scanned; otherwise an empty list goes.
        if (auto* json = dynamic_cast<TJsonSourceOptions*>(SourceOptions); json && FDataWriter)
            FDataWriter->SetArrayTables(json->ArrayTables(), json->Sublevel(),
                                        json->HasScannedSchema() ? json->ScannedArrayTables() : std::vector<TArrayTable>());
    }
    if (!FDataWriter)
        throw Exception(QStringLiteral("TConvertItem.Prepare, the destination has no data writer."));

    log.Debug(QStringLiteral("ConfigDataReaderWithConvertRowsSelectOptions"));
    // This can replace FDataReader with the windowed reader, so every use of the reader below sees
    // the window.
    ConfigDataReaderWithConvertRowsSelectOptions();

    if (FDataWriter->NeedInitBySourceTableStruct()) {
        log.Debug(QStringLiteral("FDataWriter.InitBySourceTableStruct"));
        FDataWriter->InitBySourceTableStruct(SourceOptions->TableStruct());
    }
    // The sample is read only when MultiItem is set and the writer asks for it.
    if (MultiItem && FDataWriter->NeedReadSourceSample()) {
        log.Debug(QStringLiteral("FDataWriter.ReadSourceSample"));
        FDataWriter->ReadSourceSample(SourceOptions->SampleRows());
    }

    log.Debug(SourceOptions->GetDescription());
    log.Debug(DestOptions->GetDescription());
    log.Debug(FDataReader->DebugText());
    log.Debug(FDataWriter->LogText());
}

// Skipping 5 rows of a 5-row source throws, because 5 < 6, while 6 rows pass. A count of 0 never
// throws. It is only reached when RowsSelectOptions is set, since both callers run only with a row
// window.
void TDataConvertItem::CheckSkipRows(int rowCount) const
{
    const int skipRows = RowsSelectOptions->SkipRows();
    if (rowCount > 0 && rowCount < skipRows + 1)
        throw Exception(QStringLiteral("Error: Skip rows (") + QString::number(skipRows) + QStringLiteral(") >= Total rows (")
                        + QString::number(rowCount) + QStringLiteral(")"));
}

void TDataConvertItem::ConfigDataReaderWithConvertRowsSelectOptions()
{
    // The load type is compared with "part" ignoring case. Any other type leaves the reader
    // unwrapped.
    if (!RowsSelectOptions || RowsSelectOptions->LoadRowsType().toLower() != QLatin1String("part"))
        return;
    if (!FDataReader->RowCountUnknown())
        CheckSkipRows(FDataReader->RowCount());
    // The window opens at SkipRows()+1 and takes LoadRows() rows, so skipping 3 starts it at row
    // 4.
    FPartRowReader = std::make_unique<TPartRowDataReader>(FDataReader, RowsSelectOptions->SkipRows() + 1,
                                                          RowsSelectOptions->LoadRows());
    // FPartRowReader owns the wrapper while FDataReader only points at it, so resetting the
    // wrapper leaves FDataReader dangling until it is reassigned.
    FDataReader = FPartRowReader.get();
}

void TDataConvertItem::DoAfterDataReaderOpen()
{
    // FDataReader is the windowed reader here when a window was set up.
    FBadFileCreator.Setup(FDataReader);
    // A reader counts its rows only when opened; the skip count is checked
    // again against the real count. A reader that does not know its count
    // goes to the first row of the window instead: when there is none, the
    // count is known.
    if (FPartRowReader) {
        TDataReader* inner = FPartRowReader->Inner();
        if (inner->RowCountUnknown()) {
            // A reader that cannot count moves to the window's first row. Finding no row there, it
            // knows its count, and the check then throws when the skip reaches past it.
            inner->GotoIndex(RowsSelectOptions->SkipRows() + 1);
            if (!inner->HasNext())
                CheckSkipRows(inner->RowCount());
        } else {
            CheckSkipRows(inner->RowCount());
        }
    }

    const int readColumns = FDataReader->ColumnCount();
    const int writeColumns = FDataWriter->ColumnCount();
    // The writer may have more columns than the reader, since the converter gives the extra ones
    // NULL. Fewer throws: reading 5 columns into 4 fails with the counts in the message.
    if (writeColumns >= readColumns)
        return;
    throw Exception(QString::asprintf("ReadColumnCount: %d > WriteColumnCount: %d, SourceOptions.SelectedColumnCount: %d, "
                                      "SourceOptions.OriginColumnCount: %d. ",
                                      readColumns, writeColumns, SourceOptions->SelectedColumnCount(),
                                      SourceOptions->OriginColumnCount()));
}
