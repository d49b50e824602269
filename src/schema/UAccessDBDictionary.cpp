// SPDX-License-Identifier: MIT
#include "UAccessDBDictionary.h"

#include "ULog.h"
#include "UTableInfo.h"
#include "UUniMetaData.h"

void TAccessDBDictionary::GetConstraints(const QString& schema, const QString& table, TTableInfo& info)
{
    const QString prefix = QStringLiteral("TAccessDBDictionary.GetConstraints: ");
    TLog::Global().Info(prefix + schema + QLatin1Char('.') + table);
    // The look-up ignores letter case, so "ID" also counts, and the key is stored under the
    // field's own spelling with the value "-1".
    const int id = info.FieldNames.IndexOf(QStringLiteral("id"));
    if (id >= 0) {
        info.PrimaryKeys.SetValue(info.FieldNames[id], BoolToStr(true));
        TLog::Global().Info(prefix + QStringLiteral("guess pk is id column."));
        return;
    }
    // Otherwise the engine's SpecialColumns metadata for this schema and table is read.
    TUniMetaData meta(&RequireConnection());
    meta.SetMetaDataKind(QStringLiteral("SpecialColumns"));
    meta.Restrictions().SetValue(QStringLiteral("TABLE_SCHEMA"), schema);
    meta.Restrictions().SetValue(QStringLiteral("TABLE_NAME"), table);
    meta.Open();
    bool first = true;
    qint64 smallest = 0;
    for (; !meta.Eof(); meta.Next()) {
        const qint64 position = meta.FieldByName(QStringLiteral("COLUMN_POSITION")).AsLargeInt();
        // Marks the first row and each row whose position is below all earlier ones; earlier marks
        // stay, so positions 3, 1, 2 mark the columns at 3 and 1.
        if (first || position < smallest) {
            info.PrimaryKeys.SetValue(meta.FieldByName(QStringLiteral("COLUMN_NAME")).AsString(), BoolToStr(true));
            smallest = position;
            first = false;
        }
    }
}
