// SPDX-License-Identifier: MIT
#pragma once
// Rows and columns of a JSON file. DataItem names the node that holds the
// records ("{}|data|items", "[]^0|address", "{}|orders^2"); Sublevel says how
// many levels of nested objects become columns of their own (parent.child)
// instead of compact JSON text in one cell.
//
// Object-stream mode (DataItem "" or "[]"): every object of the file, or every
// element of a top-level array, is a row. Located mode: the path leads to one
// node; an array of objects gives one row per element, anything else one row.

#include "UFileReader.h"
#include "UJsonObjectReader.h"
#include "UJsonRecordScanner.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <QStringList>
#include <memory>
#include <vector>

// The data item names a member or an element the file does not have.
class EJsonDataItemMissing : public EJsonException {
public:
    using EJsonException::EJsonException;
};

class TJsonStreamedArray;

// The program's form ("{}|data^0|items") of a data item written as jq and
// DuckDB users write it: "data.items", ".data[0].items", "$.data.items",
// "[0].name", "data[\"a.b\"]". A text in the program's own form, or one that
// is no such path, is returned as it is.
QString DataItemOfDottedPath(const QString& path);

// Told of every value a record stores: its column, its JSON kind and its cell
// text. The pass that decides the columns' types from every record listens here.
class TJsonValueObserver {
public:
    virtual ~TJsonValueObserver() = default;
    virtual void Observe(int column, TJsonValueKind kind, QStringView text) = 0;
    // The same value read from the record's bytes.
    virtual void ObserveUtf8(int column, TJsonValueKind kind, const TUtf8Text& text) { Observe(column, kind, text.ToString()); }
    // An array member that goes to a child table, at its member path.
    virtual void ObserveArray(const QString& path, const TJsonValue* array) {}
    // A member of the record that is no column (and so is not read).
    virtual void ObserveUnread(const QString& name, TJsonValueKind kind) {}
};

// Column names in order of first appearance, unique by exact name.
struct TJsonNameList {
    QStringList Names;
    QSet<QString> Taken;
};

class TJsonReader : public TFileReader {
    AMBERTIDE_CLASS(TJsonReader)
public:
    TJsonReader();
    ~TJsonReader() override;

    void Open() override;
    void Close() override {}
    int RowIndex() const override { return FCurrentRow + 1; }
    // Records of JSON lines are not counted when the file is opened: the
    // count is known once a read met the end, and RowCount before that
    // counts them in a pass of its own.
    int RowCount() const override
    {
        const int count = FRowCount >= 0 ? FRowCount : FObjectReader->ObjectCount();
        return FRecordLimit > 0 ? std::min(count, FRecordLimit) : count;
    }
    bool RowCountUnknown() const override { return FRowCount < 0 && !FObjectReader->ObjectCountKnown(); }
    double ReadFraction() const override { return FObjectReader ? FObjectReader->ReadFraction() : -1; }
    bool HasNext() override { return HasRow(FCurrentRow); }
    // The debug log describes the file without its line count: that would
    // cost a pass over the file before the run's own.
    bool CountsLines() const override { return false; }
    // Nor with its text: the records would stand in the log that the Log
    // window shows and an error report sends, up to 100,000 characters of them.
    bool ShowsFilePreview() const override { return false; }
    void GotoIndex(int index) override;
    void Next() override;

    // Follows DataItem from the object reader's first value to DataValue.
    void LocateDataItem();
    bool IsObjectStream() const;
    // Opens with path as DataItem and tells whether that gives any column.
    bool TryDataItem(const QString& path);
    // Sets DataItem to the first of the root's TopItemNames and returns it;
    // fails when there is none (a document that is an array of scalars).
    QString DefaultDataItem();

    const QString& DataItem() const { return FDataItem; }
    void SetDataItem(const QString& value) { FDataItem = value; }
    int Sublevel() const { return FSublevel; }
    void SetSublevel(int value) { FSublevel = value; }
    // The file's layout as found from its start, or as forced.
    TJsonFormat Format() const { return FFormat; }
    void SetFormat(TJsonFormat value) { FFormat = value; }
    const QString& DataItemName() const { return FDataItemName; }
    const QString& ValueNodeText() const { return FValueNodeText; }
    const QStringList& TopItemNames() const { return FTopItemNames; }
    // By TopItemNames: whether that item has items of its own (a scalar, an
    // empty object and an array of scalars have none).
    const QList<bool>& TopItemsWithChildren() const { return FTopItemsWithChildren; }
    const TJsonObjectReader* ObjectReader() const { return FObjectReader.get(); }

