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

// The destructor is defined here, not in the header, so the unique_ptr members whose types the
// header only forward-declares are destroyed where those types are complete.
TSqlWriter::~TSqlWriter() = default;

void TSqlWriter::SetTableStruct(TTableStruct* tableStruct)
{
    FTableStruct = tableStruct;
    FSqlCreator->SetTableStruct(tableStruct);
    // The output columns are copied from the structure's field names; a null structure leaves the
    // writer with no output columns.
    OutputColumnNames = tableStruct ? tableStruct->FieldNames : TStringList();
}

void TSqlWriter::InitBySourceTableStruct(TTableStruct* sourceStruct)
{
    TFlatFileWriter::InitBySourceTableStruct(sourceStruct);
    // The base class sets itself up first; the SQL creator gets the source's field types only when
    // a source structure is given.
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
    // The name test comes before OpenFile, so a rejected name creates no file; ".sql" alone has a
    // four-character file name and fails, while "a.sql" passes.
    OpenFile();
    // For a Replace load the delete statement comes before any row's statement in the file.
    if (FTableStruct && FTableStruct->LoadType == TLoadType::Replace)
        WriteText(FSqlCreator->GetDeleteSql() + StatementEnd);
    // The full-row template is built once here and reused for each row that has all columns, or
    // for every row when the statement does not depend on them.
    FTemplate = FSqlCreator->StatementTemplate(FSqlCreator->GetWriteSql() + StatementEnd);
    FPresentOnly = FSqlCreator->WritesPresentColumnsOnly();
    // Runs on every BeforeWork, so the plan and key settings are rebuilt from the array-table
    // settings in force at that moment.
    PrepareChildTables();
}

void TSqlWriter::NewRecord()
{
    // A null QString marks a column the row has not set yet; Write turns each one into an absent
    // NULL.
    FLiterals.assign(size_t(OutputColumnNames.Count()), QString());
    FPresent.assign(FLiterals.size(), true);
    // A record that never sets the key column gives its child rows a NULL parent key.
    FKeyLiteral = TSqlCreator::NullLiteral;
    FArrays.clear();
}

void TSqlWriter::SetValue(int column, const QString& value)
{
    // A value that is no literal of its column raises here: the record goes
    // to the bad file and nothing of it reaches the script.
    const QString literal = FSqlCreator->LiteralOf(column, value);
    // column must be below the column count that NewRecord sized the vectors to; it is not
    // checked.
    FLiterals[size_t(column)] = literal;
    // The key's literal is kept separately so that Write can put it into the child rows.
    if (column == FKeyColumn)
        FKeyLiteral = literal;
}

void TSqlWriter::SetNull(int column, bool absent)
{
    FLiterals[size_t(column)] = TSqlCreator::NullLiteral;
    // The literal is NULL either way; absent only clears the presence flag, which changes the
    // statement when it depends on present columns.
    FPresent[size_t(column)] = !absent;
    if (column == FKeyColumn)
        FKeyLiteral = TSqlCreator::NullLiteral;
}

// Example: with three columns and column 2 never set, that literal becomes NULL and absent, so all
// is false; with FPresentOnly the statement is rebuilt for this row from GetWriteSql(FPresent),
// otherwise the cached template takes NULL there.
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
    // Filled in one pass: a value's text is never searched for placeholders.
    const TSqlStatementTemplate statement = all || !FPresentOnly
        ? FTemplate
        : FSqlCreator->StatementTemplate(FSqlCreator->GetWriteSql(FPresent) + StatementEnd);
    WriteText(statement.Fill(FLiterals));
    // A record without arrays writes only its own statement.
    if (FArrays.empty())
        return;
    // A written key column gives its literal; otherwise the children take the highest key in the
    // parent table, which is the number the parent's insert just took.
    const QString key = FKeyColumn >= 0
        ? FKeyLiteral
        : QStringLiteral("(select max(%1) from %2)").arg(Quote(FKeyName), Quote(FTableStruct->TableName));
    // An empty array writes no child rows; each path is looked up as a child of the plan's root
    // table.
    for (const auto& [path, array] : FArrays)
        if (CountOf(array) > 0)
            WriteChildren(FPlan->Root(), key, path, array);
}

void TSqlWriter::SetArrayTables(bool on, int sublevel, const std::vector<TArrayTable>& arrays)
{
    // These settings take effect at the next BeforeWork, which builds the plan from them.
    FArrayTables = on;
    FSublevel = sublevel;
    FScannedArrays = arrays;
}

void TSqlWriter::SetArrayValue(const QString& path, const TJsonValue* array)
{
    // With array tables off, arrays are dropped; the stored pointers are not owned and are read
    // again in Write, so they must stay valid until then.
    if (FArrayTables)
        FArrays.emplace_back(path, array);
}

