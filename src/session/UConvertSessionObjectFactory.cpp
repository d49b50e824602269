// SPDX-License-Identifier: MIT
#include "UConvertSessionObjectFactory.h"

#include "UConvertItem.h"
#include "UConvertSession.h"
#include "UException.h"
#include "UMyIniFile.h"
#include "UOutputer.h"
#include "USessionExecutor.h"

#include <QFileInfo>
#include <vector>

namespace {

std::vector<TConvertSessionObjectFactory::TRegistrationHook>& RegistrationHooks()
{
    // One list is shared by every factory in the process. Each Initialize call runs all the hooks
    // in the order they were added.
    static std::vector<TConvertSessionObjectFactory::TRegistrationHook> hooks;
    return hooks;
}

TConvertSessionObjectFactory::TConvertItemCreator& ConvertItemCreator()
{
    // There is one creator for the process, and setting it again replaces the earlier one. While
    // it is empty, NewConvertItem makes a plain TConvertItem.
    static TConvertSessionObjectFactory::TConvertItemCreator creator;
    return creator;
}

QString ExtensionOf(const QString& fileName)
{
    // Only the part after the last dot is kept, so "a.tar.gz" gives ".gz". A name without a suffix
    // gives an empty string, not ".".
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

void RegisterClassIn(QMap<QString, TStringList>& registry, const QString& type, const QString& role,
                     const QString& className)
{
    // Each role keeps its own list of type=class lines. Registering a type again overwrites its
    // line instead of adding a second one, so the last registration wins.
    TStringList& list = registry[role];
    const int at = list.IndexOfName(type);
    if (at >= 0)
        list.SetStrings(at, type + QLatin1Char('=') + className);
    else
        list.Add(type + QLatin1Char('=') + className);
}

QString LookUpClass(const QMap<QString, TStringList>& registry, const QString& type, const QString& role,
                    const char* operation, const char* kind)
{
    const auto it = registry.constFind(role);
    const QString what = QStringLiteral("%1/ClassType: %2/%3").arg(QLatin1String(kind), type, role);
    // A role with no list fails with "TryGetValue False Error". A type without a class in the list
    // fails with "Result Empty Error". Both messages end in "kind/ClassType: type/role".
    if (it == registry.constEnd())
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.%1 TryGetValue False Error ")
                            .arg(QLatin1String(operation)) + what);
    QString lookUp = type;
    // Csv and Tsv use the class registered for Txt, but the error text still names the type that
    // was asked for.
    if (lookUp == QLatin1String("Csv") || lookUp == QLatin1String("Tsv"))
        lookUp = QStringLiteral("Txt");
    const QString className = it->Values(lookUp);
    if (className.isEmpty())
        throw Exception(QStringLiteral("TConvertSessionObjectFactory.%1 Result Empty Error ")
                            .arg(QLatin1String(operation)) + what);
    return className;
}

}  // namespace

TConvertSessionObjectFactory::TConvertSessionObjectFactory() = default;
TConvertSessionObjectFactory::~TConvertSessionObjectFactory() = default;

void TConvertSessionObjectFactory::Initialize()
{
    // The built-in registrations run first and the hooks last. A hook that registers a source or
    // destination class for a type and role already present therefore replaces the built-in class.
    RegisterExtensions();
    RegisterSessionFileSettings();
    RegisterDialogs();
    RegisterClasses();
    for (const TRegistrationHook& hook : RegistrationHooks())
        hook(*this);
}

void TConvertSessionObjectFactory::AddRegistrationHook(TRegistrationHook hook)
{
    RegistrationHooks().push_back(std::move(hook));
}

void TConvertSessionObjectFactory::SetConvertItemCreator(TConvertItemCreator creator)
{
    ConvertItemCreator() = std::move(creator);
}

void TConvertSessionObjectFactory::RegisterExtension(const QString& extension, const QString& convertType)
{
    // Extensions are looked up with their leading dot, as ".suffix", both by IsSessionFile and
    // when a session file is loaded.
    FExtensions.SetValue(extension, convertType);
}

void TConvertSessionObjectFactory::RegisterSessionFileSetting(const QString& convertType,
                                                              const TSessionFileSetting& setting)
{
    // QMap::insert replaces any setting already stored for the same convert type.
    FSessionFileSettings.insert(convertType, setting);
}

