// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "SessionTestClasses.h"
#include "UConvertSession.h"
#include "UException.h"
#include "UMarrowickSessionObjectFactory.h"
#include "UOutputer.h"
#include "USessionExecutor.h"

#include <gtest/gtest.h>

namespace {


// Fixture for the factory tests: SetUp runs RegisterSessionTestClasses first and then builds the
// factory, and each test also gets its own TTestDir to write files into.
class SessionFactory : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterSessionTestClasses();
        // Each test gets a new factory object, so a change such as the RegisterSourceClass
        // override in RegistrationsOfTheProduct is made on an object that no other test uses.
        factory = std::make_unique<TMarrowickSessionObjectFactory>();
    }
    TTestDir dir;
    std::unique_ptr<TMarrowickSessionObjectFactory> factory;
};

// Each row makes one call that must throw and gives the full message expected from it. The
// messages name the step that failed. "TryGetValue False" means the role is not registered at all,
// as with Json/Nope. "Result Empty" means the role exists but has no class for that type, as with
// Table/SourceOptions.
TEST_F(SessionFactory, LookUpErrors)
{
    // The rows pin several lookup rules. A lowercase role ("sourceoptions") is not found, so role
    // lookup is case sensitive. NewDestOptions reports its failure through GetDestTypeClass with
    // the DestOptions role. An empty or unknown convert type fails in the New*Options call and
    // prints all four type fields. Until a hook registers them, the executor and outputer class
    // names cannot be resolved.
    const struct {
        const char* name;
        // A std::function is used so that each lambda can capture the fixture's factory by
        // reference and run only when ErrorOf calls it.
        std::function<void()> call;
        const char* message;
    } rows[] = {
        {"source role unknown", [&] { factory->GetSourceTypeClass(QStringLiteral("Json"), QStringLiteral("Nope")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error SourceType/ClassType: Json/Nope"},
        {"source type unknown", [&] { factory->GetSourceTypeClass(QStringLiteral("Table"), QStringLiteral("SourceOptions")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: Table/SourceOptions"},
        {"Csv is looked up as Txt", [&] { factory->GetSourceTypeClass(QStringLiteral("Csv"), QStringLiteral("SourceOptions")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass Result Empty Error SourceType/ClassType: Csv/SourceOptions"},
        {"dest role unknown", [&] { factory->GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("FileExportOptions")); },
         "TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error DestType/ClassType: Table/FileExportOptions"},
        {"dest type unknown", [&] { factory->NewDestOptions(QStringLiteral("Json")); },
         "TConvertSessionObjectFactory.GetDestTypeClass Result Empty Error DestType/ClassType: Json/DestOptions"},
        {"role is exact", [&] { factory->GetSourceTypeClass(QStringLiteral("Json"), QStringLiteral("sourceoptions")); },
         "TConvertSessionObjectFactory.GetSourceTypeClass TryGetValue False Error SourceType/ClassType: Json/sourceoptions"},
        {"no kind: source set",
         [&] { factory->NewSourceSetOptions(*TConvertTypeOptions::CreateFromConvertType(QString())); },
         "TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: ConvertType: , SourceType: , "
         "DestType: , SourceStoreType: "},
        {"no kind: dest set",
         [&] { factory->NewDestSetOptions(*TConvertTypeOptions::CreateFromConvertType(QStringLiteral("Json"))); },
         "TConvertSessionObjectFactory.NewDestSetOptions Error ConvertTypeOptions: ConvertType: Json, SourceType: , "
         "DestType: , SourceStoreType: "},
        {"no kind: item map",
         [&] { factory->NewItemMapOptions(*TConvertTypeOptions::CreateFromConvertType(QStringLiteral("x"))); },
         "TConvertSessionObjectFactory.NewItemMapOptions Error ConvertTypeOptions: ConvertType: x, SourceType: , "
         "DestType: , SourceStoreType: "},
        {"N-to-N has no contain options",
         [&] { factory->NewSession(*TConvertTypeOptions::CreateFromConvertType(QStringLiteral("JsonSetToTableSet"))); },
         "TConvertSessionObjectFactory.GetDestTypeClass TryGetValue False Error DestType/ClassType: "
         "Table/DestSetContainOptions"},
        {"executor not linked", [&] { factory->CreateExecutor(QString()); },
         "Can not find class type: UConvertSessionExecutor.TConvertSessionExecutor"},
        {"outputer not linked", [&] { factory->CreateOutputer(QString(), QString()); },
         "Can not find class type: ULogConvertOutputer.TLogConvertOutputer"},
    };
    for (const auto& row : rows) {
        // SCOPED_TRACE tags any failure with the row name, because the loop hides which row
        // failed.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ErrorOf(row.call), QLatin1String(row.message));
    }
}

// Checks the built-in tables: role-to-class lookups, extension and file-setting lookups, and the
// file-source test.
TEST_F(SessionFactory, RegistrationsOfTheProduct)
{
    EXPECT_EQ(factory->GetSourceTypeClass(QStringLiteral("Json"), SessionRoles::SourceOptions), QStringLiteral("JsonSourceOptions"));
    EXPECT_EQ(factory->GetSourceTypeClass(QStringLiteral("Json"), SessionRoles::SourceSetChoiceController),
              QStringLiteral("FolderChoiceController"));
    EXPECT_EQ(factory->GetDestTypeClass(QStringLiteral("Table"), SessionRoles::DestUIPackage), QStringLiteral("TableDestUIPackage"));
    // QualifiedClassName turns a short class name into the "U<name>.T<name>" form used for lookup,
    // e.g. JsonSourceOptions becomes UJsonSourceOptions.TJsonSourceOptions.
    EXPECT_EQ(TConvertSessionObjectFactory::QualifiedClassName(QStringLiteral("JsonSourceOptions")),
              QStringLiteral("UJsonSourceOptions.TJsonSourceOptions"));
    // Extension lookup ignores letter case, since ".JIN" still maps to JsonSetToTable. An
    // extension that is not registered returns an empty string instead of throwing.
    EXPECT_EQ(factory->GetConvertTypeOfExtension(QStringLiteral(".JIN")), ConvertTypes::JsonSetToTable);
    EXPECT_EQ(factory->GetConvertTypeOfExtension(QStringLiteral(".txt")), QString());
    const TSessionFileSetting one = factory->GetSessionFileSetting(ConvertTypes::JsonToTable);
    EXPECT_EQ(one.RecentListName, QStringLiteral("1To1SessionList"));
    // The filter is in description|pattern form, with the pattern after the pipe.
    EXPECT_EQ(one.Filter, QStringLiteral("1 To 1 Json Import Session (*.jif)|*.jif"));
    EXPECT_EQ(one.DefaultExt, QStringLiteral("jif"));
    EXPECT_EQ(one.Section, QStringLiteral("Load"));
    // The convert-type key must match exactly. A lowercase name does not throw; it returns a
    // setting whose Section is empty.
    EXPECT_EQ(factory->GetSessionFileSetting(QStringLiteral("jsontotable")).Section, QString());   // exact
    EXPECT_TRUE(TConvertSessionObjectFactory::IsFileSourceType(QStringLiteral("Rdf")));
    EXPECT_FALSE(TConvertSessionObjectFactory::IsFileSourceType(QStringLiteral("Table")));

    // Registering a class for a type/role pair that already has one replaces it, and the next
    // lookup returns the new class.
    factory->RegisterSourceClass(QStringLiteral("Json"), SessionRoles::SourceOptions, QStringLiteral("Other"));
    EXPECT_EQ(factory->GetSourceTypeClass(QStringLiteral("Json"), SessionRoles::SourceOptions), QStringLiteral("Other"));
}

// NewSession builds the whole option tree for a convert type, and the concrete classes it picks
// depend on that type.
TEST_F(SessionFactory, CreatedSessionsHaveTheirTreeAndFileSetting)
{
    auto one = factory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonToTable));
    EXPECT_NE(dynamic_cast<T1ItemSourceSetOptions*>(&one->SourceSetOptions()), nullptr);
    EXPECT_NE(dynamic_cast<T1To1ItemMapOptions*>(&one->ItemMapOptions()), nullptr);
    EXPECT_NE(dynamic_cast<TTestJsonSourceOptions*>(&one->SourceSetOptions().SourceOptions()), nullptr);
    EXPECT_EQ(one->DefaultExt(), QStringLiteral("jif"));
    // Pins the number of option objects in the JsonToTable tree at 6.
    EXPECT_EQ(one->OptionCount(), 6);

    // The set convert type gets an N-item source set whose SourceType is the item type Json, not
    // JsonSet. It also gets an NToOne set type, a folder choice, an NTo1 map and the NTo1 recent
    // list.
    auto set = factory->NewSession(*TConvertTypeOptions::CreateFromConvertType(ConvertTypes::JsonSetToTable));
    auto* sourceSet = dynamic_cast<TNItemSourceSetOptions*>(&set->SourceSetOptions());
    ASSERT_NE(sourceSet, nullptr);
    EXPECT_EQ(sourceSet->SourceType(), QStringLiteral("Json"));
    EXPECT_EQ(sourceSet->SetType(), SourceSetTypes::NToOne);
    EXPECT_NE(dynamic_cast<TTestFolderChoiceOptions*>(&sourceSet->ChoiceOptions()), nullptr);
    EXPECT_NE(dynamic_cast<TNTo1ItemMapOptions*>(&set->ItemMapOptions()), nullptr);
    EXPECT_EQ(set->RecentList().ListName(), QStringLiteral("NTo1SessionList"));
}

// Table of how CreateSessionFromFile picks the convert type: from the keys in the file, or else
// from the file's extension.
TEST_F(SessionFactory, SessionFromFileByKeysOrByExtension)
{
    // SourceFile entries point at a data file that exists, because loading a one-file session
    // opens its source.
    const QString data = dir.File(QStringLiteral("d.json"));
    WriteFileText(data, QStringLiteral("a\n1\n"));
    // The rows show that extension matching ignores case (s.JIF), that ConvertType keys win over
    // an unregistered extension (s.txt), and that with neither, the convert type stays empty and
    // NewSourceSetOptions throws.
    const struct {
        const char* name;
        const char* fileName;
        QString text;
        const char* convertType;   // "" when the file cannot be opened
        const char* message;
    } rows[] = {
        {"extension in capitals, no keys", "s.JIF", QStringLiteral("[Load]\r\nSourceFile=") + data, "JsonToTable", ""},
        {"keys win over the extension", "s.txt",
         QStringLiteral("[Load]\r\nConvertType=JsonToTable\r\nSourceType=Json\r\nDestType=Table\r\nSourceFile=") + data,
         "JsonToTable", ""},
        {"set by extension", "s.jin", QStringLiteral("[Load]\r\n"), "JsonSetToTable", ""},
        {"unknown extension without keys", "s.txt", QStringLiteral("[Load]\r\nSourceFile=") + data, "",
         "TConvertSessionObjectFactory.NewSourceSetOptions Error ConvertTypeOptions: ConvertType: , SourceType: , "
         "DestType: , SourceStoreType: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString file = dir.File(QLatin1String(row.fileName));
        // The trailing CRLF makes sure the last key line ends with a line break.
        WriteFileText(file, row.text + QStringLiteral("\r\n"));
        // An empty convertType marks a row whose load must throw with the given message.
        if (*row.convertType == 0) {
            EXPECT_EQ(ErrorOf([&] { factory->CreateSessionFromFile(file); }), QLatin1String(row.message));
            continue;
        }
        auto s = factory->CreateSessionFromFile(file);
        EXPECT_EQ(s->ConvertTypeOptions().ConvertType(), QLatin1String(row.convertType));
        // All of these sessions use the Load section.
        EXPECT_EQ(s->Section(), QStringLiteral("Load"));
    }
    // Unlike GetConvertTypeOfExtension, IsSessionFile is case sensitive: ".JIF" is refused, and so
    // is a bare "jif" that has no dot.
    EXPECT_TRUE(factory->IsSessionFile(QStringLiteral("/x/s.jif")));
    EXPECT_FALSE(factory->IsSessionFile(QStringLiteral("/x/s.JIF")));
    EXPECT_FALSE(factory->IsSessionFile(QStringLiteral("/x/jif")));
}

// Executor with no behaviour. The hook below registers it under the unit name
// "UConvertSessionExecutor" so that CreateExecutor can find a class.
class TCountingExecutor : public TSessionExecutor {
    AMBERTIDE_CLASS(TCountingExecutor)
public:
    bool Execute() override { return true; }
    void Stop() override {}
};

// Outputer whose Attach does nothing. It is returned both for the log outputer name and for the
// UBad.TBad name used in the cast check.
class TMemoryOutputer : public TOutputer {
    AMBERTIDE_CLASS(TMemoryOutputer)
public:
    void Attach(TConvertStatus*) override {}
};

// Registration hooks run when a factory is constructed, and they get that factory to add to. The
// counter is static because the lambda captures nothing and can only reach static locals.
TEST_F(SessionFactory, HooksPlugInClassesByName)
{
    static int calls = 0;
    TConvertSessionObjectFactory::AddRegistrationHook([](TConvertSessionObjectFactory& f) {
        ++calls;
        TRttiUtil::RegisterClass<TCountingExecutor>(QStringLiteral("UConvertSessionExecutor"));
        TRttiUtil::RegisterClass(QStringLiteral("ULogConvertOutputer.TLogConvertOutputer"),
                                 [] { return std::unique_ptr<TObject>(new TMemoryOutputer()); });
        // The hook adds a dest role entry straight on the factory being built.
        f.RegisterDestClass(QStringLiteral("Table"), QStringLiteral("DestController"), QStringLiteral("MyController"));
    });
    TMarrowickSessionObjectFactory hooked;
    // Building one factory ran the hook exactly once.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hooked.GetDestTypeClass(QStringLiteral("Table"), QStringLiteral("DestController")), QStringLiteral("MyController"));
    // With the outputer class now registered, CreateOutputer succeeds and passes the log file name
    // through.
    EXPECT_EQ(hooked.CreateOutputer(QStringLiteral("s.jif"), QStringLiteral("run.log"))->LogFileName(), QStringLiteral("run.log"));
    // Named executor class that is no executor: the cast check.
    TRttiUtil::RegisterClass(QStringLiteral("UBad.TBad"), [] { return std::unique_ptr<TObject>(new TMemoryOutputer()); });
    // "Bad" is qualified to UBad.TBad, the name just registered, so NewSourceOptions creates a
    // TMemoryOutputer.
    hooked.RegisterSourceClass(QStringLiteral("Json"), SessionRoles::SourceOptions, QStringLiteral("Bad"));
    // The factory checks the created TObject against the expected base class and names the real
    // type in the error instead of returning a wrong object.
    EXPECT_EQ(ErrorOf([&] { hooked.NewSourceOptions(QStringLiteral("Json")); }),
              QStringLiteral("Cast Error: TObject to TSourceOptions, Real type: TMemoryOutputer"));
}

}  // namespace

namespace {

// Maps an item type and a dialog step to a form class and an optional file mask.
TEST(SessionFactoryDialogs, WizardDialogChoice)
{
    TMarrowickSessionObjectFactory factory;
    // Only the folder choice step (SourceSet) has a file mask. A pair with no entry, such as
    // Json/Dest, throws "Error ItemType/DlgType: item/dialog".
    const struct {
        const char* item;
        const char* dialog;
        const char* form;   // "" when it raises
        const char* mask;
    } rows[] = {
        {"Json", "Source", "TOpenJsonDlg", ""},
        {"JsonSet", "SourceFirst", "TOpenJsonDlg", ""},
        {"JsonSet", "SourceSet", "TOpenFolderDlg", "*.json;*.dat;*.*"},
        {"Table", "Dest", "TSetTableDlg", ""},
        {"Table", "Summary", "TPreviewSummaryDlg", ""},
        {"Json", "Summary", "TSimpleSummaryDlg", ""},
        {"JsonSet", "Convert", "TOutputAllDlg", ""},
        {"Json", "Convert", "TOutputDlg", ""},
        {"Json", "Dest", "", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.item) + "/" + row.dialog);
        if (*row.form == 0) {
            EXPECT_EQ(ErrorOf([&] { factory.GetWizardDialogChoice(QLatin1String(row.item), QLatin1String(row.dialog)); }),
                      QStringLiteral("Error ItemType/DlgType: ") + QLatin1String(row.item) + QLatin1Char('/')
                          + QLatin1String(row.dialog));
            continue;
        }
        const TWizardDialogChoice c = factory.GetWizardDialogChoice(QLatin1String(row.item), QLatin1String(row.dialog));
        EXPECT_EQ(c.FormClass, QLatin1String(row.form));
        EXPECT_EQ(c.FileMask, QLatin1String(row.mask));
    }
}

}  // namespace
