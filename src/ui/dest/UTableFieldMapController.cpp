// SPDX-License-Identifier: MIT
#include "UTableFieldMapController.h"

#include "UDestOptions.h"
#include "UFieldMapMatcher.h"
#include "UFieldMapUIPackage.h"
#include "UFieldMapView.h"
#include "UImportDefaults.h"
#include "USourceOptions.h"
#include "UTableDestOptions.h"
#include "UTargetMessage.h"

#include <QLabel>
#include <QTableWidget>

namespace {
// It heads both the label on the page and the summary lines.
const QString ChildTablesHeading = QStringLiteral("Child tables, filled with each row:");
}  // namespace

TFieldMapController::TFieldMapController() = default;
TFieldMapController::~TFieldMapController() = default;

// Each setter rebuilds the matcher, so it exists only after the second of the two is set.
void TFieldMapController::SetItemOptions(TSourceOptions* source, TDestOptions* dest)
{
    SetSourceOptions(source);
    SetDestOptions(dest);
}

void TFieldMapController::SetSourceOptions(TSourceOptions* source)
{
    FSource = source;
    MakeMatcher();
}

// Format choices are reloaded only when the destination's date-format matcher is enabled.
void TFieldMapController::SetDestOptions(TDestOptions* dest)
{
    FDest = dest;
    MakeMatcher();
    if (FDest && FDest->DateFormatMatcher().IsEnabled())
        LoadFormatChoices();
}

// Any change of either side replaces the matcher, and the old one is destroyed, so the view is
// pointed at the new one (or at null) at once. While it is null, the handlers below return early.
void TFieldMapController::MakeMatcher()
{
    FMatcher = FSource && FDest ? std::make_unique<TFieldMapMatcher>(*FSource, *FDest) : nullptr;
    if (FView)
        FView->SetMatcher(FMatcher.get());
}

// The view gets the matcher before SetView takes ownership; FView keeps a plain pointer.
void TFieldMapController::SetFieldMapView(std::unique_ptr<TFieldMapView> view)
{
    FView = view.get();
    FView->SetMatcher(FMatcher.get());
    SetView(std::move(view));
}

void TFieldMapController::PartChanged(TChangedPart part)
{
    if (!FMatcher)
        return;
    if (part == TChangedPart::Source)
        SourceChanged();
    else if (part == TChangedPart::Dest)
        DestChanged();
}

// Pulling copies the grid's edits into the matcher's rows; pushing shows the rows again. Each step
// below that rebuilds rows pulls first, so edits are not lost.
void TFieldMapController::PullRows()
{
    if (FView && FMatcher)
        FView->ReadRows(FMatcher->Rows());
}

void TFieldMapController::PushRows()
{
    if (FView && FMatcher)
        FView->ShowRows(FMatcher->Rows());
}

void TFieldMapController::UpdateOptions()
{
    if (!FMatcher)
        return;
    PullRows();
    FMatcher->UpdateOptions();
}

// Field choices come first, so the "Table Field" drop-downs have their entries before the restored
// rows are shown.
void TFieldMapController::UpdateView()
{
    if (!FMatcher)
        return;
    FillFieldChoices();
    FMatcher->RestoreRows();
    PushRows();
}

// Assumes a matcher exists; there is no null check here.
QString TFieldMapController::DetectFieldFormat(const QString& field, int column)
{
    return FMatcher->DetectFieldFormat(field, column);
}

void TFieldMapController::LoadFormatChoices()
{
    if (FView && FDest)
        FView->SetFormatChoices(FDest->DateFormatMatcher().GetFormatList());
}

// The row must lie within the matcher's rows; only that row's format cell is refreshed.
void TFieldMapController::ApplyFormat(const QString& field, int row)
{
    FMatcher->ApplyFormat(field, row);
    if (FView)
        FView->SetFormat(row, FMatcher->Rows()[row].Format);
}