void TSqlWriter::PrepareChildTables()
{
    FPlan.reset();
    FKeyColumn = -1;
    FKeyName = ArrayTableNames::RowKey;
    // Without array tables or a table structure there is no plan, and the key stays -1 with the
    // row-key name.
    if (!FArrayTables || !FTableStruct)
        return;
    FCreator = CreateTableCreatorFor(FTableStruct->DBType());
    auto* db = dynamic_cast<TDBTableStruct*>(FTableStruct);
    // Only a database table structure carries a dictionary; any other kind gives null.
    TDBDictionary* dictionary = db ? db->Dictionary() : nullptr;
    FPlan = std::make_unique<TRecordPlan>(*FCreator, dictionary, FTableStruct->Schema, FTableStruct->TableName);
    // A new table's key is the name its creation gives, past its fields;
    // an existing one's is its own.
    const bool exists = FPlan->Root().Exists();
    // A new table is scanned with the structure's field names, an existing one with an empty list.
    FPlan->AddScan(exists ? QStringList() : FTableStruct->FieldNames.List(), {}, FScannedArrays);
    if (!exists) {
        // A new table's key is never a written column, so FKeyColumn stays -1 and Write uses the
        // max subquery.
        FKeyName = FPlan->Root().NewRowKey();
        return;
    }
    const std::unique_ptr<TTableInfo> key = dictionary->GetKeyInfo(FTableStruct->Schema, FTableStruct->TableName);
    const QString name = KeyColumnOf(*key);
    // Without a key name the defaults stay: the row-key name and no written key column.
    if (!name.isEmpty()) {
        FKeyName = name;
        // An AutoNumber key is not written by the script, so -1 sends Write to the subquery; any
        // other key is found by its index in the field names.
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
    case TJsonValueKind::Number: {
        // The tolerant parser keeps a number's text as written; only a plain one goes bare.
        TExactDecimal exact;
        const QString text = TextOf(value);
        // A number that TExactDecimal accepts is written bare and trimmed; any other number text
        // is written as a quoted, escaped string.
        return TExactDecimal::Parse(text, exact) ? text.trimmed()
                                                 : QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(text) + QLatin1Char('\'');
    }
    // The text "true" passes -1 to the helper and anything else passes 0.
    case TJsonValueKind::Boolean: return FSqlCreator->DBHelper()->BooleanLiteral(TextOf(value) == QLatin1String("true") ? -1 : 0);
    case TJsonValueKind::Null:
    // JSON null and undefined both become the unquoted keyword null.
    case TJsonValueKind::Undefined: return QStringLiteral("null");
    default: {
        const QString text = TJsonReader::ValueText(value);
        // Any other kind is written as quoted, escaped text, and text holding U+0000 is refused.
        if (text.contains(QChar(0)))
            throw Exception(QStringLiteral("A text holding the character U+0000 cannot be written into an SQL statement."));
        return QLatin1Char('\'') + FSqlCreator->DBHelper()->EscapeText(text) + QLatin1Char('\'');
    }
    }
}

void TSqlWriter::WriteChildren(TTablePlan& parent, const QString& keyExpression, const QString& path,
                               const TJsonValue* array)
{
    // Each element of the array becomes one insert into the child table at path, carrying the
    // parent's key and the element's position.
    TTablePlan& table = parent.Child(path);
    TJsonElementRow element;
    for (int e = 0, n = CountOf(array); e < n; ++e) {
        FlattenElement(array->GetElement(e), FSublevel, element);
        QStringList fields{Quote(table.KeyColumn()), Quote(ArrayTableNames::Position)};
        // Positions count from 1: the first element has position 1.
        QStringList values{keyExpression, QString::number(e + 1)};
        for (const auto& [column, value] : element.Columns) {
            // A member an existing table has no field for has nowhere to go.
            const QString field = table.FieldOf(column);
            // Members the child table has no field for are skipped, so such a row holds only its
            // key and position.
            if (field.isEmpty())
                continue;
            fields << Quote(field);
            values << Literal(value);
        }
        WriteText(QStringLiteral("insert into %1 (%2) values (%3)").arg(Quote(table.Name()), fields.join(QLatin1Char(',')),
                                                                        values.join(QLatin1Char(',')))
                  + StatementEnd);
        // Nested arrays refer to this element's row by the highest row key in this child table,
        // which is the row just inserted.
        const QString key =
            QStringLiteral("(select max(%1) from %2)").arg(Quote(ArrayTableNames::RowKey), Quote(table.Name()));
        for (const auto& [member, inner] : element.Arrays)
            if (CountOf(inner) > 0)
                WriteChildren(table, key, member, inner);
    }
}
