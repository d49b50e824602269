// SPDX-License-Identifier: MIT
#include "UFieldMapMatcher.h"

#include "UDateFormatDetector.h"
#include "UDestTableCreator.h"
#include "URecordPlan.h"
#include "UTableCreator.h"
#include "UDestOptions.h"
#include "USourceOptions.h"
#include "UDBKinds.h"

// One row per source column, included, with no table field and the default NULLIF text; a row kept
// by the resize keeps its Format.
void TFieldMapMatcher::BuildRows()
{
    const QStringList& columns = FSource.ColumnNames();
    FRows.resize(columns.size());
    for (int i = 0; i < columns.size(); ++i) {
        TFieldMapRow& row = FRows[i];
        row.Include = true;
        row.FileColumn = columns[i];
        row.TableField.clear();
        row.NullIf = DefaultNullIf;
    }
}

void TFieldMapMatcher::AutoMatchIfReady()
{
    // Matching waits until both the table's fields and the rows exist, and until the source has at
    // least as many columns as there are rows.
    if (FDBFieldNames.isEmpty() || FRows.empty())
        return;
    if (FSource.ColumnNames().size() >= static_cast<int>(FRows.size()))
        AutoMatch();
}

void TFieldMapMatcher::AutoMatch()
{
    const QStringList& columns = FSource.ColumnNames();
    const int rows = static_cast<int>(FRows.size());
    // Only the first rows columns are matched; when a direct call finds fewer columns,
    // fields.value gives an empty name for the rest and those rows stay unmatched.
    QStringList members = columns.mid(0, rows);
    const QString kind = FDest.TargetDBType();
    // With no target kind set, the default database kind's table creator decides how names match.
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(kind.isEmpty() ? DefaultDBKind().Type : kind);
    TFieldMatch match(*creator, FDBFieldNames);
    FMatchProblem.clear();
    FAmbiguous.clear();
    // MatchAll fills the problem text and the ambiguous columns, which Validate later uses to
    // explain an unmatched row.
    const QStringList fields = match.MatchAll(members, &FMatchProblem, &FAmbiguous);
    bool any = false;
    for (int i = 0; i < rows; ++i) {
        TFieldMapRow& row = FRows[i];
        row.Format.clear();
        row.NullIf = DefaultNullIf;
        SetTableField(i, fields.value(i));
        any = any || !row.TableField.isEmpty();
    }
    // A table of other names altogether, field for column.
    if (!any && FDBFieldNames.size() == rows)
        for (int i = 0; i < rows; ++i)
            SetTableField(i, FDBFieldNames[i]);
    // Formats are detected after the positional fallback, so fields matched by position get a date
    // format too.
    for (int i = 0; i < rows; ++i)
        if (!FRows[i].TableField.isEmpty())
            ApplyFormat(FRows[i].TableField, i);
}

bool TFieldMapMatcher::SetTableField(int row, const QString& name)
{
    QString& field = FRows[row].TableField;
    field.clear();
    // The lookup ignores letter case but stores the table's own spelling: "id" against a field
    // "ID" stores "ID"; no match leaves the row empty and returns false.
    for (const QString& candidate : FDBFieldNames)
        if (candidate.compare(name, Qt::CaseInsensitive) == 0) {
            field = candidate;
            break;
        }
    return !field.isEmpty();
}

void TFieldMapMatcher::ApplyFormat(const QString& field, int row)
{
    FRows[row].Format = DetectFieldFormat(field, row);
}

QString TFieldMapMatcher::DetectFieldFormat(const QString& field, int row) const
{
    // The date format comes from the source's sample rows for this row's column.
    const QString format = FDest.DateFormatMatcher().MatchFormat(field, row, FSource.SampleRows());
    // One format would refuse the dates written in the others.
    if (!format.isEmpty() && FSource.HasMixedDateForms(FSource.ColumnNames().value(row)))
        return DateFormatNames::DetectPerRecord;
    return format;
}

void TFieldMapMatcher::UpdateOptions()
{
    // Selection and field list are rebuilt in row order, so the n-th selected column pairs with
    // the n-th added field; an excluded row adds neither.
    FSource.SetMapColumns(true);
    FSource.ClearSelection();
    FDest.ClearFields();
    for (int i = 0; i < static_cast<int>(FRows.size()); ++i) {
        const TFieldMapRow& row = FRows[i];
        if (!row.Include)
            continue;
        FSource.AddSelectedColumn(i, row.FileColumn);
        FDest.AddFieldChecked(row.TableField, row.Format, row.NullIf);
    }
}

void TFieldMapMatcher::RestoreRows()
{
    BuildRows();
    const QList<int> selected = FSource.ReaderColumnIndexes();
    const int rows = static_cast<int>(FRows.size());
    const int fields = FDest.FieldCount();
    int k = 0;
    for (int j = 0; j < rows; ++j) {
        TFieldMapRow& row = FRows[j];
        // An empty selection means every column is included.
        if (!selected.isEmpty() && !selected.contains(j)) {
            row.Include = false;
            row.TableField.clear();
            continue;
        }
        row.Include = true;
        if (fields > 0) {
            // With every column mapped the k-th row is the field at k's place
            // in the selection order; with fewer fields the k-th saved field.
            const int p = fields < rows || selected.isEmpty() ? k : selected.indexOf(k);
            // A position with no saved field leaves the row unmatched, with BuildRows' defaults.
            if (p >= 0 && p < fields) {
                SetTableField(j, FDest.FieldName(p));
                row.Format = FDest.FieldDateFormat(p);
                row.NullIf = FDest.FieldNullMarker(p);
            }
        }
        ++k;
    }
}

TFieldMapProblem TFieldMapMatcher::Validate() const
{
    const int n = static_cast<int>(FRows.size());
    bool any = false;
    for (const TFieldMapRow& row : FRows)
        any = any || row.Include;
    // A map with no included row is reported with row -1, as no single row is at fault.
    if (!any)
        return {QStringLiteral("please select table fields."), -1};
    // The first included row without a field is reported, with the matching problem added only
    // when its column was ambiguous.
    for (int i = 0; i < n; ++i)
        if (FRows[i].Include && FRows[i].TableField.isEmpty())
            return {QStringLiteral("please config field #") + QString::number(i + 1)
                        + (FAmbiguous.contains(FRows[i].FileColumn) ? QStringLiteral(": ") + FMatchProblem : QString()),
                    i};
    // For each included row, the first other included row on the same field, compared with exact
    // case, is reported: rows 1 and 3 both on A give "field #3 should not same as field #1" with
    // index 2.
    for (int i = 0; i < n; ++i) {
        if (!FRows[i].Include)
            continue;
        for (int j = 0; j < n; ++j)
            if (j != i && FRows[j].Include && FRows[j].TableField == FRows[i].TableField)
                return {QStringLiteral("field #") + QString::number(j + 1) + QStringLiteral(" should not same as field #")
                            + QString::number(i + 1) + QStringLiteral(" please change it."),
                        j};
    }
    return {};
}

QString TFieldMapMatcher::CheckUpdateKey(const QString& key) const
{
    // No key needs no check; a key passes only when an included row maps to it with the same
    // letter case.
    if (key.isEmpty())
        return QString();
    for (const TFieldMapRow& row : FRows)
        if (row.Include && row.TableField == key)
            return QString();
    return QStringLiteral("Please check Update Key: ") + key;
}

