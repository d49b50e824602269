#include "USourceTableProposal.h"

#include "UCreateTableCommand.h"
#include "UException.h"
#include "USourceOptions.h"
#include "UTableStruct.h"

QString TSourceTableProposal::ProposedTableName()
{
    return FTableName.isEmpty() ? FSource.ItemName() : FTableName;
}

void TSourceTableProposal::RefreshFieldTypes()
{
    FSource.BuildStructure();
}

TStringList TSourceTableProposal::GetFieldTypeNames()
{
    TTableStruct* tableStruct = FSource.TableStruct();
    return tableStruct ? tableStruct->GetFieldTypeNames() : TStringList();
}

bool TAcceptProposalView::ShowModal(TCreateTableCommand& command)
{
    const TCreateTableCommand::TOutcome outcome = command.Create();
    if (!outcome.Problem.IsEmpty())
        throw Exception(outcome.Problem.Message);
    FOutcomeText = outcome.Text;
    return outcome.Created;
}
