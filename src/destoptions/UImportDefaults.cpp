// SPDX-License-Identifier: MIT
#include "UImportDefaults.h"

#include "UConvertRowsSelectOptions.h"
#include "UDBDictionary.h"
#include "UDBObjectFactory.h"
#include "UDestTableCreator.h"
#include "UFieldMapMatcher.h"
#include "UJsonSourceOptions.h"
#include "USourceSetChoiceOptions.h"
#include "USourceSetOptions.h"
#include "USourceTableProposal.h"
#include "UTableCreator.h"
#include "UTableStruct.h"
#include "UArrayTables.h"

QString TImportDefaults::DataItemOf(const QString& fileName, TJsonFormat format)
{
    return TJsonSourceOptions::DefaultDataItemOf(fileName, format);
}

QString TImportDefaults::FindTable(const QString& schema, const QString& wanted) const
{
    // A name of only whitespace returns "" before the dictionary or a table creator is asked for
    // anything.
    if (wanted.trimmed().isEmpty())
        return QString();
    const std::unique_ptr<TStringList> tables = FTarget.GetDictionary().GetTables(schema);
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(FTarget);
    // The exact name is tried against every table before the cleaned name is tried at all, so a
    // table spelled as wanted wins over one that only matches the creator's form.
    for (const QString& name : {wanted, creator->CleanTableName(wanted)})
        for (const QString& table : *tables)
            if (table.compare(name, Qt::CaseInsensitive) == 0)
                return table;
    return QString();
}

bool TImportDefaults::NeedsScan(TSourceSetOptions& set)
{
    auto* source = dynamic_cast<TJsonSourceOptions*>(&set.SourceOptions());
    // False for a non-JSON source, for a JSON source without a file, and for one that already
    // holds a scanned schema.
    return source && !source->SourceFile().isEmpty() && !source->HasScannedSchema();
}

void TImportDefaults::ScanSource(TSourceSetOptions& set, const TJsonSchemaScan::TProgress& progress,
                                 const TConvertRowsSelectOptions* rows)
{
    // NeedsScan passing is also what makes the JSON cast below non-null.
    if (!NeedsScan(set))
        return;
    auto* source = dynamic_cast<TJsonSourceOptions*>(&set.SourceOptions());
    auto* items = dynamic_cast<TNItemSourceSetOptions*>(&set);
    TJsonSchemaScan scan;
    scan.SetProgress(progress);
    // The window applies only when rows are given and set to a part; otherwise every record is
    // read.
    if (rows && rows->IsPart())
        scan.SetWindow(rows->SkipRows(), rows->LoadRows());
    // A set that is not an item set, or one whose files each go to their own table, scans just the
    // source's own file.
    if (!items || source->SetType() == SourceSetTypes::NToN) {
        source->ScanSchemaWith(scan);
        return;
    }
    // Every file of the folder goes to the one table: all of them decide.
    source->PrepareReader();
    const QString dataItem = source->Reader().DataItem();
    // Feeding files in directly means the scan takes the array-table setting and format from the
    // source here.
    scan.SetArrayTables(source->ArrayTables());
    scan.SetFormat(source->Format());
    TSourceSetChoiceOptions& choice = items->ChoiceOptions();
    for (const QString& item : choice.ItemNames())
        if (!scan.ScanFile(choice.FullPath(item), dataItem, source->Sublevel()))
            break;
    // The result is stored under the source's current schema key, whether the pass finished or
    // stopped.
    source->SetScannedSchema(scan, source->CurrentSchemaKey());
}

void TImportDefaults::ProposeTable(TDestTableCreator& creator, TSourceTableProposal& proposal, const QString& wanted)
{
    // An empty wanted makes the proposal fall back to the source's item name.
    proposal.SetTableName(wanted);
    creator.SetSource(&proposal);
    // Propose reads the name and columns from the proposal, so both must be set before this call.
    creator.Propose();
}

QStringList TImportDefaults::ChildTableLines(TSourceOptions& source, const TDBTableStruct& target, const QString& table)
{
    auto* json = dynamic_cast<TJsonSourceOptions*>(&source);
    // No lines for a non-JSON source, with array tables off, with no scanned arrays, or for a
    // blank table name.
    if (!json || !json->ArrayTables() || json->ScannedArrayTables().empty() || table.trimmed().isEmpty())
        return {};
    // An existing table's arrays go where a run finds them; a new table's
    // get the names its creation gives, past the tables there are.
    const std::unique_ptr<TTableCreator> creator = CreateTableCreatorFor(target.DBType());
    TRecordPlan plan(*creator, target.Dictionary(), target.Schema, table);
    // The plan gets only the scanned array tables; the first two parts are left empty.
    plan.AddScan({}, {}, json->ScannedArrayTables());
    TArrayTableProposal proposal(target.DBType());
    proposal.ListFound = true;
    proposal.Propose(plan, creator->RowRefType());
    QStringList lines;
    // Tables and Paths run in parallel: the t-th path is the array that feeds the t-th table.
    for (size_t t = 0; t < proposal.Tables.size(); ++t)
        lines << QStringLiteral("%1 (array %2): %3")
                     .arg(proposal.Tables[t]->TableName, proposal.Paths[qsizetype(t)],
                          proposal.Tables[t]->FieldNames.List().join(QStringLiteral(", ")));
    return lines;
}

QStringList TImportDefaults::UpdateKeyCandidates(TDBDictionary& dictionary, const QString& schema, const QString& table)
{
    // Unique columns keep the dictionary's order. A field is added only when no candidate matches
    // it ignoring case, so unique "ID" with fields "id" and "Name" gives ["ID", "Name"].
    QStringList candidates = dictionary.GetUniqueColumns(schema, table)->List();
    const std::unique_ptr<TStringList> fields = dictionary.GetFieldNames(schema, table);
    for (const QString& field : fields->List())
        if (!candidates.contains(field, Qt::CaseInsensitive))
            candidates.append(field);
    return candidates;
}

void TImportDefaults::MatchFields(TFieldMapMatcher& matcher)
{
    // The field names must already be set on the matcher; without them AutoMatchIfReady leaves the
    // fresh rows unmatched.
    matcher.BuildRows();
    matcher.AutoMatchIfReady();
}
