// SPDX-License-Identifier: MIT
#pragma once
// The two ways to the create-table dialog: a new target table proposed from
// the source of a wizard (TDestTableCreator), and an empty new table from the
// database tools (TNewTableCreator).

#include "UArrayTables.h"
#include "UStringList.h"

#include <QString>
#include <memory>

class TCreateTableCommand;
class TCreateTableView;
class TDBDictionary;
class TDBObjectFactory;
class TSqlExecutor;
class TTableCreateHelper;
class TTableCreator;

// The table creator of a database kind; raises the cast error when the kind
// registers something else.
std::unique_ptr<TTableCreator> CreateTableCreatorFor(const QString& dbType);
std::unique_ptr<TTableCreator> CreateTableCreatorFor(TDBObjectFactory& factory);

// What the table proposal needs of the wizard's source options.
class TTableSourceProposal {
public:
    virtual ~TTableSourceProposal() = default;
    virtual QString ProposedTableName() = 0;
    // Refreshes the source columns' field kinds from sample rows.
    virtual void RefreshFieldTypes() = 0;
    // name=ftKind per source column.
    virtual TStringList GetFieldTypeNames() = 0;
    // The source's arrays that go to child tables of the new table.
    virtual std::vector<TArrayTable> ArrayTables() { return {}; }
};

class TDestTableCreator {
public:
    explicit TDestTableCreator(TDBObjectFactory& factory);
    ~TDestTableCreator();

    void SetSource(TTableSourceProposal* source) { FSource = source; }  // not owned
    void SetView(TCreateTableView* view);                               // not owned
    void SetSchema(const QString& schema) { FSchema = schema; }
    // The member whose column is the new table's primary key (see TCreateTableCommand::SetKeyMember).
    void SetKeyMember(const QString& member);
    // Fills the command's design from the source as the dialog would show it:
    // the proposed table name (cleaned) and the columns with their types.
    void Propose();
    // Propose, then the view; true when a table was created.
    bool CreateTable();
    QString GetTableName() const;

    TCreateTableCommand& Command() { return *FCommand; }
    TTableCreateHelper& Helper() { return *FHelper; }
    TTableCreator& TableCreator() { return *FTableCreator; }

private:
    QString FDBType;
    QString FSchema;
    TTableSourceProposal* FSource = nullptr;
    std::unique_ptr<TTableCreator> FTableCreator;
    std::unique_ptr<TTableCreateHelper> FHelper;
    std::unique_ptr<TCreateTableCommand> FCommand;
};

class TNewTableCreator {
public:
    explicit TNewTableCreator(TDBObjectFactory& factory);
    // The pieces of a connection that a new table needs (none owned); the
    // object tree holds these without a whole factory.
    TNewTableCreator(const QString& dbType, TDBDictionary& dictionary, TSqlExecutor& executor)
        : FDBType(dbType), FDictionary(dictionary), FExecutor(executor) {}
    void SetView(TCreateTableView* view) { FView = view; }  // not owned
    bool CreateTable();
    const QString& TableName() const { return FTableName; }

private:
    QString FDBType;
    TDBDictionary& FDictionary;
    TSqlExecutor& FExecutor;
    TCreateTableView* FView = nullptr;
    QString FTableName;
};
