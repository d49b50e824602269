// SPDX-License-Identifier: MIT
#pragma once
// The controllers of the target page's destination part: TTableDestController
// over the TTableDestOptions with its two sub-controllers, one for the schema
// and one for the table, load type and update key.

#include "UDataConvertController.h"

class TDestSchemaOptions;
class TDestSchemaView;
class TDestTableOptions;
class TDestTableView;
class TTableDestOptions;

// The base of destination controllers: it knows the source the destination
// takes rows from (not owned).
class TDestController : public TDataConvertController {
    AMBERTIDE_CLASS(TDestController)
public:
    virtual void SetSourceOptions(TSourceOptions* source) { FSource = source; }
    // The source changed.
    virtual void SourceChanged() {}
    // Shows the rows the destination holds.
    virtual void ShowTargetData() = 0;

    // The framework's calls: the first source item, a changed part, "View".
    void SetSourceSet(TSourceSetOptions* sourceSet) override;
    void PartChanged(TChangedPart part) override;
    void ViewAction() override { ShowTargetData(); }
    TSourceOptions* SourceOptions() const { return FSource; }
    TSourceSetOptions* SourceSet() const { return FSourceSet; }

private:
    TSourceOptions* FSource = nullptr;
    TSourceSetOptions* FSourceSet = nullptr;
};

class TDestSchemaController : public TDataConvertController {
    AMBERTIDE_CLASS(TDestSchemaController)
public:
    void CreateView() override;
    void UpdateView() override;
    void UpdateOptions() override;
    TDestSchemaOptions& SchemaOptions() const;

private:
    TDestSchemaView* FView = nullptr;  // owned by the base
};

class TDestTableController : public TDataConvertController {
    AMBERTIDE_CLASS(TDestTableController)
public:
    void CreateView() override;
    // With events detached: schema, table, load type (and the update key's
    // visibility), update key.
    void UpdateView() override;
    // The three boxes' texts, untrimmed.
    void UpdateOptions() override;
    void SetSourceOptions(TSourceOptions* source);
    void SetSchema(const TDestSchemaOptions& schema);
    // Chooses the table named like the source item.
    void ProposeTable();
    TDestTableOptions& TableOptions() const;
    TDestTableView* TableView() const { return FView; }

private:
    TDestTableView* FView = nullptr;  // owned by the base
    TSourceOptions* FSource = nullptr;
};

class TTableDestController : public TDestController {
    AMBERTIDE_CLASS(TTableDestController)
public:
    TTableDestController();
    void SetOptions(TDataConvertModel* options) override;
    void InitUIForSubControllers() override;
    void SourceChanged() override;
    bool PageOpening() override;
    // "select * from [table]" in the query window, shown modally.
    void ShowTargetData() override;

    TTableDestOptions* DestOptions() const { return FDestOptions; }
    TDestSchemaController& Schema() const { return *FSchema; }
    TDestTableController& Table() const { return *FTable; }

private:
    TTableDestOptions* FDestOptions = nullptr;
    TDestSchemaController* FSchema;  // owned as sub-controllers
    TDestTableController* FTable;
};
