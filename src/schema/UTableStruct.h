// SPDX-License-Identifier: MIT
#pragma once
// The working structure of one side of a conversion: column names in use, the
// field kind and database type text of each column, the per-column date
// formats and NULLIF texts, and the destination's table, write mode and key.

#include "UColumnProfile.h"
#include "UFieldTypes.h"
#include "UStringList.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class TDateFormatParser;
class TDBDictionary;
class TUniConnection;

// Sample rows: each row holds the column values in source column order.
using TSampleRows = QList<QStringList>;

// How rows go into the destination table: added; added after the table was
// emptied; changing the rows their update key finds; or changing those and
// adding the others.
enum class TLoadType : uint8_t { Append, Replace, Update, Upsert };
// The load type a session names, without letter case; any other text (such as
// "Struct Only") writes as "Append" does.
TLoadType LoadTypeOf(const QString& text);

class TTableStruct {
public:
    TTableStruct();
    virtual ~TTableStruct();
    TTableStruct(const TTableStruct&) = delete;
    TTableStruct& operator=(const TTableStruct&) = delete;

    const QString& DBType() const { return FDBType; }
    // A different kind (exact comparison) replaces the date parser.
    void SetDBType(const QString& kind);
    TDateFormatParser* DateParser() const { return FDateParser.get(); }

    void Clear();
    void SetFieldNames(const TStringList& list) { FieldNames = list; }
    // name=ftKind per entry of FieldNames; a name without a kind is an error.
    TStringList GetFieldTypeNames() const;
    bool IsDateTimeField(const QString& name) const;
    bool HasAutoDetectDateFormat() const;

    void ReadSourceSample(const TSampleRows& rows);
    void ReadSourceSampleForToFile(const TSampleRows& rows);
    void ReadSourceSampleForFieldTypes(const TSampleRows& rows);
    // The kinds a pass over every record decided, one per entry of FieldNames.
    void SetProposedTypes(const QList<TProposedColumnType>& types);

    TStringList DateFormats;    // field = date format
    TStringList NullIfValues;   // field = NULLIF text
    TStringList NumericFields;  // SQL-file output only
    TStringList DBFieldNames;   // as the database returns them
    TStringList FieldDBTypes;   // field = type text with length
    QHash<QString, TFieldType> FieldTypes;  // exact keys
    QHash<QString, QString> DecimalSizes;   // exact keys: "(p,s)" of a proposed decimal
    TStringList FieldNames;     // the columns in use, in column order
    QString Schema;
    QString TableName;
    TLoadType LoadType = TLoadType::Replace;
    QString UpdateKey;

private:
    TFieldType KindOf(const QString& name, const char* operation) const;
    // True when the strict detection's answer stands for a real date column;
    // translated receives the format in database spelling.
    bool IsUsableDateFormat(const QString& detected, QString& translated) const;

    QString FDBType;
    std::unique_ptr<TDateFormatParser> FDateParser;
};

// Bound to a database: its kind, its dictionary and its connection, the three
// things the structure needs of the database object factory (none owned).
// SetDBObjectFactory (UDBTableStructBinding.h) takes them from a factory.
class TDBTableStruct : public TTableStruct {
public:
    void SetSource(const QString& dbType, TDBDictionary* dictionary, TUniConnection* connection);
    TDBDictionary* Dictionary() const { return FDictionary; }
    TUniConnection* Connection() const { return FConnection; }

    // Schema and TableName must be set.
    void FillStruct();
    void FetchFieldNamesAndTypes(const QString& sql);

private:
    TDBDictionary* FDictionary = nullptr;
    TUniConnection* FConnection = nullptr;
};

// Sample tests of field-kind inference and of the SQL-file output.
bool IsPlatformInt32(const QString& text);
bool IsPlatformInt64(const QString& text);
bool IsLocaleFloat(const QString& text);   // the user's decimal separator, no thousands
bool IsDotDecimalNumber(const QString& text);
