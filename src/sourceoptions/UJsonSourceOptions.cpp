// SPDX-License-Identifier: MIT
#include "UJsonSourceOptions.h"

#include "UException.h"
#include "UFileDownloader.h"
#include "UJsonFormatDetector.h"
#include "UJsonReader.h"
#include "UPartColumnDataReader.h"
#include "UProgressMonitor.h"
#include "USourceFile.h"
#include "UStreamDecoder.h"
#include "UTableStruct.h"
#include "UTextCodec.h"

namespace {
// Session keys this source adds to the file source's section; SaveToIni writes "ArrayTables" and
// "Format" only when they differ from their defaults.
const QString KeyDataItem = QStringLiteral("DataItem");
const QString KeySublevel = QStringLiteral("Sublevel");
const QString KeyArrayTables = QStringLiteral("ArrayTables");
const QString KeyFormat = QStringLiteral("Format");

// Whether a data-item path names the whole document rather than a member: empty, "{}" or "[]" once
// blanks are trimmed; such a path yields no table name.
bool IsRootItem(const QString& path)
{
    const QString p = path.trimmed();
    return p.isEmpty() || p == QLatin1String("{}") || p == QLatin1String("[]");
}
}  // namespace

// The reader and the table structure exist from construction on, so DataReader, Reader and
// TableStruct never meet a null pointer; the adapter is used only when some columns are left out.
TJsonSourceOptions::TJsonSourceOptions() : FColumnAdapter(std::make_unique<TPartColumnDataReaderAdapter>())
{
    CreateDataReader();
    CreateTableStruct();
}

TJsonSourceOptions::~TJsonSourceOptions() = default;

void TJsonSourceOptions::CreateDataReader()
{
    FReader = std::make_unique<TJsonReader>();
}

void TJsonSourceOptions::CreateTableStruct()
{
    FTableStruct = std::make_unique<TTableStruct>();
}

void TJsonSourceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    TFileSourceOptions::SaveToIni(ini, section);
    ini.WriteString(section, KeyDataItem, FDataItem);
    ini.WriteString(section, KeySublevel, QString::number(FSublevel));
    // Written only when on: a session without it reads as before everywhere.
    if (FArrayTables)
        ini.WriteString(section, KeyArrayTables, QStringLiteral("1"));
    else
        ini.DeleteKey(section, KeyArrayTables);
    // Auto, the default format, likewise leaves no key; any other format is written as its text,
    // which LoadFromIni maps back with JsonFormatOfText.
    if (FFormat != TJsonFormat::Auto)
        ini.WriteString(section, KeyFormat, JsonFormatText(FFormat));
    else
        ini.DeleteKey(section, KeyFormat);
}

void TJsonSourceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    TFileSourceOptions::LoadFromIni(ini, section);
    // Goes through SetDataItem rather than a plain assignment, so the item name follows the loaded
    // node just as it does when the page sets it.
    SetDataItem(ReadSessionString(ini, section, KeyDataItem));
    FSublevel = ReadSessionInteger(ini, section, KeySublevel, 1);
    // Any non-zero number turns it on; a missing key gives 0, off.
    FArrayTables = ReadSessionInteger(ini, section, KeyArrayTables, 0) != 0;
    const QString format = ReadSessionString(ini, section, KeyFormat);
    // A format text that JsonFormatOfText does not know stops the load with an exception instead
    // of falling back to Auto.
    if (!JsonFormatOfText(format, FFormat))
        throw Exception(QStringLiteral("Format=%1 is not one of lines, document.").arg(format));
}

// Equal only to another JSON source with the same node, levels, array-table choice and format, and
// equal as a file source too.
bool TJsonSourceOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TJsonSourceOptions*>(&other);
    return o && FDataItem == o->FDataItem && FSublevel == o->FSublevel && FArrayTables == o->FArrayTables
           && FFormat == o->FFormat && TFileSourceOptions::IsEqual(other);
}

void TJsonSourceOptions::SetFileName(const QString& fileName)
{
    TFileSourceOptions::SetFileName(fileName);
    // For a compressed file ("orders.json.gz" gives "orders.json"), the source and item names are
    // taken again from the name without the suffix; a plain file keeps the names the base class
    // gave.
    const QString plain = TCompressionFormats::Instance().WithoutSuffix(fileName);
    if (plain == fileName)
        return;
    const QString name = SourceNameOfFile(plain);
    SetSourceNameOnly(name);
    SetItemNameOfFile(name);
}

