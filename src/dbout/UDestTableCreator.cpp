// SPDX-License-Identifier: MIT
#include "UDestTableCreator.h"

#include "UCreateTableCommand.h"
#include "UDBObjectFactory.h"
#include "UException.h"
#include "UTableCreateHelper.h"
#include "UTableCreator.h"

std::unique_ptr<TTableCreator> CreateTableCreatorFor(const QString& dbType)
{
    // The factory gives a plain TObject made for the kind; its real class is checked below.
    std::unique_ptr<TObject> object = TDBObjectFactory::CreateTableCreator(dbType);
    if (auto* creator = dynamic_cast<TTableCreator*>(object.get())) {
        // Ownership moves to the typed pointer only after the cast succeeded. On a failed cast
        // object still owns it and deletes it after the message is built.
        object.release();
        return std::unique_ptr<TTableCreator>(creator);
    }
    throw Exception(QStringLiteral("Cast Error: TObject to TTableCreator, Real type: ") + object->ClassName());
}

std::unique_ptr<TTableCreator> CreateTableCreatorFor(TDBObjectFactory& factory)
{
    return CreateTableCreatorFor(factory.GetDBType());
}

namespace {

// The command keeps pointers to the dictionary, creator and helper, so these must outlive it. Both
// callers declare the command after them, so it is destroyed first.
void Wire(TCreateTableCommand& command, TDBDictionary& dictionary, TSqlExecutor& executor, TTableCreator& creator,
          TTableCreateHelper& helper)
{
    creator.SetExecutor(&executor);
    command.SetDictionary(&dictionary);
    command.SetTableCreator(&creator);
    command.SetHelper(&helper);
}
}  // namespace

// FDBType is declared before FTableCreator, so it is already set when CreateTableCreatorFor reads
// it.
TDestTableCreator::TDestTableCreator(TDBObjectFactory& factory)
    : FDBType(factory.GetDBType()), FTableCreator(CreateTableCreatorFor(FDBType)),
      FHelper(std::make_unique<TTableCreateHelper>()), FCommand(std::make_unique<TCreateTableCommand>())
{
    Wire(*FCommand, factory.GetDictionary(), factory.GetSqlExecutor(), *FTableCreator, *FHelper);
    FCommand->SetDBType(FDBType);
}

TDestTableCreator::~TDestTableCreator() = default;

void TDestTableCreator::SetView(TCreateTableView* view)
{
    FCommand->SetView(view);
}

void TDestTableCreator::Propose()
{
    FHelper->Schema = FSchema;
    FHelper->TableName = FSource ? FSource->ProposedTableName() : QString();
    TStringList kinds;
    // Without a source the table name and kinds stay empty, and BuildFieldTypes gets an empty
    // list.
    if (FSource) {
        // Refreshing first makes the kind names reflect the current sample rows.
        FSource->RefreshFieldTypes();
        kinds = FSource->GetFieldTypeNames();
    }
    FHelper->BuildFieldTypes(kinds, FDBType);
    // The array tables go to the command before PrepareForSource builds the design.
    FCommand->SetArrayTables(FSource ? FSource->ArrayTables() : std::vector<TArrayTable>());
    FCommand->PrepareForSource();
}

void TDestTableCreator::SetKeyMember(const QString& member)
{
    FCommand->SetKeyMember(member);
}

bool TDestTableCreator::CreateTable()
{
    // The design is proposed again from the source on each call before the view is shown.
    Propose();
    return FCommand->ShowProposal();
}

QString TDestTableCreator::GetTableName() const
{
    return FCommand->GetTableName();
}

TNewTableCreator::TNewTableCreator(TDBObjectFactory& factory)
    : TNewTableCreator(factory.GetDBType(), factory.GetDictionary(), factory.GetSqlExecutor())
{
}

bool TNewTableCreator::CreateTable()
{
    // Each call builds a fresh creator, helper and command; only the table name outlives it.
    std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FDBType);
    TTableCreateHelper helper;
    TCreateTableCommand command;
    Wire(command, FDictionary, FExecutor, *creator, helper);
    command.SetView(FView);
    const bool created = command.ShowForSource();
    // The name is read whether or not a table was created.
    FTableName = command.GetTableName();
    return created;
}
