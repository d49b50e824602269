// SPDX-License-Identifier: MIT
#include "URecordPlan.h"

#include "UDBDictionary.h"
#include "UException.h"
#include "UFoldedIndex.h"
#include "UStringList.h"
#include "UTableCreator.h"
#include "UUniConnection.h"

namespace {

// Every name comparison that ignores letter case goes through this key, so each hash below that
// holds folded names stays comparable with the others.
QString Folded(const QString& name)
{
    return TFoldedIndex::Key(name);
}

QString GeneratedName(int position)
{
    // Positions count from 0 and names from 1: position 0 gives column_1, and position 4 gives
    // column_5.
    return QStringLiteral("column_") + QString::number(position + 1);
}

// What the field map of the target page always tried besides the name: the
// member with every ".", ":" and "\" replaced by "_".
QString WithSeparatorsReplaced(QString name)
{
    // Each separator is replaced on its own pass, so "a.b:c" becomes "a_b_c".
    for (QChar c : {QLatin1Char('.'), QLatin1Char(':'), QLatin1Char('\\')})
        name.replace(c, QLatin1Char('_'));
    return name;
}

}  // namespace

// ---- TFieldNaming ---------------------------------------------------------

TFieldNaming::TFieldNaming(TTableCreator& creator, const QStringList& taken) : FCreator(creator)
{
    // The names a table has before any member's are stored folded, so a member can take none of
    // them in any letter case.
    for (const QString& name : taken)
        FTaken.insert(Folded(name), true);
}

QString TFieldNaming::Free(QString name)
{
    const int limit = FCreator.MaxFieldNameLength();
    // Each pass asks the counter for its next name within the creator's length limit, and the loop
    // ends on the first name whose folded form is not taken.
    while (FTaken.contains(Folded(name)))
        name = NameWithCounter(name, limit);
    // The name returned is recorded as taken, so two calls never hand out the same name, even in
    // different letter case.
    FTaken.insert(Folded(name), true);
    return name;
}

QString TFieldNaming::Add(const QString& member)
{
    QString name = FCreator.CleanFieldName(member);
    // This flag is overwritten by every Add and left alone by AddOwn, so Generated speaks only of
    // the latest Add.
    FGenerated = name.isEmpty();
    if (FGenerated)
        name = GeneratedName(FMembers);
    ++FMembers;
    return Free(name);
}

// The name is not cleaned, and the member count does not move, so AddOwn leaves the column_N
// numbering of later members unchanged.
QString TFieldNaming::AddOwn(const QString& name)
{
    return Free(name);
}

// ---- TFieldMatch ----------------------------------------------------------

// The names the naming rule gives a member in turn, made as the walk asks.
class TFieldMatch::TChain {
public:
    // This starts the same way Add does: the cleaned name first, or column_N from the position
    // when cleaning leaves nothing.
    TChain(TTableCreator& creator, const QString& member, int position)
        : FLimit(creator.MaxFieldNameLength()), FName(creator.CleanFieldName(member))
    {
        if (FName.isEmpty())
            FName = GeneratedName(position);
    }
    const QString& Name() const { return FName; }
    // This is the same step Free takes, so the chain replays the names a new table's naming would
    // have tried.
    void Next() { FName = NameWithCounter(FName, FLimit); }

private:
    int FLimit;
    QString FName;
};

TFieldMatch::TFieldMatch(TTableCreator& creator, const QStringList& fields, const QStringList& reserved)
    : FCreator(creator), FFields(fields), FClaims(size_t(fields.size()))
{
    // FExact finds a field by its exact spelling, and FFolded finds it by its folded name.
    for (int i = 0; i < fields.size(); ++i) {
        FExact.insert(fields[i], i);
        const QString folded = Folded(fields[i]);
        // When two fields differ only in letter case, the folded index keeps the first of them in
        // the table's list.
        if (!FFolded.contains(folded))
            FFolded.insert(folded, i);
    }
    for (const QString& name : reserved)
        FReserved.insert(Folded(name), true);
}

int TFieldMatch::Field(const QString& name, bool exact) const
{
    const int field = exact ? FExact.value(name, -1) : FFolded.value(Folded(name), -1);
    // A reserved field counts as no field, so a key, position or row key column is never given to
    // a member.
    return field >= 0 && !IsReserved(FFields[field]) ? field : -1;
}

bool TFieldMatch::IsReserved(const QString& name) const
{
    return FReserved.contains(Folded(name));
}

