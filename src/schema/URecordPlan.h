// SPDX-License-Identifier: MIT
#pragma once
// The plan from a record to its tables: for every member path of the
// records, the field of a table it goes to (with the type a new field
// takes), and for every array that goes to a child table, that table, its
// key to the parent row and its own fields. The scan over the records gives
// the members and types; the plan names them once, by the rules of the
// database kind (its table creator), and finds what an existing table's
// fields answer. The create-table proposal, the field map, columns=, the
// writers of rows and of child rows read the plan; nothing else cleans a
// name or finds a child table.
//
// Naming a new table's fields: a member's name cleaned by the kind's rule; a
// name that cleans to nothing becomes column_N (N its position from 1); a
// name already taken (letter case ignored) takes the counter's next one
// (ID and id become ID and id_001).
//
// Matching an existing table replays that rule: a member takes the field
// that its cleaned name, or the next of its counter's names, spells
// exactly; the walk ends at a name that is no field. A member that finds
// none so takes the field its names, its own name or its name with ".",
// ":" and "\" replaced match without regard to letter case. Two members that
// would take one field that way are an ambiguity, told with both names,
// never a guess.
//
// A child table is found by its link to the parent: the foreign key it
// declares to the parent's primary key, and its position column _pos. A
// table that declares no foreign key (one made before they were declared)
// is linked by its columns: the key column named after the parent table
// (<parent>_id) and _pos. Of the names the counter gives the array's
// cleaned name (<parent>_<path>), the first table that exists, is linked to
// this parent and is no other array's of the same parent is the array's; a
// name no table has ends the walk, and is the name a missing child table is
// created with.

#include "UColumnProfile.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TDBDictionary;
class TTableCreator;

namespace ArrayTableNames {
inline const QString Position = QStringLiteral("_pos");
inline const QString RowKey = QStringLiteral("_row");
inline const QString PositionType = QStringLiteral("Integer");
// The types of _row and of a key column referring to it are the table
// creator's (RowKeyType, RowRefType).
}  // namespace ArrayTableNames

// An array the scan met, with what its elements hold.
struct TArrayTable {
    QString Path;                       // the member path in the parent's row: "cast", "credits.crew"
    QStringList Columns;                // the elements' columns, in order of first meeting
    QList<TProposedColumnType> Types;   // one per column
    std::vector<TArrayTable> Children;  // arrays inside the elements
    bool operator==(const TArrayTable&) const = default;
};

// The fields of a new table, named one member after another.
class TFieldNaming {
public:
    // taken: names the table has before any member's (a child table's key
    // and position, an existing table's fields).
    explicit TFieldNaming(TTableCreator& creator, const QStringList& taken = {});

    // The field of the next member.
    QString Add(const QString& member);
    // A name of the table's own (such as the key _row): the counter's first free one.
    QString AddOwn(const QString& name);
    // Whether the last Add made the name up: the member's cleans to nothing.
    bool Generated() const { return FGenerated; }

private:
    QString Free(QString name);

    TTableCreator& FCreator;
    QHash<QString, bool> FTaken;  // folded names
    int FMembers = 0;
    bool FGenerated = false;
};

// What the fields of an existing table answer, member by member.
class TFieldMatch {
public:
    // fields: the table's; reserved: its columns no member goes to (a child
    // table's key, position and row key).
    TFieldMatch(TTableCreator& creator, const QStringList& fields, const QStringList& reserved = {});

    // The members of a source at once: each one's field, "" for none. Exact
    // spellings are taken before any match without letter case. An
    // ambiguity is told in problem (both members and the field; the first
    // one only) and its members added to ambiguous, and neither member gets
    // the field.
    QStringList MatchAll(const QStringList& members, QString* problem = nullptr, QStringList* ambiguous = nullptr);
    // One member more, as a run meets it: its field, "" for none. An
    // ambiguity is raised.
    QString Match(const QString& member);

    const QStringList& Fields() const { return FFields; }

private:
    struct TClaim {
        QString Member;
        bool Exact = false;
    };
    // The names the rule gives a member in turn: cleaned, then with the counter.
    class TChain;
    int Field(const QString& name, bool exact) const;
    bool IsReserved(const QString& name) const;
    // The field of the exact walk; -1 when none. rival: a member that took
    // the field without letter case.
    int MatchExact(const QString& member, int position, QString& rival) const;
    // The field of the walk without letter case; -1 when none. rival: the
    // member that holds the one it would take.
    int MatchFolded(const QString& member, int position, QString& rival) const;
    QString AmbiguityText(const QString& first, const QString& second, int field) const;

    TTableCreator& FCreator;
    QStringList FFields;
    QHash<QString, int> FExact;   // name -> field
    QHash<QString, int> FFolded;  // folded name -> field
    QHash<QString, bool> FReserved;  // folded
    std::vector<TClaim> FClaims;  // by field; no member when unclaimed
    int FMembers = 0;
};

class TRecordPlan;

// One table of the plan: the record's own, or the child table of an array.
class TTablePlan {
public:
    // A member of the table's rows and the field it goes to.
    struct TColumn {
        QString Member;
        QString Field;  // "" when an existing table has none for it
        TProposedColumnType Type;
        bool Exists = false;  // the table has the field already
    };