void TTableFieldMapController::CreateView()
{
    auto* controls = UICast<TFieldMapUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TTableFieldMapView>(*controls);
    // Choosing a table field in a row runs MatchSelectedRow for that row.
    view->SetTableFieldHandler([this](int row) { MatchSelectedRow(row); });
    SetFieldMapView(std::move(view));
    // SetDestOptions may have run before the view existed, so format choices are loaded again
    // here.
    LoadFormatChoices();
}

void TTableFieldMapController::SetDestOptions(TDestOptions* dest)
{
    // A null destination clears FTableDest before the base rebuilds the matcher.
    FTableDest = dest ? UICast<TTableDestOptions>(dest, QStringLiteral("TDestOptions")) : nullptr;
    TFieldMapController::SetDestOptions(dest);
}

// Valid when there is nothing to check. The grid is pulled first so the update key check sees the
// user's edits; an empty message means it passed.
bool TTableFieldMapController::IsValid()
{
    if (!Matcher() || !FTableDest)
        return true;
    PullRows();
    const QString message = Matcher()->CheckUpdateKey(FTableDest->TableOptions().UpdateKey);
    if (message.isEmpty())
        return true;
    ShowTargetMessage(FieldMapView() ? FieldMapView()->Controls().grdFields->window() : nullptr, message);
    return false;
}

// Pulling first means rows are rebuilt from what the user last edited.
void TTableFieldMapController::BuildRows()
{
    PullRows();
    Matcher()->BuildRows();
    PushRows();
}

void TTableFieldMapController::FillFieldChoices()
{
    // Without a table destination, the list is empty and the drop-downs are cleared.
    const QStringList fields = FTableDest ? FTableDest->TableStruct().DBFieldNames.List() : QStringList();
    Matcher()->SetDBFieldNames(fields);
    if (FieldMapView())
        FieldMapView()->SetFieldChoices(fields);
    ShowChildTables();
}

QStringList TTableFieldMapController::ChildTableLines() const
{
    if (!FTableDest || !SourceOptions())
        return {};
    // Before a table is chosen, the one the source would get.
    QString table = FTableDest->TableOptions().TableName;
    // A name of only spaces also counts as no table.
    if (table.trimmed().isEmpty())
        table = SourceOptions()->ItemName();
    return TImportDefaults::ChildTableLines(*SourceOptions(), FTableDest->TableStruct(), table);
}

void TTableFieldMapController::ShowChildTables()
{
    auto* controls = dynamic_cast<TFieldMapUIPackage*>(Package());
    QLabel* label = controls ? controls->lblChildTables : nullptr;
    if (!label)
        return;
    const QStringList lines = ChildTableLines();
    // The heading stays in the text even when there are no lines, but the label is then hidden.
    label->setText(ChildTablesHeading + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    label->setVisible(!lines.isEmpty());
}

bool TTableFieldMapController::PageOpening()
{
    ShowChildTables();
    return false;
}

QStringList TTableFieldMapController::SummaryLines()
{
    const QStringList lines = ChildTableLines();
    // Returns nothing without child tables; otherwise the heading comes first, so two child-table
    // lines give three lines.
    return lines.isEmpty() ? lines : QStringList{ChildTablesHeading} + lines;
}

// Child tables are refreshed last because they depend on the source item.
void TTableFieldMapController::SourceChanged()
{
    BuildRows();
    Matcher()->AutoMatchIfReady();
    PushRows();
    ShowChildTables();
}

// Field choices are refreshed before auto-matching, since FillFieldChoices is what passes the
// table's field names to the matcher.
void TTableFieldMapController::DestChanged()
{
    BuildRows();
    FillFieldChoices();
    Matcher()->AutoMatchIfReady();
    PushRows();
}

// Pulling first puts the chosen field into the rows; the format found for that field is then
// applied to the same row.
void TTableFieldMapController::MatchSelectedRow(int row)
{
    PullRows();
    ApplyFormat(FieldMapView()->GetTableField(row), row);
}