void TConvertSessionObjectFactory::RegisterDialog(const QString& dialogName, const QString& className)
{
    FDialogClasses.SetValue(dialogName, className);
}

void TConvertSessionObjectFactory::RegisterSourceClass(const QString& sourceType, const QString& role,
                                                       const QString& className)
{
    RegisterClassIn(FSourceClasses, sourceType, role, className);
}

void TConvertSessionObjectFactory::RegisterDestClass(const QString& destType, const QString& role,
                                                     const QString& className)
{
    RegisterClassIn(FDestClasses, destType, role, className);
}

QString TConvertSessionObjectFactory::GetSourceTypeClass(const QString& sourceType, const QString& role) const
{
    return LookUpClass(FSourceClasses, sourceType, role, "GetSourceTypeClass", "SourceType");
}

QString TConvertSessionObjectFactory::GetDestTypeClass(const QString& destType, const QString& role) const
{
    return LookUpClass(FDestClasses, destType, role, "GetDestTypeClass", "DestType");
}

TSessionFileSetting TConvertSessionObjectFactory::GetSessionFileSetting(const QString& convertType) const
{
    // An unregistered convert type gives a default-constructed setting.
    return FSessionFileSettings.value(convertType);
}

QString TConvertSessionObjectFactory::GetConvertTypeOfExtension(const QString& extension) const
{
    return FExtensions.Values(extension);
}

QString TConvertSessionObjectFactory::GetDialogClass(const QString& dialogName) const
{
    return FDialogClasses.Values(dialogName);
}

bool TConvertSessionObjectFactory::IsFileSourceType(const QString& type)
{
    // The match is exact and case-sensitive, so "csv" is not a file source type while "Csv" is.
    static const QStringList types = {
        QStringLiteral("Txt"), QStringLiteral("Csv"), QStringLiteral("Tsv"), QStringLiteral("Ini"),
        QStringLiteral("Excel"), QStringLiteral("Xml"), QStringLiteral("Json"), QStringLiteral("Rdf"),
    };
    return types.contains(type);
}

QString TConvertSessionObjectFactory::GetSetNoun(const QString& setType)
{
    return TConvertTypeOptions::SetNoun(setType);
}

QString TConvertSessionObjectFactory::QualifiedClassName(const QString& registeredName)
{
    // For example, "Xml" becomes "UXml.TXml", the unit-qualified name that TRttiUtil creates
    // objects from.
    return QLatin1Char('U') + registeredName + QStringLiteral(".T") + registeredName;
}

bool TConvertSessionObjectFactory::IsSessionFile(const QString& fileName) const
{
    const QString ext = ExtensionOf(fileName);
    if (ext.isEmpty())
        return false;
    // Registered extension names are scanned one by one and compared case-sensitively, so ".TXT"
    // does not match a ".txt" registration.
    for (int i = 0; i < FExtensions.Count(); ++i)
        if (FExtensions.Names(i) == ext)
            return true;
    return false;
}

