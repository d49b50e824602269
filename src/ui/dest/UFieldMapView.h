// SPDX-License-Identifier: MIT
#pragma once
// The views of the target page's field map: the grid grdFields (one row per
// source column: include, file column, table field, date format, NULLIF) and
// "Select All" / "Select None". The rows themselves are TFieldMapRow values
// that a TFieldMapMatcher builds, matches, checks and saves; the view only
// shows them and reads back what the user edited.

#include "UDataConvertView.h"
#include "UFieldMapMatcher.h"

#include <functional>

class QTableWidgetItem;
class TFieldMapUIPackage;

class TFieldMapView : public TDataConvertView {
    AMBERTIDE_CLASS(TFieldMapView)
public:
    enum TGridColumn { clmInclude, clmFileData, clmFieldName, clmDataFormat, clmNullIf };

    explicit TFieldMapView(TFieldMapUIPackage& controls);

    // The matcher whose rows the checks read (not owned).
    void SetMatcher(TFieldMapMatcher* matcher) { FMatcher = matcher; }
    // "please select table fields.", "please config field #", then the
    // duplicate-field message; the offending row is selected.
    bool IsViewValid() override;

    // After the format entries change.
    virtual void FormatChoicesChanged() {}
    virtual QString GetTableField(int row) const = 0;
    virtual void SetTableField(int row, const QString& name) = 0;
    virtual bool GetMark(int row) const { return false; }
    virtual void SetMark(int row, bool flag) {}

    // The entries of the "Table Field" and "Date/Number Format" drop-downs.
    void SetFieldChoices(const QStringList& fields);
    void SetFormatChoices(const QStringList& formats);
    const QStringList& FieldChoices() const { return FFieldChoices; }

    void ShowRows(const std::vector<TFieldMapRow>& rows);
    // What the grid holds into rows (resized to the grid).
    void ReadRows(std::vector<TFieldMapRow>& rows) const;
    void SetFormat(int row, const QString& format);
    void SetAllIncluded(bool included);
    int RowCount() const;
    int SelectedRow() const;
    TFieldMapUIPackage& Controls() const { return FControls; }

protected:
    // The cell's text, or empty when the cell has no item.
    QString CellText(int row, int column) const;
    // Sets the cell's text without telling the handlers.
    void SetCellText(int row, int column, const QString& text);
    virtual void TableFieldChosen(int row) {}

private:
    void ShowRow(int row, const TFieldMapRow& values);
    void CellChanged(int row, int column);

    TFieldMapUIPackage& FControls;
    TFieldMapMatcher* FMatcher = nullptr;
    QStringList FFieldChoices;
    QStringList FFormatChoices;
};

// The table destination's grid: the "Table Field" cell holds one of the
// table's fields or nothing; choosing one runs the handler.
class TTableFieldMapView : public TFieldMapView {
    AMBERTIDE_CLASS(TTableFieldMapView)
public:
    using TTableFieldHandler = std::function<void(int row)>;
    using TFieldMapView::TFieldMapView;

    QString GetTableField(int row) const override;
    void SetTableField(int row, const QString& name) override;
    void SetTableFieldHandler(TTableFieldHandler handler) { FOnTableField = std::move(handler); }

protected:
    void TableFieldChosen(int row) override;

private:
    TTableFieldHandler FOnTableField;
};
