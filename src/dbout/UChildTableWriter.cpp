// SPDX-License-Identifier: MIT
#include "UChildTableWriter.h"

#include "UAccessDatabase.h"
#include "UDBDictionary.h"
#include "UDBHelper.h"
#include "UDestTableCreator.h"
#include "UException.h"
#include "UJsonReader.h"
#include "UOneByOneExecutor.h"
#include "USqlCreator.h"
#include "UTableCreator.h"
#include "UTableInfo.h"
#include "UTableStruct.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <algorithm>
#include <utility>

namespace {
// The parameter DeleteRowsOf binds the parent key to; each nested delete built in Prepare refers
// to this same :k.
const QString KeyParam = QStringLiteral("k");

// The field as the table spells it, matched without case, e.g. "position" finds "Position"; empty
// when no field matches.
QString FieldOf(const TStringList& fields, const QString& name)
{
    for (const QString& field : fields)
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return QString();
}


// Takes a single row out by its engine row id; used to remove rows a refused record had already
// stored.
void DeleteRowOf(TUniConnection& connection, const QString& table, qint64 rowId)
{
    connection.Engine()->ExecNative(QStringLiteral("delete from ") + table + QStringLiteral(" where rowid = ")
                                    + QString::number(rowId));
}
}  // namespace

TChildTableContext::TChildTableContext() = default;
TChildTableContext::~TChildTableContext() = default;

// The written columns are reordered so that the key is column 0 and the position column 1: Convert
// and Store address them by ParamIndexOf(0) and ParamIndexOf(1), and ColumnOfElement refuses
// columns below 2.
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

    // A copy, since FieldNames is replaced by the reordered list below.
    const TStringList fields = FStruct->FieldNames;
    FKeyColumn = FieldOf(fields, context.Plan->KeyColumnOf(table, parentTable));
    const QString position = FieldOf(fields, ArrayTableNames::Position);
    // Only a table with the row key column gives its rows an id that rows below can refer to, so
    // only such a table gets children.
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
    // The executor keeps a pointer to this list, so the list must not be replaced while the
    // executor is in use.
    FExecutor->SetFieldNames(&FStruct->FieldNames);
    FExecutor->SetDataSet(FQuery.get());
    if (FHasRowKey)
        FChildren = FindAll(context, table);
}

TChildTableWriter::~TChildTableWriter() = default;

// Each writer's constructor calls FindAll again for its own table, so this builds the whole tree
// below parentTable.
std::vector<std::unique_ptr<TChildTableWriter>> TChildTableWriter::FindAll(TChildTableContext& context,
                                                                           const QString& parentTable)
{
    std::vector<std::unique_ptr<TChildTableWriter>> writers;
    for (const QString& table : context.Plan->LinkedTables(parentTable))
        writers.push_back(std::make_unique<TChildTableWriter>(context, parentTable, table));
    return writers;
}

// A writer that served this plan table before is found by its cached FTablePlan pointer; otherwise
// one is matched by name, but only when the plan's table exists, and the match is cached. For
// example, the first "items" element finds its writer by name, and later ones by pointer.
TChildTableWriter& TChildTableWriter::Of(std::vector<std::unique_ptr<TChildTableWriter>>& writers, TTablePlan& parent,
                                        const QString& path)
{
    TTablePlan& plan = parent.Child(path);
    for (auto& writer : writers)
        if (writer->FTablePlan == &plan)
            return *writer;
    if (plan.Exists())
        for (auto& writer : writers)
            if (writer->TableName().compare(plan.Name(), Qt::CaseInsensitive) == 0) {
                writer->FTablePlan = &plan;
                return *writer;
            }
    throw Exception(QStringLiteral("No child table for array \"%1\" of table %2: %3 is to be created with the table.")
                        .arg(path, parent.Name(), plan.Name()));
}

const QString& TChildTableWriter::TableName() const
{
    return FStruct->TableName;
}

QString TChildTableWriter::QualifiedTableName() const
{
    return FSqlCreator->GetQualifiedTableName();
}

