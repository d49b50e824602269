// SPDX-License-Identifier: MIT
#pragma once
// The views of the target page's destination part: the schema box, and the
// table box with its new/refresh buttons, the load type and the update key.
// Both read the target database's dictionary; the table view also owns the
// creator behind "Create New Table".

#include "UDataConvertView.h"

#include <QPointer>
#include <memory>

class TCreateTableDlg;
class TDBDictionary;
class TDBObjectFactory;
class TDestSchemaUIPackage;
class TDestTableCreator;
class TDestTableUIPackage;
class TSourceOptions;
class TSourceTableProposal;

class TDestSchemaView : public TDataConvertView {
    AMBERTIDE_CLASS(TDestSchemaView)
public:
    // Hides the box for a database without schemas, lists the schemas and
    // selects the default one.
    TDestSchemaView(TDestSchemaUIPackage& controls, TDBDictionary& dictionary);
    // The entry equal to the name (letter case ignored); the first entry when
    // a name is given, none matches and there are entries. No name is the
    // database's default schema, where it has schemas.
    void SelectSchema(const QString& name);
    QString Schema() const;

private:
    TDestSchemaUIPackage& FControls;
    QString FDefaultSchema;
};

class TDestTableView : public TDataConvertView {
    AMBERTIDE_CLASS(TDestTableView)
public:
    static inline const QStringList LoadTypes{QStringLiteral("Append"), QStringLiteral("Replace"),
                                              QStringLiteral("Update"), QStringLiteral("Upsert")};

    TDestTableView(TDestTableUIPackage& controls, TDBObjectFactory& factory);
    ~TDestTableView() override;

    // "select table name", "select load type", "select update key".
    bool IsViewValid() override;

    // The source the new table is proposed from (not owned).
    void SetSource(TSourceOptions* source);
    void FillTables();
    // The entry equal to the name (letter case ignored; none when absent), then its update keys.
    void SelectTable(const QString& name);
    // The table's unique columns, then its other fields in table order.
    void FillUpdateKeys();
    // Visible exactly for "Update" and "Upsert".
    void UpdateKeyVisibility();
    // A different schema lists its tables and keeps the chosen name when it has one.
    void SetSchema(const QString& schema);
    // Selects the table named like the source item; a change only when one is chosen.
    void ProposeTable(const QString& name);
    void SelectLoadType(const QString& loadType);
    // The entry equal to the key; none when it is not one.
    void SelectUpdateKey(const QString& key);

    QString TableName() const;
    QString LoadType() const;
    QString UpdateKey() const;
    const QString& CurrentSchema() const { return FSchema; }
    TDestTableCreator& Creator() { return *FCreator; }

private:
    void NewTable();
    void RefreshTables();

    TDestTableUIPackage& FControls;
    TDBDictionary& FDictionary;
    QString FSchema;
    std::unique_ptr<TDestTableCreator> FCreator;
    std::unique_ptr<TSourceTableProposal> FProposal;
    // Made on first use, over the page; the page may delete it first.
    QPointer<TCreateTableDlg> FDialog;
};
