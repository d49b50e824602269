// SPDX-License-Identifier: MIT
#pragma once
// What the program knows about a connected database: tables, views, columns
// and their type texts, indexes and a primary key, and the fixed statements
// that read or drop a table. The dialect questions go to the helper that the
// dictionary creates for its connection's provider.

#include "UObject.h"
#include "UStringList.h"

#include <QString>
#include <memory>
#include <vector>

class TDBHelper;
class TTableInfo;
class TUniConnection;

// A column of a table that refers to the primary key of another table (a
// foreign key of one column).
struct TForeignKeyLink {
    QString Table;
    QString Column;
    QString ReferencedTable;
};

class TDBDictionary : public TObject {
    AMBERTIDE_CLASS(TDBDictionary)
public:
    TDBDictionary();
    ~TDBDictionary() override;

    // Index types and index column lists into info.
    virtual void GetIndexes(const QString& schema, const QString& table, TTableInfo& info);
    // Primary-key and other constraints into info; nothing here.
    virtual void GetConstraints(const QString& schema, const QString& table, TTableInfo& info) {}
    // A name as the metadata compares it.
    virtual QString NormalizeName(const QString& name) const { return name; }
    virtual QString GetDatabaseDescription() const = 0;
    virtual std::unique_ptr<TStringList> GetSchemas() = 0;
    virtual QString GetDefaultSchema() = 0;
    virtual std::unique_ptr<TStringList> GetTables(const QString& schema) = 0;
    virtual std::unique_ptr<TStringList> GetViews(const QString& schema) = 0;
    // Column = type text ("varchar(255)", "decimal(10,2)", "integer").
    virtual std::unique_ptr<TStringList> GetDBFieldTypes(const QString& schema, const QString& table);
    // The whole description with indexes and the primary key.
    virtual std::unique_ptr<TTableInfo> GetTableInfo(const QString& schema, const QString& table);
    // The table's key as the database keeps it (the columns of its primary
    // key, else of a unique index; types as GetDBFieldTypes, an AutoNumber
    // marked auto-increment): what rows of other tables refer to.
    std::unique_ptr<TTableInfo> GetKeyInfo(const QString& schema, const QString& table);
    // The foreign keys of one column of the tables of schema, or of table
    // alone when it is given; keys of several columns are left out.
    virtual std::vector<TForeignKeyLink> GetForeignKeys(const QString& schema, const QString& table);
    // The columns that alone make up a unique index.
    virtual std::unique_ptr<TStringList> GetUniqueColumns(const QString& schema, const QString& table);
    // "drop table " + QualifiedName.
    virtual QString DropTableSQL(const QString& schema, const QString& table) const;

    // Stores the connection (not owned) and creates the helper of its provider.
    void SetConnection(TUniConnection* connection);
    TUniConnection* Connection() const { return FConnection; }
    TDBHelper& Helper() const;
    QString ProviderName() const;
    // Whether the connection's kind keeps tables in schemas.
    bool SupportsSchemas() const;
    // The name of the database: the connection's Database field.
    virtual QString DatabaseName() const;
    QString SelectAllSQL(const QString& schema, const QString& table) const;
    QString SelectCountSQL(const QString& schema, const QString& table) const;
    QString QualifiedName(const QString& schema, const QString& table) const;
    // The column names in column order; a table that cannot be read gives what
    // was read (usually nothing) instead of an error.
    std::unique_ptr<TStringList> GetFieldNames(const QString& schema, const QString& table);
    bool CanCountRecords(const QString& table) const;
    // Whether the table holds a row; reads one at most.
    bool HasRows(const QString& schema, const QString& table);

protected:
    // The connection, or "No connection set for the dictionary." when there is none.
    TUniConnection& RequireConnection() const;

private:
    TUniConnection* FConnection = nullptr;
    std::unique_ptr<TDBHelper> FHelper;
};