int TFieldMatch::MatchExact(const QString& member, int position, QString& rival) const
{
    // Every name the walk passes was taken when the table was made: by a
    // field (spelled so or in other letter case) or by the table's own
    // columns. A name free of both ends it: the rule would have stopped there.
    TChain chain(FCreator, member, position);
    // The walk is capped at one step more than the table has fields, so it ends even when every
    // name it meets keeps it going.
    for (int step = 0; step <= FFields.size(); ++step, chain.Next()) {
        const QString& name = chain.Name();
        const int field = Field(name, true);
        if (field >= 0) {
            const TClaim& claim = FClaims[size_t(field)];
            // An unclaimed field is the member's.
            if (claim.Member.isNull())
                return field;
            // The field is held by a member that matched without letter case. Its name goes back
            // as rival, and the caller handles the ambiguity.
            if (!claim.Exact) {
                rival = claim.Member;
                return -1;
            }
            // Another member already took this exact spelling, so this member moves on to the
            // counter's next name, as naming would have done. For example, with fields ID and
            // id_001, a member cleaned to id passes id (only ID matches it in other case) and
            // takes id_001.
            continue;
        }
        if (!IsReserved(name) && !FFolded.contains(Folded(name)))
            return -1;
    }
    return -1;
}

int TFieldMatch::MatchFolded(const QString& member, int position, QString& rival) const
{
    // The lambda reports whether a field is free for this member. For a field held by a folded
    // claim, it notes the first such holder as rival. A field held by an exact claim is passed
    // over silently.
    auto take = [&](int field) {
        if (field < 0)
            return false;
        const TClaim& claim = FClaims[size_t(field)];
        if (claim.Member.isNull())
            return true;
        // Held by a member that matched without letter case too: which of
        // the two it belongs to, nothing tells.
        if (!claim.Exact && rival.isNull())
            rival = claim.Member;
        return false;
    };
    TChain chain(FCreator, member, position);
    for (int step = 0; step <= FFields.size(); ++step, chain.Next()) {
        const QString& name = chain.Name();
        // Reserved names are skipped, not treated as a dead end, because naming would also have
        // stepped past them.
        if (IsReserved(name))
            continue;
        const int field = Field(name, false);
        // The first name that matches no field even without letter case ends the walk, just as a
        // free name ends naming.
        if (field < 0)
            break;
        if (take(field))
            return field;
    }
    // The fallback tries the member's own trimmed name and its separator-replaced form, compared
    // folded, for fields that do not follow the cleaning rule.
    const QString own = member.trimmed();
    for (const QString& name : {own, WithSeparatorsReplaced(own)}) {
        const int field = Field(name, false);
        if (take(field))
            return field;
    }
    return -1;
}

QString TFieldMatch::AmbiguityText(const QString& first, const QString& second, int field) const
{
    return QStringLiteral("Members \"%1\" and \"%2\" both match field %3 without regard to letter case, and nothing tells "
                          "which one it holds.")
        .arg(first, second, FFields[field]);
}

QStringList TFieldMatch::MatchAll(const QStringList& members, QString* problem, QStringList* ambiguous)
{
    QStringList fields;
    fields.reserve(members.size());
    // Positions continue from the members met in earlier calls, so a generated column_N name
    // matches the one naming would have given.
    const int first = FMembers;
    FMembers += int(members.size());
    // The exact spellings first, whatever the order of the members.
    for (int m = 0; m < members.size(); ++m) {
        QString rival;
        const int field = MatchExact(members[m], first + m, rival);
        if (field >= 0)
            FClaims[size_t(field)] = {members[m], true};
        // An empty entry marks a member for the second pass.
        fields << (field >= 0 ? FFields[field] : QString());
    }
    // The folded pass runs only after every exact claim is recorded, so an exact spelling always
    // wins over a folded match within one batch.
    for (int m = 0; m < members.size(); ++m) {
        if (!fields[m].isEmpty())
            continue;
        QString rival;
        const int field = MatchFolded(members[m], first + m, rival);
        if (field >= 0) {
            FClaims[size_t(field)] = {members[m], false};
            fields[m] = FFields[field];
            continue;
        }
        // Without a rival, the member simply has no field.
        if (rival.isNull())
            continue;
        // Neither of the two gets the field.
        const qsizetype other = members.indexOf(rival);
        const int taken = other >= 0 ? FFields.indexOf(fields[other]) : -1;
        if (taken >= 0) {
            // Only the first ambiguity is kept in problem. Every ambiguity still adds both member
            // names to ambiguous.
            if (problem && problem->isEmpty())
                *problem = AmbiguityText(rival, members[m], taken);
            if (ambiguous)
                *ambiguous << rival << members[m];
            // The rival loses its field here, but its claim stays in FClaims, so later members
            // still find the field held.
            fields[other].clear();
        }
    }
    return fields;
}

