// SPDX-License-Identifier: MIT
#pragma once
// Turns a destination table structure into the statements that put rows into
// the table, and converts the values of numeric, boolean and date columns.

#include "UFieldTypes.h"
#include "UNumberFormatParser.h"
#include "UStringList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TUtf8Text;

class TDBHelper;
class TTableStruct;

// A statement with ":name" placeholders, split once: the values go in in one
// pass, so a value's text is never searched for placeholders (a text value
// holding ":p_b_0" stays that text).
class TSqlStatementTemplate {
public:
    TSqlStatementTemplate() = default;
    TSqlStatementTemplate(const QString& sql, const QStringList& paramNames);
    // The statement with each placeholder replaced by the literal of its
    // column; a null literal leaves the placeholder.
    QString Fill(const std::vector<QString>& literals) const;

private:
    QStringList FTexts;            // the text around the placeholders: one more than them
    std::vector<int> FColumns;     // the column of each placeholder
    QStringList FPlaceholders;     // as written
};

class TSqlCreator {
public:
    // The NULLIF text a field map gives every field unless the user types
    // another. It turns no text into NULL: a JSON null, and a member a
    // record lacks, are NULL without it, and a text that reads NULL stays a
    // text. Any other NULLIF text applies (letter case ignored).
    static inline const QString DefaultNullIf = QStringLiteral("NULL");

    TSqlCreator();
    virtual ~TSqlCreator();

    // Keeps the structure (not owned) and creates the helper of its kind.
    void SetTableStruct(TTableStruct* tableStruct);
    TTableStruct* TableStruct() const { return FTableStruct; }
    TDBHelper* DBHelper() const { return FDBHelper.get(); }
    void SetFieldTypes(const QHash<QString, TFieldType>& fieldTypes);
    void ReadSqlFileSample(const QList<QStringList>& rows);

    void PrepareStatements();

    QString GetQualifiedTableName() const;
    QString QuoteColumn(const QString& name) const;
    QString GetInsertSql() const;
    QString GetInsertSqlWithParams();
    // present (one flag per column, nullptr: all) leaves the absent columns
    // out of the set list; with none left the key sets itself, so that the
    // statement still finds the row.
    QString GetUpdateSql(const std::vector<bool>* present = nullptr) const;
    QString GetWriteSql();
    // Whether the write statement of the load type depends on which columns
    // a row has (Update, Upsert): a member a record lacks is left as it is.
    bool WritesPresentColumnsOnly() const;
    // The write statement for a row that has the present columns only
    // (PrepareStatements has run); the insert of Append and Replace takes
    // every column, an absent one as NULL.
    QString GetWriteSql(const std::vector<bool>& present) const;
    QString GetTruncateSql() const;
    QString GetDeleteSql() const;

    // Raises when the load type updates by a key that is not a written column:
    // such an update statement would have no where clause and change every row.
    void CheckUpdateKey() const;

    // The SQL literal of a value for the column: null, a number, a yes/no
    // literal or a quoted and escaped text. Raises, for the caller to reject
    // the record, when the value is no valid literal of the column's type:
    // nothing from the data is ever written bare.
    QString LiteralOf(int column, const QString& value);
    // sql with the column's placeholder replaced by LiteralOf. A statement that
    // holds literals already is filled through a StatementTemplate instead.
    virtual QString FillValue(const QString& sql, int column, const QString& value);
    // A statement of this creator (after PrepareStatements) split at its placeholders.
    TSqlStatementTemplate StatementTemplate(const QString& sql) const;
    // sql with the column's placeholder replaced by literal.
    QString FillLiteral(const QString& sql, int column, const QString& literal) const;
    static inline const QString NullLiteral = QStringLiteral("null");
    QString ParseNumber(int column, const QString& value, const QString& mode);
    static bool IsNullDate(const QString& value);
    // The same for a text in UTF-8.
    static bool IsNullDate(const TUtf8Text& value);
    // A yes/no column's value read from its text by the engine's own rule;
    // any other text is refused, never taken for No.
    static bool YesNoOf(const QString& value);

    // The column's NULLIF text and date format applied to a value; valid after
    // PrepareStatements.
    bool IsNullValueAt(int column, const QString& value) const;
    // Whether IsNullValueAt could take the value for the column's NULL text;
    // false only when it surely would not.
    bool MayBeNullValueAt(int column, const TUtf8Text& value) const;
    // Whether FormatDateAt returns the column's dates written as 2024-01-31
    // or 2024-01-31 10:15:00 as they are.
    bool KeepsIsoDates(int column) const;
    // The text of a date the column keeps, as its format cleans it (see TDateFormatParser::CleanKeptText).
    bool CleanKeptDate(int column, std::string_view& text, std::string& buffer) const;
    // Whether ParseNumber returns a plain number text of the column as it is:
    // its numbers are known to be written plainly, and a fraction (when the
    // text has one) is no fault of the column.
    bool KeepsPlainNumber(int column, bool whole) const
    {
        return FNumberFormats[column] == nfNormal && (whole || !FWholeNumberColumns[column]);
    }
    QString FormatDateAt(int column, const QString& value) const;

    bool HasBinaryLob() const { return FHasBinaryLob; }
    QString GetParamName(int column) const { return FParamNames.value(column); }
    TFieldType GetFieldType(int column) const;

    const QStringList& ParamNames() const { return FParamNames; }
    const QStringList& ValueExpressions() const { return FValueExpressions; }
    const TStringList& DateColumns() const { return FDateColumns; }
    const TStringList& NumberColumns() const { return FNumberColumns; }
    const TStringList& LobColumns() const { return FLobColumns; }

    // The parameter name rule, exposed for the table creator's checks and tests.
    static QString BaseParamName(const QString& columnName);
    static QString NextFreeParamName(const QString& taken);

private:
    enum class TColumnClass { Other, Date, Boolean, Number };

    void ComputeParamNames();
    void ClassifyColumns();
    void ComputeValueExpressions();
    QString ColumnName(int column) const;
    QString TextLiteral(const QString& text) const;
    QString NumberLiteral(int column, const QString& number, const QString& value) const;
    void RequirePrepared(int column, const char* operation) const;

    bool FHasBinaryLob = false;
    QStringList FParamNames;
    TStringList FDateColumns;
    TStringList FNumberColumns;
    TStringList FLobColumns;
    QStringList FValueExpressions;
    TNumberFormatParser FNumberParser;
    std::vector<TNumberFormat> FNumberFormats;
    TStringList FNumericFieldNames;
    TTableStruct* FTableStruct = nullptr;
    std::unique_ptr<TDBHelper> FDBHelper;

    // Caches of one run, filled by PrepareStatements.
    std::vector<TColumnClass> FColumnClasses;
    std::vector<bool> FWholeNumberColumns;  // integer types: a fraction is refused
    QStringList FNullIfTexts;   // "" when the column has none
    QStringList FDateFormats;
};