QStringList TConvertSessionObjectFactory::FilesNamedBy(const QString& fileName) const
{
    QStringList files;
    if (!QFileInfo(fileName).isFile())
        return files;
    const TMyIniFile ini(fileName);
    TStringList sections;
    ini.ReadSections(sections);
    // The values come section by section, in the key order SourceFile, DataFile, Database. Empty
    // values are dropped and duplicates are kept. A missing file or a folder gives an empty list.
    for (const QString& section : sections)
        for (const char* key : {"SourceFile", "DataFile", "Database"}) {
            const QString file = ini.ReadString(section, QLatin1String(key), QString()).trimmed();
            if (!file.isEmpty())
                files.append(file);
        }
    return files;
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::CreateSessionFromFile(const QString& fileName)
{
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromSessionFile(fileName);
    // The convert type stored in the file comes first. Only when none can be made does the file's
    // extension choose the type.
    if (!options)
        options = TConvertTypeOptions::CreateFromConvertType(GetConvertTypeOfExtension(ExtensionOf(fileName)));
    // Unload products of the family name their file type in the "Unload" section.
    const QString destType = options->DestType();
    // Example: Unload has no DestType and FileType is "csv", so the result is "Txt", or "TxtSet"
    // for SelectFileSet. Any other file type is kept as written, with "Set" added for a set.
    if (destType == QLatin1String("SelectFile") || destType == QLatin1String("SelectFileSet")) {
        const TMyIniFile ini(fileName);
        QString fileType = ini.ReadString(QStringLiteral("Unload"), QStringLiteral("DestType"), QString());
        if (fileType.isEmpty() || fileType == QLatin1String("SelectFile"))
            fileType = ini.ReadString(QStringLiteral("Unload"), QStringLiteral("FileType"), QString());
        if (fileType.compare(QLatin1String("CSV"), Qt::CaseInsensitive) == 0)
            fileType = QStringLiteral("Txt");
        if (destType == QLatin1String("SelectFileSet"))
            fileType += QStringLiteral("Set");
        options->SetDestType(fileType);
    }
    std::unique_ptr<TConvertSession> session = NewSession(*options);
    // Loading comes after NewSession, so the file's values override the defaults and the file
    // setting that NewSession applied.
    session->LoadFromFile(fileName);
    return session;
}

std::unique_ptr<TSessionExecutor> TConvertSessionObjectFactory::CreateExecutor(const QString& fileName)
{
    return TRttiUtil::CreateObjectAs<TSessionExecutor>(QStringLiteral("UConvertSessionExecutor.TConvertSessionExecutor"));
}

std::unique_ptr<TOutputer> TConvertSessionObjectFactory::CreateOutputer(const QString& sessionFileName,
                                                                        const QString& logFileName)
{
    auto outputer = TRttiUtil::CreateObjectAs<TOutputer>(QStringLiteral("ULogConvertOutputer.TLogConvertOutputer"));
    // The log file name is set before the outputer is returned, so the caller receives an outputer
    // that already has it.
    outputer->SetLogFileName(logFileName);
    return outputer;
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::CreateSourceObject(const QString& sourceType,
                                                                          const QString& role) const
{
    // The class lookup runs before anything is created, so an unregistered type or role raises
    // without creating an object.
    return TRttiUtil::CreateObject(QualifiedClassName(GetSourceTypeClass(sourceType, role)));
}

std::unique_ptr<TObject> TConvertSessionObjectFactory::CreateDestObject(const QString& destType,
                                                                        const QString& role) const
{
    return TRttiUtil::CreateObject(QualifiedClassName(GetDestTypeClass(destType, role)));
}

std::unique_ptr<TSourceOptions> TConvertSessionObjectFactory::NewSourceOptions(const QString& sourceType) const
{
    return CreateSourceObjectAs<TSourceOptions>(sourceType, SessionRoles::SourceOptions);
}

std::unique_ptr<TSourceSetChoiceOptions> TConvertSessionObjectFactory::NewSourceSetChoiceOptions(
    const QString& sourceType) const
{
    return CreateSourceObjectAs<TSourceSetChoiceOptions>(sourceType, SessionRoles::SourceSetChoiceOptions);
}

std::unique_ptr<TDestOptions> TConvertSessionObjectFactory::NewDestOptions(const QString& destType) const
{
    return CreateDestObjectAs<TDestOptions>(destType, SessionRoles::DestOptions);
}

std::unique_ptr<TDataConvertModel> TConvertSessionObjectFactory::NewFileExportOptions(const QString& destType) const
{
    return CreateDestObjectAs<TDataConvertModel>(destType, SessionRoles::FileExportOptions);
}

std::unique_ptr<TDestSetContainOptions> TConvertSessionObjectFactory::NewDestSetContainOptions(
    const QString& destType) const
{
    return CreateDestObjectAs<TDestSetContainOptions>(destType, SessionRoles::DestSetContainOptions);
}

void TConvertSessionObjectFactory::RaiseConvertTypeError(const QString& operation, const TConvertTypeOptions& options)
{
    // The message names the operation and the convert type options' description.
    throw Exception(QStringLiteral("TConvertSessionObjectFactory.") + operation
                    + QStringLiteral(" Error ConvertTypeOptions: ") + options.GetDescription());
}

std::unique_ptr<TSourceSetOptions> TConvertSessionObjectFactory::NewSourceSetOptions(const TConvertTypeOptions& options)
{
    const QString sourceType = options.SourceType();
    // One-to-one uses a single source of the type itself. The N cases first reduce the set type to
    // its base type with BaseTypeOfSet, and build both the source options and the choice options
    // for that base.
    if (options.IsOneToOne())
        return std::make_unique<T1ItemSourceSetOptions>(sourceType, NewSourceOptions(sourceType));
    const QString base = TConvertTypeOptions::BaseTypeOfSet(sourceType);
    if (options.IsNToOne() || options.IsNToN()) {
        const QString setType = options.IsNToOne() ? SourceSetTypes::NToOne : SourceSetTypes::NToN;
        // Kept in a variable so that the source options, and any lookup error for them, come
        // before the choice options. The order in which function arguments are evaluated is
        // unspecified.
        auto sourceOptions = NewSourceOptions(base);
        return std::make_unique<TNItemSourceSetOptions>(base, setType, std::move(sourceOptions),
                                                        NewSourceSetChoiceOptions(base));
    }
    // RaiseConvertTypeError throws unconditionally, so a convert type outside the three
    // cardinalities never reaches the end of the function.
    RaiseConvertTypeError(QStringLiteral("NewSourceSetOptions"), options);
}

std::unique_ptr<TDestSetOptions> TConvertSessionObjectFactory::NewDestSetOptions(const TConvertTypeOptions& options)
{
    // N-to-one still writes to a single destination. Only N-to-N builds a destination set on the
    // base type, with container options.
    if (options.IsOneToOne() || options.IsNToOne())
        return std::make_unique<T1ItemDestSetOptions>(options.DestType(), NewDestOptions(options.DestType()));
    if (options.IsNToN()) {
        const QString base = TConvertTypeOptions::BaseTypeOfSet(options.DestType());
        auto destOptions = NewDestOptions(base);
        return std::make_unique<TNItemDestSetOptions>(base, std::move(destOptions), NewDestSetContainOptions(base));
    }
    RaiseConvertTypeError(QStringLiteral("NewDestSetOptions"), options);
}

std::unique_ptr<TItemMapOptions> TConvertSessionObjectFactory::NewItemMapOptions(const TConvertTypeOptions& options)
{
    // Each cardinality has its own item map class, and anything else raises.
    if (options.IsOneToOne())
        return std::make_unique<T1To1ItemMapOptions>();
    if (options.IsNToOne())
        return std::make_unique<TNTo1ItemMapOptions>();
    if (options.IsNToN())
        return std::make_unique<TNToNItemMapOptions>();
    RaiseConvertTypeError(QStringLiteral("NewItemMapOptions"), options);
}

std::unique_ptr<TConvertSession> TConvertSessionObjectFactory::NewSession(const TConvertTypeOptions& options)
{
    // The three parts are built before the session in a fixed order: source, destination, item
    // map. A lookup failure therefore raises before any session exists.
    auto sourceSet = NewSourceSetOptions(options);
    auto destSet = NewDestSetOptions(options);
    auto itemMap = NewItemMapOptions(options);
    // The session gets its own copy of the options, so the caller's options, such as the local one
    // in CreateSessionFromFile, may go once this returns.
    auto session = std::make_unique<TConvertSession>(*this, TConvertTypeOptions::CreateCopy(options), std::move(sourceSet),
                                                     std::move(destSet), std::move(itemMap), NewConvertItem());
    session->ApplyFileSetting(GetSessionFileSetting(options.ConvertType()));
    return session;
}

std::unique_ptr<TConvertItem> TConvertSessionObjectFactory::NewConvertItem() const
{
    // The creator installed by SetConvertItemCreator wins. Without it, every session gets a plain
    // TConvertItem.
    if (ConvertItemCreator())
        return ConvertItemCreator()();
    return std::make_unique<TConvertItem>();
}

TWizardDialogChoice TConvertSessionObjectFactory::GetWizardDialogChoice(const QString& itemType,
                                                                       const QString& dialogName) const
{
    // A "Table" item gets the preview summary and any other item gets the simple one. For Convert,
    // any item type containing "Set", such as "TxtSet", gets TOutputAllDlg. The second field is
    // always empty, and any other dialog name raises.
    if (dialogName == QLatin1String("Summary"))
        return {itemType == QLatin1String("Table") ? QStringLiteral("TPreviewSummaryDlg")
                                                   : QStringLiteral("TSimpleSummaryDlg"),
                QString()};
    if (dialogName == QLatin1String("Convert"))
        return {itemType.contains(QLatin1String("Set")) ? QStringLiteral("TOutputAllDlg") : QStringLiteral("TOutputDlg"),
                QString()};
    throw Exception(QStringLiteral("Error ItemType/DlgType: ") + itemType + QLatin1Char('/') + dialogName);
}
