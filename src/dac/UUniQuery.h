// SPDX-License-Identifier: MIT
#pragma once
// One statement of the connection's provider on a connection: SQL text, named
// parameters (":name"), prepare once and execute many times, or open the
// rows of a select forward-only.

#include "UUniDataSet.h"
#include "UUniParam.h"
#include "UStringList.h"

#include <memory>

class TUniConnection;
class TUniStatement;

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
    // default) where the provider can: the Access provider finds each row
    // again by the table's primary key when the result holds all of its
    // columns, else by its rowid, which it reads as a hidden column.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    // The table the open result's rows come from; empty when they cannot be written.
    QString UpdatingTable() const;
    // Whether the field is a column of the updating table.
    bool FieldUpdatable(int index) const;
    // What finds the current row again (primary-key values or the rowid).
    QVariantList RowKey() const;
    // Stores value in the field's column of the row with that key, with the
    // provider's value checks; raises its message when it is refused.
    // Returns the rows changed (0 when the row is gone).
    int UpdateValue(const QVariantList& key, int fieldIndex, const QVariant& value);

protected:
    bool FetchNext() override;

private:
    TUniStatement& EnsureStatement();
    void ExecuteWith(const TBoundRow* row);
    void RunStatement(const TBoundRow* row = nullptr);
    void DescribeFields();
    // The statement while it has rows (not after the connection closed).
    const TUniStatement* Rows() const;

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
    TStringList FSpecificOptions;
    std::unique_ptr<TUniStatement> FStatement;  // the compiled statement while prepared or open
};
