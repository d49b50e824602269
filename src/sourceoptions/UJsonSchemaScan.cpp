// SPDX-License-Identifier: MIT
#include "UJsonSchemaScan.h"

#include "UDateFormatParser.h"
#include "UJsonArrayElements.h"
#include "UStopSignal.h"

#include <QSet>
#include <climits>

namespace {

constexpr qint64 ProgressEvery = 4096;

TColumnValueKind ValueKindOf(TJsonValueKind kind)
{
    switch (kind) {
    case TJsonValueKind::Boolean: return TColumnValueKind::Boolean;
    case TJsonValueKind::Number: return TColumnValueKind::Number;
    case TJsonValueKind::String: return TColumnValueKind::String;
    case TJsonValueKind::Object:
    case TJsonValueKind::Array: return TColumnValueKind::Nested;
    default: return TColumnValueKind::Null;
    }
}

// A member that held nothing but null where others held an array, or an
// object whose members became columns, is that array's or object's, not a
// column: in a record as in an element.
bool IsColumnOf(const TColumnProfile& profile, bool alsoArrayOrObject)
{
    return profile.ValueCount() > 0 || !alsoArrayOrObject;
}

// The members of columns that hold flattened objects: "a" and "a.b" of a.b.c.
QSet<QString> FlattenedObjects(const QStringList& columns)
{
    QSet<QString> objects;
    for (const QString& column : columns)
        for (qsizetype dot = column.indexOf(QLatin1Char('.')); dot > 0; dot = column.indexOf(QLatin1Char('.'), dot + 1))
            objects.insert(column.left(dot));
    return objects;
}

// The column of name among columns, each with its profile; a new name is
// added with a profile of its own.
int ProfiledColumn(const QString& name, QStringList& columns, QHash<QString, int>& columnOf,
                   std::vector<TColumnProfile>& profiles, TDateFormatParser* parser)
{
    auto it = columnOf.constFind(name);
    if (it != columnOf.cend())
        return *it;
    const int column = int(columns.size());
    columns << name;
    columnOf.insert(name, column);
    profiles.emplace_back(parser);
    return column;
}

}  // namespace

// The elements of one array member met so far, in every record: their
// columns as the flattening names them, a profile each, and the arrays
// inside them.
struct TJsonSchemaScan::TArrayScan {
    QString Path;
    QStringList Columns;
    QHash<QString, int> ColumnOf;
    std::vector<TColumnProfile> Profiles;
    std::vector<std::unique_ptr<TArrayScan>> Children;
    QHash<QString, int> ChildOf;
    std::vector<int> LastColumnAt;  // by an element's column index, the column the last element had there
    QString Text;               // the text of a value that holds none of its own, reused

    TArrayScan& Child(const QString& path)
    {
        // A record has few arrays: comparing their paths costs less than hashing one.
        if (Children.size() <= 8) {
            for (const auto& child : Children)
                if (child->Path == path)
                    return *child;
        }
        auto it = ChildOf.constFind(path);
        if (it != ChildOf.cend())
            return *Children[size_t(*it)];
        ChildOf.insert(path, int(Children.size()));
        Children.push_back(std::make_unique<TArrayScan>());
        Children.back()->Path = path;
        return *Children.back();
    }

    // The column of an element's index-th column, new ones added.
    int ColumnAt(size_t index, const QString& name, TDateFormatParser* parser)
    {
        // Elements mostly have the same members in the same order: a
        // comparison with the name the last element had there spares the lookup.
        if (index < LastColumnAt.size() && Columns[LastColumnAt[index]] == name)
            return LastColumnAt[index];
        const int column = ProfiledColumn(name, Columns, ColumnOf, Profiles, parser);
        if (index >= LastColumnAt.size())
            LastColumnAt.resize(index + 1);
        LastColumnAt[index] = column;
        return column;
    }

    // Profiles the elements of array; true when that changed any column,
    // type or child array of the elements.
    bool Add(const TJsonValue* array, int sublevel, TDateFormatParser* parser)
    {
        bool changed = false;
        TJsonElementRow row;
        for (int e = 0, n = array->ElementCount(); e < n; ++e) {
            FlattenElement(array->GetElement(e), sublevel, row);
            for (size_t i = 0; i < row.Columns.size(); ++i) {
                const auto& [name, value] = row.Columns[i];
                const size_t columns = Profiles.size();
                TColumnProfile& profile = Profiles[size_t(ColumnAt(i, name, parser))];
                const quint32 changes = profile.Changes();
                profile.Add(ValueKindOf(KindOf(value)), TJsonReader::ValueTextView(value, Text));
                changed = changed || profile.Changes() != changes || Profiles.size() != columns;
            }
            for (const auto& [path, inner] : row.Arrays) {
                const size_t children = Children.size();
                changed = Child(path).Add(inner, sublevel, parser) || changed || Children.size() != children;
            }
        }
        return changed;
    }

