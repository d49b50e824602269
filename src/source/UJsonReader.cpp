// SPDX-License-Identifier: MIT
#include "UJsonReader.h"

#include "UJsonFormatDetector.h"
#include "UJsonNodeCache.h"
#include "UJsonRecordScanner.h"
#include "UJsonStreamedArray.h"
#include "ULog.h"
#include "UStopSignal.h"
#include "UStringList.h"

#include <QSet>
#include <QStringEncoder>
#include <utility>

namespace {

constexpr int ColumnSampleElements = 11;
// Objects of a line-oriented file whose members become columns: the first
// object's members first, then those first met in the next ones.
constexpr int ColumnSampleObjects = 100;

// The kind of the scalar that starts with first, as the scanner read it.
TJsonValueKind ScalarKindOf(char first)
{
    switch (first) {
    case '"': return TJsonValueKind::String;
    case 't':
    case 'f': return TJsonValueKind::Boolean;
    case 'n': return TJsonValueKind::Null;
    default: return TJsonValueKind::Number;
    }
}

bool IsRootSegment(QStringView s) { return s == u"{}" || s == u"[]"; }

int IndexOfSegment(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

bool IsArrayOfObjects(const TJsonValue* value)
{
    return KindOf(value) == TJsonValueKind::Array && KindOf(value->GetElement(0)) == TJsonValueKind::Object;
}

// Numbers, strings, booleans or nulls: each element a record of one column.
bool IsArrayOfScalars(const TJsonValue* value)
{
    if (KindOf(value) != TJsonValueKind::Array)
        return false;
    const TJsonValueKind first = KindOf(value->GetElement(0));
    return first != TJsonValueKind::Object && first != TJsonValueKind::Array && first != TJsonValueKind::Undefined;
}

bool IsEmptyArray(const TJsonValue* value)
{
    return KindOf(value) == TJsonValueKind::Array && value->ElementCount() == 0;
}

QString JoinName(const QString& prefix, QStringView name)
{
    if (prefix.isEmpty())
        return name.toString();
    QString c;
    c.reserve(prefix.size() + 1 + name.size());
    c += prefix;
    c += u'.';
    c += name;
    return c;
}

// Whether column is prefix.member (member alone without a prefix).
bool IsJoinedName(const QString& column, const QString& prefix, QStringView member)
{
    if (prefix.isEmpty())
        return column == member;
    const qsizetype p = prefix.size();
    return column.size() == p + 1 + member.size() && column.at(p) == u'.' && QStringView(column).first(p) == prefix
        && QStringView(column).sliced(p + 1) == member;
}

// The same for UTF-8 texts.
bool IsJoinedUtf8(const std::string& column, const std::string& prefix, QByteArrayView member)
{
    if (prefix.empty())
        return QByteArrayView(column) == member;
    const size_t p = prefix.size();
    return column.size() == p + 1 + size_t(member.size()) && column[p] == '.' && column.compare(0, p, prefix) == 0
        && QByteArrayView(column).sliced(qsizetype(p) + 1) == member;
}

// Appends name; a name already in names exactly (a member "a.b" and the
// member b of a member a, flattened) gets the table creator's counter: a.b_001.
void AddName(TJsonNameList& names, QString name)
{
    const int limit = int(name.size()) + 4;
    while (names.Taken.contains(name))
        name = NameWithCounter(name, limit);
    names.Taken.insert(name);
    names.Names << std::move(name);
}

// How many columns each name takes, letter case ignored: "ID" and "id" of
// one record are two columns, "Id" of a later record is the first of them.
using TFoldedCounts = QHash<QString, int>;

TFoldedCounts CountFolded(const QStringList& names)
{
    TFoldedCounts counts;
    for (const QString& name : names)
        ++counts[name.toCaseFolded()];
    return counts;
}

// Appends the names of part not yet seen, letter case ignored: a record's
// n-th name of a spelling is new only when no record before held n of them.
void MergeNames(TJsonNameList& names, TFoldedCounts& seen, QStringList& part)
{
    TFoldedCounts inPart;
    for (QString& name : part) {
        const QString folded = name.toCaseFolded();
        const int n = ++inPart[folded];
        int& known = seen[folded];
        if (n > known) {
            known = n;
            AddName(names, std::move(name));
        }
    }
}

// Walks the members of an object whose opening brace was read: nested(name)
// for a member holding an object (its brace read), scalar(name, c) for the
// others, c being the value's first character. False when the text is not
// such an object or a callback says no.
template <class TNested, class TScalar>
bool WalkMembers(TJsonRecordScanner& scanner, TNested&& nested, TScalar&& scalar)
{
    char c = scanner.Next();
    if (c == '}')
        return true;
    for (;;) {
        QByteArrayView name;
        if (c != '"' || !scanner.ReadName(name) || scanner.Next() != ':')
            return false;
        c = scanner.Next();
        if (!(c == '{' ? nested(name) : scalar(name, c)))
            return false;
        c = scanner.Next();
        if (c == '}')
            return true;
        if (c != ',')
            return false;
        c = scanner.Next();
    }
}

// The cell texts of the scalars of an object whose opening brace was read,
// nested objects' ones in their place: what a successful ScanMembers stored,
// in the same order.
bool ReadScalars(TJsonRecordScanner& scanner, TScannedText& scanned, QStringList& values)
{
    return WalkMembers(
        scanner, [&](QByteArrayView) { return ReadScalars(scanner, scanned, values); },
        [&](QByteArrayView, char c) {
            if (!scanner.ReadScalar(c, scanned))
                return false;
            values << Utf8ToString(scanned.Data, scanned.Size);
            return true;
        });
}

// What a value offers to go on with, for the message of a data item that
// is not found there.
QString WhatIsThere(const TJsonValue* value)
{
    switch (KindOf(value)) {
    case TJsonValueKind::Object: {
        QStringList names;
        for (int i = 0, n = value->ElementCount(); i < n; ++i)
            names << QLatin1Char('"') + value->GetName(i) + QLatin1Char('"');
        return names.isEmpty() ? QStringLiteral("an object without members")
                               : QStringLiteral("the members there are ") + names.join(QStringLiteral(", "));
    }
    case TJsonValueKind::Array:
        return QStringLiteral("there is an array of %1 elements (its first is [0])").arg(value->ElementCount());
    case TJsonValueKind::Undefined: return QStringLiteral("there is no value");
    default: return QStringLiteral("there is the value %1").arg(value->AsText());
    }
}

}  // namespace

QString DataItemOfDottedPath(const QString& path)
{
    QString p = path.trimmed();
    if (p.isEmpty() || p == u"{}" || p == u"[]" || p.contains(u'|') || p.contains(u'^')
        || (!p.contains(u'.') && !p.contains(u'[')))
        return path;
    if (p.startsWith(u'$'))
        p.remove(0, 1);
    // The root's segment takes the indexes before the first name ("[0].a"
    // is the root array's element 0); each name starts a segment of its own.
    QString root = QStringLiteral("{}");
    QStringList segments;
    const qsizetype n = p.size();
    qsizetype i = 0;
    auto readName = [&] {
        const qsizetype from = i;
        while (i < n && p.at(i) != u'.' && p.at(i) != u'[')
            ++i;
        return p.mid(from, i - from);
    };
    while (i < n) {
        if (p.at(i) == u'[') {
            const qsizetype close = p.indexOf(u']', i);
            if (close < 0)
                return path;
            const QString inside = p.mid(i + 1, close - i - 1).trimmed();
            i = close + 1;
            const bool quoted = inside.size() >= 2 && (inside.front() == u'"' || inside.front() == u'\'')
                                && inside.back() == inside.front();
            if (quoted) {
                segments << inside.mid(1, inside.size() - 2);
                continue;
            }
            bool ok = false;
            const int index = inside.toInt(&ok);
            if (!ok || index < 0)
                return path;
            if (segments.isEmpty()) {
                if (root == u"{}")
                    root = QStringLiteral("[]");
                root += u'^' + QString::number(index);
            } else {
                segments.last() += u'^' + QString::number(index);
            }
            continue;
        }
        if (p.at(i) == u'.') {
            ++i;
            if (i < n && p.at(i) == u'[')
                continue;  // jq's .["name"]
        } else if (i > 0) {
            return path;  // a name right after an index: "a[0]b"
        }
        const QString name = readName();
        if (name.isEmpty())
            return path;
        segments << name;
    }
    return segments.isEmpty() ? root : root + u'|' + segments.join(u'|');
}

TJsonReader::TJsonReader() { FHasColumnNames = true; }

TJsonReader::~TJsonReader() = default;

QStringView TJsonReader::ValueTextView(const TJsonValue* value, QString& spare)
{
    switch (KindOf(value)) {
    case TJsonValueKind::String:
    case TJsonValueKind::Number: return static_cast<const TJsonImmediate*>(value)->TextView();
    case TJsonValueKind::Null: return u"null";
    case TJsonValueKind::Boolean: return static_cast<const TJsonImmediate*>(value)->BoolValue() ? u"true" : u"false";
    default: spare = TJsonReader::ValueText(value); return spare;
    }
}

void TJsonReader::AssignValueText(QString& target, const TJsonValue* value)
{
    const QStringView text = ValueTextView(value, target);
    if (text.data() == target.constData())
        return;
    target.resize(text.size());
    std::copy(text.begin(), text.end(), target.data());
}

QString TJsonReader::ValueText(const TJsonValue* value)
{
    switch (KindOf(value)) {
    case TJsonValueKind::Undefined: return QStringLiteral("Undefined");
    case TJsonValueKind::Object:
    case TJsonValueKind::Array: return value->ToString();
    default: return value->AsText();
    }
}

bool TJsonReader::IsObjectStream() const
{
    const QString item = TrimBlanks(FDataItem);
    return item.isEmpty() || item == u"[]";
}

void TJsonReader::Open()
{
    LogFileInfo();
    FCurrentRow = 0;
    FRowCount = 0;
    FRowLimit = 0;
    FColumnNames.clear();
    FTopItemNames.clear();
    FTopItemsWithChildren.clear();
    FColumnSlot.clear();
    FSlotOfName.clear();
    FSlotOfFolded.clear();
    FSlotValues.clear();
    FColumnUtf8.clear();
    FSlotRow.clear();
    FUnreadNames.clear();
    FUnreadCounts.clear();
    FArraySlotOfPath.clear();
    FArrayPaths.clear();
    FArrayValues.clear();
    FArrayRow.clear();
    FDataValue = nullptr;
    FStreamedRows = nullptr;
    FParsedValue.reset();

    FObjectStream = IsObjectStream();
    FObjectReader = TJsonNodeCache::Instance().GetObjectReader(FFileName, FFormat);
    FObjectReader->GotoObject(0);
    LocateDataItem();
    CountRows();
    // The column takes the data item's name, or "value" for the file's root.
    FScalarColumn.clear();
    if (IsArrayOfScalars(FDataValue))
        FScalarColumn = FDataItemName.isEmpty() || IsRootSegment(FDataItemName) ? ScalarColumn : FDataItemName;
    FStreamedRows = IsArrayOfObjects(FDataValue) ? dynamic_cast<const TJsonStreamedArray*>(FDataValue) : nullptr;
    if (!HasRow(0))
        return;
    BuildColumns();
    RefreshRowLimit();  // the column sample read ahead
    BuildTopItemNames();
    LoadRowValues();
}

void TJsonReader::ParseCurrentObject()
{
    FParsedValue = FObjectReader->ParseObjectText();
    FDataValue = FParsedValue.get();
}

void TJsonReader::LocateDataItem()
{
    try {
        FDataValue = FObjectReader->FirstValue();
        FHeldElement.reset();
        FDataItemName.clear();
        FValueNodeText.clear();
        QString item = TrimBlanks(FDataItem);
        if (item.isEmpty())
            return;
        // "data.items" as jq writes it, unless the root has a member of that very name.
        const QString dotted = DataItemOfDottedPath(item);
        if (dotted != item && !ItemOf(FDataValue, item))
            item = dotted;
        const QStringList segments = item.split(u'|');
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const QString& s = segments.at(i);
            FDataItemName = s;
            FValueNodeText = s;
            if (IsRootSegment(s))
                continue;
            std::vector<int> indexes;
            const qsizetype caret = s.indexOf(u'^');
            if (caret >= 0) {
                FDataItemName = s.left(caret);
                for (const QString& part : s.mid(caret + 1).split(u'^'))
                    indexes.push_back(IndexOfSegment(part));
            }
            // In the first segment the first index also picks the file's object.
            if (i == 0 && !indexes.empty() && FObjectReader->CanPosition()) {
                FObjectReader->GotoObject(indexes.front());
                ParseCurrentObject();
            }
            // A missing node would read as one row of empty cells. The
            // message says what there is where the path stopped.
            auto missing = [&](const QString& what) {
                return EJsonDataItemMissing(QStringLiteral("Data item \"%1\" not found in file \"%2\": %3; %4.")
                                                .arg(FDataItem.trimmed(), FFileName, what, WhatIsThere(FDataValue)));
            };
            if (!IsRootSegment(FDataItemName)) {
                TJsonValue* member = ItemOf(FDataValue, FDataItemName);
                if (!member)
                    throw missing(QStringLiteral("no member \"%1\"").arg(FDataItemName));
                StepInto(member);
            }
            for (int index : indexes)
                if (KindOf(FDataValue) == TJsonValueKind::Array) {
                    TJsonValue* element = FDataValue->GetElement(index);
                    if (!element)
                        throw missing(QStringLiteral("\"%1\" has no element %2").arg(FDataItemName).arg(index));
                    StepInto(element);
                }
        }
    } catch (const EJsonDataItemMissing& e) {
        TLog::Global().Debug(QStringLiteral("JsonReader.LocateDataItem: ") + e.Message());
        throw;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        TLog::Global().Debug(QStringLiteral("JsonReader.LocateDataItem: ") + message);
        throw Exception(message);
    }
}

