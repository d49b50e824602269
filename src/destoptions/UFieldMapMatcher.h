// SPDX-License-Identifier: MIT
#pragma once
// The field map of an item without its grid: one row per source column, the
// table field it goes to, its date format and its NULLIF text. The target page
// of the wizard shows and edits these rows; the command line's import road
// uses them as matched. Both build, match and save them here.

#include <QString>
#include <QStringList>
#include <vector>

class TDestOptions;
class TSourceOptions;

struct TFieldMapRow {
    bool Include = true;
    QString FileColumn;
    QString TableField;   // "" when the row maps to no field
    QString Format;       // date format, "" when none
    QString NullIf;
};

// The first failed check of the rows: its message and the row to show (-1 for the grid).
struct TFieldMapProblem {
    QString Message;
    int Row = -1;
    bool IsEmpty() const { return Message.isEmpty(); }
};

class TFieldMapMatcher {
public:
    // What a row's NULLIF cell starts with. It turns no value into NULL: a
    // JSON null, and a member a record lacks, are NULL without it (see TSqlCreator).
    static inline const QString DefaultNullIf = QStringLiteral("NULL");

    // Neither is owned; both must outlive the matcher.
    TFieldMapMatcher(TSourceOptions& source, TDestOptions& dest) : FSource(source), FDest(dest) {}

    // The destination's fields, the entries a row's table field is chosen from.
    void SetDBFieldNames(const QStringList& names) { FDBFieldNames = names; }
    const QStringList& DBFieldNames() const { return FDBFieldNames; }

    // One row per source column: included, no table field, NULLIF "NULL"; a
    // row's format is kept.
    void BuildRows();
    // AutoMatch when there are fields and rows and the source has at least as
    // many columns as there are rows.
    void AutoMatchIfReady();
    // Per row the field the record plan's rule finds for the column (see
    // URecordPlan.h); when no row finds one and the numbers of fields and
    // rows are equal, the field at the row's position. Then each row's
    // format. Two columns the rule cannot tell apart get no field, and
    // Validate names both. Include flags stay as they are.
    void AutoMatch();
    // The field equal to the name (letter case ignored); none when absent.
    // True when the row now has a field.
    bool SetTableField(int row, const QString& name);
    // The row's format: the detected date format of its column when the field
    // is a date/time field of the destination, else "".
    void ApplyFormat(const QString& field, int row);
    QString DetectFieldFormat(const QString& field, int row) const;

    // Saves the included rows: the source selects their columns in row order,
    // the destination maps them to their fields (date formats only for date
    // fields, empty NULLIF texts left out).
    void UpdateOptions();

    // The rows as the saved options hold them: rebuilt, each selected column
    // included with its destination field, date format and NULLIF text in
    // selection order, the other columns excluded without a field. A saved
    // field the source no longer reaches (it lost columns since) leaves its
    // row without a field.
    void RestoreRows();

    // The page's checks, in its order: nothing included, an included row
    // without field, two included rows on one field.
    TFieldMapProblem Validate() const;
    // "" when the key is empty or some included row maps to it (exact
    // comparison); else "Please check Update Key: " + key.
    QString CheckUpdateKey(const QString& key) const;

    // Two columns the last AutoMatch could not tell apart, told; "" when none.
    const QString& MatchProblem() const { return FMatchProblem; }

    std::vector<TFieldMapRow>& Rows() { return FRows; }
    const std::vector<TFieldMapRow>& Rows() const { return FRows; }

private:
    TSourceOptions& FSource;
    TDestOptions& FDest;
    QStringList FDBFieldNames;
    std::vector<TFieldMapRow> FRows;
    QString FMatchProblem;
    QStringList FAmbiguous;  // the columns of FMatchProblem
};
