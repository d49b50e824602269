#pragma once
// One statement of the Access dialect on a connection: SQL text, named
// parameters (":name"), prepare once and execute many times, or open the
// rows of a select forward-only.

#include "UUniDataSet.h"
#include "UUniParam.h"
#include "UStringList.h"

#include <memory>

class TUniConnection;
class TAccessStatement;

class TBoundRow;

class TUniQuery : public TUniDataSet {
public:
    explicit TUniQuery(TUniConnection* connection = nullptr);
    ~TUniQuery() override;

    TUniConnection* Connection() const { return FConnection; }
    void SetConnection(TUniConnection* connection);  // not owned

    const QString& SQL() const { return FSQL; }
    // Closes and unprepares; the parameter list follows the new text, keeping
    // the values of parameters whose names stay.
    void SetSQL(const QString& sql);

    TUniParams& Params() { return FParams; }
    int ParamCount() const { return FParams.Count(); }
    TUniParam* FindParam(const QString& name) const { return FParams.FindParam(name); }
    TUniParam& ParamByName(const QString& name) const { return FParams.ParamByName(name); }

    // Without automatic preparation every Execute compiles the statement anew.
    bool AutoPrepare() const { return FAutoPrepare; }
    void SetAutoPrepare(bool value) { FAutoPrepare = value; }
    void Prepare();
    void UnPrepare();
    bool Prepared() const;

    // Runs the statement with the current parameter values. A statement that
    // returns rows leaves the query open on its first row.
    void Execute();
    // The same with the values of row (one per parameter, in their order).
    void Execute(const TBoundRow& row);
    void ExecSQL() { Execute(); }
    // Rows changed by the last Execute (0 for a select).
    int RowsAffected() const { return FRowsAffected; }

    void Open() override;
    void Close() override;
    // Whether the statement returns rows (known once prepared or executed).
    bool IsQuery() const;

    // With record counting on, Open counts the rows in advance. A statement
    // that cannot be counted raises KCountError, so that the caller can open
    // it again without counting.
    static const QString KCountError;
    bool QueryRecCount() const { return FQueryRecCount; }
    void SetQueryRecCount(bool value) { FQueryRecCount = value; }
    int RecordCount() const override;

    // Accepted for compatibility ("FetchAll", ...); rows are always read forward-only.
    TStringList& SpecificOptions() { return FSpecificOptions; }
    void SetUniDirectional(bool value) { FUniDirectional = value; }
    bool UniDirectional() const { return FUniDirectional; }

    QVariant FieldValue(int index) const override;

    // Result fields of a select over one table may be written back (off by
    // default). Each row is then found again by the table's primary key when
    // the result holds all of its columns, else by its rowid, which the query
    // reads as a hidden column.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The table the open result's rows come from; empty when they cannot be written.
    const QString& UpdatingTable() const { return FUpdatingTable; }
    // Whether the field is a column of the updating table.
    bool FieldUpdatable(int index) const;
    // What finds the current row again (primary-key values or the rowid).
    QVariantList RowKey() const;
    // Stores value in the field's column of the row with that key, with the
    // engine's value checks; raises the engine's message when it is refused.
    // Returns the rows changed (0 when the row is gone).
    int UpdateValue(const QVariantList& key, int fieldIndex, const QVariant& value);

protected:
    bool FetchNext() override;

private:
    TAccessStatement& EnsureStatement();
    void ExecuteWith(const TBoundRow* row);
    void RunStatement(const TBoundRow* row = nullptr);
    void DescribeFields();
    // The text compiled: the SQL, with the rowid column added for an updatable select.
    QString StatementText();
    void DescribeUpdating();

    TUniConnection* FConnection = nullptr;
    QString FSQL;
    TUniParams FParams;
    bool FAutoPrepare = true;
    bool FExplicitlyPrepared = false;
    bool FQueryRecCount = false;
    bool FUniDirectional = true;
    int FRowsAffected = 0;
    int FRecordCount = -1;
    bool FReadOnly = true;
    QString FUpdatingTable;
    QString FRowIdName;
    std::vector<QString> FOrigins;  // per field: its column of the updating table, "" for none
    std::vector<int> FKeyFields;    // the primary-key fields; empty: the hidden rowid
    int FRowIdColumn = -1;          // the statement's column of the hidden rowid
    TStringList FSpecificOptions;
    std::unique_ptr<TAccessStatement> FStatement;  // the compiled statement while prepared or open
};