void TJsonReader::StepInto(TJsonValue* next)
{
    if (const auto* streamed = dynamic_cast<const TJsonStreamedArray*>(FDataValue))
        FHeldElement = streamed->Share(next);
    FDataValue = next;
}

void TJsonReader::CountRows()
{
    if (IsArrayOfObjects(FDataValue) || IsArrayOfScalars(FDataValue) || IsEmptyArray(FDataValue))
        FRowCount = FDataValue->ElementCount();
    else if (IsObjectStream())
        FRowCount = FObjectReader->ObjectCountKnown() ? FObjectReader->ObjectCount() : -1;
    else
        FRowCount = 1;
    RefreshRowLimit();
}

void TJsonReader::RefreshRowLimit()
{
    if (FRowCount >= 0)
        FRowLimit = FRowCount;
    else
        FRowLimit = FObjectReader->ObjectCountKnown() ? FObjectReader->ObjectCount() : FObjectReader->ObjectIndex();
}

void TJsonReader::WalkNames(const TJsonValue* value, const QString& prefix, int budget, TJsonNameList& names) const
{
    switch (KindOf(value)) {
    case TJsonValueKind::Undefined: return;
    case TJsonValueKind::Array: {
        if (KindOf(value->GetElement(0)) != TJsonValueKind::Object) {
            AddName(names, OwnName(prefix).toString());
            return;
        }
        // Columns come from a sample of the first elements, merged in order of
        // first appearance without regard to letter case.
        TFoldedCounts seen;
        int sample = std::min(value->ElementCount(), ColumnSampleElements);
        if (FRecordLimit > 0 && budget == FSublevel)
            sample = std::min(sample, FRecordLimit);
        for (int k = 0; k < sample; ++k) {
            TJsonNameList part;
            WalkNames(value->GetElement(k), prefix, budget, part);
            MergeNames(names, seen, part.Names);
        }
        return;
    }
    case TJsonValueKind::Object: {
        const auto* object = static_cast<const TJsonObject*>(value);
        for (int m = 0, n = object->ElementCount(); m < n; ++m) {
            const TJsonValue* member = object->GetElement(m);
            const TJsonValueKind kind = member->ValueKind();
            // A null may stand for an empty array: it makes no column by itself.
            if (FArrayTables && (kind == TJsonValueKind::Array || kind == TJsonValueKind::Null))
                continue;
            QString c = JoinName(prefix, object->NameView(m));
            if (budget < 2 || (kind != TJsonValueKind::Object && kind != TJsonValueKind::Array))
                AddName(names, std::move(c));
            else
                WalkNames(member, c, budget - 1, names);
        }
        return;
    }
    default: AddName(names, OwnName(prefix).toString()); return;
    }
}