    TArrayTable Table() const
    {
        TArrayTable table;
        table.Path = Path;
        const QSet<QString> objects = FlattenedObjects(Columns);
        for (size_t i = 0; i < Profiles.size(); ++i)
            if (IsColumnOf(Profiles[i], ChildOf.contains(Columns[qsizetype(i)]) || objects.contains(Columns[qsizetype(i)]))) {
                table.Columns << Columns[qsizetype(i)];
                table.Types << Profiles[i].Propose();
            }
        for (const auto& child : Children)
            table.Children.push_back(child->Table());
        return table;
    }
};

TJsonSchemaScan::TJsonSchemaScan()
    : FParser(std::make_unique<TDateFormatParser>()), FArrays(std::make_unique<TArrayScan>())
{
}

TJsonSchemaScan::~TJsonSchemaScan() = default;

bool TJsonSchemaScan::ScanFile(const QString& fileName, const QString& dataItem, int sublevel)
{
    TJsonReader reader;
    reader.SetGrowColumns(true);
    reader.SetArrayTables(FArrayTables);
    reader.SetFormat(FFormat);
    if (FWindowRows > 0)
        reader.SetRecordLimit(int(std::min<qint64>(qint64(FSkip) + FWindowRows, INT_MAX)));
    FSublevel = sublevel;
    reader.SetValueObserver(this);
    reader.OpenFile(fileName);
    reader.SetDataItem(dataItem);
    reader.SetSublevel(sublevel);
    FReader = &reader;
    FColumnOfSlot.clear();
    struct TDetach {
        TJsonSchemaScan& Scan;
        ~TDetach() { Scan.FReader = nullptr; }
    } detach{*this};

    // The records a window skips are not profiled: the first one is read
    // by Open, the others are passed over without a parse where the file
    // allows; the reader ends its rows with the window's last.
    if (FSkip > 0)
        reader.SetValueObserver(nullptr);
    reader.Open();
    // The columns of the first record come first, even those it holds no value for.
    for (int slot = 0; slot < reader.DataColumnNames().size(); ++slot)
        ColumnOfSlot(slot);
    if (FSkip > 0) {
        reader.SetValueObserver(this);
        reader.GotoIndex(FSkip + 1);
    }
    while (reader.HasNext()) {
        ++FRecords;
        if (FProgress && FRecords % ProgressEvery == 0 && !FProgress(FRecords)) {
            FStopped = true;
            return false;
        }
        try {
            reader.Next();
        } catch (const EStopSignal&) {
            throw;  // a stop is no broken record: the record is not passed, so it would come again and again
        } catch (const std::exception&) {
            // A broken record is the run's to report (and to reject, within
            // the errors allowed); the types come from the others.
        }
    }
    return true;
}

int TJsonSchemaScan::ColumnOfSlot(int slot)
{
    while (int(FColumnOfSlot.size()) <= slot) {
        const QString& name = FReader->DataColumnNames().at(int(FColumnOfSlot.size()));
        // By exact name: the reader keeps "ID" and "id" of one record apart.
        FColumnOfSlot.push_back(ProfiledColumn(name, FColumns, FColumnOfName, FProfiles, FParser.get()));
    }
    return FColumnOfSlot[size_t(slot)];
}

template <typename TAdd> void TJsonSchemaScan::Profile(int slot, TAdd add)
{
    if (!ValueToProfile())
        return;
    TColumnProfile& profile = FProfiles[size_t(ColumnOfSlot(slot))];
    const quint32 changes = profile.Changes();
    add(profile);
    if (FWatching && profile.Changes() != changes)
        CheckWatched();
}

void TJsonSchemaScan::Observe(int column, TJsonValueKind kind, QStringView text)
{
    Profile(column, [&](TColumnProfile& profile) { profile.Add(ValueKindOf(kind), text); });
}

void TJsonSchemaScan::ObserveUtf8(int column, TJsonValueKind kind, const TUtf8Text& text)
{
    Profile(column, [&](TColumnProfile& profile) {
        profile.AddUtf8(ValueKindOf(kind), std::string_view(text.Data, size_t(text.Size)), text.Utf16Size);
    });
}

