// SPDX-License-Identifier: MIT
#include "USourceOptions.h"

#include "UException.h"

#include <QFileInfo>

namespace {
const QString KeyColumns = QStringLiteral("Columns");
const QString KeySelectedColumnNames = QStringLiteral("SelectedColumnNames");
const QString KeyMapColumns = QStringLiteral("MapColumns");

// With offset 1 this turns the 0-based selection into the 1-based "Columns" entries: [0, 2] gives
// "1" and "3".
QStringList IndexTexts(const QList<int>& indexes, int offset)
{
    QStringList texts;
    for (int i : indexes)
        texts.append(QString::number(i + offset));
    return texts;
}
}  // namespace

TSourceOptions::TSourceOptions() = default;
TSourceOptions::~TSourceOptions() = default;

void TSourceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, KeyColumns, JoinBarList(IndexTexts(FSelectedIndexes, 1)));
    ini.WriteString(section, KeySelectedColumnNames, JoinBarList(FSelectedNames));
    WriteSessionBool(ini, section, KeyMapColumns, FMapColumns);
}

void TSourceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    QList<int> indexes;
    // Each entry is trimmed and read as an integer, then shifted back to 0-based: "1" and "3" give
    // [0, 2].
    for (const QString& text : SplitBarList(ReadSessionString(ini, section, KeyColumns).trimmed())) {
        bool ok = false;
        const int column = text.trimmed().toInt(&ok);
        if (!ok)
            throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
        indexes.append(column - 1);
    }
    // The selection is assigned only after every entry parsed, so a bad entry throws and leaves
    // the previous indexes in place.
    FSelectedIndexes = indexes;
    FSelectedNames = SplitBarList(ReadSessionString(ini, section, KeySelectedColumnNames));
    // A missing "MapColumns" key reads as false.
    FMapColumns = ReadSessionBool(ini, section, KeyMapColumns, false);
}

bool TSourceOptions::IsEqual(const TDataConvertModel& other) const
{
    // Another type compares unequal. Column names and sample rows are not compared, only what the
    // session stores.
    auto* o = dynamic_cast<const TSourceOptions*>(&other);
    return o && FSelectedIndexes == o->FSelectedIndexes && FSelectedNames == o->FSelectedNames
        && FMapColumns == o->FMapColumns;
}

void TSourceOptions::Refresh()
{
    // Clearing first means a ReadSample that finds nothing, as the base does, leaves no columns
    // from an earlier source behind.
    FColumnNames.clear();
    FSampleRows.clear();
    SetStructFieldNames({});
    PrepareReader();
    QStringList columns;
    QList<QStringList> rows;
    ReadSample(MaxSampleRows, columns, rows);
    SetColumns(columns, rows);
}

void TSourceOptions::SetColumns(const QStringList& columnNames, const QList<QStringList>& rows)
{
    FColumnNames = columnNames;
    // Rows beyond MaxSampleRows are dropped even when the reader returned more.
    FSampleRows = rows.mid(0, MaxSampleRows);
}

void TSourceOptions::UpdateTableStruct()
{
    SetStructFieldNames(FSelectedNames);
}

void TSourceOptions::ValidateSelection()
{
    // One index past the last column drops the whole selection, not only that index. With 3
    // columns, [0, 3] becomes empty, and PrepareConvert then selects all.
    for (int i : FSelectedIndexes)
        if (i > OriginColumnCount() - 1) {
            FSelectedIndexes.clear();
            return;
        }
}

int TSourceOptions::IndexOfColumn(const QString& name) const
{
    // The exact spelling first: "ID" and "id" of one record are two columns.
    const int exact = int(FColumnNames.indexOf(name));
    // With "Id" and "ID" present, "ID" returns its own position; "id" returns the first
    // case-insensitive match.
    if (exact >= 0)
        return exact;
    for (int i = 0; i < FColumnNames.size(); ++i)
        if (FColumnNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TSourceOptions::PrepareConvert()
{
    // Refresh must come before ValidateSelection so the range check uses the current columns.
    // UpdateTableStruct comes after SelectAll so the structure gets the final names.
    BeforePrepare();
    Refresh();
    ValidateSelection();
    if (FSelectedIndexes.isEmpty())
        SelectAll();
    UpdateTableStruct();
    ConfigureReader();
}

bool TSourceOptions::IsAllSelected() const
{
    // Names are joined by line breaks and trimmed before comparing. Without names only the counts
    // are compared, so [2, 1, 0] over 3 columns counts as all.
    if (SelectsByName() && !FSelectedNames.isEmpty())
        return FSelectedNames.join(QLatin1Char('\n')).trimmed() == FColumnNames.join(QLatin1Char('\n')).trimmed();
    return FSelectedIndexes.size() == FColumnNames.size();
}

QList<int> TSourceOptions::ReaderColumnIndexes()
{
    // With no selected names, the stored indexes are returned unchanged.
    if (!FSelectedNames.isEmpty()) {
        QList<int> indexes;
        for (const QString& name : FSelectedNames)
            indexes.append(IndexOfColumn(name));
        FSelectedIndexes = indexes;
    }
    return FSelectedIndexes;
}

void TSourceOptions::SelectAll()
{
    // Indexes 0 to n-1 and a copy of the column names keep both selection lists aligned position
    // by position.
    FSelectedIndexes.clear();
    for (int i = 0; i < FColumnNames.size(); ++i)
        FSelectedIndexes.append(i);
    FSelectedNames = FColumnNames;
}

void TSourceOptions::ClearSelection()
{
    FSelectedIndexes.clear();
    FSelectedNames.clear();
}

bool TSourceOptions::IsColumnSelected(int column) const
{
    return FSelectedIndexes.contains(column);
}

int TSourceOptions::SelectionPosition(int column) const
{
    return FSelectedIndexes.indexOf(column);
}

// Appending to both lists keeps index and name at the same selection position.
void TSourceOptions::AddSelectedColumn(int column, const QString& name)
{
    FSelectedIndexes.append(column);
    FSelectedNames.append(name);
}

QStringList TSourceOptions::SelectedNamesFromIndexes() const
{
    QStringList names;
    for (int i : FSelectedIndexes)
        names.append(i >= 0 && i < FColumnNames.size() ? FColumnNames[i] : QString());
    return names;
}

QString TSourceOptions::SourceNameOfFile(const QString& path)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    const QString suffix = info.suffix();
    if (!suffix.isEmpty()) {
        const QString ext = QLatin1Char('.') + suffix;
        // indexOf finds the first ".suffix", wherever it is: "a.csvx.csv" has suffix "csv", so
        // ".csv" at position 1 is removed, giving "ax.csv".
        const int at = name.indexOf(ext);
        if (at >= 0)
            name.remove(at, ext.size());
    }
    return name;
}
