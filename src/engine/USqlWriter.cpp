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
    FPresentOnly = FSqlCreator->WritesPresentColumnsOnly();
    PrepareChildTables();
}

void TSqlWriter::NewRecord()
{
    FLiterals.assign(size_t(OutputColumnNames.Count()), QString());
    FPresent.assign(FLiterals.size(), true);
    FArrays.clear();
}

void TSqlWriter::SetValue(int column, const QString& value)
{
    FLiterals[size_t(column)] = FSqlCreator->LiteralOf(column, value);
    if (column == FKeyColumn)
        FKeyValue = value;
}

void TSqlWriter::SetNull(int column, bool absent)
{
    FLiterals[size_t(column)] = TSqlCreator::NullLiteral;
    FPresent[size_t(column)] = !absent;
    if (column == FKeyColumn)
        FKeyValue.clear();
}

void TSqlWriter::Write()
{
    // A column the row set nothing for is absent from it.
    bool all = true;
    for (size_t c = 0; c < FLiterals.size(); ++c) {
        if (FLiterals[c].isNull()) {
            FLiterals[c] = TSqlCreator::NullLiteral;
            FPresent[c] = false;
        }
        all = all && FPresent[c];
    }
    QString statement = all || !FPresentOnly ? FTemplate : FSqlCreator->GetWriteSql(FPresent) + StatementEnd;
    for (int c = 0; c < int(FLiterals.size()); ++c)
        statement = FSqlCreator->FillLiteral(statement, c, FLiterals[size_t(c)]);
    WriteText(statement);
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
            WriteChildren(FPlan->Root(), key, path, array);
}

void TSqlWriter::SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays)
{
    FArrayTables = on;
    FSublevel = sublevel;
    FScannedArrays = arrays;
}

void TSqlWriter::SetArrayValue(const QString& path, const TJsonValue* array)
{
    if (FArrayTables)
        FArrays.emplace_back(path, array);
}

void TSqlWriter::PrepareChildTables()
{
    FPlan.reset();
    FKeyColumn = -1;
    FKeyName = ArrayTableNames::RowKey;
    if (!FArrayTables || !FTableStruct)
        return;
    FCreator = CreateTableCreatorFor(FTableStruct->DBType());
    auto* db = dynamic_cast<TDBTableStruct*>(FTableStruct);
    TDBDictionary* dictionary = db ? db->Dictionary() : nullptr;
    FPlan = std::make_unique<TRecordPlan>(*FCreator, dictionary, FTableStruct->Schema, FTableStruct->TableName);
    // A new table's key is the name its creation gives, past its fields;
    // an existing one's is its own.
    const bool exists = FPlan->Root().Exists();
    FPlan->AddScan(exists ? QStringList() : FTableStruct->FieldNames.List(), {}, FScannedArrays);
    if (!exists) {
        FKeyName = FPlan->Root().NewRowKey();
        return;
    }
    const std::unique_ptr<TTableInfo> key = dictionary->GetKeyInfo(FTableStruct->Schema, FTableStruct->TableName);
    const QString name = KeyColumnOf(*key);
    if (!name.isEmpty()) {
        FKeyName = name;
        FKeyColumn = IsAutoNumberColumn(*key, name) ? -1 : FTableStruct->FieldNames.IndexOf(name);
    }
}

QString TSqlWriter::Quote(const QString& name) const
{
    return FSqlCreator->QuoteColumn(name);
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

void TSqlWriter::WriteChildren(TTablePlan& parent, const QString& keyExpression, const QString& path,
                               const TJsonValue* array)
{
    TTablePlan& table = parent.Child(path);
    TJsonElementRow element;
    for (int e = 0, n = CountOf(array); e < n; ++e) {
        FlattenElement(array->GetElement(e), FSublevel, element);
        QStringList fields{Quote(table.KeyColumn()), Quote(ArrayTableNames::Position)};
        QStringList values{keyExpression, QString::number(e + 1)};
        for (const auto& [column, value] : element.Columns) {
            // A member an existing table has no field for has nowhere to go.
            const QString field = table.FieldOf(column);
            if (field.isEmpty())
                continue;
            fields << Quote(field);
            values << Literal(value);
        }
        WriteText(QStringLiteral("insert into %1 (%2) values (%3)").arg(Quote(table.Name()), fields.join(QLatin1Char(',')),
                                                                        values.join(QLatin1Char(',')))
                  + StatementEnd);
        const QString key =
            QStringLiteral("(select max(%1) from %2)").arg(Quote(ArrayTableNames::RowKey), Quote(table.Name()));
        for (const auto& [member, inner] : element.Arrays)
            if (CountOf(inner) > 0)
                WriteChildren(table, key, member, inner);
    }
}