void TJsonReader::WalkValues(const TJsonValue* value, const QString& prefix, int budget)
{
    switch (KindOf(value)) {
    case TJsonValueKind::Undefined: return;
    case TJsonValueKind::Array: {
        if (KindOf(value->GetElement(0)) == TJsonValueKind::Object) {
            // The top array gives the current row; deeper arrays their element 0.
            const TJsonValue* element = value->GetElement(budget == FSublevel ? FCurrentRow : 0);
            if (KindOf(element) == TJsonValueKind::Object) {
                WalkValues(element, prefix, budget);
                return;
            }
        }
        StoreValue(QString(), OwnName(prefix), value);
        return;
    }
    case TJsonValueKind::Object: {
        const auto* object = static_cast<const TJsonObject*>(value);
        for (int m = 0, n = object->ElementCount(); m < n; ++m) {
            const TJsonValue* member = object->GetElement(m);
            const TJsonValueKind kind = member->ValueKind();
            if (FArrayTables && kind == TJsonValueKind::Array) {
                StoreArray(prefix, object->NameView(m), member);
            } else if (budget < 2 || (kind != TJsonValueKind::Object && kind != TJsonValueKind::Array)) {
                StoreValue(prefix, object->NameView(m), member);
            } else {
                WalkValues(member, NestedPrefix(budget, prefix, object->NameView(m)), budget - 1);
            }
        }
        return;
    }
    default: StoreValue(QString(), OwnName(prefix), value); return;
    }
}

