// SPDX-License-Identifier: MIT
#pragma once
// TSqlWriter: writes the statements that would put the rows into the
// destination table to an SQL file instead of running them.

#include "UFlatFileWriter.h"
#include "USqlCreator.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <utility>
#include <vector>

class TTableCreator;
class TTableStruct;

class TSqlWriter : public TFlatFileWriter {
    AMBERTIDE_CLASS(TSqlWriter)
public:
    TSqlWriter();
    ~TSqlWriter() override;

    // The destination structure (not owned): its columns are the writer's.
    void SetTableStruct(TTableStruct* tableStruct);
    void InitBySourceTableStruct(TTableStruct* sourceStruct) override;
    bool NeedReadSourceSample() override { return true; }
    void ReadSourceSample(const QList<QStringList>& rows) override;
    // Opens the file; "Replace" starts it with the delete statement.
    void BeforeWork() override;
    void AfterWork() override { CloseFile(); }
    void NewRecord() override;
    void SetValue(int column, const QString& value) override;
    void Write() override;
    // The rows of child tables follow their parent's statement: keyed by the
    // parent's key value, or, for an AutoNumber key, by the number the
    // parent's insert just took.
    void SetArrayTables(bool on, int sublevel) override;
    void SetArrayValue(const QString& path, const TJsonValue* array) override;

    TSqlCreator& SqlCreator() { return *FSqlCreator; }

private:
    // A child table's names as the creator gives them, in order of first meeting.
    struct TScriptTable {
        QString KeyColumn;
        QHash<QString, QString> FieldOf;  // element column -> field
        QSet<QString> Claimed;            // fields taken, folded
    };
    void PrepareChildTables();
    void WriteChildren(const QString& parentTable, const QString& keyExpression, const QString& path,
                       const TJsonValue* array);
    QString FieldOf(TScriptTable& table, const QString& column);
    QString Literal(const TJsonValue* value) const;
    QString Quote(const QString& name) const;

    bool FArrayTables = false;
    int FSublevel = 1;
    std::vector<std::pair<QString, const TJsonValue*>> FArrays;  // of the current record
    std::unique_ptr<TTableCreator> FCreator;
    TStringList FTables;        // of the database, when the structure has one
    int FKeyColumn = -1;        // the written column of the table's key; -1: its AutoNumber
    QString FKeyName;           // the AutoNumber key's name
    QString FKeyLiteral;        // the key column's literal in the current record
    QHash<QString, TScriptTable> FScriptTables;  // by table name
    std::unique_ptr<TSqlCreator> FSqlCreator;
    TTableStruct* FTableStruct = nullptr;
    TSqlStatementTemplate FTemplate;
    QStringList FLiterals;      // of the current record, by column; null: not set
};