const TStringList& TChildTableWriter::FieldNames() const
{
    return FStruct->FieldNames;
}

int TChildTableWriter::ValueIndexOf(int column) const
{
    return FExecutor->ParamIndexOf(column);
}

// Example: element 3 of path "items" in table Items gives "Element 3 of array "items" (table
// Items): " followed by the message.
QString TChildTableWriter::ElementRefusal(const TRecordChildren::TRow& row, const QString& message)
{
    return QStringLiteral("Element %1 of array \"%2\" (table %3): ")
               .arg(row.Element)
               .arg(row.Path, row.Writer->TableName())
        + message;
}

// FTablePlan must already be set by Of. Misses are cached as -1 too, so each member name is looked
// up in the plan only once per writer.
int TChildTableWriter::ColumnOfElement(const QString& name)
{
    auto it = FColumnOfElement.constFind(name);
    if (it != FColumnOfElement.cend())
        return *it;
    const QString field = FTablePlan->FieldOf(name);
    const int column = field.isEmpty() ? -1 : FStruct->FieldNames.IndexOf(field);
    // Columns 0 and 1 are the key and the position; a member that maps to either is dropped, so an
    // element cannot overwrite them.
    FColumnOfElement.insert(name, column >= 2 ? column : -1);
    return FColumnOfElement.value(name);
}

int TChildTableWriter::ColumnOfElementAt(size_t index, const QString& name)
{
    // Elements mostly have the same members in the same order: a comparison
    // with the name the previous element had there spares the lookup.
    if (index < FColumnAt.size() && FColumnAt[index].first == name)
        return FColumnAt[index].second;
    // On a miss, the slot records this element's name so that the next element's comparison can
    // hit.
    const int column = ColumnOfElement(name);
    if (index >= FColumnAt.size())
        FColumnAt.resize(index + 1);
    FColumnAt[index] = {name, column};
    return column;
}