void TJsonReader::BuildColumns()
{
    TJsonNameList list;
    if (!FScalarColumn.isEmpty())
        AddName(list, FScalarColumn);
    else
        WalkNames(FDataValue, QString(), FSublevel, list);
    SampleLaterObjects(list);
    if (!FKnownColumns.isEmpty()) {
        TFoldedCounts seen = CountFolded(list.Names);
        QStringList known = FKnownColumns;
        // The file name of "FileName As Column" is the reader's own column (after
        // the members): a session's selection names it, yet no record lacks it,
        // and as a member column it would take its place with empty values.
        if (FFileNameAsColumn)
            known.removeAll(FileNameColumn);
        // Callers join lists that name the same column (a session's selection
        // and the pass over every record): a name is one column however often
        // it is given, unlike a record's members that differ only in case.
        known.removeDuplicates();
        MergeNames(list, seen, known);
    }
    FColumnNames.clear();
    QStringList names = std::move(list.Names);
    // A null where the pass over every record found an object or an array
    // is no column of its own.
    if (!FNoColumns.isEmpty())
        names.removeIf([this](const QString& name) { return FNoColumns.contains(name); });
    FColumnSlot.reserve(size_t(names.size()));
    for (const QString& name : names)
        AddColumn(name);
    FPrefixes.assign(size_t(std::max(FSublevel, 0)) + 1, QString());
    FScanPrefixes.assign(FPrefixes.size(), std::string());
}

