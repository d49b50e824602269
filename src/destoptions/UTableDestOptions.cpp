// SPDX-License-Identifier: MIT
#include "UTableDestOptions.h"

#include "UDBConvertObjectFactory.h"
#include "UDBDictionary.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UDBWriter.h"
#include "UUniDBWriter.h"
#include "UException.h"
#include "UFieldType.h"
#include "USqlWriter.h"
#include "UTableDateFormatMatcher.h"

namespace {

// A function-local static, so every instance shares one provider, created on first use and empty
// until SetTargetProvider.
TTableDestOptions::TTargetProvider& Provider()
{
    static TTableDestOptions::TTargetProvider provider;
    return provider;
}

// WritesData compares the load type to this exactly, letter case included.
const QString StructOnly = QStringLiteral("Struct Only");
const QString CrLf = QStringLiteral("\r\n");

// Runs in the constructor's initializer, so building options needs neither a factory nor a
// connection; either lack gives "".
QString DefaultSchemaOfTarget()
{
    TDBObjectFactory* factory = TTableDestOptions::Target().DBFactory;
    if (!factory)
        return QString();
    try {
        return factory->GetDictionary().GetDefaultSchema();
    } catch (const Exception&) {
        return QString();  // not connected yet: no default
    }
}

}  // namespace

void TTableDestOptions::SetTargetProvider(TTargetProvider provider)
{
    // Replaces the provider for every later Target call, including those of options already built.
    Provider() = std::move(provider);
}

TTableDestTarget TTableDestOptions::Target()
{
    // With no provider both pointers are null, which each caller checks.
    return Provider() ? Provider()() : TTableDestTarget{};
}

// FSchemaOptions is initialized before the body copies its schema, so both option sets start with
// the same schema.
TTableDestOptions::TTableDestOptions() : FSchemaOptions(DefaultSchemaOfTarget())
{
    FTableOptions.Schema = FSchemaOptions.Schema();
    // The matcher holds a reference to FTableStruct, a member that lives as long as these options.
    SetDateFormatMatcher(std::make_unique<TTableDateFormatMatcher>(FTableStruct));
    // Without a factory the structure stays unbound until Refresh binds it.
    if (TDBObjectFactory* factory = Target().DBFactory)
        FTableStruct.SetSource(factory->GetDBType(), &factory->GetDictionary(), &factory->Connection());
}

TTableDestOptions::~TTableDestOptions() = default;

void TTableDestOptions::SetSchema(const QString& schema)
{
    // Both copies are set, so the table options never keep a stale schema.
    FSchemaOptions.SetSchema(schema);
    FTableOptions.Schema = schema;
}

void TTableDestOptions::SetSqlFile(const QString& path, const QString& encoding)
{
    FTableOptions.SqlFile = path;
    FTableOptions.SqlEncoding = encoding;
}

void TTableDestOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    FSchemaOptions.SaveToIni(ini, section);
    FTableOptions.SaveToIni(ini, section);
    TDestOptions::SaveToIni(ini, section);
}

void TTableDestOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    FSchemaOptions.LoadFromIni(ini, section);
    FTableOptions.LoadFromIni(ini, section);
    // After loading, the schema options win over any schema the table keys held.
    FTableOptions.Schema = FSchemaOptions.Schema();
    TDestOptions::LoadFromIni(ini, section);
}

bool TTableDestOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TTableDestOptions*>(&other);
    // False for any other options type; the base compares the field map last.
    return o && FSchemaOptions.IsEqual(o->FSchemaOptions) && FTableOptions.IsEqual(o->FTableOptions)
        && TDestOptions::IsEqual(other);
}

void TTableDestOptions::BindStruct()
{
    TDBObjectFactory* factory = Target().DBFactory;
    if (!factory)
        throw Exception(QStringLiteral("TTableDestOptions.Refresh, no target database to read table ")
                        + FTableOptions.TableName.trimmed() + QStringLiteral(" from."));
    // Rebinding on every Refresh picks up a target that changed since construction.
    FTableStruct.SetSource(factory->GetDBType(), &factory->GetDictionary(), &factory->Connection());
}

