#include "USummaryControllers.h"

#include "UAppFolders.h"
#include "UConvertMiscOptions.h"
#include "UConvertRowsSelectOptions.h"
#include "UDestOptions.h"
#include "USourceOptions.h"

#include <QComboBox>
#include <QDate>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableWidget>

namespace {

// Fills a view without raising its change event.
class TQuietFill {
public:
    explicit TQuietFill(TDataConvertView* view) : FView(view) { FView->DisableEvents(); }
    ~TQuietFill() { FView->EnableEvents(); }

private:
    TDataConvertView* FView;
};

int NumberOf(const QLineEdit* edit)
{
    return edit->text().trimmed().toInt();
}

}  // namespace

void TConvertRowsSelectUIPackage::BindControls(QWidget* form)
{
    TPartUIPackage::BindControls(form);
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
    return *UICast<TConvertRowsSelectOptions>(Options(), QStringLiteral("TDataConvertModel"));
}

void TConvertRowsSelectController::CreateView()
{
    FControls = UICast<TConvertRowsSelectUIPackage>(Package(), QStringLiteral("TUIPackage"));
    auto view = std::make_unique<TDataConvertView>();
    view->RegisterEvent(FControls->cbbConvertRows, QStringLiteral("OnChange"), [this, v = view.get()](QObject* s) {
        FControls->edtConvertRows->setEnabled(FControls->cbbConvertRows->currentText() == QLatin1String("Part"));
        v->DoChange(s);
    });
    view->RegisterEvent(FControls->edtConvertRows, QStringLiteral("OnChange"));
    view->RegisterEvent(FControls->edtSkipRows, QStringLiteral("OnChange"));
    SetView(std::move(view));
}

void TConvertRowsSelectController::UpdateView()
{
    const TConvertRowsSelectOptions& options = RowsOptions();
    TQuietFill quiet(View());
    FControls->cbbConvertRows->setCurrentText(options.IsPart() ? QStringLiteral("Part") : QStringLiteral("All"));
    FControls->edtConvertRows->setText(QString::number(options.LoadRows()));
    FControls->edtConvertRows->setEnabled(options.IsPart());
    FControls->edtSkipRows->setText(QString::number(options.SkipRows()));
}

void TConvertRowsSelectController::UpdateOptions()
{
    TConvertRowsSelectOptions& options = RowsOptions();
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
    TQuietFill quiet(View());
    FControls->edtErrorsToAllow->setText(QString::number(options.ErrorsToAllow()));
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
    FControls = UICast<TGridPreviewUIPackage>(Package(), QStringLiteral("TUIPackage"));
}

void TGridPreviewController::SetItemOptions(TSourceOptions* source, TDestOptions* dest)
{
    FSource = source;
    FDest = dest;
}

void TGridPreviewController::UpdateView()
{
    QTableWidget* grid = FControls->grdPreview;
    grid->clear();
    grid->setColumnCount(2);
    grid->setRowCount(2);
    grid->setColumnWidth(0, 20);
    grid->setColumnWidth(1, 64);
    if (!FSource)
        return;
    const QStringList& columns = FSource->ColumnNames();
    const QList<QStringList>& rows = FSource->SampleRows();
    const int fieldCount = FDest ? FDest->FieldCount() : 0;
    grid->setColumnCount(columns.size() + 1);
    grid->setRowCount(rows.size());
    QStringList headers{QString()};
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
    grid->setHorizontalHeaderLabels(headers);
    grid->verticalHeader()->hide();
    const int charWidth = grid->font().pointSize() > 0 ? grid->font().pointSize() : 9;
    QList<int> widths(columns.size() + 1, 0);
    for (int r = 0; r < rows.size(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        number->setFlags(Qt::ItemIsEnabled);
        grid->setItem(r, 0, number);
        for (int c = 0; c < columns.size() && c < rows[r].size(); ++c) {
            auto* cell = new QTableWidgetItem(rows[r][c]);
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            grid->setItem(r, c + 1, cell);
            widths[c + 1] = qMax(widths[c + 1], static_cast<int>(rows[r][c].size()));
        }
    }
    grid->setColumnWidth(0, 20 + charWidth * static_cast<int>(QString::number(rows.size()).size()));
    const bool selecting = FSource->SelectedColumnCount() > 0;
    for (int c = 0; c < columns.size(); ++c) {
        const int chars = qMax(widths[c + 1], static_cast<int>(headers[c + 1].size()));
        const bool shown = !selecting || FSource->IsColumnSelected(c);
        grid->setColumnWidth(c + 1, qMin(MaxColumnWidth, charWidth * qMax(chars, 4)));
        grid->setColumnHidden(c + 1, !shown);
    }
}