int TJsonReader::AddColumn(const QString& name)
{
    FColumnNames << name;
    FColumnUtf8.push_back(name.isValidUtf16() ? name.toStdString() : std::string(1, '"'));
    auto it = FSlotOfName.constFind(name);
    int slot;
    if (it == FSlotOfName.cend()) {
        slot = int(FSlotValues.size());
        FSlotOfName.insert(name, slot);
        const QString folded = name.toCaseFolded();
        if (!FSlotOfFolded.contains(folded))
            FSlotOfFolded.insert(folded, slot);
        FSlotValues.emplace_back();
        FSlotRow.push_back(0);
    } else {
        slot = *it;
    }
    FColumnSlot.push_back(slot);
    return slot;
}

void TJsonReader::SampleLaterObjects(TJsonNameList& names)
{
    if (!IsObjectStream() || !FObjectReader->CanPosition() || KindOf(FDataValue) != TJsonValueKind::Object)
        return;
    TFoldedCounts seen = CountFolded(names.Names);
    try {
        const int objects = FRecordLimit > 0 ? std::min(ColumnSampleObjects, FRecordLimit) : ColumnSampleObjects;
        for (int k = 1; k < objects && FObjectReader->HasMoreObjects(); ++k) {
            FObjectReader->ReadNextObject();
            const auto object = TJsonValue::ParseString(FObjectReader->ObjectText(), TJsonDuplicates::DropDuplicates);
            if (KindOf(object.get()) != TJsonValueKind::Object)
                continue;
            TJsonNameList part;
            WalkNames(object.get(), QString(), FSublevel, part);
            MergeNames(names, seen, part.Names);
        }
    } catch (const std::exception&) {
        // A broken object is reported when the run reaches it; the columns come from those before it.
    }
    FObjectReader->GotoObject(0);
}

void TJsonReader::BuildTopItemNames()
{
    FTopItemsWithChildren.clear();
    if (IsObjectStream()) {
        FTopItemNames << QStringLiteral("{}");
        FTopItemsWithChildren << true;
    } else if (KindOf(FDataValue) == TJsonValueKind::Object) {
        for (int i = 0, n = FDataValue->ElementCount(); i < n; ++i) {
            FTopItemNames << FDataValue->GetName(i);
            // What the member's own TopItemNames would list: the members of
            // an object, "{}" for an array of objects, nothing for the rest.
            const TJsonValue* member = FDataValue->GetElement(i);
            FTopItemsWithChildren << ((KindOf(member) == TJsonValueKind::Object && member->ElementCount() > 0)
                                      || IsArrayOfObjects(member));
        }
    } else if (IsArrayOfObjects(FDataValue)) {
        FTopItemNames << QStringLiteral("{}");
        FTopItemsWithChildren << true;
    }
}

