#include "UJsonSchemaScan.h"

#include "UDateFormatParser.h"
#include "UBlockTextReader.h"
#include "UJsonArrayElements.h"
#include "USourceFile.h"

#include <QFileInfo>

#include <atomic>
#include <exception>
#include <thread>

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
    QString Text;               // reused for every value

    TArrayScan& Child(const QString& path)
    {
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
        auto it = ColumnOf.constFind(name);
        int column;
        if (it != ColumnOf.cend()) {
            column = *it;
        } else {
            column = int(Columns.size());
            Columns << name;
            ColumnOf.insert(name, column);
            Profiles.emplace_back(parser);
        }
        if (index >= LastColumnAt.size())
            LastColumnAt.resize(index + 1);
        LastColumnAt[index] = column;
        return column;
    }

    void Add(const TJsonValue* array, int sublevel, TDateFormatParser* parser)
    {
        TJsonElementRow row;
        for (int e = 0, n = array->ElementCount(); e < n; ++e) {
            FlattenElement(array->GetElement(e), sublevel, row);
            for (size_t i = 0; i < row.Columns.size(); ++i) {
                const auto& [name, value] = row.Columns[i];
                TJsonReader::AssignValueText(Text, value);
                Profiles[size_t(ColumnAt(i, name, parser))].Add(ValueKindOf(KindOf(value)), Text);
            }
            for (const auto& [path, inner] : row.Arrays)
                Child(path).Add(inner, sublevel, parser);
        }
    }

    TArrayTable Table() const
    {
        TArrayTable table;
        table.Path = Path;
        table.Columns = Columns;
        for (const TColumnProfile& profile : Profiles)
            table.Types << profile.Propose();
        for (const auto& child : Children)
            table.Children.push_back(child->Table());
        return table;
    }
};

// One reading of a file: a profile for each column of its reader (by the
// column's slot), and the record where the reader first met the column.
struct TJsonSchemaScan::TFilePass : TJsonValueObserver {
    TFilePass(TDateFormatParser* parser, TArrayScan* arrays, int sublevel)
        : Parser(parser), Arrays(arrays), Sublevel(sublevel)
    {
    }
    TFilePass(const TFilePass&) = delete;
    TFilePass& operator=(const TFilePass&) = delete;

    TJsonReader Reader;
    TDateFormatParser* Parser;
    TArrayScan* Arrays;
    int Sublevel;
    // The number of the record being read, counted over the scan's files:
    // the profiles of two passes over one file are merged by it.
    qint64 Record = 0;
    std::vector<TColumnProfile> Profiles;
    std::vector<qint64> FirstAt;
    int InitialColumns = 0;  // the reader's columns when it opened

    TColumnProfile& Profile(int slot)
    {
        while (int(Profiles.size()) <= slot) {
            Profiles.emplace_back(Parser, &Record);
            FirstAt.push_back(Record);
        }
        return Profiles[size_t(slot)];
    }
    void Observe(int column, TJsonValueKind kind, QStringView text) override
    {
        Profile(column).Add(ValueKindOf(kind), text);
    }
    void ObserveUtf8(int column, TJsonValueKind kind, const TUtf8Text& text) override
    {
        Profile(column).AddUtf8(ValueKindOf(kind), std::string_view(text.Data, size_t(text.Size)), text.Utf16Size);
    }
    void ObserveArray(const QString& path, const TJsonValue* array) override
    {
        Arrays->Child(path).Add(array, Sublevel, Parser);
    }

    // Opens the reader, which reads the first record.
    void Open(const QString& fileName, const QString& dataItem, bool arrayTables, qint64 base)
    {
        Record = base;
        Reader.SetGrowColumns(true);
        Reader.SetArrayTables(arrayTables);
        Reader.SetValueObserver(this);
        Reader.OpenFile(fileName);
        Reader.SetDataItem(dataItem);
        Reader.SetSublevel(Sublevel);
        Reader.Open();
        InitialColumns = int(Reader.DataColumnNames().size());
        // The columns of the first record come first, even those it holds no value for.
        if (InitialColumns > 0)
            Profile(InitialColumns - 1);
    }

    // Reads the records after the first; stop(k) is asked before the k-th
    // is left for the next one and ends the reading when true.
    template <typename TStop>
    void ReadRest(qint64 base, TStop stop)
    {
        for (qint64 k = 1; Reader.HasNext(); ++k) {
            if (stop(k))
                return;
            Record = base + k;
            try {
                Reader.Next();
            } catch (const std::exception&) {
                // A broken record is the run's to report (and to reject, within
                // the errors allowed); the types come from the others.
            }
        }
    }
};

namespace {

// From the size on which a file is read from disk block by block: a smaller
// one is read into memory whole, once by each reader.
qint64& SplitFrom()
{
    static qint64 bytes = TBlockTextReader::MemoryLimit;
    return bytes;
}

}  // namespace

void TJsonSchemaScan::SetSplitFrom(qint64 bytes)
{
    SplitFrom() = bytes;
}

TJsonSchemaScan::TJsonSchemaScan()
    : FParser(std::make_unique<TDateFormatParser>()), FArrays(std::make_unique<TArrayScan>())
{
}

TJsonSchemaScan::~TJsonSchemaScan() = default;

