// SPDX-License-Identifier: MIT
#include "USqlWriter.h"

#include "UArrayTables.h"
#include "UDBDictionary.h"
#include "UDBHelper.h"
#include "UDestTableCreator.h"
#include "UJsonArrayElements.h"
#include "UJsonReader.h"
#include "UNumberText.h"
#include "UException.h"
#include "USqlCreator.h"
#include "UTableCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"

#include <QFileInfo>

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
    // A session file from anyone names the script: it may not take the place
    // of a file that something else reads, such as a shell's start-up file.
    if (!FilePath().endsWith(QLatin1String(".sql"), Qt::CaseInsensitive) || QFileInfo(FilePath()).fileName().size() <= 4)
        throw Exception(QStringLiteral("Cannot write the SQL script \"%1\": a script's name ends in .sql.").arg(FilePath()));
    OpenFile();
    if (FTableStruct && FTableStruct->LoadType == TLoadType::Replace)
        WriteText(FSqlCreator->GetDeleteSql() + StatementEnd);
    FTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetWriteSql() + StatementEnd);
    PrepareChildTables();
}

void TSqlWriter::NewRecord()
{
    FLiterals = QStringList(OutputColumnNames.Count());
    FArrays.clear();
}

void TSqlWriter::SetValue(int column, const QString& value)
{
    // A value that is no literal of its column raises here: the record goes
    // to the bad file and nothing of it reaches the script.
    const QString literal = FSqlCreator->Literal(column, value);
    if (column >= 0 && column < FLiterals.size())
        FLiterals[column] = literal;
    if (column == FKeyColumn)
        FKeyLiteral = literal;
}

void TSqlWriter::Write()
{
    WriteText(FTemplate.Fill(FLiterals));
    if (FArrays.empty())
        return;
    const QString key = FKeyColumn >= 0
        ? FKeyLiteral
        : QStringLiteral("(select max(%1) from %2)").arg(Quote(FKeyName), Quote(FTableStruct->TableName));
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
    case TJsonValueKind::Number: {
        // The tolerant parser keeps a number's text as written; only a plain one goes bare.
        TExactDecimal exact;
        const QString text = TextOf(value);
        return TExactDecimal::Parse(text, exact) ? text.trimmed()
                                                 : QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(text) + QLatin1Char('\'');
    }
    case TJsonValueKind::Boolean: return FSqlCreator->DBHelper()->BooleanLiteral(TextOf(value) == QLatin1String("true") ? -1 : 0);
    case TJsonValueKind::Null:
    case TJsonValueKind::Undefined: return QStringLiteral("null");
    default: {
        const QString text = TJsonReader::ValueText(value);
        if (text.contains(QChar(0)))
            throw Exception(QStringLiteral("A text holding the character U+0000 cannot be written into an SQL statement."));
        return QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(text) + QLatin1Char('\'');
    }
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