void TJsonReader::StoreValue(const QString& prefix, QStringView member, const TJsonValue* value)
{
    // Rows usually repeat the column order of the sample: check the column at
    // this position first, and join and look the name up only when it differs.
    int slot = -1;
    QString name;
    if (FStoreIndex < FColumnNames.size() && IsJoinedName(FColumnNames.at(FStoreIndex), prefix, member)) {
        slot = FColumnSlot[size_t(FStoreIndex)];
    } else {
        name = JoinName(prefix, member);
        slot = SlotOf(name);
    }
    ++FStoreIndex;
    if (slot < 0 && FGrowColumns)
        slot = AddColumn(name);
    if (slot < 0) {
        if (FObserver)
            FObserver->ObserveUnread(name, KindOf(value));
        // No value is lost with a null (an empty array's or object's,
        // mostly); one where other records hold an array is the array's: an
        // update replaces its rows with none.
        if (KindOf(value) == TJsonValueKind::Null) {
            if (FArrayTables && FArraySlotOfPath.contains(name))
                StoreArray(prefix, member, value);
            return;
        }
        int& count = FUnreadCounts[name];
        if (count++ == 0)
            FUnreadNames << name;
        return;
    }
    if (FSlotRow[size_t(slot)] == FRowStamp)
        slot = ClashSlot(name.isEmpty() ? JoinName(prefix, member) : name, slot);
    FSlotRow[size_t(slot)] = FRowStamp;
    TSlotValue& stored = FSlotValues[size_t(slot)];
    AssignValueText(stored.Text, value);
    stored.IsScanned = false;
    stored.IsNull = KindOf(value) == TJsonValueKind::Null;
    if (FObserver)
        FObserver->Observe(slot, KindOf(value), stored.Text);
}

void TJsonReader::StoreArray(const QString& prefix, QStringView member, const TJsonValue* value)
{
    // Records usually hold their arrays in the same order: the slot after the
    // row's last one is checked first, and the path joined and looked up only
    // when it is not that one.
    size_t slot = FLastArrayStamp == FRowStamp ? FLastArraySlot + 1 : 0;
    if (slot >= FArrayValues.size() || !IsJoinedName(FArrayPaths.at(qsizetype(slot)), prefix, member)) {
        const QString path = JoinName(prefix, member);
        auto it = FArraySlotOfPath.constFind(path);
        if (it != FArraySlotOfPath.cend()) {
            slot = size_t(*it);
        } else {
            slot = FArrayValues.size();
            FArraySlotOfPath.insert(path, int(slot));
            FArrayPaths << path;
            FArrayValues.push_back(nullptr);
            FArrayRow.push_back(0);
        }
    }
    FLastArrayStamp = FRowStamp;
    FLastArraySlot = slot;
    FArrayValues[slot] = value;
    FArrayRow[slot] = FRowStamp;
    if (FObserver && KindOf(value) == TJsonValueKind::Array)
        FObserver->ObserveArray(FArrayPaths.at(qsizetype(slot)), value);
}

const TJsonValue* TJsonReader::ArrayValue(int index) const
{
    if (index < 0 || size_t(index) >= FArrayValues.size() || !HasRow(FCurrentRow))
        return nullptr;
    return FArrayRow[size_t(index)] == FRowStamp ? FArrayValues[size_t(index)] : nullptr;
}

const QString& TJsonReader::NestedPrefix(int budget, const QString& prefix, QStringView name)
{
    // The names of nested objects repeat from row to row: one string per
    // level, joined again only when the name changes.
    QString& joined = FPrefixes[size_t(budget)];
    if (!IsJoinedName(joined, prefix, name))
        joined = JoinName(prefix, name);
    return joined;
}

const std::string& TJsonReader::NestedScanPrefix(int budget, const std::string& prefix, QByteArrayView name)
{
    std::string& joined = FScanPrefixes[size_t(budget)];
    if (!IsJoinedUtf8(joined, prefix, name)) {
        joined = prefix;
        if (!prefix.empty())
            joined += '.';
        joined.append(name.data(), size_t(name.size()));
    }
    return joined;
}

int TJsonReader::ClashSlot(QStringView name, int slot) const
{
    // The names the column list gave the clash, in the same order; a name
    // that took none (it differs from a column only in letter case) keeps its slot.
    const int limit = int(name.size()) + 4;
    QString next = name.toString();
    for (;;) {
        next = NameWithCounter(next, limit);
        const int other = SlotOf(next);
        if (other < 0)
            return slot;
        if (FSlotRow[size_t(other)] != FRowStamp)
            return other;
    }
}

int TJsonReader::SlotOf(const QString& name) const
{
    auto it = FSlotOfName.constFind(name);
    if (it != FSlotOfName.cend())
        return *it;
    it = FSlotOfFolded.constFind(name.toCaseFolded());
    return it != FSlotOfFolded.cend() ? *it : -1;
}