QString TFieldMatch::Match(const QString& member)
{
    // The member's position is taken before matching, so its generated name counts it even when it
    // ends up matched to nothing.
    const int position = FMembers++;
    QString rival;
    int field = MatchExact(member, position, rival);
    if (field >= 0) {
        FClaims[size_t(field)] = {member, true};
        return FFields[field];
    }
    // The folded walk runs only when the exact walk met no folded holder. Otherwise, the member
    // would silently take a second field.
    if (rival.isNull()) {
        field = MatchFolded(member, position, rival);
        if (field >= 0) {
            FClaims[size_t(field)] = {member, false};
            return FFields[field];
        }
    }
    if (rival.isNull())
        return QString();
    // The error names the field the rival holds and both members. It is raised only when the
    // rival's claim is found.
    for (size_t i = 0; i < FClaims.size(); ++i)
        if (FClaims[i].Member == rival)
            throw Exception(AmbiguityText(rival, member, int(i)));
    return QString();
}

// ---- TTablePlan -----------------------------------------------------------

TTablePlan::TTablePlan(TRecordPlan& plan, TTablePlan* parent, const QString& path, const QString& name, bool exists)
    : FPlan(plan), FParent(parent), FPath(path), FName(name), FExists(exists)
{
    QStringList reserved;
    if (parent) {
        // Children of the record's table use their path alone, and deeper ones join paths with
        // "/". For example, a child crew of child credits gets "credits/crew".
        FFullPath = parent->FPath.isEmpty() ? path : parent->FFullPath + QLatin1Char('/') + path;
        // An existing child uses the column its foreign key to the parent declares, if any. A new
        // one gets the cleaned <parent>_id.
        FKeyColumn = exists ? plan.KeyColumnOf(name, parent->FName) : plan.KeyColumnOf(parent->FName);
        reserved = QStringList{FKeyColumn, ArrayTableNames::Position, ArrayTableNames::RowKey};
    }
    // An existing table matches its fields. A new one names them, with the child table's key,
    // position and row key columns already taken.
    if (exists)
        FMatch = std::make_unique<TFieldMatch>(plan.Creator(), plan.FieldsOf(name), reserved);
    else
        FNaming = std::make_unique<TFieldNaming>(plan.Creator(), reserved);
}

QString TTablePlan::Prefixed(const QString& message) const
{
    return QStringLiteral("Table %1: ").arg(FName) + message;
}

TTablePlan::TColumn& TTablePlan::AddColumn(const QString& member)
{
    // The index is stored before the push, so it equals the new column's place in FColumns. The
    // returned reference holds only until the next AddColumn.
    FColumnOf.insert(member, int(FColumns.size()));
    FColumns.push_back(TColumn{member, QString(), TProposedColumnType(), FExists});
    return FColumns.back();
}

QString TTablePlan::FieldOf(const QString& member)
{
    auto it = FColumnOf.constFind(member);
    // A member met before keeps its field, and asking again advances no counter.
    if (it != FColumnOf.cend())
        return FColumns[size_t(*it)].Field;
    QString field;
    try {
        field = FMatch ? FMatch->Match(member) : FNaming->Add(member);
    } catch (const Exception& e) {
        // The table name is put in front of the message. No column is recorded, so a later call
        // matches the member again.
        throw Exception(Prefixed(e.Message()));
    }
    TColumn& column = AddColumn(member);
    column.Field = field;
    column.Exists = FExists && !field.isEmpty();
    return field;
}

void TTablePlan::AddMembers(const QStringList& members, const QList<TProposedColumnType>& types, QString* problem)
{
    QStringList fresh;
    QList<TProposedColumnType> freshTypes;
    for (int m = 0; m < members.size(); ++m)
        if (!FColumnOf.contains(members[m]) && !fresh.contains(members[m])) {
            fresh << members[m];
            freshTypes << types.value(m);
        }
    QStringList fields;
    if (FMatch) {
        QString ambiguity;
        fields = FMatch->MatchAll(fresh, &ambiguity);
        if (!ambiguity.isEmpty()) {
            // Without a problem string, the ambiguity is raised. With one, only the first is kept,
            // and the ambiguous members are left without a field.
            if (!problem)
                throw Exception(Prefixed(ambiguity));
            if (problem->isEmpty())
                *problem = Prefixed(ambiguity);
        }
    } else {
        // A new table names its members in list order.
        for (const QString& member : fresh)
            fields << FNaming->Add(member);
    }
    for (int m = 0; m < fresh.size(); ++m) {
        TColumn& column = AddColumn(fresh[m]);
        column.Field = fields[m];
        column.Type = freshTypes[m];
        column.Exists = FExists && !column.Field.isEmpty();
    }
}

