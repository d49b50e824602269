// SPDX-License-Identifier: MIT
#pragma once
// What stands behind the create-table dialog: the column and index rows it
// edits, the proposal it starts from, its checks and the creation. The dialog
// only shows and edits a TCreateTableDesign and calls the command.

#include "UArrayTables.h"
#include "UStringList.h"
#include "UTableInfo.h"

#include <QString>
#include <memory>
#include <vector>

class TDBDictionary;
class TTableCreateHelper;
class TTableCreator;
class TTableInfo;

struct TDesignColumn {
    QString Name;
    QString DataType;
    QString DefaultValue;
    bool NotNull = false;
    bool PrimaryKey = false;
    bool AutoIncrement = false;
};

struct TDesignIndex {
    QString Name;
    QString Columns;  // comma-separated
    QString IndexType = QStringLiteral("NON_UNIQUE");
};

// The first failed check: its message and where the focus goes.
struct TDesignProblem {
    enum TPlace { None, TableName, ColumnRow, IndexRow };
    QString Message;
    TPlace Place = None;
    int Row = -1;       // counted from 0
    QString Cell;       // "Field Name", "Data Type", "Index Name", "Columns"
    bool IsEmpty() const { return Message.isEmpty(); }
};

class TCreateTableDesign {
public:
    static inline const QString AutoDetect = QStringLiteral("Auto Detect");

    void SetTableCreator(TTableCreator* creator) { FCreator = creator; }  // not owned
    TTableCreator* TableCreator() const { return FCreator; }

    QString Schema;
    QString TableName;
    std::vector<TDesignColumn> Columns;
    std::vector<TDesignIndex> Indexes;
    QString ModeEntry = AutoDetect;

    // "Auto Detect" followed by the creator's plain-text types.
    QStringList ModeEntries() const;
    // The type first proposed for a column name ("" when none).
    QString DetectedType(const QString& name) const { return FDetectedTypes.Values(name); }

    // name=type proposal: names cleaned and made unique, empty types defaulted;
    // a name that cleans to nothing becomes column_N (N its position from 1).
    void FillFromProposal(const TStringList& nameTypes);
    // The rows of the last proposal whose names were generated.
    const std::vector<int>& GeneratedNameRows() const { return FGeneratedNameRows; }
    void FillFromTableInfo(const TTableInfo& info);
    // A plain type for every row, or back to each row's detected type.
    void ApplyMode(const QString& entry);
    // Clearing "Not Null" also clears "Primary Key" and "Auto Increament".
    void SetNotNull(int row, bool value);
    void InsertColumn(int afterRow);
    void InsertIndex(int afterRow);
    // "" or the message for a missing selection.
    QString DeleteColumn(int row);
    QString DeleteIndex(int row);

    TDesignProblem Validate() const;
    std::unique_ptr<TTableInfo> Collect() const;
    // The row of a column name, letter case ignored; -1 when none.
    int ColumnIndexOf(const QString& name) const;

private:
    TTableCreator* FCreator = nullptr;
    TStringList FDetectedTypes;
    std::vector<int> FGeneratedNameRows;
};

// Shows the design and lets the user edit it; the user interface implements it.
class TCreateTableView {
public:
    virtual ~TCreateTableView() = default;
    // Modal; true when a table was created while it was shown.
    virtual bool ShowModal(class TCreateTableCommand& command) = 0;
};

class TCreateTableCommand {
public:
    void SetDictionary(TDBDictionary* dictionary) { FDictionary = dictionary; }  // not owned
    void SetTableCreator(TTableCreator* creator);                               // not owned
    void SetHelper(TTableCreateHelper* helper) { FHelper = helper; }            // not owned
    void SetView(TCreateTableView* view) { FView = view; }                       // not owned
    // Arrays of the source that become child tables: the proposal gives the
    // table the AutoNumber _row they refer to, and Create and ViewSql make
    // the child tables after it.
    void SetArrayTables(const std::vector<TArrayTable>& arrays) { FArrayTables = arrays; }
    // The database kind whose types the child tables' columns take.
    void SetDBType(const QString& dbType) { FDBType = dbType; }
    // The member (or proposed column) that is the new table's key: the
    // proposal makes its column the primary key, and child tables refer to
    // it instead of to an AutoNumber. "" for none: no key is made up.
    void SetKeyMember(const QString& member) { FKeyMember = member; }
    // The proposed column of the key member; "" when the source has no such member.
    QString KeyField() const;
    const std::vector<TArrayTable>& ArrayTables() const { return FArrayTables; }

    TDBDictionary* Dictionary() const { return FDictionary; }
    TTableCreator* TableCreator() const { return FCreator; }
    TCreateTableDesign& Design() { return FDesign; }
    bool SchemaVisible() const;

    // The columns proposed from the helper: its types, or its bare names.
    TStringList ProposedColumns() const;
    void PrepareForSource();
    void PrepareForTableInfo(const TTableInfo& info);
    bool ShowForSource();
    // Shows the design as it stands (filled by PrepareForSource).
    bool ShowProposal() { return FView && FView->ShowModal(*this); }
    bool ShowForTableInfo(const TTableInfo& info);
    QString GetTableName() const { return FDesign.TableName; }

    // OK pressed: checks, then creates. The outcome text is what the message
    // form shows ("Table created." or "Table create failed." and the
    // statements); database errors are raised.
    struct TOutcome {
        TDesignProblem Problem;
        bool Created = false;
        QString Text;
    };
    TOutcome Create();
    // "View SQL": the statements of the design as it stands, unchecked.
    QString ViewSql();
    // The child tables of the design as it stands, parents first; empty
    // without arrays. Raises when the table has no key they can refer to.
    const TArrayTableProposal& ProposeChildTables();
    // The child tables of the last proposal (those made, after Create); null before one.
    const TArrayTableProposal* ChildTables() const { return FChildTables.get(); }

    // Creates the child tables that an existing table lacks; the outcome's
    // text as Create's. Nothing without arrays.
    TOutcome CreateMissingChildTables(const TTableInfo& parent);

private:
    TCreateTableDesign FDesign;
    TDBDictionary* FDictionary = nullptr;
    TTableCreator* FCreator = nullptr;
    TTableCreateHelper* FHelper = nullptr;
    TCreateTableView* FView = nullptr;
    std::unique_ptr<TTableInfo> FLastInfo;  // the table creator refers to it
    std::vector<TArrayTable> FArrayTables;
    QString FDBType;
    QString FKeyMember;
    int FKeyColumn = -1;  // of the proposal's columns
    std::unique_ptr<TArrayTableProposal> FChildTables;  // the table creator refers to them

    // The child tables below parent that the database lacks (all of a new parent's).
    const TArrayTableProposal& ProposeChildTables(const TTableInfo& parent);
    // Creates each child table; their statements appended to text.
    bool ExecuteChildTables(QString& text);
};