QStringList TJsonReader::ReadNotes() const
{
    QStringList notes;
    for (const QString& name : FUnreadNames)
        notes << QStringLiteral("Member \"%1\" is not a column: %2 records carried it and its values were not imported; "
                                "import= with alter=1 adds a field for it.")
                     .arg(name)
                     .arg(FUnreadCounts.value(name));
    return notes;
}

void TJsonReader::LoadRowValues()
{
    if (FStreamedRows && FScanPlainRecords && FCurrentRow >= 0 && FCurrentRow < FStreamedRows->ElementCount()) {
        if (ScanRecord(FStreamedRows->ElementBytes(FCurrentRow)))
            return;
    }
    // A slot not stored into in this row (FSlotRow) reads as empty; its
    // string keeps its buffer for a later row.
    FStoreIndex = 0;
    ++FRowStamp;
    if (!FScalarColumn.isEmpty())
        StoreValue(QString(), FScalarColumn, FDataValue->GetElement(FCurrentRow));
    else
        WalkValues(FDataValue, QString(), FSublevel);
}

void TJsonReader::GotoIndex(int index)
{
    FCurrentRow = index - 1;
    if (IsObjectStream()) {
        FObjectReader->GotoObject(index - 1);
        RefreshRowLimit();
        // Past the last record (found only now when the count is unknown): no row.
        if (!HasRow(FCurrentRow)) {
            ++FRowStamp;
            return;
        }
        if (FObjectReader->CanPosition())
            ParseCurrentObject();
    }
    LoadRowValues();
}

void TJsonReader::Next()
{
    // Every pass over the records (a scan, a sample, a run) meets a signal here.
    TStopSignal::CheckPoint();
    ++FCurrentRow;
    if (FRecordLimit > 0 && FCurrentRow >= FRecordLimit) {
        ++FRowStamp;  // past the last record to read: nothing more is read
        return;
    }
    if (FObjectStream && FObjectReader->HasMoreObjects()) {
        FObjectReader->ReadNextObject();
        RefreshRowLimit();
        if (FScanPlainRecords && HasRow(FCurrentRow) && ScanObject()) {
            // The tree of an earlier record is no longer the current one.
            FParsedValue.reset();
            FDataValue = nullptr;
            return;
        }
        try {
            ParseCurrentObject();
        } catch (const std::exception& e) {
            const QString message = ExceptionMessage(e) + QStringLiteral("\r\nCan not parse JSON on line ")
                                    + QString::number(FObjectReader->CurrentLineNumber()) + QStringLiteral(" of file \"")
                                    + FObjectReader->FileName() + QLatin1Char('"');
            TLog::Global().Debug(QStringLiteral("TJsonReader.Next, ") + message);
            TLog::Global().Debug(QStringLiteral("Text: ") + FObjectReader->ObjectText());
            FDataValue = nullptr;
            throw Exception(message);
        }
    } else if (FRowCount < 0) {
        RefreshRowLimit();  // the end: the count is known now
    }
    if (HasRow(FCurrentRow))
        LoadRowValues();
    else
        ++FRowStamp;  // no value is the current row's
}

bool TJsonReader::ScanObject()
{
    const QByteArrayView bytes = FObjectReader->ObjectBytes();
    if (!bytes.isNull())
        return ScanRecord(bytes);
    // A file read decoded: its record in UTF-8 again, unless it holds a
    // surrogate without its pair, which UTF-8 cannot carry.
    const QString& text = FObjectReader->ObjectText();
    if (!text.isValidUtf16())
        return false;
    FRecordUtf8.resize(text.size() * 3);
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    FRecordUtf8.truncate(encoder.appendToBuffer(FRecordUtf8.data(), text) - FRecordUtf8.data());
    return ScanRecord(FRecordUtf8);
}

bool TJsonReader::ScanRecord(QByteArrayView text)
{
    FStoreIndex = 0;
    ++FRowStamp;
    FScannedKinds.clear();
    TJsonRecordScanner scanner(text);
    if (scanner.Next() == '{' && ScanMembers(scanner, std::string(), FSublevel) && scanner.AtRecordEnd()) {
        FScannedRecord = text;
        FScannedStamp = FRowStamp;
        if (FObserver)
            for (const auto& [slot, kind] : FScannedKinds) {
                const TScannedText& scanned = FSlotValues[size_t(slot)].Scanned;
                FObserver->ObserveUtf8(slot, kind, {scanned.Data, scanned.Size, scanned.Utf16Size, scanned.HasNul});
            }
        return true;
    }
    ++FRowStamp;  // what the scan stored is not the row's
    return false;
}

