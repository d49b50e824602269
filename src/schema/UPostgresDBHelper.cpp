// SPDX-License-Identifier: MIT
#include "UPostgresDBHelper.h"

QString TPostgresDBHelper::QuoteName(const QString& name) const
{
    // my"col becomes "my""col".
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString TPostgresDBHelper::UpsertStatement(const QString& qualifiedTable, const QStringList& fieldNames,
                                           const QStringList& valueExpressions, const QString& keyField) const
{
    // The key is matched as the update statement matches it; the column's
    // own spelling is what the server knows.
    QString key = keyField;
    QStringList sets;
    for (const QString& name : fieldNames) {
        // The key is matched without letter case and takes the field list's spelling; a key absent
        // from the list is used as given.
        if (name.compare(keyField, Qt::CaseInsensitive) == 0)
            key = name;
        else
            sets.append(QuoteName(name) + QStringLiteral("=excluded.") + QuoteName(name));
    }
    // For fields id, Name, key "ID" and values $1,$2, the statement is: insert into T
    // ("id","Name") values ($1,$2) on conflict ("id") do update set "Name"=excluded."Name".
    QString sql = QStringLiteral("insert into ") + qualifiedTable + QStringLiteral(" (") + QuoteNameList(fieldNames)
                  + QStringLiteral(") \r\n  values (") + valueExpressions.join(QLatin1Char(','))
                  + QStringLiteral(") \r\non conflict (") + QuoteName(key) + QStringLiteral(") do ");
    return sql + (sets.isEmpty() ? QStringLiteral("nothing") : QStringLiteral("update set ") + sets.join(QLatin1Char(',')));
}

QString TPostgresDBHelper::DropIndexSQL(const QString& schema, const QString&, const QString& index) const
{
    // The table is not used; a blank schema leaves only the quoted index name.
    return QStringLiteral("drop index ") + QualifiedName(schema, index);
}

QString TPostgresDBHelper::LimitRows(const QString& sql, int count) const
{
    // The limit is appended at the end: "select * from t" with 5 gives "select * from t limit 5".
    return sql + QStringLiteral(" limit ") + QString::number(count);
}
