#include "UJsonSchemaScan.h"

#include "UDateFormatParser.h"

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

}  // namespace

TJsonSchemaScan::TJsonSchemaScan() : FParser(std::make_unique<TDateFormatParser>()) {}

TJsonSchemaScan::~TJsonSchemaScan() = default;

bool TJsonSchemaScan::ScanFile(const QString& fileName, const QString& dataItem, int sublevel)
{
    TJsonReader reader;
    reader.SetGrowColumns(true);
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

    reader.Open();
    // The columns of the first record come first, even those it holds no value for.
    for (int slot = 0; slot < reader.DataColumnNames().size(); ++slot)
        ColumnOfSlot(slot);
    while (reader.HasNext()) {
        ++FRecords;
        if (FProgress && FRecords % ProgressEvery == 0 && !FProgress(FRecords)) {
            FStopped = true;
            return false;
        }
        try {
            reader.Next();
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
        auto it = FColumnOfName.constFind(name);
        int column;
        if (it != FColumnOfName.cend()) {
            column = *it;
        } else {
            column = int(FColumns.size());
            FColumns << name;
            FColumnOfName.insert(name, column);
            FProfiles.emplace_back(FParser.get());
        }
        FColumnOfSlot.push_back(column);
    }
    return FColumnOfSlot[size_t(slot)];
}

void TJsonSchemaScan::Observe(int column, TJsonValueKind kind, QStringView text)
{
    FProfiles[size_t(ColumnOfSlot(column))].Add(ValueKindOf(kind), text);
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
    QList<TProposedColumnType> types;
    types.reserve(qsizetype(FProfiles.size()));
    for (const TColumnProfile& profile : FProfiles)
        types << profile.Propose();
    return types;
}
