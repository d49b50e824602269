// SPDX-License-Identifier: MIT
#pragma once
// The controllers of the target page's field map. The rows are built,
// matched, checked and saved by a TFieldMapMatcher over the first item's
// source and destination options (the same rules the command line's import
// uses); the controller shows its rows in the view and reads them back.

#include "UDataConvertController.h"

#include <memory>

class TFieldMapMatcher;
class TFieldMapView;
class TTableDestOptions;

class TFieldMapController : public TDataConvertController {
    AMBERTIDE_CLASS(TFieldMapController)
public:
    TFieldMapController();
    ~TFieldMapController() override;

    // Saves the grid: the included rows become the source's selection and
    // the destination's field map.
    void UpdateOptions() override;
    // Restores the grid from the options.
    void UpdateView() override;
    void SetItemOptions(TSourceOptions* source, TDestOptions* dest) override;
    void PartChanged(TChangedPart part) override;

    // The date format the destination matcher detects for a field
    // over the samples of the source column.
    virtual QString DetectFieldFormat(const QString& field, int column);
    // One row per source column.
    virtual void BuildRows() = 0;
    // The "Table Field" entries.
    virtual void FillFieldChoices() = 0;
    // Stores them; the format entries follow an enabled matcher.
    virtual void SetDestOptions(TDestOptions* dest);
    // Slots 10 and 11.
    virtual void SourceChanged() = 0;
    virtual void DestChanged() = 0;

    void SetSourceOptions(TSourceOptions* source);
    // The format column's entries: "Auto Detect" and every date format.
    void LoadFormatChoices();
    // The row's format cell: the detected format for the field.
    void ApplyFormat(const QString& field, int row);

    TFieldMapMatcher* Matcher() const { return FMatcher.get(); }
    TSourceOptions* SourceOptions() const { return FSource; }
    TDestOptions* DestOptions() const { return FDest; }

protected:
    void SetFieldMapView(std::unique_ptr<TFieldMapView> view);
    TFieldMapView* FieldMapView() const { return FView; }
    // The grid into the matcher's rows, and back.
    void PullRows();
    void PushRows();

private:
    void MakeMatcher();

    TSourceOptions* FSource = nullptr;
    TDestOptions* FDest = nullptr;
    std::unique_ptr<TFieldMapMatcher> FMatcher;
    TFieldMapView* FView = nullptr;  // owned by the base
};

class TTableFieldMapController : public TFieldMapController {
    AMBERTIDE_CLASS(TTableFieldMapController)
public:
    // The bundle must be a TFieldMapUIPackage.
    void CreateView() override;
    // "Please check Update Key: " + key when no included row maps to it.
    bool IsValid() override;
    void BuildRows() override;
    // The destination structure's field names, in their order.
    void FillFieldChoices() override;
    void SetDestOptions(TDestOptions* dest) override;
    // Rows rebuilt, then matched when ready.
    void SourceChanged() override;
    // Rows rebuilt, entries replaced, then matched when ready.
    void DestChanged() override;
    // A field chosen in a row's drop-down: that row's format detected again.
    void MatchSelectedRow(int row);
    // The child-table list is shown again (a pass over the records may have found it).
    bool PageOpening() override;
    // The child tables the run fills.
    QStringList SummaryLines() override;

private:
    // The child tables the source's arrays go to, under the grid.
    void ShowChildTables();
    QStringList ChildTableLines() const;

    TTableDestOptions* FTableDest = nullptr;
};
