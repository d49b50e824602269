// SPDX-License-Identifier: MIT
#include "USummaryControllers.h"

#include "UAppFolders.h"
#include "UConvertMiscOptions.h"
#include "UConvertRowsSelectOptions.h"
#include "UDestOptions.h"
#include "UPreviewGrid.h"
#include "USourceOptions.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Reads an edit's trimmed text as an int. QString::toInt gives 0 for empty, non-numeric or
// out-of-range text, so a cleared field stores 0.
int NumberOf(const QLineEdit* edit)
{
    return edit->text().trimmed().toInt();
}

}  // namespace

void TConvertRowsSelectUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    // These names must match the object names the summary page gives its controls. FindControl
    // throws if one is missing or is of another class.
    cbbConvertRows = FindControl<QComboBox>(form, QStringLiteral("cbbConvertRows"));
    edtConvertRows = FindControl<QLineEdit>(form, QStringLiteral("edtConvertRows"));
    edtSkipRows = FindControl<QLineEdit>(form, QStringLiteral("edtSkipRows"));
}

void TConvertMiscUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    edtErrorsToAllow = FindControl<QLineEdit>(form, QStringLiteral("edtErrorsToAllow"));
    edtLogFile = FindControl<QLineEdit>(form, QStringLiteral("edtLogFile"));
}

void TGridPreviewUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
    grdPreview = FindControl<QTableWidget>(form, QStringLiteral("grdPreview"));
}

TConvertRowsSelectOptions& TConvertRowsSelectController::RowsOptions() const
{
    // The declared name goes into the cast error's message when Options() holds a different class.
    return *UICast<TConvertRowsSelectOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

void TConvertRowsSelectController::CreateView()
{
    FControls = UICast<TConvertRowsSelectUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TDataConvertView>();
    // The combo gets its own handler. It enables the row-count edit only for "Part", then forwards
    // to the view's DoChange so the usual change handling still runs. v stays valid after the move
    // below, because moving the unique_ptr does not move the view object.
    view->RegisterEvent(FControls->cbbConvertRows, QStringLiteral("OnChange"), [this, v = view.get()](QObject* s) {
        FControls->edtConvertRows->setEnabled(FControls->cbbConvertRows->currentText() == QLatin1String("Part"));
        v->DoChange(s);
    });
    // These two edits are registered without a handler of their own.
    view->RegisterEvent(FControls->edtConvertRows, QStringLiteral("OnChange"));
    view->RegisterEvent(FControls->edtSkipRows, QStringLiteral("OnChange"));
    SetView(std::move(view));
}

void TConvertRowsSelectController::UpdateView()
{
    const TConvertRowsSelectOptions& options = RowsOptions();
    // Held for the rest of the method, while the controls are set from the options.
    TEventsDetached quiet(*View());
    // The combo's items must be exactly "All" and "Part", the same strings compared in CreateView.
    FControls->cbbConvertRows->setCurrentText(options.IsPart() ? QStringLiteral("Part") : QStringLiteral("All"));
    FControls->edtConvertRows->setText(QString::number(options.LoadRows()));
    FControls->edtConvertRows->setEnabled(options.IsPart());
    FControls->edtSkipRows->setText(QString::number(options.SkipRows()));
}

void TConvertRowsSelectController::UpdateOptions()
{
    TConvertRowsSelectOptions& options = RowsOptions();
    // The combo's text ("All" or "Part") is passed on as it is. An emptied count or skip field
    // becomes 0 through NumberOf.
    options.SetLoadRowsType(FControls->cbbConvertRows->currentText());
    options.SetLoadRows(NumberOf(FControls->edtConvertRows));
    options.SetSkipRows(NumberOf(FControls->edtSkipRows));
}

TConvertMiscOptions& TConvertMiscController::MiscOptions() const
{
    return *UICast<TConvertMiscOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

QString TConvertMiscController::ProposedLogFile()
{
    // The data folder, then the current date formatted as yyyyMMdd, then ".log". Each call
    // reflects the day on which it runs.
    return GetAmbertideDataFolder() + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
}

void TConvertMiscController::CreateView()
{
    FControls = UICast<TConvertMiscUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TDataConvertView>();
    view->RegisterEvent(FControls->edtErrorsToAllow, QStringLiteral("OnChange"));
    view->RegisterEvent(FControls->edtLogFile, QStringLiteral("OnChange"));
    SetView(std::move(view));
}

void TConvertMiscController::UpdateView()
{
    const TConvertMiscOptions& options = MiscOptions();
    TEventsDetached quiet(*View());
    FControls->edtErrorsToAllow->setText(QString::number(options.ErrorsToAllow()));
    // UpdateOptions reads this edit back, so a proposal shown here becomes the option's log file
    // once the options are updated.
    FControls->edtLogFile->setText(options.LogFile().isEmpty() ? ProposedLogFile() : options.LogFile());
}

void TConvertMiscController::UpdateOptions()
{
    TConvertMiscOptions& options = MiscOptions();
    options.SetErrorsToAllow(NumberOf(FControls->edtErrorsToAllow));
    options.SetLogFile(FControls->edtLogFile->text().trimmed());
}

void TGridPreviewController::CreateView()
{
    // Registers no view or events here. The grid only reads the options and is rebuilt through
    // UpdateView, which PartChanged calls on every change.
    FControls = UICast<TGridPreviewUIPackage>(Package(), QStringLiteral("TUIPackage"));
}

void TGridPreviewController::SetItemOptions(TSourceOptions* source, TDestOptions* dest)
{
    // Stored, not owned. Either pointer may be null, and UpdateView handles both cases.
    FSource = source;
    FDest = dest;
}

void TGridPreviewController::UpdateView()
{
    QTableWidget* grid = FControls->grdPreview;
    // Reset first, so with no source or no source columns the grid is left empty.
    ResetPreviewGrid(grid);
    if (!FSource || FSource->ColumnNames().isEmpty())
        return;
    const QStringList& columns = FSource->ColumnNames();
    // A missing destination counts as having no fields, so the headers fall back to the source's
    // own column names.
    const int fieldCount = FDest ? FDest->FieldCount() : 0;
    QStringList headers;
    // With as many fields as columns, column i takes field i. Otherwise a selected column takes
    // the field at its SelectionPosition if that is below the field count, and any other column
    // gets an empty header. Example: with 4 columns and 2 fields, a selected column 2 with
    // SelectionPosition 1 gets FieldName(1), since 1 < 2.
    for (int i = 0; i < columns.size(); ++i) {
        QString header;
        if (fieldCount == 0)
            header = columns[i];  // no field map yet: the source's own names
        else if (fieldCount == columns.size())
            header = FDest->FieldName(i);
        else if (FSource->IsColumnSelected(i) && FSource->SelectionPosition(i) < fieldCount)
            header = FDest->FieldName(FSource->SelectionPosition(i));
        headers.append(header);
    }
    // The columns are hidden only when at least one is selected, so with none selected every
    // column stays visible. c + 1 skips the row-number column in front.
    FillPreviewGrid(grid, headers, FSource->SampleRows());
    // Columns that are not converted take no room.
    if (FSource->SelectedColumnCount() > 0)
        for (int c = 0; c < columns.size(); ++c)
            grid->setColumnHidden(c + 1, !FSource->IsColumnSelected(c));
}
