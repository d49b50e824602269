// SPDX-License-Identifier: MIT
#include "USqlWriter.h"

#include "UArrayTables.h"
#include "UDBDictionary.h"
#include "UDBHelper.h"
#include "UDestTableCreator.h"
#include "UJsonArrayElements.h"
#include "UJsonReader.h"
#include "USqlCreator.h"
#include "UTableCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"

static const QString StatementEnd = QStringLiteral(";\r\n");

TSqlWriter::TSqlWriter() : FSqlCreator(std::make_unique<TSqlCreator>()) {}

TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* tableStruct)
{
    FTableStruct = tableStruct;
    FSqlCreator->SetTableStruct(tableStruct);
    OutputColumnNames = tableStruct ? tableStruct->FieldNames : TStringList();
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct* sourceStruct)
{
    TFlatFileWriter::InitBySourceTableStruct(sourceStruct);
    if (sourceStruct)
        FSqlCreator->SetFieldTypes(sourceStruct->FieldTypes);
}

void TSqlWriter::ReadSourceSample(const QList<QStringList>& rows)
{
    FSqlCreator->ReadSqlFileSample(rows);
}

void TSqlWriter::BeforeWork()
{
    OpenFile();
    if (FTableStruct && FTableStruct->LoadType == TLoadType::Replace)
        WriteText(FSqlCreator->GetDeleteSql() + StatementEnd);
    FTemplate = FSqlCreator->GetWriteSql() + StatementEnd;
    PrepareChildTables();
}

void TSqlWriter::NewRecord()
{
    FStatement = FTemplate;
    FArrays.clear();
}

void TSqlWriter::SetValue(int column, const QString& value)
{
    FStatement = FSqlCreator->FillValue(FStatement, column, value);
    if (column == FKeyColumn)
        FKeyValue = value;
}

void TSqlWriter::Write()
{
    WriteText(FStatement);
    if (FArrays.empty())
        return;
    QString key = QStringLiteral("(select max(%1) from %2)").arg(Quote(FKeyName), Quote(FTableStruct->TableName));
    if (FKeyColumn >= 0) {
        bool number = false;
        FKeyValue.trimmed().toDouble(&number);
        key = number ? FKeyValue.trimmed()
                     : QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(FKeyValue) + QLatin1Char('\'');
    }
    for (const auto& [path, array] : FArrays)
        if (CountOf(array) > 0)
            WriteChildren(FTableStruct->TableName, key, path, array);
}

void TSqlWriter::SetArrayTables(bool on, int sublevel)
{
    FArrayTables = on;
    FSublevel = sublevel;
}

void TSqlWriter::SetArrayValue(const QString& path, const TJsonValue* array)
{
    if (FArrayTables)
        FArrays.emplace_back(path, array);
}

void TSqlWriter::PrepareChildTables()
{
    FScriptTables.clear();
    FTables.Clear();
    FKeyColumn = -1;
    FKeyName = ArrayTableNames::RowKey;
    if (!FArrayTables || !FTableStruct)
        return;
    FCreator = CreateTableCreatorFor(FTableStruct->DBType());
    // A member of the name keeps it; the new table's key takes the next free one.
    while (FTableStruct->FieldNames.IndexOf(FKeyName) >= 0)
        FKeyName = NameWithCounter(FKeyName, FCreator->MaxFieldNameLength());
    // The tables and the key of the database the script is for, when it is
    // at hand; else the names a new table and its children get.
    auto* db = dynamic_cast<TDBTableStruct*>(FTableStruct);
    if (db && db->Dictionary() && db->Connection() && db->Connection()->Connected()) {
        FTables = *db->Dictionary()->GetTables(FTableStruct->Schema);
        const std::unique_ptr<TTableInfo> key = db->Dictionary()->GetKeyInfo(FTableStruct->Schema, FTableStruct->TableName);
        const QString name = KeyColumnOf(*key);
        if (!name.isEmpty()) {
            FKeyName = name;
            FKeyColumn = IsAutoNumberColumn(*key, name) ? -1 : FTableStruct->FieldNames.IndexOf(name);
        }
    }
}

QString TSqlWriter::Quote(const QString& name) const
{
    return FSqlCreator->QuoteColumn(name);
}

QString TSqlWriter::FieldOf(TScriptTable& table, const QString& column)
{
    auto it = table.FieldOf.constFind(column);
    if (it != table.FieldOf.cend())
        return *it;
    QString field = FCreator->CleanFieldName(column);
    if (field.isEmpty())
        field = QStringLiteral("column");
    auto taken = [&](const QString& f) {
        for (const QString& r : {table.KeyColumn, ArrayTableNames::Position, ArrayTableNames::RowKey})
            if (r.compare(f, Qt::CaseInsensitive) == 0)
                return true;
        return table.Claimed.contains(f.toCaseFolded());
    };
    while (taken(field))
        field = NameWithCounter(field, FCreator->MaxFieldNameLength());
    table.Claimed.insert(field.toCaseFolded());
    table.FieldOf.insert(column, field);
    return field;
}

QString TSqlWriter::Literal(const TJsonValue* value) const
{
    switch (KindOf(value)) {
    case TJsonValueKind::Number: return TextOf(value);
    case TJsonValueKind::Boolean: return FSqlCreator->DBHelper()->BooleanLiteral(TextOf(value) == QLatin1String("true") ? -1 : 0);
    case TJsonValueKind::Null:
    case TJsonValueKind::Undefined: return QStringLiteral("null");
    default: return QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(TJsonReader::ValueText(value)) + QLatin1Char('\'');
    }
}

void TSqlWriter::WriteChildren(const QString& parentTable, const QString& keyExpression, const QString& path,
                               const TJsonValue* array)
{
    QString name = FindChildTable(*FCreator, FTables, parentTable, path);
    if (name.isEmpty())
        name = FCreator->CleanTableName(parentTable + QLatin1Char('_') + path);
    TScriptTable& table = FScriptTables[name];
    if (table.KeyColumn.isEmpty())
        table.KeyColumn = ChildColumnsOf(*FCreator, parentTable, {}).KeyColumn;
    TJsonElementRow element;
    for (int e = 0, n = CountOf(array); e < n; ++e) {
        FlattenElement(array->GetElement(e), FSublevel, element);
        QStringList fields{Quote(table.KeyColumn), Quote(ArrayTableNames::Position)};
        QStringList values{keyExpression, QString::number(e + 1)};
        for (const auto& [column, value] : element.Columns) {
            fields << Quote(FieldOf(table, column));
            values << Literal(value);
        }
        WriteText(QStringLiteral("insert into %1 (%2) values (%3)").arg(Quote(name), fields.join(QLatin1Char(',')),
                                                                        values.join(QLatin1Char(',')))
                  + StatementEnd);
        const QString key = QStringLiteral("(select max(%1) from %2)").arg(Quote(ArrayTableNames::RowKey), Quote(name));
        for (const auto& [member, inner] : element.Arrays)
            if (CountOf(inner) > 0)
                WriteChildren(name, key, member, inner);
    }
}
