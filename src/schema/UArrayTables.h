// SPDX-License-Identifier: MIT
#pragma once
// Arrays of the records that go to child tables: what the pass over every
// record found in them, the child tables they are created as, and how a run
// finds those tables again. A child table <table>_<member path> holds one row
// per element: the parent row's key in <table>_id, the element's position
// (from 1) in _pos, then the element's columns; a table whose elements hold
// arrays of their own gets the AutoNumber _row that its children refer to.

#include "UColumnProfile.h"
#include "UStringList.h"
#include "UTableInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TTableCreator;

struct TArrayTable {
    QString Path;                       // the member path in the parent's row: "cast", "credits.crew"
    QStringList Columns;                // the elements' columns, in order of first meeting
    QList<TProposedColumnType> Types;   // one per column
    std::vector<TArrayTable> Children;  // arrays inside the elements
    bool operator==(const TArrayTable&) const = default;
};

namespace ArrayTableNames {
inline const QString Position = QStringLiteral("_pos");
inline const QString RowKey = QStringLiteral("_row");
// The type the AutoNumber _row is created with, and the one a key column
// referring to it takes.
inline const QString RowKeyType = QStringLiteral("AutoNumber");
inline const QString RowRefType = QStringLiteral("Integer");
}  // namespace ArrayTableNames

// The names of one child table's columns, the same at creation and at every run.
struct TChildColumns {
    QString KeyColumn;    // <parent>_id, cleaned
    QStringList Fields;   // per element column, cleaned and unique
};
TChildColumns ChildColumnsOf(TTableCreator& creator, const QString& parentTable, const QStringList& columns);

// The table a run writes the array at path of parentTable to: of the names the
// counter rule gives in turn, the last one that exists (the newest made);
// "" when none does.
QString FindChildTable(TTableCreator& creator, const TStringList& tables, const QString& parentTable,
                       const QString& path);

// The child tables of a new or existing parent, as they are created.
class TArrayTableProposal {
public:
    // creator and the names of the tables there are (not owned) decide names.
    TArrayTableProposal(TTableCreator& creator, const QString& dbType, const TStringList& tables)
        : FCreator(creator), FDBType(dbType), FTaken(tables)
    {
    }

    // Appends the tables of arrays below parentTable, each before its own
    // children; parentKeyType is the type of the parent's key column. With
    // onlyMissing, an array whose table is found (FindChildTable) is left out,
    // with its children.
    void Propose(const QString& schema, const QString& parentTable, const QString& parentKeyType,
                 const std::vector<TArrayTable>& arrays, bool onlyMissing = false);

    // With onlyMissing, a found table is listed under its found name (and
    // its children below it) instead of left out: the names a run uses,
    // not tables to create.
    bool ListFound = false;
    // Parents first.
    std::vector<std::unique_ptr<TTableInfo>> Tables;
    QStringList Paths;  // per table, the array's whole path from the parent's row ("credits.crew/jobs")

private:
    void ProposeOne(const QString& schema, const QString& parentTable, const QString& parentKeyType,
                    const TArrayTable& array, const QString& pathPrefix, bool onlyMissing);

    TTableCreator& FCreator;
    QString FDBType;
    TStringList FTaken;
};

// The index that finds a child table's rows by their parent's key.
QString KeyIndexName(const QString& table);

// The one column of a table's primary key; "" when the key has none or more.
QString KeyColumnOf(const TTableInfo& info);
// Whether the database numbers the column (AutoNumber).
bool IsAutoNumberColumn(const TTableInfo& info, const QString& field);

// The type of a table's key column that a child's <table>_id takes: the
// type of its one primary-key column (an AutoNumber gives the number type
// that refers to it); "" when the table has no one-column key.
QString ParentKeyType(const TTableInfo& info);