QStringList TTablePlan::Unmatched() const
{
    QStringList members;
    // The members come out in the order they were met.
    for (const TColumn& column : FColumns)
        if (column.Field.isEmpty())
            members << column.Member;
    return members;
}

TFieldNaming& TTablePlan::NewNames()
{
    // A new table reuses its own naming. An existing one gets its naming on first use, seeded with
    // every field it has.
    if (!FNaming) {
        // Fields added to an existing table keep clear of every name it has.
        QStringList taken = FMatch->Fields();
        if (FParent)
            taken << FKeyColumn << ArrayTableNames::Position << ArrayTableNames::RowKey;
        FNaming = std::make_unique<TFieldNaming>(FPlan.Creator(), taken);
    }
    return *FNaming;
}

QString TTablePlan::NewFieldName(const QString& member)
{
    auto it = FColumnOf.find(member);
    // A member that already has a field keeps it.
    if (it != FColumnOf.end() && !FColumns[size_t(*it)].Field.isEmpty())
        return FColumns[size_t(*it)].Field;
    const QString field = NewNames().Add(member);
    // Only a member already planned records the new name. For any other member, each call names it
    // afresh.
    if (it != FColumnOf.end())
        FColumns[size_t(*it)].Field = field;
    return field;
}

QString TTablePlan::NewRowKey()
{
    // The row key is named once, after whatever member names are already taken in this naming, and
    // reused from then on.
    if (FRowKey.isEmpty())
        FRowKey = NewNames().AddOwn(ArrayTableNames::RowKey);
    return FRowKey;
}

TTablePlan& TTablePlan::Child(const QString& path)
{
    // Each path has one child table, made on first request.
    auto it = FChildOf.constFind(path);
    if (it != FChildOf.cend())
        return *FChildren[size_t(*it)];
    TTableCreator& creator = FPlan.Creator();
    const int limit = creator.MaxTableNameLength();
    // These are the existing tables already given to other arrays of this parent. Such a table is
    // never given to a second array.
    QHash<QString, bool> claimed;
    for (const auto& child : FChildren)
        if (child->FExists)
            claimed.insert(Folded(child->FName), true);
    QString name = creator.CleanTableName(FName + QLatin1Char('_') + path);
    QString found;
    bool exists = false;
    for (;;) {
        // The walk ends at a name that no existing or planned table has. An existing table is
        // taken only when its parent exists, it is linked to the parent, and no sibling holds it.
        const QString table = FPlan.ExistingTable(name);
        if (table.isEmpty() && !FPlan.IsPlanned(name))
            break;
        // A table of a new parent is no child of it, whatever its columns.
        if (!table.isEmpty() && FExists && !claimed.contains(Folded(table)) && FPlan.IsLinked(table, FName)) {
            found = table;
            exists = true;
            break;
        }
        name = NameWithCounter(name, limit);
    }
    if (!exists) {
        // The free name is recorded as planned, so no later child, here or under another parent,
        // gets the same name.
        found = name;
        FPlan.AddPlanned(name);
    }
    FChildOf.insert(path, int(FChildren.size()));
    // A plain new is used because the constructor is private. std::make_unique could not reach it.
    FChildren.push_back(std::unique_ptr<TTablePlan>(new TTablePlan(FPlan, this, path, found, exists)));
    return *FChildren.back();
}

QStringList TTablePlan::LinkedTables() const
{
    // A new table has no linked tables in the database.
    return FExists ? FPlan.LinkedTables(FName) : QStringList();
}

// ---- TRecordPlan ----------------------------------------------------------

TRecordPlan::TRecordPlan(TTableCreator& creator, TDBDictionary* dictionary, const QString& schema, const QString& table)
    : FCreator(creator), FSchema(schema)
{
    // Without a connected database (columns= of a source alone) no table exists yet.
    if (dictionary && dictionary->Connection() && dictionary->Connection()->Connected()) {
        FDictionary = dictionary;
        const std::unique_ptr<TStringList> tables = dictionary->GetTables(schema);
        for (const QString& name : *tables)
            FTables.insert(Folded(name), name);
    } else {
        FDictionary = nullptr;
    }
    const QString existing = ExistingTable(table);
    // A root table the database lacks is planned, so no child table can be named like it.
    if (existing.isEmpty())
        AddPlanned(table);
    FRoot.reset(new TTablePlan(*this, nullptr, QString(), existing.isEmpty() ? table : existing, !existing.isEmpty()));
}

TRecordPlan::~TRecordPlan() = default;

