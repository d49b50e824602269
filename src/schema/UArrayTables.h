// SPDX-License-Identifier: MIT
#pragma once
// The child tables that the arrays of the records go to, as they are
// created: a child table <table>_<member path> holds one row per element:
// the parent row's key in <table>_id, the element's position (from 1) in
// _pos, then the element's fields; a table whose elements hold arrays of
// their own gets the AutoNumber _row that its children refer to. <table>_id
// is declared a foreign key of the parent's primary key and has an index.
// Names come from the record plan (URecordPlan.h).

#include "URecordPlan.h"
#include "UTableInfo.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The descriptions of the child tables of a plan, to create.
class TTableCreator;

class TArrayTableProposal {
public:
    explicit TArrayTableProposal(const QString& dbType) : FDBType(dbType) {}

    // Appends the child tables below the plan's root that the database
    // lacks, each before its own children; parentKeyType is the type of the
    // root's key column.
    void Propose(TRecordPlan& plan, const QString& parentKeyType);

    // A table the plan found is listed too, with the columns the plan gives
    // it: the names a run uses, not tables to create.
    bool ListFound = false;
    // Parents first.
    std::vector<std::unique_ptr<TTableInfo>> Tables;
    QStringList Paths;  // per table, the array's whole path from the record's row ("credits.crew/jobs")

private:
    void ProposeOne(const QString& schema, TTableCreator& creator, const TTablePlan& table, const QString& parentKeyType);

    QString FDBType;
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
QString ParentKeyType(const TTableInfo& info, TTableCreator& creator);
