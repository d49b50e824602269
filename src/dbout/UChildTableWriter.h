#pragma once
// The rows one array of a record gives its child table (a row per element,
// keyed by the parent row and numbered from 1), and the rows of its
// elements' own arrays in the tables below it. The tables are found in the
// database when the run starts; each statement is prepared once per run and
// the rows join the parent's transaction.

#include "UArrayTables.h"
#include "UJsonArrayElements.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class TDBTableStruct;
class TOneByOneExecutor;
class TSqlCreator;
class TTableCreator;
class TUniQuery;

// What every child table writer of a run shares: the database, its tables
// and naming rules, and the levels the elements are flattened with.
struct TChildTableContext {
    TDBTableStruct* Database = nullptr;  // the parent's structure: kind, dictionary, connection, schema
    std::unique_ptr<TTableCreator> Creator;
    TStringList Tables;
    int Sublevel = 1;

    TChildTableContext();
    ~TChildTableContext();
};

class TChildTableWriter {
public:
    // The writer of table, whose key column refers to parentTable.
    TChildTableWriter(TChildTableContext& context, const QString& parentTable, const QString& table);
    ~TChildTableWriter();

    // The child tables of parentTable in the database, each with the tables below it.
    static std::vector<std::unique_ptr<TChildTableWriter>> FindAll(TChildTableContext& context,
                                                                  const QString& parentTable);
    // Of writers, the one of the array at path of parentTable; raises when
    // the database has no table for it.
    static TChildTableWriter& Of(std::vector<std::unique_ptr<TChildTableWriter>>& writers,
                                 TChildTableContext& context, const QString& parentTable, const QString& path);

    const QString& TableName() const;

    // Prepares the statements of this table and those below it.
    void Prepare();
    void Finish();
    // A row per element of array, keyed by parentKey; raises the refusal of
    // any value (the caller undoes the record).
    void Write(const QString& parentKey, const TJsonValue* array, const QString& path);
    // Deletes the rows of parentKey, and theirs below.
    void DeleteRowsOf(const QString& parentKey);
    // Deletes every row of this table and of those below it.
    void DeleteAll();

private:
    // The written column of an element's column: its field as the creator
    // named it, in order of first meeting; -1 when the table has none.
    int ColumnOfElement(const QString& name);
    // The statements that delete the rows whose key meets condition (an SQL
    // condition on this table's key column with the parameter :k), deepest first.
    void CollectDeletes(const QString& condition, QStringList& statements) const;
    void CollectEmpties(QStringList& statements) const;

    TChildTableContext& FContext;
    QString FParentTable;
    QString FKeyColumn;
    bool FHasRowKey = false;
    std::unique_ptr<TDBTableStruct> FStruct;
    std::unique_ptr<TSqlCreator> FSqlCreator;
    std::unique_ptr<TUniQuery> FQuery;
    std::unique_ptr<TOneByOneExecutor> FExecutor;
    std::vector<std::unique_ptr<TUniQuery>> FDeletes;  // of DeleteRowsOf, deepest first
    QHash<QString, int> FColumnOfElement;              // element column -> written column, -1 for none
    QSet<QString> FClaimed;                            // fields an element column took, folded
    QString FArrayPath;  // the array Of found this writer for: every record asks again
    std::vector<std::unique_ptr<TChildTableWriter>> FChildren;
    int FRow = 0;  // rows written this run, for the executor's numbering
};