bool TJsonSchemaScan::ScanFile(const QString& fileName, const QString& dataItem, int sublevel)
{
    FSublevel = sublevel;
    const qint64 base = FRecords;
    TFilePass pass(FParser.get(), FArrays.get(), sublevel);
    pass.Open(fileName, dataItem, FArrayTables, base);
    // Array members (their child tables) are profiled in order of meeting: one reader.
    const bool split = !FArrayTables && std::thread::hardware_concurrency() > 1
                       && QFileInfo(fileName).size() >= SplitFrom() && pass.Reader.IsObjectStream()
                       && dynamic_cast<const TOneLineJsonObjectReader*>(pass.Reader.ObjectReader())
                       && CompressionOfFile(fileName).isEmpty();
    // The other pass: the odd records, on a thread of its own, with a parser and a file of its own.
    TDateFormatParser otherParser;
    std::unique_ptr<TFilePass> other;
    if (split) {
        other = std::make_unique<TFilePass>(&otherParser, nullptr, sublevel);
        other->Reader.SetOwnObjectReader(true);
        other->Reader.SetRecordStride(2, 1);
        try {
            other->Open(fileName, dataItem, false, base);
        } catch (const std::exception&) {
            other.reset();  // this reader reads every record, as it can
        }
        // Both opened with the same columns, from the same first records.
        if (other && other->Reader.DataColumnNames() != pass.Reader.DataColumnNames())
            other.reset();
        if (other)
            pass.Reader.SetRecordStride(2, 0);
    }
    std::atomic<bool> stop{false};
    std::exception_ptr otherFailure;
    std::thread thread;
    if (other)
        thread = std::thread([&] {
            try {
                other->ReadRest(base, [&](qint64) { return stop.load(std::memory_order_relaxed); });
            } catch (...) {
                otherFailure = std::current_exception();
            }
        });
    struct TJoin {
        std::thread& Thread;
        std::atomic<bool>& Stop;
        ~TJoin()
        {
            Stop = true;
            if (Thread.joinable())
                Thread.join();
        }
    } join{thread, stop};
    pass.ReadRest(base, [&](qint64 k) {
        FRecords = base + k;
        if (FProgress && FRecords % ProgressEvery == 0 && !FProgress(FRecords))
            FStopped = true;
        return FStopped;
    });
    stop = FStopped;
    if (thread.joinable())
        thread.join();
    if (otherFailure)
        std::rethrow_exception(otherFailure);
    AddPass(pass, other.get());
    return !FStopped;
}

void TJsonSchemaScan::AddPass(const TFilePass& pass, const TFilePass* other)
{
    // The file's columns as one reader of every record has them: those it
    // opened with, then those it met later, in the order of the record that
    // first held them. A later column's name is the spelling met first; the
    // reader puts the other spellings of it (letter case aside) into it.
    struct TFileColumn {
        QString Name;
        qint64 FirstAt;
        std::vector<const TColumnProfile*> Parts;
    };
    std::vector<TFileColumn> columns;
    QHash<QString, size_t> laterOfFolded;
    const auto add = [&](const TFilePass& part, bool first) {
        const QStringList& names = part.Reader.DataColumnNames();
        for (size_t slot = 0; slot < part.Profiles.size(); ++slot) {
            const QString& name = names.at(qsizetype(slot));
            const qint64 at = part.FirstAt[slot];
            const TColumnProfile* profile = &part.Profiles[slot];
            if (int(slot) < part.InitialColumns) {
                if (first)
                    columns.push_back({name, at, {profile}});
                else
                    columns[slot].Parts.push_back(profile);
                continue;
            }
            const QString folded = name.toCaseFolded();
            auto it = laterOfFolded.constFind(folded);
            if (it == laterOfFolded.cend()) {
                laterOfFolded.insert(folded, columns.size());
                columns.push_back({name, at, {profile}});
                continue;
            }
            TFileColumn& column = columns[*it];
            if (at < column.FirstAt) {
                column.Name = name;
                column.FirstAt = at;
            }
            column.Parts.push_back(profile);
        }
    };
    add(pass, true);
    if (other) {
        add(*other, false);
        std::stable_sort(columns.begin() + pass.InitialColumns, columns.end(),
                         [](const TFileColumn& a, const TFileColumn& b) { return a.FirstAt < b.FirstAt; });
    }
    for (const TFileColumn& file : columns) {
        // By exact name: the reader keeps "ID" and "id" of one record apart.
        auto it = FColumnOfName.constFind(file.Name);
        int column;
        if (it != FColumnOfName.cend()) {
            column = *it;
        } else {
            column = int(FColumns.size());
            FColumns << file.Name;
            FColumnOfName.insert(file.Name, column);
            FProfiles.emplace_back(FParser.get());
        }
        for (const TColumnProfile* part : file.Parts)
            FProfiles[size_t(column)].Merge(*part);
    }
}

std::vector<TArrayTable> TJsonSchemaScan::ArrayTables() const
{
    return FArrays->Table().Children;
}

bool TJsonSchemaScan::IsColumn(size_t column) const
{
    return FProfiles[column].ValueCount() > 0 || !FArrays->ChildOf.contains(FColumns[qsizetype(column)]);
}

QStringList TJsonSchemaScan::Columns() const
{
    QStringList columns;
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (IsColumn(i))
            columns << FColumns[qsizetype(i)];
    return columns;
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
    for (size_t i = 0; i < FProfiles.size(); ++i)
        if (IsColumn(i))
            types << FProfiles[i].Propose();
    return types;
}