    // Whether records of plain JSON are read straight into the row, without a
    // tree (on unless a test compares the two roads).
    void SetScanPlainRecords(bool value) { FScanPlainRecords = value; }
    // Not owned; null for none. Set before Open.
    void SetValueObserver(TJsonValueObserver* observer) { FObserver = observer; }
    // A member met after the columns were built becomes a column of its own
    // (at the end) instead of a note: for the pass that reads every record.
    void SetGrowColumns(bool value) { FGrowColumns = value; }
    // Columns known from an earlier pass over every record (or a session's
    // selection): added after the sampled ones when the sample lacks them.
    void SetKnownColumns(const QStringList& names) { FKnownColumns = names; }
    // No record past the first count is read, not even for the columns'
    // names: the rows end there, for a run that stores only those (0: no
    // limit). Set before Open.
    void SetRecordLimit(int count) { FRecordLimit = count; }
    // Members an earlier pass found to be no column (a null where other
    // records hold the object whose members are columns, or an array): the
    // sample does not make them columns either.
    void SetNoColumns(const QStringList& names) { FNoColumns = QSet<QString>(names.begin(), names.end()); }
    // Array members go to child tables instead of columns: a record's arrays
    // are had through ArrayValue.
    void SetArrayTables(bool value) { FArrayTables = value; }
    bool ArrayTables() const { return FArrayTables; }
    int ArrayCount() const override { return int(FArrayPaths.size()); }
    QString ArrayPath(int index) const override { return FArrayPaths.value(index); }
    const TJsonValue* ArrayValue(int index) const override;
    // A record the scanner read is kept as its text; one the tree read is not.
    bool KeepRecord(std::string& record) const override;
    QByteArrayView KeptBytes() const override { return FScannedRecord; }
    QStringList KeptValues(const std::string& record) const override;

    // A cell's text: "Undefined", "null", the scalar's text, or compact JSON.
    static QString ValueText(const TJsonValue* value);
    // The same into target, in target's own buffer when it has room and no
    // other owner: values then cost no allocation of their own.
    static void AssignValueText(QString& target, const TJsonValue* value);
    // The value's text without a copy where the value holds it; spare holds
    // the text of the others.
    static QStringView ValueTextView(const TJsonValue* value, QString& spare);
    // The one column of a root that is an array of scalars (a data item's
    // array of scalars goes to a column of the item's name).
    static inline const QString ScalarColumn = QStringLiteral("value");

    // One line per member met since Open that is no column, with the number
    // of records that carried it.
    QStringList ReadNotes() const override;

protected:
    QString ColumnValueNoFileName(int index) const override;
    bool ColumnUtf8NoFileName(int index, TUtf8Text& text) const override;

private:
    void CountRows();
    // Whether 0-based row exists, as far as the records read so far tell
    // while the count is unknown (the current row and those before it).
    bool HasRow(int row) const { return row < FRowLimit && (FRecordLimit <= 0 || row < FRecordLimit); }
    // FRowLimit after the object reader moved.
    void RefreshRowLimit();
    void BuildColumns();
    // Appends a column and its slot; returns the slot.
    int AddColumn(const QString& name);
    void BuildTopItemNames();
    void LoadRowValues();
    // Sets DataValue to the parse of the object reader's current text.
    void ParseCurrentObject();
    // Moves DataValue to next, one of its elements or members.
    void StepInto(TJsonValue* next);

    // Columns also from the later objects of a line-oriented file.
    void SampleLaterObjects(TJsonNameList& names);
    void WalkNames(const TJsonValue* value, const QString& prefix, int budget, TJsonNameList& names) const;
    // The slot of the next column a name took when it clashed, or slot itself.
    int ClashSlot(QStringView name, int slot) const;
    // The slot of a member's name, exact spelling first; -1 when none.
    int SlotOf(const QString& name) const;
    void WalkValues(const TJsonValue* value, const QString& prefix, int budget);
    // Reads a record straight into the row when it is plain JSON whose members
    // come in the order of the columns; false (with no value of the row kept)
    // when the tree has to decide.
    bool ScanRecord(QByteArrayView text);
    // The same for the object reader's current object.
    bool ScanObject();
    // The members of an object up to its closing brace, after its opening one.
    bool ScanMembers(TJsonRecordScanner& scanner, const std::string& prefix, int budget);
    // prefix.name for the members of a nested object at level budget, kept in FPrefixes.
    const QString& NestedPrefix(int budget, const QString& prefix, QStringView name);
    // The same in UTF-8 for the scanner, kept in FScanPrefixes.
    const std::string& NestedScanPrefix(int budget, const std::string& prefix, QByteArrayView name);
    // Stores the value of member prefix.member (member alone when prefix is empty).
    void StoreValue(const QString& prefix, QStringView member, const TJsonValue* value);
    void StoreArray(const QString& prefix, QStringView member, const TJsonValue* value);
    QStringView OwnName(const QString& prefix) const { return prefix.isEmpty() ? QStringView(FDataItemName) : QStringView(prefix); }