QString TRecordPlan::ExistingTable(const QString& name) const
{
    // A missing table gives an empty string.
    return FTables.value(Folded(name));
}

bool TRecordPlan::IsPlanned(const QString& name) const
{
    return FPlanned.contains(Folded(name));
}

void TRecordPlan::AddPlanned(const QString& name)
{
    FPlanned.insert(Folded(name), true);
}

QString TRecordPlan::KeyColumnOf(const QString& parentTable) const
{
    // For example, parent movies gives movies_id, cleaned by the creator's rule.
    return FCreator.CleanFieldName(parentTable + QStringLiteral("_id"));
}

QStringList TRecordPlan::FieldsOf(const QString& table) const
{
    const QString key = Folded(table);
    auto it = FFields.constFind(key);
    // Each table's field list is read once. Without a dictionary, the empty list is cached too.
    if (it != FFields.cend())
        return *it;
    QStringList fields;
    if (FDictionary)
        fields = FDictionary->GetFieldNames(FSchema, table)->List();
    FFields.insert(key, fields);
    return fields;
}

QHash<QString, QString> TRecordPlan::DeclaredLinks(const QString& table) const
{
    if (!FLinks) {
        // The links of the whole schema at once: one read for every table.
        FLinks = std::make_unique<QHash<QString, QHash<QString, QString>>>();
        if (FDictionary)
            for (const TForeignKeyLink& link : FDictionary->GetForeignKeys(FSchema, QString()))
                (*FLinks)[Folded(link.Table)].insert(Folded(link.ReferencedTable), link.Column);
    }
    return FLinks->value(Folded(table));
}

QString TRecordPlan::KeyColumnOf(const QString& table, const QString& parentTable) const
{
    const QString declared = DeclaredLinks(table).value(Folded(parentTable));
    // The declared column wins. Otherwise, the child table is assumed to use the default key name.
    return declared.isEmpty() ? KeyColumnOf(parentTable) : declared;
}

bool TRecordPlan::IsLinked(const QString& table, const QString& parent) const
{
    const QStringList fields = FieldsOf(table);
    // Without a position column, no table counts as a child table, whatever its keys say.
    if (!fields.contains(ArrayTableNames::Position, Qt::CaseInsensitive))
        return false;
    const QHash<QString, QString> links = DeclaredLinks(table);
    // Once a table declares any foreign key, only a declared link to this parent counts. A
    // matching column name is then not enough.
    if (!links.isEmpty())
        return links.contains(Folded(parent));
    return fields.contains(KeyColumnOf(parent), Qt::CaseInsensitive);
}

QStringList TRecordPlan::LinkedTables(const QString& parentTable) const
{
    // A child table that declares no link has a name that starts as the parent's does.
    const QString prefix = FCreator.CleanTableName(parentTable + QLatin1Char('_'));
    QStringList tables;
    for (const QString& table : FTables)
        if (table.compare(parentTable, Qt::CaseInsensitive) != 0
            && (table.startsWith(prefix, Qt::CaseInsensitive) || !DeclaredLinks(table).isEmpty())
            && IsLinked(table, parentTable))
            tables << table;
    tables.sort(Qt::CaseInsensitive);
    return tables;
}

void TRecordPlan::AddScan(const QStringList& members, const QList<TProposedColumnType>& types,
                          const std::vector<TArrayTable>& arrays, QString* problem)
{
    // The root's members are planned before any array, so child tables are found and named after
    // the root's fields are fixed.
    FRoot->AddMembers(members, types, problem);
    AddArrays(*FRoot, arrays, problem);
}

void TRecordPlan::AddArrays(TTablePlan& table, const std::vector<TArrayTable>& arrays, QString* problem)
{
    // Each array's table is named before the tables below it, in order of
    // first meeting: the order the child tables are made in.
    for (const TArrayTable& array : arrays) {
        TTablePlan& child = table.Child(array.Path);
        child.AddMembers(array.Columns, array.Types, problem);
        AddArrays(child, array.Children, problem);
    }
}

std::vector<TTablePlan*> TRecordPlan::Tables()
{
    std::vector<TTablePlan*> tables;
    std::vector<TTablePlan*> stack{FRoot.get()};
    while (!stack.empty()) {
        TTablePlan* table = stack.back();
        stack.pop_back();
        tables.push_back(table);
        // Children are pushed in reverse, so they pop in their own order. This gives a preorder: a
        // root with children A and B, where A has A1, lists root, A, A1, B.
        for (auto it = table->FChildren.rbegin(); it != table->FChildren.rend(); ++it)
            stack.push_back(it->get());
    }
    return tables;
}