QString TJsonSourceOptions::ItemNameOfDataItem(const QString& path)
{
    const QString item = DataItemOfDottedPath(path);
    // Only the segment after the last "|" counts: "{}|data|Categories^0" gives "Categories^0".
    QString name = item.mid(item.lastIndexOf(QLatin1Char('|')) + 1);
    const int caret = name.indexOf(QLatin1Char('^'));
    if (caret < 0)
        return name;
    // Trace: "Categories^0" becomes "Categories", ends in "ies", so "Categor" lowercased plus "y"
    // gives "category"; "Items^3" becomes "Items" and loses its "s". Only a segment that had an
    // index is made singular.
    name = name.left(caret);
    if (name.endsWith(QLatin1String("ies"), Qt::CaseInsensitive))
        return name.left(name.size() - 3).toLower() + QLatin1Char('y');
    if (name.endsWith(QLatin1Char('s'), Qt::CaseInsensitive))
        name.chop(1);
    return name;
}

QString TJsonSourceOptions::RootNodeText(const QString& fileName, TJsonFormat format)
{
    const QString array = QStringLiteral("[]");
    // Records one per line are read as an array of them, so the file is not opened.
    if (format == TJsonFormat::Lines)
        return array;
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (file->isOpen()) {
        // Only the first line, at most 4096 bytes, decoded with the detected encoding, is looked
        // at.
        const QString firstLine = DecodeText(file->readLine(4096), Encodings::AutoDetect);
        if (TrimBlanks(firstLine).startsWith(QLatin1Char('[')))
            return array;
    }
    // Only when the format is left to detection: records that follow each other, on one line or
    // over several, also make the root an array.
    if (format == TJsonFormat::Auto
        && (TJsonFormatDetector::IsOneObjectPerLine(fileName) || TJsonFormatDetector::IsMultipleLineObjects(fileName)))
        return array;
    return QStringLiteral("{}");
}

QString TJsonSourceOptions::DefaultDataItemOf(const QString& fileName, TJsonFormat format)
{
    const QString root = RootNodeText(fileName, format);
    // An array root is itself the node; only a root object is opened to look at its top members.
    if (root != QLatin1String("{}"))
        return root;
    TJsonReader reader;
    reader.SetFormat(format);
    reader.OpenFile(fileName);
    reader.SetDataItem(root);
    reader.Open();
    const QStringList names = reader.TopItemNames();
    reader.Close();
    // Exactly one top member gives that member ("{}|data"); none or several keep the root.
    return names.size() == 1 ? root + QLatin1Char('|') + names.first() : root;
}

void TJsonSourceOptions::FollowDataItem(const QString& path)
{
    // An empty name (a path ending in "|", or "^0" alone) or a root marker
    // would leave the item without a table name; keep the one it has.
    if (IsRootItem(path))
        return;
    const QString name = ItemNameOfDataItem(path);
    // Checked again on the derived name, since a path such as "a|" passes the first test yet
    // yields an empty name.
    if (!IsRootItem(name))
        SetItemName(name);
}

void TJsonSourceOptions::SetDataItem(const QString& path)
{
    // Stored as given; the table name follows only when the path names a member.
    FDataItem = path;
    FollowDataItem(path);
}

void TJsonSourceOptions::ConfigureReader()
{
    // Members the sampled records lack: found by the pass over every record,
    // or chosen in a session when such a pass made them columns.
    QStringList known = HasScannedSchema() ? FScannedColumns : QStringList();
    // Names chosen in the session go in whether or not a scan of the current key exists.
    known << SelectedNames();
    FReader->SetKnownColumns(known);
    // With no scan of the current key, no member is held back from being a column.
    FReader->SetNoColumns(HasScannedSchema() ? FScannedNoColumns : QStringList());
    FReader->SetArrayTables(FArrayTables);
    FReader->SetFormat(FFormat);
    FReader->SetRecordLimit(FRecordLimit);
    FReader->SetFileNameAsColumn(FileNameAsColumn());
    FReader->SetFileNameWithoutExt(FileNameWithoutExt());
    FReader->OpenFile(SourceFile());
    FReader->SetSublevel(FSublevel);
    // For every set type but NToN the configured node is used as it is.
    if (SetType() != SourceSetTypes::NToN) {
        FReader->SetDataItem(FDataItem);
    } else if (!FReader->TryDataItem(FDataItem)) {
        // Each file goes to its own table: a file without the configured node
        // is read from its own first top-level member.
        FReader->DefaultDataItem();
    }
    // The item name follows the node the reader settled on, which under NToN may be a file's
    // default member rather than FDataItem.
    FollowDataItem(FReader->DataItem());
}