bool TJsonReader::ScanMembers(TJsonRecordScanner& scanner, const std::string& prefix, int budget)
{
    // Only what the tree would store the same way: each member the column at
    // its position (so no name is unread, clashing or repeated), scalars, and
    // nested objects within the levels.
    return WalkMembers(
        scanner,
        [&](QByteArrayView name) {
            return budget >= 2 && ScanMembers(scanner, NestedScanPrefix(budget, prefix, name), budget - 1);
        },
        [&](QByteArrayView name, char c) {
            if (FStoreIndex >= FColumnNames.size() || !IsJoinedUtf8(FColumnUtf8[size_t(FStoreIndex)], prefix, name))
                return false;
            const size_t slot = size_t(FColumnSlot[size_t(FStoreIndex++)]);
            TSlotValue& stored = FSlotValues[slot];
            if (!scanner.ReadScalar(c, stored.Scanned))
                return false;
            stored.IsScanned = true;
            stored.IsNull = c == 'n';
            FSlotRow[slot] = FRowStamp;
            if (FObserver)
                FScannedKinds.emplace_back(int(slot), ScalarKindOf(c));
            return true;
        });
}

QString TJsonReader::ColumnValueNoFileName(int index) const
{
    if (!HasRow(FCurrentRow))
        throw Exception(QStringLiteral("TJsonReader.ColumnValueNoFileName row index %1 out of range, should little than %2")
                            .arg(FCurrentRow)
                            .arg(FRowLimit));
    if (index < 0 || size_t(index) >= FColumnSlot.size())
        RaiseColumnIndexError(index);
    const size_t slot = size_t(FColumnSlot[size_t(index)]);
    if (FSlotRow[slot] != FRowStamp)
        return QString();
    const TSlotValue& value = FSlotValues[slot];
    if (!value.IsScanned)
        return value.Text;
    return Utf8ToString(value.Scanned.Data, value.Scanned.Size);
}

bool TJsonReader::ColumnUtf8NoFileName(int index, TUtf8Text& text) const
{
    if (!HasRow(FCurrentRow) || index < 0 || size_t(index) >= FColumnSlot.size())
        return false;  // ColumnValue words the fault
    const size_t slot = size_t(FColumnSlot[size_t(index)]);
    const TSlotValue& value = FSlotValues[slot];
    const bool absent = FSlotRow[slot] != FRowStamp;
    if (absent || value.IsNull) {
        text = TUtf8Text();
        text.State = absent ? TCellState::Absent : TCellState::Null;
        return true;
    }
    if (!value.IsScanned)
        return false;
    text.Data = value.Scanned.Data;
    text.Size = value.Scanned.Size;
    text.Utf16Size = value.Scanned.Utf16Size;
    text.HasNul = value.Scanned.HasNul;
    text.State = TCellState::Text;
    return true;
}

bool TJsonReader::KeepRecord(std::string& record) const
{
    if (FScannedStamp != FRowStamp || !HasRow(FCurrentRow))
        return false;
    record.assign(FScannedRecord.data(), size_t(FScannedRecord.size()));
    return true;
}

QStringList TJsonReader::KeptValues(const std::string& record) const
{
    // The scan stored the record's scalars into the columns in their order.
    QStringList scalars;
    TScannedText scanned;
    TJsonRecordScanner scanner(record);
    if (scanner.Next() != '{' || !ReadScalars(scanner, scanned, scalars))
        throw Exception(QStringLiteral("TJsonReader.KeptValues: the kept record does not scan again."));
    std::vector<const QString*> bySlot(FSlotValues.size(), nullptr);
    for (qsizetype i = 0; i < scalars.size(); ++i)
        bySlot[size_t(FColumnSlot[size_t(i)])] = &scalars.at(i);
    QStringList values;
    values.reserve(ColumnCount());
    for (const int slot : FColumnSlot)
        values << (bySlot[size_t(slot)] ? *bySlot[size_t(slot)] : QString());
    if (FFileNameAsColumn)
        values << FileNameValue();
    return values;
}

bool TJsonReader::TryDataItem(const QString& path)
{
    FDataItem = path;
    try {
        Open();
    } catch (const EJsonDataItemMissing&) {
        return false;
    }
    const bool any = !FColumnNames.isEmpty();
    Close();
    return any;
}

QString TJsonReader::DefaultDataItem()
{
    FDataItem = QStringLiteral("{}");
    Open();
    if (FTopItemNames.isEmpty())
        throw Exception(QStringLiteral("List index out of bounds (0)"));
    const QString name = FTopItemNames.first();
    Close();
    FDataItem = name;
    return name;
}