void TTableDestOptions::Refresh()
{
    // Cleared first, so a blank table name leaves an empty structure rather than the last item's.
    FTableStruct.Clear();
    const QString table = FTableOptions.TableName.trimmed();
    if (table.isEmpty())
        return;  // the writer refuses to start without field names
    BindStruct();
    FTableStruct.Schema = FSchemaOptions.Schema().trimmed();
    FTableStruct.TableName = table;
    FTableStruct.LoadType = LoadTypeOf(FTableOptions.LoadType);
    FTableStruct.UpdateKey = FTableOptions.UpdateKey;
    FTableStruct.FillStruct();
    // With an empty field map, whatever FillStruct put into the field names stays; otherwise the
    // mapped fields and their formats and NULL markers replace them.
    if (FieldCount() > 0) {
        FTableStruct.FieldNames = TStringList(FieldNames());
        FTableStruct.DateFormats = DateFormats();
        FTableStruct.NullIfValues = NullMarkers();
    }
}

QString TTableDestOptions::GetDescription() const
{
    QString text = TDataConvertModel::GetDescription() + CrLf + QStringLiteral("Dest Selected Field Types:") + CrLf;
    // A field without a known type is listed as "Name=" with nothing after it.
    for (const QString& name : FTableStruct.FieldNames) {
        const auto kind = FTableStruct.FieldTypes.constFind(name);
        text += name + QLatin1Char('=')
            + (kind == FTableStruct.FieldTypes.constEnd() ? QString() : FieldTypeName(kind.value())) + CrLf;
    }
    text += QStringLiteral("Dest All Field DB Type:") + CrLf + FTableStruct.FieldDBTypes.Text();
    return text;
}

void TTableDestOptions::CreateWriters()
{
    // Old writers, the SQL writer included, are dropped before the new one is made.
    FreeWriters();
    TDBConvertObjectFactory* factory = Target().ConvertFactory;
    if (!factory)
        throw Exception(QStringLiteral("TTableDestOptions.CreateWriters, no target database to write to."));
    FDBWriter = factory->CreateWriterAs<TDBWriter>();
    // The factory hands its connection only to writers that ask for it;
    // a connection-based writer that did not gets it here.
    if (auto* uni = dynamic_cast<TUniDBWriter*>(FDBWriter.get()); uni && !uni->Connection())
        uni->SetConnection(factory->Connection());
}

void TTableDestOptions::FreeWriters()
{
    // The raw pointer is cleared before the writers it points into are destroyed.
    FDataWriter = nullptr;
    FDBWriter.reset();
    FSqlWriter.reset();
}

void TTableDestOptions::PrepareWriter()
{
    // An SQL file takes precedence: the database writer is neither created nor bound then.
    if (!FTableOptions.SqlFile.isEmpty()) {
        // The SQL writer is made once and reused, only its file, encoding and structure set anew.
        if (!FSqlWriter)
            FSqlWriter = std::make_unique<TSqlWriter>();
        FSqlWriter->SetFileName(FTableOptions.SqlFile);
        FSqlWriter->Encoding = FTableOptions.SqlEncoding;
        FSqlWriter->SetTableStruct(&FTableStruct);
        FDataWriter = FSqlWriter.get();
        return;
    }
    // Created lazily; this raises when the target has no convert factory.
    if (!FDBWriter)
        CreateWriters();
    FDBWriter->SetTableStruct(&FTableStruct);
    FDataWriter = FDBWriter.get();
}

bool TTableDestOptions::WritesData() const
{
    // Any other load type, an empty one included, writes data.
    return FTableOptions.LoadType != StructOnly;
}

QString TTableDestOptions::GetSetDescription() const
{
    QString key;
    // Without a factory the key stays empty, giving "DB: , Table: T".
    if (TDBObjectFactory* factory = Target().DBFactory)
        key = factory->GetLogon().GetConnectionKey();
    const QString schema = FSchemaOptions.Schema().trimmed();
    return QStringLiteral("DB: ") + key + QStringLiteral(", Table: ")
        + (schema.isEmpty() ? QString() : schema + QLatin1Char('.')) + FTableOptions.TableName.trimmed();
}

void TTableDestOptions::AddAllFieldsAutoDetect()
{
    // Fields come in the structure's order; a field of unknown type gets no format.
    for (const QString& name : FTableStruct.DBFieldNames) {
        const bool date = FTableStruct.FieldTypes.contains(name) && FTableStruct.IsDateTimeField(name);
        AddField(name, date ? QStringLiteral("auto detect") : QString(), QString());
    }
}

QString TTableDestOptions::FieldDBTypeText(const QString& fieldName) const
{
    return FTableStruct.FieldDBTypes.Values(fieldName);
}

QString TTableDestOptions::TargetDBType() const
{
    // The bound structure's type wins; else the factory's; "" when neither is there.
    if (!FTableStruct.DBType().isEmpty())
        return FTableStruct.DBType();
    TDBObjectFactory* factory = Target().DBFactory;
    return factory ? factory->GetDBType() : QString();
}
