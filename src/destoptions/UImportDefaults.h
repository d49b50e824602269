// SPDX-License-Identifier: MIT
#pragma once
// The choices a new import makes before the user changes any: the node a
// source opens on, the table it goes to (an existing one found by its name,
// or a new one proposed from every record), and the fields its columns go to.
// The wizard's pages and the command line's import= and columns= ask here,
// so that both roads make the same choices.

#include "UJsonSchemaScan.h"

#include <QString>
#include <QStringList>

class TConvertRowsSelectOptions;
class TDBDictionary;
class TDBObjectFactory;
class TDBTableStruct;
class TDestTableCreator;
class TFieldMapMatcher;
class TJsonSourceOptions;
class TSourceSetOptions;
class TSourceOptions;
class TSourceTableProposal;

class TImportDefaults {
public:
    // The target is not owned.
    explicit TImportDefaults(TDBObjectFactory& target) : FTarget(target) {}

    // The node the source page selects when it opens the file: the root, or
    // the only member of a root object.
    static QString DataItemOf(const QString& fileName, TJsonFormat format = TJsonFormat::Auto);

    // The existing table a source named wanted goes to: the table of that
    // name, else the one named as the table creator would name a new table
    // for it (letter case ignored both times); "" when there is none.
    QString FindTable(const QString& schema, const QString& wanted) const;

    // Reads every record of the set's source (of every file, for a folder)
    // so that the columns and types come from all of them; nothing when they
    // already do. A stopped pass keeps what it read; the source tells how
    // many records that was. With a row window (rows, when it is "Part") only
    // the records in it are read.
    static void ScanSource(TSourceSetOptions& set, const TJsonSchemaScan::TProgress& progress = {},
                           const TConvertRowsSelectOptions* rows = nullptr);
    // Whether ScanSource would read anything.
    static bool NeedsScan(TSourceSetOptions& set);

    // The new table for the source: its name (wanted, else the source's item
    // name) and its columns, as the create-table dialog first shows them.
    static void ProposeTable(TDestTableCreator& creator, TSourceTableProposal& proposal, const QString& wanted);

    // The field map's first rows, matched by the record plan's rule: a table
    // made from the proposal of these very columns takes each column's own
    // field, an existing table what its fields answer.
    static void MatchFields(TFieldMapMatcher& matcher);

    // One line per child table that the source's arrays go to below table
    // of target's database, by the name a run uses (an existing table's
    // found one, or the one it is created with): "name (array path): its
    // columns"; none when the arrays stay JSON text.
    static QStringList ChildTableLines(TSourceOptions& source, const TDBTableStruct& target, const QString& table);

    // The fields an update key is chosen from, in the order offered: the
    // table's unique columns first, then its other fields in table order.
    static QStringList UpdateKeyCandidates(TDBDictionary& dictionary, const QString& schema, const QString& table);

private:
    TDBObjectFactory& FTarget;
};
