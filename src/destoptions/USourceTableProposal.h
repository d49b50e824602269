// SPDX-License-Identifier: MIT
#pragma once
// What a new target table is proposed from: the source options of an item
// (their item name, column names and sample rows). The wizard's target page
// and the command line's import road hand it to TDestTableCreator, so both
// propose the same table.

#include "UCreateTableCommand.h"
#include "UDestTableCreator.h"

class TSourceOptions;

class TSourceTableProposal : public TTableSourceProposal {
public:
    // The options are not owned and must be refreshed (columns and sample read).
    explicit TSourceTableProposal(TSourceOptions& source) : FSource(source) {}

    // The given name when one is set, else the source's item name.
    QString ProposedTableName() override;
    // The source builds its structure: field names and kinds from the columns
    // and sample rows (a file source also selects every column).
    void RefreshFieldTypes() override;
    TStringList GetFieldTypeNames() override;
    // Those of a JSON source that puts its arrays into child tables.
    std::vector<TArrayTable> ArrayTables() override;

    void SetTableName(const QString& name) { FTableName = name; }

private:
    TSourceOptions& FSource;
    QString FTableName;
};

// Accepts the proposal as it stands, as pressing OK at once would; for runs
// without a window. A design the dialog would refuse raises its message.
class TAcceptProposalView : public TCreateTableView {
public:
    bool ShowModal(TCreateTableCommand& command) override;
    // "Table created." or "Table create failed." and the statements.
    const QString& OutcomeText() const { return FOutcomeText; }

private:
    QString FOutcomeText;
};