// Batch statements are dropped and rebuilt lazily each run, and the delete statements are rebuilt
// and prepared here, so a run never uses statements prepared for another run.
void TChildTableWriter::Prepare()
{
    FExecutor->Prepare();
    for (auto& query : FBatchQueries)
        query.reset();
    FBatches = CanStoreInBatches();
    QStringList statements;
    // Example condition: "ParentId" = :k; each child extends it with a subselect in
    // CollectDeletes.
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

// Children are finished first, then this table's prepared statements are released.
void TChildTableWriter::Finish()
{
    for (auto& child : FChildren)
        child->Finish();
    for (auto& query : FDeletes)
        query->UnPrepare();
    for (auto& query : FBatchQueries)
        query.reset();
    FQuery->UnPrepare();
}

bool TChildTableWriter::CanStoreInBatches() const
{
    TAccessDatabase* engine = FStruct->Connection()->Engine();
    // A table with a row key needs each row's own id for its children, and the id arithmetic in
    // StoreRows needs the embedded engine.
    if (FHasRowKey || !engine)
        return false;
    // Each row of the statement repeats the single row's parameters under names of its own.
    const QStringList& expressions = FSqlCreator->ValueExpressions();
    for (int c = 0; c < expressions.size(); ++c)
        if (expressions[c] != QLatin1Char(':') + FSqlCreator->GetParamName(c))
            return false;
    // The rows of one statement get the ids above the largest in turn, which
    // is how StoreRows knows them; only once the largest possible id is taken
    // would free ids be picked at random. This run adds far too few rows to get there.
    return engine->LargestRowId(TableName()) < (qint64(1) << 62);
}

// Cached by row count; FBatchQueries has BatchRows + 1 entries, so count runs up to BatchRows. For
// example, with two fields whose parameters are named a and b, count 2 gives "values
// (:a_0,:b_0),(:a_1,:b_1)".
TUniQuery& TChildTableWriter::BatchQuery(int count)
{
    std::unique_ptr<TUniQuery>& query = FBatchQueries[count];
    if (query)
        return *query;
    const TStringList& fields = FStruct->FieldNames;
    QStringList columns;
    for (const QString& field : fields)
        columns << FSqlCreator->QuoteColumn(field);
    // Row r's parameters follow row r - 1's, in the single row's order, so
    // that the rows' values are copied one after the other.
    QStringList rows;
    for (int r = 0; r < count; ++r) {
        QStringList params;
        for (int c = 0; c < fields.Count(); ++c)
            params << QLatin1Char(':') + FSqlCreator->GetParamName(c) + QLatin1Char('_') + QString::number(r);
        rows << QLatin1Char('(') + params.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    query = std::make_unique<TUniQuery>(FStruct->Connection());
    query->SetSQL(QStringLiteral("insert into ") + FSqlCreator->GetQualifiedTableName() + QStringLiteral(" (")
                  + columns.join(QLatin1Char(',')) + QStringLiteral(") values ") + rows.join(QLatin1Char(',')));
    query->Prepare();
    return *query;
}

// The key is written into each row's own values, so a one-by-one retry after a false return
// already carries it.
bool TChildTableWriter::StoreRows(TRecordChildren::TRow* rows, int count, const qint64* key, qint64* rowIds)
{
    TUniQuery& query = BatchQuery(count);
    const int params = FExecutor->ParamCount();
    // Room for count rows of params values each; row r's values start at r * params.
    FBatchValues.Clear(count * params);
    for (int r = 0; r < count; ++r) {
        if (key)
            rows[r].Values.SetInteger(FExecutor->ParamIndexOf(0), *key);
        FBatchValues.CopyFrom(r * params, rows[r].Values);
    }
    try {
        query.Execute(FBatchValues);
    } catch (const EStorageError&) {
        // Storage faults propagate; any other refusal returns false so that the caller retries the
        // rows one by one to name the refused element.
        throw;
    } catch (const Exception&) {
        return false;
    }
    // The ids are consecutive and end at the last insert id. For example, count 3 with last id 107
    // gives 105, 106, 107.
    const qint64 last = FStruct->Connection()->LastInsertId();
    for (int r = 0; r < count; ++r)
        rowIds[r] = last - (count - 1 - r);
    return true;
}

// The recursion puts the statements of deeper tables first. A child's condition selects its rows
// by key among this table's row keys that match the given condition, so those deletes must run
// while the parent rows they select through still exist.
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

// Runs the statements in the order they were collected, deepest first, each bound to the same
// parent key.
void TChildTableWriter::DeleteRowsOf(const QString& parentKey)
{
    for (auto& query : FDeletes) {
        query->ParamByName(KeyParam).SetAsString(parentKey);
        query->Execute();
    }
}

void TChildTableWriter::CollectEmpties(QStringList& statements) const
{
    // The rows below first: they refer to this table's.
    for (const auto& child : FChildren)
        child->CollectEmpties(statements);
    statements << FSqlCreator->GetDeleteSql();
}

// This table comes before its children, so parents are always listed before the tables below them.
void TChildTableWriter::CollectTables(QStringList& tables) const
{
    tables << FSqlCreator->GetQualifiedTableName();
    for (const auto& child : FChildren)
        child->CollectTables(tables);
}

void TChildTableWriter::DeleteAll()
{
    QStringList statements;
    CollectEmpties(statements);
    for (const QString& sql : statements)
        FStruct->Connection()->ExecSQL(sql);
}

// IndexColumns pairs an index name with its column; the first index on the key column is returned.
QString TChildTableWriter::KeyIndex() const
{
    // Found by its column: a table made with another kind's naming has the
    // index under a name of its own.
    TTableInfo info;
    FStruct->Dictionary()->GetIndexes(FStruct->Schema, TableName(), info);
    for (int i = 0; i < info.IndexColumns.Count(); ++i)
        if (info.IndexColumns.ValueFromIndex(i).compare(FKeyColumn, Qt::CaseInsensitive) == 0)
            return info.IndexColumns.Names(i);
    return QString();
}

void TChildTableWriter::CreateKeyIndex()
{
    FStruct->Connection()->ExecSQL(QStringLiteral("create index ") + FSqlCreator->QuoteColumn(KeyIndexName(TableName()))
                                   + QStringLiteral(" on ") + FSqlCreator->GetQualifiedTableName() + QStringLiteral(" (")
                                   + FSqlCreator->QuoteColumn(FKeyColumn) + QLatin1Char(')'));
}

// With appends, a probe reads at most one key. If the table is empty, the index is put off: an
// existing index is dropped, and BuildKeyIndex rebuilds it at the end. If the table already has
// rows, or the run does not append, a missing index is created now.
void TChildTableWriter::PlanKeyIndex(bool appends)
{
    const QString index = KeyIndex();
    FKeyIndexPutOff = false;
    if (appends) {
        TUniQuery probe(FStruct->Connection());
        probe.SetSQL(FSqlCreator->DBHelper()->LimitRows(QStringLiteral("select ") + FSqlCreator->QuoteColumn(FKeyColumn)
                                                            + QStringLiteral(" from ") + FSqlCreator->GetQualifiedTableName(),
                                                        1));
        probe.Open();
        // Eof right after Open means the table has no rows.
        FKeyIndexPutOff = probe.Eof();
        probe.Close();
    }
    if (FKeyIndexPutOff && !index.isEmpty())
        FStruct->Connection()->ExecSQL(FSqlCreator->DBHelper()->DropIndexSQL(FStruct->Schema, TableName(), index));
    else if (!FKeyIndexPutOff && index.isEmpty())
        CreateKeyIndex();
    for (auto& child : FChildren)
        child->PlanKeyIndex(appends);
}

void TChildTableWriter::BuildKeyIndex()
{
    // A rolled back run took the drop back too.
    if (FKeyIndexPutOff && KeyIndex().isEmpty())
        CreateKeyIndex();
    // Cleared so that a later call builds nothing until PlanKeyIndex puts an index off again.
    FKeyIndexPutOff = false;
    for (auto& child : FChildren)
        child->BuildKeyIndex();
}

// One row per element: the element is flattened, the row gets the record key (top level only), its
// position and member values, and then the element's non-empty arrays are converted by the child
// writers with this row as their parent.
void TChildTableWriter::Convert(TRecordChildren& record, int parent, const TJsonValue* array, const QString& path)
{
    TJsonElementRow& element = FElement;
    const int params = FExecutor->ParamCount();
    const int positionParam = FExecutor->ParamIndexOf(1);
    for (int e = 0, n = CountOf(array); e < n; ++e) {
        FlattenElement(array->GetElement(e), FContext.Sublevel, element);
        // The index the new row gets, captured before Add; nested rows use it as their Parent.
        const int self = record.Count();
        // The row reference is only valid until the next Add, and it is not used after the nested
        // Convert calls below.
        TRecordChildren::TRow& row = record.Add(this, parent, e + 1, path);
        row.Values.Clear(params);
        try {
            // Rows below the top level, or records whose key is an AutoNumber, get their key at
            // Store from their parent row's id.
            if (parent < 0 && record.KeyWritten())
                FExecutor->SetValueInto(row.Values, 0, record.Key());
            row.Values.SetInteger(positionParam, e + 1);
            // Columns no member of the element gives stay null.
            for (size_t i = 0; i < element.Columns.size(); ++i) {
                const auto& [name, value] = element.Columns[i];
                const int column = ColumnOfElementAt(i, name);
                if (column < 0)
                    continue;
                TJsonReader::AssignValueText(FValueText, value);
                FExecutor->SetValueInto(row.Values, column, FValueText);
            }
        } catch (const EStorageError&) {
            throw;
        } catch (const Exception& error) {
            // The refusal is rethrown with the element's number, path and table.
            throw Exception(ElementRefusal(row, error.Message()));
        }
        for (const auto& [member, inner] : element.Arrays)
            if (CountOf(inner) > 0)
                Of(FChildren, *FTablePlan, member).Convert(record, self, inner, path + QLatin1Char('.') + member);
    }
}

qint64 TChildTableWriter::Store(TRecordChildren::TRow& row, const qint64* key)
{
    // A null key leaves the key already set in Convert.
    if (key)
        row.Values.SetInteger(FExecutor->ParamIndexOf(0), *key);
    try {
        FExecutor->Execute(row.Values);
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& error) {
        throw Exception(ElementRefusal(row, error.Message()));
    }
    // The row's id: its AutoNumber, for its own children, and on the
    // embedded engine the row id that takes a refused record's rows out.
    TUniConnection& connection = *FStruct->Connection();
    return FHasRowKey || connection.Engine() ? connection.LastInsertId() : 0;
}

void TChildTableWriter::Commit()
{
    // Rows pending in the open transaction become committed, in this table and, recursively, in
    // every table below.
    FCommittedRows += std::exchange(FPendingRows, 0);
    for (auto& child : FChildren)
        child->Commit();
}

void TChildTableWriter::CollectCommittedRows(std::vector<std::pair<QString, qint64>>& rows) const
{
    rows.emplace_back(TableName(), FCommittedRows);
    for (const auto& child : FChildren)
        child->CollectCommittedRows(rows);
}

void TChildTableWriter::DeleteRow(qint64 rowId)
{
    DeleteRowOf(*FStruct->Connection(), FSqlCreator->GetQualifiedTableName(), rowId);
}

// FRows keeps its entries so that their value buffers are reused; only the count is reset.
void TRecordChildren::Clear(const QString& key, bool keyWritten)
{
    FCount = 0;
    FTouched.clear();
    FKey = key;
    FKeyWritten = keyWritten;
}

void TRecordChildren::Touch(TChildTableWriter* writer)
{
    // A linear search over the few tables a record touches; each table is listed once.
    if (std::find(FTouched.begin(), FTouched.end(), writer) == FTouched.end())
        FTouched.push_back(writer);
}

TRecordChildren::TRow& TRecordChildren::Add(TChildTableWriter* writer, int parent, int element, const QString& path)
{
    // The vector grows only when every row is in use; otherwise the row at FCount is reused, and
    // its old values are cleared by the caller.
    if (size_t(FCount) == FRows.size())
        FRows.emplace_back();
    TRow& row = FRows[size_t(FCount++)];
    row.Writer = writer;
    row.Parent = parent;
    row.Element = element;
    row.Path = path;
    return row;
}

void TRecordChildren::Store(const qint64* rowKey)
{
    // FStored counts the rows already in the tables as the loop advances, so that DeleteStored
    // removes exactly those rows after a refusal.
    FRowIds.resize(size_t(FCount));
    for (FStored = 0; FStored < FCount;) {
        TRow& row = FRows[size_t(FStored)];
        TChildTableWriter& writer = *row.Writer;
        // A parent row is always added before its children, so its id in FRowIds is set by the
        // time they are stored.
        const qint64* key = row.Parent >= 0 ? &FRowIds[size_t(row.Parent)] : rowKey;
        // The next elements of the same array, stored together where the table allows.
        int count = 1;
        // Example: 10 consecutive elements of one array in a batch table go in as 8 rows and then
        // 2. A single row skips StoreRows.
        if (writer.StoresInBatches())
            while (count < TChildTableWriter::BatchRows && FStored + count < FCount
                   && FRows[size_t(FStored + count)].Writer == &writer && FRows[size_t(FStored + count)].Parent == row.Parent)
                ++count;
        if (count > 1 && writer.StoreRows(&row, count, key, &FRowIds[size_t(FStored)])) {
            FStored += count;
            continue;
        }
        // A refused statement stored nothing: its rows one by one find the refusal.
        for (const int end = FStored + count; FStored < end; ++FStored)
            FRowIds[size_t(FStored)] = writer.Store(FRows[size_t(FStored)], key);
    }
}

// Example: 3 rows stored for 2 parent rows add 6 to the pending counts.
void TRecordChildren::CountStored(int times) const
{
    for (int r = 0; r < FCount; ++r)
        FRows[size_t(r)].Writer->AddStoredRows(times);
}

// Rows are deleted in the reverse order of storing, so children go before the parent rows they
// refer to.
void TRecordChildren::DeleteStored()
{
    while (FStored > 0) {
        --FStored;
        FRows[size_t(FStored)].Writer->DeleteRow(FRowIds[size_t(FStored)]);
    }
}

// The table needs a single-column primary key. When that key is written, its column index is kept;
// otherwise it must be an AutoNumber, and Update and Upsert look it up by the update key.
TChildRowsWriter::TChildRowsWriter(TChildTableContext& context, TSqlCreator& creator, const TStringList& fieldNames)
    : FContext(context), FCreator(creator), FRecords(1)
{
    TDBTableStruct& table = *context.Database;
    TDBDictionary* dictionary = table.Dictionary();
    const std::unique_ptr<TTableInfo> info = dictionary->GetKeyInfo(table.Schema, table.TableName);
    const QString key = KeyColumnOf(*info);
    if (key.isEmpty())
        throw Exception(QStringLiteral("Table ") + table.TableName
                        + QStringLiteral(" has no primary key of one column for the rows of its child tables to refer to."));
    FKeyColumn = fieldNames.IndexOf(key);
    FKeyName = key;
    FReplacesChildren = table.LoadType == TLoadType::Update || table.LoadType == TLoadType::Upsert;
    if (FKeyColumn < 0) {
        if (!IsAutoNumberColumn(*info, key))
            throw Exception(QStringLiteral("The key %1 of table %2 is not written: the rows of its child tables could not refer to it.")
                                .arg(key, table.TableName));
        // Update and Upsert find the numbers of the rows they touched by the update key.
        if (FReplacesChildren) {
            FKeyQuery = std::make_unique<TUniQuery>(table.Connection());
            FKeyQuery->SetSQL(QStringLiteral("select ") + creator.QuoteColumn(key) + QStringLiteral(" from ")
                              + creator.GetQualifiedTableName() + QStringLiteral(" where ")
                              + creator.QuoteColumn(table.UpdateKey) + QStringLiteral(" = :k"));
        }
    }
    // Creator and Plan go into the shared context before FindAll, because each child writer's
    // constructor reads context.Plan.
    context.Creator = CreateTableCreatorFor(table.DBType());
    context.Plan = std::make_unique<TRecordPlan>(*context.Creator, dictionary, table.Schema, table.TableName);
    context.Plan->AddScan({}, {}, context.Arrays);
    FChildren = TChildTableWriter::FindAll(context, table.TableName);
}

TChildRowsWriter::~TChildRowsWriter() = default;

QStringList TChildRowsWriter::QualifiedTables() const
{
    QStringList tables;
    for (const auto& child : FChildren)
        child->CollectTables(tables);
    return tables;
}

void TChildRowsWriter::DeleteAll()
{
    for (auto& child : FChildren)
        child->DeleteAll();
}

// Only a run that does not replace children appends, so only such a run may put key indexes off.
void TChildRowsWriter::PlanKeyIndexes()
{
    for (auto& child : FChildren)
        child->PlanKeyIndex(!FReplacesChildren);
}

void TChildRowsWriter::BeforeLastCommit()
{
    for (auto& child : FChildren)
        child->BuildKeyIndex();
}

void TChildRowsWriter::Committed()
{
    for (auto& child : FChildren)
        child->Commit();
}

std::vector<std::pair<QString, qint64>> TChildRowsWriter::CommittedRows() const
{
    std::vector<std::pair<QString, qint64>> rows;
    for (const auto& child : FChildren)
        child->CollectCommittedRows(rows);
    return rows;
}

void TChildRowsWriter::RestoreKeyIndexes()
{
    try {
        BeforeLastCommit();
    } catch (const Exception&) {
        // The file refuses writes now; the next run builds what is missing.
    }
}

void TChildRowsWriter::Prepare()
{
    for (auto& child : FChildren)
        child->Prepare();
}

// Existing records keep their rows; new slots start empty.
void TChildRowsWriter::SetSlots(int count)
{
    FRecords.resize(size_t(count));
}

void TChildRowsWriter::Finish()
{
    for (auto& child : FChildren)
        child->Finish();
    FKeyQuery.reset();
}

void TChildRowsWriter::Convert(int slot, const std::vector<std::pair<QString, const TJsonValue*>>& arrays,
                               const QString& key)
{
    TRecordChildren& record = FRecords[size_t(slot)];
    // The record key is marked as written only when the table's key column is among the written
    // columns.
    record.Clear(key, FKeyColumn >= 0);
    for (const auto& [path, array] : arrays) {
        // An update replaces the rows of the arrays a record carries, empty or null too.
        const bool elements = CountOf(array) > 0;
        // Nothing to replace in a table there is not.
        if (!elements && (!FReplacesChildren || !FContext.Plan->Root().Child(path).Exists()))
            continue;
        // Raises when the database has no table for this path.
        TChildTableWriter& writer = TChildTableWriter::Of(FChildren, FContext.Plan->Root(), path);
        // Example: an update carrying "tags": [] on an existing tags table is touched but adds no
        // rows, so Run deletes the old tags and stores none.
        record.Touch(&writer);
        if (elements)
            writer.Convert(record, -1, array, path);
    }
}

// A replacing run has work even with no rows: the touched tables' old rows must still be deleted.
bool TChildRowsWriter::HasWork(int slot) const
{
    const TRecordChildren& record = FRecords[size_t(slot)];
    return record.Count() > 0 || (FReplacesChildren && !record.Touched().empty());
}

void TChildRowsWriter::Run(int slot)
{
    TRecordChildren& record = FRecords[size_t(slot)];
    TUniConnection& connection = *FContext.Database->Connection();
    if (!FReplacesChildren) {
        // The row was inserted just now: a refusal takes it out again with
        // the children stored before it.
        const qint64 rowId = connection.LastInsertId();
        try {
            // The id is passed as the key only when the rows do not already hold the written key.
            record.Store(FKeyColumn >= 0 ? nullptr : &rowId);
        } catch (const EStorageError&) {
            throw;
        } catch (const Exception&) {
            record.DeleteStored();
            DeleteRowOf(connection, FCreator.GetQualifiedTableName(), rowId);
            throw;
        }
        record.CountStored(1);
        return;
    }
    // The arrays the record lacks keep their rows.
    if (FKeyColumn >= 0) {
        for (TChildTableWriter* child : record.Touched())
            child->DeleteRowsOf(record.Key());
        record.Store(nullptr);
        record.CountStored(1);
        return;
    }
    // An update key that is not unique touches several rows: each gets the record's children.
    std::vector<qint64> keys;
    FKeyQuery->ParamByName(QStringLiteral("k")).SetAsString(record.Key());
    FKeyQuery->Open();
    for (; !FKeyQuery->Eof(); FKeyQuery->Next())
        keys.push_back(FKeyQuery->Fields(0).AsLargeInt());
    FKeyQuery->Close();
    // Raises when no row has the update key's value.
    if (keys.empty())
        throw Exception(QStringLiteral("No row of ") + FCreator.GetQualifiedTableName()
                        + QStringLiteral(" has this value of the update key ") + FContext.Database->UpdateKey);
    // Store writes the key into the same rows on each pass, so one converted record is stored once
    // per matching row, and each store is counted.
    for (const qint64 key : keys) {
        for (TChildTableWriter* child : record.Touched())
            child->DeleteRowsOf(QString::number(key));
        record.Store(&key);
    }
    record.CountStored(int(keys.size()));
}