    const QString& Name() const { return FName; }
    // The array's member path in its parent's rows ("cast", "credits.crew"); "" for the record's table.
    const QString& Path() const { return FPath; }
    // The path from the record's row: the parents' paths and its own joined by "/".
    const QString& FullPath() const { return FFullPath; }
    bool Exists() const { return FExists; }
    // The column of a child table that holds its parent row's key.
    const QString& KeyColumn() const { return FKeyColumn; }
    const TTablePlan* Parent() const { return FParent; }

    // The field a member goes to, named or matched by the rule when the
    // plan first meets it; "" for a member an existing table has no field
    // for. Raises an ambiguity.
    QString FieldOf(const QString& member);
    // The columns of the members met, in order of first meeting.
    const std::vector<TColumn>& Columns() const { return FColumns; }
    // The members an existing table has no field for.
    QStringList Unmatched() const;
    // The name a field for a member the table lacks takes (alter=1).
    QString NewFieldName(const QString& member);
    // The name of the AutoNumber the rows of a new table's child tables refer
    // to: _row, or the counter's next when a member took it.
    QString NewRowKey();

    // The child table of the array at path of this table's rows: found by
    // its link, or named as it is created when the database lacks it.
    TTablePlan& Child(const QString& path);
    const std::vector<std::unique_ptr<TTablePlan>>& Children() const { return FChildren; }
    // The tables of the database linked to this one, found by an array or not.
    QStringList LinkedTables() const;

private:
    friend class TRecordPlan;
    TTablePlan(TRecordPlan& plan, TTablePlan* parent, const QString& path, const QString& name, bool exists);
    TColumn& AddColumn(const QString& member);
    void AddMembers(const QStringList& members, const QList<TProposedColumnType>& types, QString* problem);
    TFieldNaming& NewNames();
    QString Prefixed(const QString& message) const;

    TRecordPlan& FPlan;
    TTablePlan* FParent;
    QString FPath;
    QString FFullPath;
    QString FName;
    bool FExists;
    QString FKeyColumn;
    std::unique_ptr<TFieldNaming> FNaming;  // a new table's fields; an existing one's added fields
    std::unique_ptr<TFieldMatch> FMatch;    // an existing table's
    std::vector<TColumn> FColumns;
    QHash<QString, int> FColumnOf;  // member -> column
    std::vector<std::unique_ptr<TTablePlan>> FChildren;
    QHash<QString, int> FChildOf;  // path -> child
    QString FRowKey;
};

// The whole plan: the record's table and, below it, the child tables.
class TRecordPlan {
public:
    // creator: the naming rules of the database kind (not owned). dictionary
    // (not owned, null without a database at hand) tells which tables and
    // fields exist in schema.
    TRecordPlan(TTableCreator& creator, TDBDictionary* dictionary, const QString& schema, const QString& table);
    ~TRecordPlan();
    TRecordPlan(const TRecordPlan&) = delete;
    TRecordPlan& operator=(const TRecordPlan&) = delete;

    // The members of a scan with their types, and the arrays below them: the
    // whole plan at once, so that no name depends on the record a run meets
    // first. problem (when given) takes the first ambiguity instead of its
    // being raised.
    void AddScan(const QStringList& members, const QList<TProposedColumnType>& types,
                 const std::vector<TArrayTable>& arrays, QString* problem = nullptr);

    TTablePlan& Root() { return *FRoot; }
    const TTablePlan& Root() const { return *FRoot; }
    TTableCreator& Creator() const { return FCreator; }
    const QString& Schema() const { return FSchema; }
    // Every table of the plan, parents before their children.
    std::vector<TTablePlan*> Tables();

    // The key column a new child table of parentTable gets.
    QString KeyColumnOf(const QString& parentTable) const;
    // The key column of table, a child table of parentTable: the column of
    // its declared link, else the one a new child table gets.
    QString KeyColumnOf(const QString& table, const QString& parentTable) const;
    // The fields of an existing table, as the database lists them.
    QStringList FieldsOf(const QString& table) const;
    // The tables of the database linked to parentTable (see the top).
    QStringList LinkedTables(const QString& parentTable) const;

private:
    friend class TTablePlan;
    // The table as the database spells its name; "" when it has none so named.
    QString ExistingTable(const QString& name) const;
    bool IsPlanned(const QString& name) const;
    void AddPlanned(const QString& name);
    // Whether table is linked to parent (see the top).
    bool IsLinked(const QString& table, const QString& parent) const;
    // The columns of table's declared foreign keys, by the folded name of the
    // table each refers to; empty for a table that declares none.
    QHash<QString, QString> DeclaredLinks(const QString& table) const;
    void AddArrays(TTablePlan& table, const std::vector<TArrayTable>& arrays, QString* problem);

    TTableCreator& FCreator;
    TDBDictionary* FDictionary;
    QString FSchema;
    QHash<QString, QString> FTables;   // folded name -> the database's table
    QHash<QString, bool> FPlanned;     // folded names of the new tables planned
    mutable QHash<QString, QStringList> FFields;  // folded table name -> fields
    mutable std::unique_ptr<QHash<QString, QHash<QString, QString>>> FLinks;  // folded table -> DeclaredLinks
    std::unique_ptr<TTablePlan> FRoot;
};
