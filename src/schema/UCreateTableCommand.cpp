// SPDX-License-Identifier: MIT
#include "UCreateTableCommand.h"

#include "UDBDictionary.h"
#include "UDBKinds.h"
#include "UException.h"
#include "UTableCreateHelper.h"
#include "UTableCreator.h"
#include "UTableInfo.h"
#include "UUniConnection.h"

namespace {
// Rows are counted from 1 in messages, so row index 0 is shown as "1".
QString RowText(int row) { return QString::number(row + 1); }

// Builds a message that names both rows. For example, ("Duplicate column name", "id", 0, 2) gives:
// Duplicate column name "id" at row 1 and row 3.
QString Duplicate(const char* what, const QString& name, int first, int second)
{
    return QLatin1String(what) + QStringLiteral(" \"") + name + QStringLiteral("\" at row ") + RowText(first)
           + QStringLiteral(" and row ") + RowText(second);
}
}  // namespace

// AutoDetect always comes first. The creator's plain text types follow it, and only when a creator
// is set.
QStringList TCreateTableDesign::ModeEntries() const
{
    QStringList entries{AutoDetect};
    if (FCreator)
        entries += FCreator->PlainTextTypes().List();
    return entries;
}

// Names are compared without case, and the first match wins. Returns -1 when no column has the
// name.
int TCreateTableDesign::ColumnIndexOf(const QString& name) const
{
    for (size_t i = 0; i < Columns.size(); ++i)
        if (Columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// Starts the design over from "name=type" entries. The naming object makes each name one the
// creator accepts. Rows whose name it had to generate are remembered. An empty type takes the
// creator's default. The type given here is stored per name, so ApplyMode(AutoDetect) can bring it
// back. FCreator must be set.
void TCreateTableDesign::FillFromProposal(const TStringList& nameTypes)
{
    Columns.clear();
    Indexes.clear();
    FDetectedTypes.Clear();
    FGeneratedNameRows.clear();
    TFieldNaming naming(*FCreator);
    for (int i = 0; i < nameTypes.Count(); ++i) {
        TDesignColumn column;
        column.Name = naming.Add(nameTypes.Names(i));
        // Generated() answers for the name that Add has just returned.
        if (naming.Generated())
            FGeneratedNameRows.push_back(i);
        column.DataType = nameTypes.ValueFromIndex(i);
        if (column.DataType.isEmpty())
            column.DataType = FCreator->DefaultFieldType();
        FDetectedTypes.SetValue(column.Name, column.DataType);
        Columns.push_back(column);
    }
    // Every column now holds its detected type, and the mode says so.
    ModeEntry = AutoDetect;
}

// The table's fields go through FillFromProposal, so names may be adjusted there. The remaining
// attributes are then copied by position.
void TCreateTableDesign::FillFromTableInfo(const TTableInfo& info)
{
    Schema = info.Schema;
    TableName = info.TableName;
    TStringList nameTypes;
    for (const QString& field : info.FieldNames)
        nameTypes.Add(field + QLatin1Char('=') + info.FieldTypes.Values(field));
    FillFromProposal(nameTypes);
    // Matching is by position, not by name, because the design's names may differ from info's. The
    // loop stops at the shorter of the two lists.
    for (int i = 0; i < info.FieldNames.Count() && i < static_cast<int>(Columns.size()); ++i) {
        const QString& field = info.FieldNames[i];
        TDesignColumn& column = Columns[i];
        column.DefaultValue = info.DefaultValues.Values(field);
        column.NotNull = info.IsNotNull(field);
        column.PrimaryKey = info.IsPrimaryKey(field);
        column.AutoIncrement = info.IsAutoIncrement(field);
    }
    for (int i = 0; i < info.IndexColumns.Count(); ++i) {
        TDesignIndex index;
        index.Name = info.IndexColumns.Names(i);
        // Index columns are kept as comma-separated text. Each name is adjusted the way the
        // creator adjusts column names.
        QStringList columns = info.IndexColumns.ValueFromIndex(i).split(QLatin1Char(','));
        for (QString& c : columns)
            c = FCreator->AdjustName(c);
        index.Columns = columns.join(QLatin1Char(','));
        // Any index type other than "UNIQUE" is stored as NON_UNIQUE.
        index.IndexType = info.IndexTypes.Values(index.Name) == QLatin1String("UNIQUE") ? QStringLiteral("UNIQUE")
                                                                                          : QStringLiteral("NON_UNIQUE");
        Indexes.push_back(index);
    }
}

// AutoDetect gives each column back the type detected for its name. Any other entry sets every
// column to that one type.
void TCreateTableDesign::ApplyMode(const QString& entry)
{
    ModeEntry = entry;
    for (TDesignColumn& column : Columns)
        column.DataType = entry == AutoDetect ? DetectedType(column.Name) : entry;
}

// Clearing NotNull also clears PrimaryKey and AutoIncrement, which keeps the rule that a key
// column is not null. The row is not range-checked, so callers must pass a valid one.
void TCreateTableDesign::SetNotNull(int row, bool value)
{
    TDesignColumn& column = Columns[row];
    column.NotNull = value;
    if (!value) {
        column.PrimaryKey = false;
        column.AutoIncrement = false;
    }
}

// The new column goes after afterRow, clamped to the end. For example, with 3 columns, afterRow -1
// inserts at 0 and afterRow 5 appends at 3. An empty list always inserts at 0.
void TCreateTableDesign::InsertColumn(int afterRow)
{
    const int at = Columns.empty() ? 0 : std::min<int>(afterRow + 1, static_cast<int>(Columns.size()));
    Columns.insert(Columns.begin() + at, TDesignColumn());
}

void TCreateTableDesign::InsertIndex(int afterRow)
{
    const int at = Indexes.empty() ? 0 : std::min<int>(afterRow + 1, static_cast<int>(Indexes.size()));
    Indexes.insert(Indexes.begin() + at, TDesignIndex());
}

// Returns a message for the user when no valid row is selected, and "" once the column is gone.
QString TCreateTableDesign::DeleteColumn(int row)
{
    if (row < 0 || row >= static_cast<int>(Columns.size()))
        return QStringLiteral("Please select the COLUMN you want to delete.");
    Columns.erase(Columns.begin() + row);
    return QString();
}

QString TCreateTableDesign::DeleteIndex(int row)
{
    if (row < 0 || row >= static_cast<int>(Indexes.size()))
        return QStringLiteral("Please select the INDEX you want to delete.");
    Indexes.erase(Indexes.begin() + row);
    return QString();
}

// Checks run in order: the table name, the column count, each column row, then each index row. The
// first failure is returned with its place, row and cell. An empty problem means the design can be
// collected.
TDesignProblem TCreateTableDesign::Validate() const
{
    auto problem = [](QString message, TDesignProblem::TPlace place, int row = -1, const char* cell = "") {
        TDesignProblem p;
        p.Message = std::move(message);
        p.Place = place;
        p.Row = row;
        p.Cell = QLatin1String(cell);
        return p;
    };
    const QString table = TableName.trimmed();
    if (table.isEmpty())
        return problem(QStringLiteral("Please input Table Name"), TDesignProblem::TableName);
    QString message = FCreator->CheckTableName(table);
    if (!message.isEmpty())
        return problem(message, TDesignProblem::TableName);
    if (Columns.empty())
        return problem(QStringLiteral("No Field, Please add"), TDesignProblem::ColumnRow);
    message = FCreator->CheckColumnCount(static_cast<int>(Columns.size()));
    if (!message.isEmpty())
        return problem(message, TDesignProblem::ColumnRow);

    // Trimmed names are compared with case, each against the row that first used the name.
    QHash<QString, int> rowOfName;
    for (int r = 0; r < static_cast<int>(Columns.size()); ++r) {
        const TDesignColumn& column = Columns[r];
        const QString name = column.Name.trimmed();
        const QString type = column.DataType.trimmed();
        if (name.isEmpty())
            return problem(QStringLiteral("Please input Field Name, Row: ") + RowText(r), TDesignProblem::ColumnRow, r,
                           "Field Name");
        message = FCreator->CheckFieldName(name);
        if (!message.isEmpty())
            return problem(message + QStringLiteral(" Row: ") + RowText(r), TDesignProblem::ColumnRow, r, "Field Name");
        if (type.isEmpty())
            return problem(QStringLiteral("Please select Data Type, Row: ") + RowText(r), TDesignProblem::ColumnRow, r,
                           "Data Type");
        // A column marked as key may not have one of the creator's non-key types.
        if (column.PrimaryKey && FCreator->NonKeyTypes().IndexOf(type) >= 0)
            return problem(QStringLiteral("can not set primary key to data type ") + type, TDesignProblem::ColumnRow, r,
                           "Data Type");
        if (const auto q = rowOfName.constFind(name); q != rowOfName.cend())
            return problem(Duplicate("Duplicate column name", name, *q, r), TDesignProblem::ColumnRow, r, "Field Name");
        rowOfName.insert(name, r);
    }
    for (int r = 0; r < static_cast<int>(Indexes.size()); ++r) {
        const TDesignIndex& index = Indexes[r];
        const QString name = index.Name.trimmed();
        if (name.isEmpty())
            return problem(QStringLiteral("Please input Index Name, Row: ") + RowText(r), TDesignProblem::IndexRow, r,
                           "Index Name");
        message = FCreator->CheckIndexName(name);
        if (!message.isEmpty())
            return problem(message + QStringLiteral(" Row: ") + RowText(r), TDesignProblem::IndexRow, r, "Index Name");
        if (index.Columns.trimmed().isEmpty())
            return problem(QStringLiteral("Please input Columns, Row: ") + RowText(r), TDesignProblem::IndexRow, r,
                           "Columns");
        // Each index name is compared with every earlier row's name, trimmed and with case.
        for (int q = 0; q < r; ++q)
            if (Indexes[q].Name.trimmed() == name)
                return problem(Duplicate("Duplicate index name", name, q, r), TDesignProblem::IndexRow, r, "Index Name");
    }
    return TDesignProblem();
}

// Turns the design into table info, with names and values trimmed. Flags are written through
// BoolToStr, and empty values get no entry.
std::unique_ptr<TTableInfo> TCreateTableDesign::Collect() const
{
    auto info = std::make_unique<TTableInfo>();
    info->Schema = Schema;
    info->TableName = TableName.trimmed();
    // Validate keeps the names unique: an entry each is added, not looked up
    // (a look-up per column made wide tables slow).
    auto add = [](TStringList& list, const QString& name, const QString& value) {
        if (!value.isEmpty())
            list.Add(name + QLatin1Char('=') + value);
    };
    for (const TDesignColumn& column : Columns) {
        const QString name = column.Name.trimmed();
        info->FieldNames.Add(name);
        add(info->FieldTypes, name, column.DataType.trimmed());
        add(info->NotNulls, name, BoolToStr(column.NotNull));
        add(info->PrimaryKeys, name, BoolToStr(column.PrimaryKey));
        add(info->AutoIncrements, name, BoolToStr(column.AutoIncrement));
        add(info->DefaultValues, name, column.DefaultValue.trimmed());
    }
    for (const TDesignIndex& index : Indexes) {
        const QString name = index.Name.trimmed();
        // SetValue replaces an entry of the same name, but Validate has already rejected duplicate
        // index names.
        info->IndexColumns.SetValue(name, index.Columns.trimmed());
        info->IndexTypes.SetValue(name, index.IndexType == QLatin1String("UNIQUE") ? QStringLiteral("UNIQUE")
                                                                                   : QStringLiteral("NON_UNIQUE"));
    }
    return info;
}

// The design shares the same creator, which it uses for naming, defaults and checks.
void TCreateTableCommand::SetTableCreator(TTableCreator* creator)
{
    FCreator = creator;
    FDesign.SetTableCreator(creator);
}

bool TCreateTableCommand::SchemaVisible() const
{
    return FDictionary && FDictionary->SupportsSchemas();
}

// Uses the helper's field types when it has them. Otherwise each source field gets the default
// type. An empty name becomes Field_<index>, and a repeated name gets the first free suffix from
// _2: "a", "a", "a" become a, a_2, a_3.
TStringList TCreateTableCommand::ProposedColumns() const
{
    if (!FHelper)
        return TStringList();
    if (!FHelper->FieldDBTypes.IsEmpty())
        return FHelper->FieldDBTypes;
    TStringList proposal;
    TStringList taken;
    for (int i = 0; i < FHelper->FieldNameList.Count(); ++i) {
        QString name = FHelper->FieldNameList[i];
        if (name.isEmpty())
            name = QStringLiteral("Field_") + QString::number(i);
        if (taken.IndexOf(name) >= 0)
            for (int n = 2;; ++n) {
                const QString candidate = name + QLatin1Char('_') + QString::number(n);
                if (taken.IndexOf(candidate) < 0) {
                    name = candidate;
                    break;
                }
            }
        taken.Add(name);
        proposal.Add(name + QLatin1Char('=') + FCreator->DefaultFieldType());
    }
    return proposal;
}

// Schema comes from the helper, or the dictionary's default schema when schemas are supported and
// none is given. The table name is cleaned by the creator.
void TCreateTableCommand::PrepareForSource()
{
    FDesign.Schema = FHelper ? FHelper->Schema : QString();
    if (FDictionary && FDictionary->SupportsSchemas() && FDesign.Schema.isEmpty())
        FDesign.Schema = FDictionary->GetDefaultSchema();
    FDesign.TableName = FHelper ? FCreator->CleanTableName(FHelper->TableName) : QString();
    const TStringList proposed = ProposedColumns();
    FDesign.FillFromProposal(proposed);
    FKeyColumn = -1;
    // The first pass matches the key member exactly against the source's names. The second pass
    // ignores case and matches against the design's names, which naming may have changed.
    if (!FKeyMember.isEmpty()) {
        // The member as the source names it, else the column as proposed.
        for (int pass = 0; pass < 2 && FKeyColumn < 0; ++pass)
            for (int i = 0; i < proposed.Count() && i < int(FDesign.Columns.size()); ++i) {
                const QString& name = pass == 0 ? proposed.Names(i) : FDesign.Columns[size_t(i)].Name;
                if (name.compare(FKeyMember, pass == 0 ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0) {
                    FKeyColumn = i;
                    break;
                }
            }
        if (FKeyColumn >= 0) {
            TDesignColumn& key = FDesign.Columns[size_t(FKeyColumn)];
            key.PrimaryKey = true;
            key.NotNull = true;
        }
    }
    // Runs only when child tables are wanted and no member became the key.
    if (!FArrayTables.empty() && FKeyColumn < 0) {
        // The key the rows of the child tables refer to: numbered by the
        // database, never reused, so a second run's children never meet the
        // first run's parents. A member of the source that has its name
        // keeps it (the field map finds it there on every run); the key
        // takes the counter's next free name: the run finds it as the key.
        QStringList names;
        for (const TDesignColumn& column : FDesign.Columns)
            names << column.Name;
        TDesignColumn row;
        // The name is made unique against the design's current column names.
        row.Name = TFieldNaming(*FCreator, names).AddOwn(ArrayTableNames::RowKey);
        row.DataType = FCreator->RowKeyType();
        row.NotNull = true;
        row.PrimaryKey = true;
        row.AutoIncrement = true;
        FDesign.Columns.push_back(row);
    }
}

// Returns "" when no key column was found or the index is out of range.
QString TCreateTableCommand::KeyField() const
{
    return FKeyColumn >= 0 && FKeyColumn < int(FDesign.Columns.size()) ? FDesign.Columns[size_t(FKeyColumn)].Name
                                                                       : QString();
}

void TCreateTableCommand::PrepareForTableInfo(const TTableInfo& info)
{
    FDesign.FillFromTableInfo(info);
}

// Returns false when no view is set. Otherwise it returns the dialog's result.
bool TCreateTableCommand::ShowForSource()
{
    PrepareForSource();
    return FView && FView->ShowModal(*this);
}

bool TCreateTableCommand::ShowForTableInfo(const TTableInfo& info)
{
    PrepareForTableInfo(info);
    return FView && FView->ShowModal(*this);
}

// Nothing runs while Validate reports a problem. Child tables are proposed before the parent is
// executed, so a parent without a one-column key throws before anything is created. Children run
// only after the parent succeeds. The returned text is a status line followed by the statements.
TCreateTableCommand::TOutcome TCreateTableCommand::Create()
{
    TOutcome outcome;
    outcome.Problem = FDesign.Validate();
    if (!outcome.Problem.IsEmpty())
        return outcome;
    FLastInfo = FDesign.Collect();
    // Before anything exists: a child table must have a key to refer to.
    ProposeChildTables(*FLastInfo);
    FCreator->SetTableInfo(FLastInfo.get());
    outcome.Created = FCreator->Execute();
    QString statements = FCreator->GetStatementsText();
    if (outcome.Created)
        outcome.Created = ExecuteChildTables(statements);
    outcome.Text = (outcome.Created ? QStringLiteral("Table created.") : QStringLiteral("Table create failed."))
                   + QStringLiteral("\r\n") + statements;
    return outcome;
}

// Builds the statements without executing them: the parent's, then each child's. The creator is
// then pointed back at the parent info.
QString TCreateTableCommand::ViewSql()
{
    FLastInfo = FDesign.Collect();
    FCreator->SetTableInfo(FLastInfo.get());
    FCreator->BuildStatements();
    QString text = FCreator->GetStatementsText();
    if (!FArrayTables.empty()) {
        const TArrayTableProposal& children = ProposeChildTables(*FLastInfo);
        for (const auto& info : children.Tables) {
            FCreator->SetTableInfo(info.get());
            FCreator->BuildStatements();
            text += QStringLiteral("\r\n") + FCreator->GetStatementsText();
        }
        FCreator->SetTableInfo(FLastInfo.get());
    }
    return text;
}

// Proposes child tables for the design as it stands now. The collected info is kept in FLastInfo.
const TArrayTableProposal& TCreateTableCommand::ProposeChildTables()
{
    FLastInfo = FDesign.Collect();
    return ProposeChildTables(*FLastInfo);
}

// Each call replaces the previous proposal. With no array members the proposal stays empty.
// Otherwise it throws when the parent has no one-column key.
const TArrayTableProposal& TCreateTableCommand::ProposeChildTables(const TTableInfo& parent)
{
    FChildTables = std::make_unique<TArrayTableProposal>(FDBType);
    if (FArrayTables.empty())
        return *FChildTables;
    RequireChildTables(FDBType);
    const QString keyType = ParentKeyType(parent, *FCreator);
    if (keyType.isEmpty())
        throw Exception(QStringLiteral("Table ") + parent.TableName
                        + QStringLiteral(" needs a primary key of one column (such as the AutoNumber ")
                        + ArrayTableNames::RowKey + QStringLiteral(") for the rows of its child tables to refer to."));
    // The names the plan gives a new parent's children, or finds for an
    // existing parent's, past the tables there are.
    TRecordPlan plan(*FCreator, FDictionary, parent.Schema, parent.TableName);
    plan.AddScan({}, {}, FArrayTables);
    FChildTables->Propose(plan, keyType);
    return *FChildTables;
}

// Runs the proposed tables in order, parents first, and stops at the first failure. The statements
// of every table tried are appended to text. ProposeChildTables must have run first, since it
// fills FChildTables.
bool TCreateTableCommand::ExecuteChildTables(QString& text)
{
    bool created = true;
    QString children;
    for (const auto& info : FChildTables->Tables) {
        FCreator->SetTableInfo(info.get());
        created = FCreator->Execute();
        children += QStringLiteral("\r\n") + FCreator->GetStatementsText();
        if (!created)
            break;
    }
    // The parent's statements are rebuilt and then the children's text is appended, so the
    // creator's text covers all of them.
    text += children;
    // The creator tells the table's statements and its children's as one text.
    FCreator->SetTableInfo(FLastInfo.get());
    FCreator->BuildStatements();
    FCreator->AppendStatementsText(children);
    return created;
}

// The parent info is copied into FLastInfo, so that ExecuteChildTables can point the creator back
// at an object this command owns. The outcome's text holds only the child tables' statements.
TCreateTableCommand::TOutcome TCreateTableCommand::CreateMissingChildTables(const TTableInfo& parent)
{
    TOutcome outcome;
    FLastInfo = std::make_unique<TTableInfo>(parent);
    ProposeChildTables(*FLastInfo);
    outcome.Created = ExecuteChildTables(outcome.Text);
    return outcome;
}