void TJsonSchemaScan::ObserveArray(const QString& path, const TJsonValue* array)
{
    if (!ValueToProfile())
        return;
    const size_t children = FArrays->Children.size();
    const bool changed = FArrays->Child(path).Add(array, FSublevel, FParser.get());
    if (FWatching && (changed || FArrays->Children.size() != children))
        CheckWatched();
}

void TJsonSchemaScan::ObserveUnread(const QString& name, TJsonValueKind kind)
{
    if (!FWatching || !ValueToProfile())
        return;
    // A null where other records hold the array of a child table is no
    // column in a pass over every record either.
    if (kind == TJsonValueKind::Null
        && ((FArrayTables && FArrays->ChildOf.contains(name)) || FlattenedObjects(FColumns).contains(name)))
        return;
    // The pass over every record would have made it a column.
    if (FDivergence.isEmpty())
        FDivergedOnUnread = true;
    Diverge(QStringLiteral("member \"%1\" is no column").arg(name));
}

TJsonSchemaScan::TSchema TJsonSchemaScan::Schema() const
{
    return {Columns(), Types(), MixedDateColumns(), ArrayTables()};
}

void TJsonSchemaScan::Watch(const TJsonReader& reader, std::function<void()> diverged)
{
    FReader = &reader;
    FColumnOfSlot.clear();
    FWatched = Schema();
    FDiverged = std::move(diverged);
    FDivergence.clear();
    FDivergedRecord = 0;
    FDivergedOnUnread = false;
    FWatching = true;
    FPastScanned = false;
}

void TJsonSchemaScan::StopWatching()
{
    FWatching = false;
    FReader = nullptr;
    FDiverged = nullptr;
}

void TJsonSchemaScan::CheckWatched()
{
    const TSchema now = Schema();
    for (qsizetype i = 0; i < now.Columns.size(); ++i) {
        const QString& column = now.Columns[i];
        const qsizetype was = FWatched.Columns.indexOf(column);
        if (was < 0)
            return Diverge(QStringLiteral("member \"%1\" is a new column").arg(column));
        if (now.Types[i] != FWatched.Types[was]
            || now.MixedDateColumns.contains(column) != FWatched.MixedDateColumns.contains(column))
            return Diverge(QStringLiteral("column \"%1\" needs a type that keeps its values").arg(column));
    }
    if (now.Columns != FWatched.Columns)
        return Diverge(QStringLiteral("a member of the first records is no column"));
    if (now.Arrays != FWatched.Arrays)
        return Diverge(QStringLiteral("the elements of an array need other columns or types"));
}

void TJsonSchemaScan::Diverge(const QString& how)
{
    if (!FDivergence.isEmpty())
        return;
    FDivergedRecord = FReader->RowIndex();
    FDivergence = QStringLiteral("record %1: ").arg(FDivergedRecord) + how;
    if (FDiverged)
        FDiverged();
}

std::vector<TArrayTable> TJsonSchemaScan::ArrayTables() const
{
    return FArrays->Table().Children;
}

bool TJsonSchemaScan::IsColumn(size_t column, const QSet<QString>& objects) const
{
    const QString& name = FColumns[qsizetype(column)];
    return IsColumnOf(FProfiles[column], FArrays->ChildOf.contains(name) || objects.contains(name));
}

QStringList TJsonSchemaScan::Columns() const
{
    const QSet<QString> objects = FlattenedObjects(FColumns);
    QStringList columns;
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (IsColumn(i, objects))
            columns << FColumns[qsizetype(i)];
    return columns;
}

QStringList TJsonSchemaScan::NoColumns() const
{
    const QSet<QString> objects = FlattenedObjects(FColumns);
    QStringList names;
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (!IsColumn(i, objects))
            names << FColumns[qsizetype(i)];
    return names;
}

QStringList TJsonSchemaScan::MixedDateColumns() const
{
    QStringList columns;
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (FProfiles[i].MixedDateForms())
            columns << FColumns[qsizetype(i)];
    return columns;
}

QList<TProposedColumnType> TJsonSchemaScan::Types() const
{
    const QSet<QString> objects = FlattenedObjects(FColumns);
    QList<TProposedColumnType> types;
    types.reserve(qsizetype(FProfiles.size()));
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (IsColumn(i, objects))
            types << FProfiles[i].Propose();
    return types;
}
