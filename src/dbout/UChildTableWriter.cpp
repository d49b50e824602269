#include "UChildTableWriter.h"

#include "UDBDictionary.h"
#include "UDestTableCreator.h"
#include "UException.h"
#include "UJsonReader.h"
#include "UOneByOneExecutor.h"
#include "USqlCreator.h"
#include "UTableCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

namespace {
const QString KeyParam = QStringLiteral("k");

QString FieldOf(const TStringList& fields, const QString& name)
{
    for (const QString& field : fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return QString();
}
}  // namespace

TChildTableContext::TChildTableContext() = default;
TChildTableContext::~TChildTableContext() = default;

TChildTableWriter::TChildTableWriter(TChildTableContext& context, const QString& parentTable, const QString& table)
    : FContext(context), FParentTable(parentTable), FStruct(std::make_unique<TDBTableStruct>()),
      FSqlCreator(std::make_unique<TSqlCreator>()), FQuery(std::make_unique<TUniQuery>()),
      FExecutor(std::make_unique<TOneByOneExecutor>())
{
    TDBTableStruct& database = *context.Database;
    FStruct->SetSource(database.DBType(), database.Dictionary(), database.Connection());
    FStruct->Schema = database.Schema;
    FStruct->TableName = table;
    FStruct->FillStruct();
    FStruct->LoadType = TLoadType::Append;

    const TStringList fields = FStruct->FieldNames;
    FKeyColumn = FieldOf(fields, ChildColumnsOf(*context.Creator, parentTable, {}).KeyColumn);
    const QString position = FieldOf(fields, ArrayTableNames::Position);
    FHasRowKey = !FieldOf(fields, ArrayTableNames::RowKey).isEmpty();
    // Every column but the AutoNumber, key and position first: an element
    // gives a value to those of its members and null to the rest.
    TStringList written(QStringList{FKeyColumn, position});
    for (const QString& field : fields)
        if (field.compare(FKeyColumn, Qt::CaseInsensitive) != 0 && field.compare(position, Qt::CaseInsensitive) != 0
            && field.compare(ArrayTableNames::RowKey, Qt::CaseInsensitive) != 0)
            written.Add(field);
    FStruct->FieldNames = written;
    FSqlCreator->SetTableStruct(FStruct.get());
    FQuery->SetConnection(database.Connection());
    FExecutor->SetOneTransaction(true);
    FExecutor->SetSqlCreator(FSqlCreator.get());
    FExecutor->SetFieldNames(&FStruct->FieldNames);
    FExecutor->SetDataSet(FQuery.get());
    if (FHasRowKey)
        FChildren = FindAll(context, table);
}

TChildTableWriter::~TChildTableWriter() = default;

std::vector<std::unique_ptr<TChildTableWriter>> TChildTableWriter::FindAll(TChildTableContext& context,
                                                                           const QString& parentTable)
{
    std::vector<std::unique_ptr<TChildTableWriter>> writers;
    TDBTableStruct& database = *context.Database;
    const QString prefix = context.Creator->CleanTableName(parentTable + QLatin1Char('_'));
    const QString key = ChildColumnsOf(*context.Creator, parentTable, {}).KeyColumn;
    for (const QString& table : context.Tables) {
        if (!table.startsWith(prefix, Qt::CaseInsensitive) || table.compare(parentTable, Qt::CaseInsensitive) == 0)
            continue;
        const std::unique_ptr<TStringList> fields = database.Dictionary()->GetFieldNames(database.Schema, table);
        if (!FieldOf(*fields, key).isEmpty() && !FieldOf(*fields, ArrayTableNames::Position).isEmpty())
            writers.push_back(std::make_unique<TChildTableWriter>(context, parentTable, table));
    }
    return writers;
}

TChildTableWriter& TChildTableWriter::Of(std::vector<std::unique_ptr<TChildTableWriter>>& writers,
                                        TChildTableContext& context, const QString& parentTable, const QString& path)
{
    for (auto& writer : writers)
        if (!writer->FArrayPath.isEmpty() && writer->FArrayPath == path)
            return *writer;
    const QString table = FindChildTable(*context.Creator, context.Tables, parentTable, path);
    for (auto& writer : writers)
        if (writer->TableName().compare(table, Qt::CaseInsensitive) == 0) {
            writer->FArrayPath = path;
            return *writer;
        }
    throw Exception(QStringLiteral("No child table for array \"%1\" of table %2: %3 is to be created with the table.")
                        .arg(path, parentTable, context.Creator->CleanTableName(parentTable + QLatin1Char('_') + path)));
}

const QString& TChildTableWriter::TableName() const
{
    return FStruct->TableName;
}

int TChildTableWriter::ColumnOfElement(const QString& name)
{
    auto it = FColumnOfElement.constFind(name);
    if (it != FColumnOfElement.cend())
        return *it;
    // The creator's rule: the cleaned name, or with a counter when an
    // earlier column took it.
    TTableCreator& creator = *FContext.Creator;
    QString field = creator.CleanFieldName(name);
    if (field.isEmpty())
        field = QStringLiteral("column");
    const QString reserved[] = {FKeyColumn, ArrayTableNames::Position, ArrayTableNames::RowKey};
    auto taken = [&](const QString& f) {
        for (const QString& r : reserved)
            if (r.compare(f, Qt::CaseInsensitive) == 0)
                return true;
        return FClaimed.contains(f.toCaseFolded());
    };
    while (taken(field))
        field = NameWithCounter(field, creator.MaxFieldNameLength());
    FClaimed.insert(field.toCaseFolded());
    const int column = FStruct->FieldNames.IndexOf(field);
    FColumnOfElement.insert(name, column >= 2 ? column : -1);
    return FColumnOfElement.value(name);
}

void TChildTableWriter::Prepare()
{
    FRow = 0;
    FExecutor->Prepare();
    QStringList statements;
    CollectDeletes(FSqlCreator->QuoteColumn(FKeyColumn) + QStringLiteral(" = :") + KeyParam, statements);
    FDeletes.clear();
    for (const QString& sql : statements) {
        auto query = std::make_unique<TUniQuery>(FStruct->Connection());
        query->SetSQL(sql);
        query->Prepare();
        FDeletes.push_back(std::move(query));
    }
    for (auto& child : FChildren)
        child->Prepare();
}

void TChildTableWriter::Finish()
{
    for (auto& child : FChildren)
        child->Finish();
    for (auto& query : FDeletes)
        query->UnPrepare();
    FQuery->UnPrepare();
}

void TChildTableWriter::CollectDeletes(const QString& condition, QStringList& statements) const
{
    const QString table = FSqlCreator->GetQualifiedTableName();
    for (const auto& child : FChildren)
        child->CollectDeletes(child->FSqlCreator->QuoteColumn(child->FKeyColumn) + QStringLiteral(" in (select ")
                                  + FSqlCreator->QuoteColumn(ArrayTableNames::RowKey) + QStringLiteral(" from ") + table
                                  + QStringLiteral(" where ") + condition + QLatin1Char(')'),
                              statements);
    statements << QStringLiteral("delete from ") + table + QStringLiteral(" where ") + condition;
}

void TChildTableWriter::DeleteRowsOf(const QString& parentKey)
{
    for (auto& query : FDeletes) {
        query->ParamByName(KeyParam).SetAsString(parentKey);
        query->Execute();
    }
}

void TChildTableWriter::CollectEmpties(QStringList& statements) const
{
    statements << FSqlCreator->GetDeleteSql();
    for (const auto& child : FChildren)
        child->CollectEmpties(statements);
}

void TChildTableWriter::DeleteAll()
{
    QStringList statements;
    CollectEmpties(statements);
    for (const QString& sql : statements)
        FStruct->Connection()->ExecSQL(sql);
}

void TChildTableWriter::Write(const QString& parentKey, const TJsonValue* array, const QString& path)
{
    const int columns = FStruct->FieldNames.Count();
    std::vector<const TJsonValue*> values(size_t(columns), nullptr);
    TJsonElementRow element;
    for (int e = 0, n = CountOf(array); e < n; ++e) {
        FlattenElement(array->GetElement(e), FContext.Sublevel, element);
        std::fill(values.begin(), values.end(), nullptr);
        for (const auto& [name, value] : element.Columns) {
            const int column = ColumnOfElement(name);
            if (column >= 0)
                values[size_t(column)] = value;
        }
        const int row = FRow++;
        FExecutor->NewRow();
        try {
            FExecutor->SetValue(row, 0, parentKey);
            FExecutor->SetValue(row, 1, QString::number(e + 1));
            for (int c = 2; c < columns; ++c)
                FExecutor->SetValue(row, c, values[size_t(c)] ? TJsonReader::ValueText(values[size_t(c)])
                                                              : QStringLiteral("null"));
            FExecutor->PostRow(row);
        } catch (const EStorageError&) {
            throw;
        } catch (const Exception& error) {
            throw Exception(QStringLiteral("Element %1 of array \"%2\" (table %3): ").arg(e + 1).arg(path, TableName())
                            + error.Message());
        }
        if (element.Arrays.empty())
            continue;
        const QString key = QString::number(FStruct->Connection()->LastInsertId());
        for (const auto& [member, inner] : element.Arrays)
            if (CountOf(inner) > 0)
                Of(FChildren, FContext, TableName(), member).Write(key, inner, path + QLatin1Char('.') + member);
    }
}
