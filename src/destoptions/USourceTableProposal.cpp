// SPDX-License-Identifier: MIT
#include "USourceTableProposal.h"

#include "UCreateTableCommand.h"
#include "UException.h"
#include "UJsonSourceOptions.h"
#include "USourceOptions.h"
#include "UTableStruct.h"

QString TSourceTableProposal::ProposedTableName()
{
    // Only an empty name falls back; a name of spaces is used as given.
    return FTableName.isEmpty() ? FSource.ItemName() : FTableName;
}

void TSourceTableProposal::RefreshFieldTypes()
{
    FSource.BuildStructure();
}

TStringList TSourceTableProposal::GetFieldTypeNames()
{
    TTableStruct* tableStruct = FSource.TableStruct();
    // A source without a built structure gives an empty list.
    return tableStruct ? tableStruct->GetFieldTypeNames() : TStringList();
}

std::vector<TArrayTable> TSourceTableProposal::ArrayTables()
{
    auto* json = dynamic_cast<TJsonSourceOptions*>(&FSource);
    // Empty for a non-JSON source or one that keeps its arrays as JSON text.
    return json && json->ArrayTables() ? json->ScannedArrayTables() : std::vector<TArrayTable>();
}

bool TAcceptProposalView::ShowModal(TCreateTableCommand& command)
{
    const TCreateTableCommand::TOutcome outcome = command.Create();
    // A problem raises its message before OutcomeText is set, so the text of an earlier call
    // stays; without a problem, Created alone decides the result.
    if (!outcome.Problem.IsEmpty())
        throw Exception(outcome.Problem.Message);
    FOutcomeText = outcome.Text;
    return outcome.Created;
}