    const TJsonValue* FDataValue = nullptr;  // not owned: in FParsedValue or the object reader's tree
    QString FDataItemName;
    QString FValueNodeText;
    QString FDataItem;
    int FSublevel = 0;
    TJsonFormat FFormat = TJsonFormat::Auto;
    int FRecordLimit = 0;
    bool FObjectStream = false;  // IsObjectStream as of Open
    bool FScanPlainRecords = true;
    bool FGrowColumns = false;
    bool FArrayTables = false;
    // The current row's arrays for child tables, by member path; a slot whose
    // row stamp is an earlier row's is not the current row's.
    QHash<QString, int> FArraySlotOfPath;
    QStringList FArrayPaths;  // by slot
    std::vector<const TJsonValue*> FArrayValues;
    std::vector<quint32> FArrayRow;
    quint32 FLastArrayStamp = 0;  // the row whose array took FLastArraySlot
    size_t FLastArraySlot = 0;
    QStringList FKnownColumns;
    QSet<QString> FNoColumns;
    TJsonValueObserver* FObserver = nullptr;
    // What a scanned record stored, told to the observer once the whole
    // record scanned (a record that falls back to the tree is told from there).
    std::vector<std::pair<int, TJsonValueKind>> FScannedKinds;
    // The text of the last record the scanner read, and its row stamp.
    QByteArrayView FScannedRecord;
    quint32 FScannedStamp = 0;
    // The top-level array of records when it is read from the file element by
    // element: its records are scanned from their text like those of a stream.
    const TJsonStreamedArray* FStreamedRows = nullptr;
    QString FScalarColumn;  // the data item is an array of scalars: a row each, in this one column
    QByteArray FRecordUtf8;  // a record of a file read decoded, encoded again for the scanner
    int FRowCount = 0;  // -1: the object reader's, known or not
    int FRowLimit = 0;  // rows known to exist: the count, or the records read while it is unknown
    QStringList FTopItemNames;
    QList<bool> FTopItemsWithChildren;
    int FCurrentRow = 0;
    std::shared_ptr<TJsonObjectReader> FObjectReader;
    std::unique_ptr<TJsonValue> FParsedValue;  // the current object of a line-oriented file
    // The element of a streamed top-level array that DataValue lies in, kept
    // alive while other readers of the file move on.
    std::shared_ptr<TJsonValue> FHeldElement;

    // The row's values, one slot per column name. A member is looked up by its
    // exact name first, so that members differing only in letter case ("ID"
    // and "id" of one object) keep a value each; a member whose name matches a
    // column only without letter case (a later record's "Id") still lands in it.
    std::vector<int> FColumnSlot;       // data column -> slot
    QHash<QString, int> FSlotOfName;    // exact name -> slot
    QHash<QString, int> FSlotOfFolded;  // case-folded name -> slot of its first spelling
    // A slot's value is the text the tree gave, or what the scanner read.
    struct TSlotValue {
        QString Text;
        TScannedText Scanned;
        bool IsScanned = false;
        bool IsNull = false;  // a JSON null: no value, though its cell text is "null"
    };
    std::vector<TSlotValue> FSlotValues;
    // The column names in UTF-8 for the scanner; a lone quote, which no
    // scanned name holds, for a name with an unpaired surrogate (no UTF-8
    // spells it).
    std::vector<std::string> FColumnUtf8;
    int FStoreIndex = 0;                // position of the next stored pair, for the in-order fast path
    // Which row last stored into a slot: a second store of one name in a row
    // goes to the column that name took when it clashed ("a.b" of {"a.b": ..}
    // and of {"a": {"b": ..}} are the columns a.b and a.b_001).
    std::vector<quint32> FSlotRow;
    quint32 FRowStamp = 0;
    std::vector<QString> FPrefixes;  // by level (budget) of WalkValues
    std::vector<std::string> FScanPrefixes;  // by level of ScanMembers
    // Members that are no column, in order of first meeting, with their record counts.
    QStringList FUnreadNames;
    QHash<QString, int> FUnreadCounts;
};
