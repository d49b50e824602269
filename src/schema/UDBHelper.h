// SPDX-License-Identifier: MIT
#pragma once
// The SQL dialect of a database kind. A helper holds no state; the base class
// answers for a generic SQL database, each kind overrides what differs.

#include "UObject.h"

#include <QString>
#include <QStringList>

class TStringList;
class TUniConnection;

class TDBHelper : public TObject {
    AMBERTIDE_CLASS(TDBHelper)
public:
    // The name unchanged.
    virtual QString QuoteName(const QString& name) const { return name; }
    // Every "'" doubled.
    virtual QString EscapeText(const QString& text) const;
    // The literal of a date text: quoted and escaped; kinds that can tell
    // raise for a text their database would not read as a date.
    virtual QString DateLiteral(const QString& text) const;
    // Writers work in transactions, committed every CommitInterval rows.
    virtual bool UsesTransactions() const { return true; }
    virtual int CommitInterval() const { return 1000; }
    // Whether a refused statement spoils the open transaction, so that a
    // writer must undo each row alone (to a savepoint) to keep the others.
    virtual bool RefusalEndsTransaction() const { return false; }
    // One insert-or-update statement of the columns fieldNames (as written,
    // the helper quotes them) with their value expressions, by the key
    // keyField; kinds without one raise "Abstract Error".
    virtual QString UpsertStatement(const QString& qualifiedTable, const QStringList& fieldNames,
                                    const QStringList& valueExpressions, const QString& keyField) const;
    // The placeholder of a column's value; the type text is for dialects that cast.
    virtual QString ParameterExpression(const QString& name, const QString& typeText) const;
    virtual QString LobParameterExpression(const QString& name, const QString& typeText) const;
    // The text that stands for an empty date value.
    virtual QString EmptyValueText() const { return QString(); }
    // Whether date texts go through a conversion function; "Abstract Error" here.
    virtual bool NeedsStringToDateFunction() const;
    // Raises "Class: <class> Should implement GetStringToDateFunction"
    // when NeedsStringToDateFunction says a function is needed; otherwise "".
    virtual QString GetStringToDateFunction(const QString& value, const QString& format) const;
    // A statement that proves a connection works; "" trusts the connected flag.
    virtual QString ConnectionTestSQL() const { return QString(); }
    // The statement limited to its first count rows.
    virtual QString LimitRows(const QString& sql, int count) const { return sql; }
    virtual QString QuoteFieldName(const QString& name) const { return QuoteName(name); }
    virtual QString QuoteParameterName(const QString& name) const { return QuoteName(name); }
    // The column types for binary data and long text.
    virtual QString BinaryTypeName() const { return QStringLiteral("BLOB"); }
    virtual QString LongTextTypeName() const { return QStringLiteral("CLOB"); }
    // Whether counting the table's rows is affordable.
    virtual bool CanCountRecords(TUniConnection* connection, const QString& table) const { return true; }
    // Tuning asked by the bulk writers of other kinds;
    // 0 (false) lets a writer use its own default.
    virtual bool PrefersBulkLoader() const { return false; }
    virtual int BatchRowCount() const { return 0; }
    virtual int ValuesArrayRowCount() const { return 0; }
    virtual int LoaderRowCount() const { return 0; }
    // May rewrite the name=type list of a new table; unchanged here.
    virtual void AdjustFieldTypes(TStringList& fieldTypes) const {}
    // The SQL literal of a yes/no value read as the integer n; kinds with a
    // boolean type of their own write True and False instead.
    virtual QString BooleanLiteral(int n) const { return QString::number(n); }

    // The statement that drops index of table: "drop index" + the index +
    // " on " + the table, as Access writes it.
    virtual QString DropIndexSQL(const QString& schema, const QString& table, const QString& index) const;

    // QuoteName(table), preceded by QuoteName(schema) + "." when the trimmed schema is not empty.
    QString QualifiedName(const QString& schema, const QString& table) const;
    // The quoted names joined by "," without blanks.
    QString QuoteNameList(const QStringList& names) const;
};
