// SPDX-License-Identifier: MIT
#pragma once
// The PostgreSQL dialect: names in double quotes and kept exactly as written
// (the server folds unquoted names to lower case), "limit n", a boolean type
// of its own, and one insert-or-update statement.

#include "UDBHelper.h"

class TPostgresDBHelper : public TDBHelper {
    AMBERTIDE_CLASS(TPostgresDBHelper)
public:
    // "name" with every " doubled.
    QString QuoteName(const QString& name) const override;
    // Blocks of COPY rows: a commit costs a round trip, not a file sync per row.
    int CommitInterval() const override { return 10000; }
    bool RefusalEndsTransaction() const override { return true; }
    // insert ... on conflict (key) do update set every other column from the
    // row that was refused; do nothing when the key is the only column.
    QString UpsertStatement(const QString& qualifiedTable, const QStringList& fieldNames,
                            const QStringList& valueExpressions, const QString& keyField) const override;
    bool NeedsStringToDateFunction() const override { return false; }
    QString ConnectionTestSQL() const override { return QStringLiteral("select 1"); }
    QString LimitRows(const QString& sql, int count) const override;
    QString BinaryTypeName() const override { return QStringLiteral("bytea"); }
    QString LongTextTypeName() const override { return QStringLiteral("text"); }
    // An index is an object of the schema: "drop index schema.index".
    QString DropIndexSQL(const QString& schema, const QString& table, const QString& index) const override;
    QString BooleanLiteral(int n) const override { return n ? QStringLiteral("True") : QStringLiteral("False"); }
};