void TJsonSourceOptions::ReadSample(int maxRows, QStringList& columnNames, QList<QStringList>& rows)
{
    // The closer calls Close when this method leaves, by return or by exception.
    FReader->OpenFirst(maxRows);
    struct TCloser {
        TJsonReader& Reader;
        ~TCloser() { Reader.Close(); }
    } closer{*FReader};
    // Column names come from the opened reader, in its order, before the rows are read.
    const int columnCount = FReader->ColumnCount();
    for (int c = 0; c < columnCount; ++c)
        columnNames.append(FReader->ColumnName(c));
    rows.append(ReadFirstRows(*FReader, maxRows));
}

void TJsonSourceOptions::SetStructFieldNames(const QStringList& names)
{
    TFileSourceOptions::SetStructFieldNames(names);
    FTableStruct->SetFieldNames(TStringList(names));
}

void TJsonSourceOptions::SetStructSampleRows(const QList<QStringList>& rows)
{
    // No scan matches the current file, node, levels and array choice: types are guessed from the
    // sample rows alone.
    if (!HasScannedSchema()) {
        FTableStruct->ReadSourceSampleForFieldTypes(rows);
        return;
    }
    QList<TProposedColumnType> types;
    // Each field takes the scanned type of the column of the same name; a field the scan never met
    // gets a default-constructed type.
    for (const QString& name : FTableStruct->FieldNames) {
        const qsizetype at = FScannedColumns.indexOf(name);
        types << (at >= 0 ? FScannedTypes[at] : TProposedColumnType());
    }
    FTableStruct->SetProposedTypes(types);
}

bool TJsonSourceOptions::HasMixedDateForms(const QString& column) const
{
    // Only a scan of the current key knows mixed date forms; without one the answer is false.
    return HasScannedSchema() && FMixedDateColumns.contains(column);
}

void TJsonSourceOptions::BuildStructure()
{
    // A scan runs only when none matches the current key and a file is set; changing the file,
    // node, sublevel or array choice changes the key, so the next build scans again.
    if (!HasScannedSchema() && !SourceFile().isEmpty())
        ScanSchema();
    TFileSourceOptions::BuildStructure();
}

void TJsonSourceOptions::ScanSchema(const TJsonSchemaScan::TProgress& progress)
{
    TJsonSchemaScan scan;
    scan.SetProgress(progress);
    ScanSchemaWith(scan);
}

void TJsonSourceOptions::ScanSchemaWith(TJsonSchemaScan& scan)
{
    scan.SetArrayTables(FArrayTables);
    scan.SetFormat(FFormat);
    // The node as the reader resolves it (a folder's file may lack the configured one).
    PrepareReader();
    scan.ScanFile(SourceFile(), FReader->DataItem(), FSublevel);
    // The key is built from FDataItem as configured, not the resolved node, so HasScannedSchema
    // compares like with like.
    SetScannedSchema(scan, CurrentSchemaKey());
}

void TJsonSourceOptions::SetScannedSchema(const TJsonSchemaScan& scan, const TSchemaScanKey& key)
{
    // Storing the key makes HasScannedSchema true until the key changes; a stopped scan is stored
    // the same way, with ScanStopped telling so.
    FSchemaKey = key;
    FScannedColumns = scan.Columns();
    FScannedNoColumns = scan.NoColumns();
    FScannedTypes = scan.Types();
    FMixedDateColumns = scan.MixedDateColumns();
    FScannedArrayTables = scan.ArrayTables();
    FScannedRecords = scan.Records();
    FScanStopped = scan.Stopped();
    // Refresh runs last, once every scanned list is in place.
    Refresh();
}

TDataReader* TJsonSourceOptions::DataReader()
{
    // With every column selected the reader is handed out as it is; otherwise the selected
    // indexes, as text, feed the adapter's filter.
    if (IsAllSelected())
        return FReader.get();
    // A member, not a local: the wrapper is given its address and reads it after this call
    // returns.
    FColumnIndexTexts.clear();
    for (int index : ReaderColumnIndexes())
        FColumnIndexTexts.append(QString::number(index));
    return FColumnAdapter->Wrap(FReader.get(), &FColumnIndexTexts);
}

void TJsonSourceOptions::DownloadSource(const QString& url, const QString& fileName)
{
    // The monitor ignores every report, so the download shows nothing.
    TMockProgressMonitor silent;
    TFileDownloader downloader;
    downloader.SetProgressMonitor(&silent);
    // A false result from Download becomes an exception; nothing else is reported.
    if (!downloader.Download(url, fileName))
        throw Exception(QStringLiteral("Download stopped."));
}
