// SPDX-License-Identifier: MIT
#include "WizardFixture.h"

#include "UAmbertide.h"
#include "UBatchFileCreator.h"
#include "UBatchOptions.h"
#include "UAccessEngine.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionObjectFactory.h"
#include "UConvertSessionViewConfiguration.h"
#include "UDBGlobalStore.h"
#include "UDBLogon.h"
#include "UDBObjectFactory.h"
#include "UErrorReport.h"
#include "UFileSourceOptions.h"
#include "UInteractiveApplication.h"
#include "ULogonBatchOptions.h"
#include "URttiUtil.h"
#include "USessionManager.h"
#include "UStartup.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

// Returns the product's TInteractiveApplication as the test process's application object. argc
// goes by reference because Qt application objects keep that reference for their whole life.
QCoreApplication* CreateTestApplication(int& argc, char** argv)
{
    return new TInteractiveApplication(argc, argv);
}

namespace {

// A page of another issue: one path box "edtDataFile" in its work area.
class TStandInPage : public TWizardDlg {
public:
    // Gives the page its object name so it can be found by name, and puts one QLineEdit named
    // "edtDataFile" in the work area. The edit is parented to WorkArea(), so Qt deletes it with
    // the page. The closing stretch keeps the box at the top of the layout.
    explicit TStandInPage(const QString& name)
    {
        setObjectName(name);
        auto* edit = new QLineEdit(WorkArea());
        edit->setObjectName(QStringLiteral("edtDataFile"));
        WorkLayout()->addWidget(edit);
        WorkLayout()->addStretch(1);
    }
};

// TStandInUrlPage inherits the page widget and TUrlPage, so the wizard gets a page named
// "OpenUrlDlg" with the URL interface. Fill only stores the two strings, which Url and DataFile
// hand back. CheckPage always passes, and the source type name is ignored.
class TStandInUrlPage : public TStandInPage, public TUrlPage {
public:
    TStandInUrlPage() : TStandInPage(QStringLiteral("OpenUrlDlg")) {}
    void SetSourceTypeName(const QString&) override {}
    bool CheckPage() override { return true; }
    QString Url() const override { return FUrl; }
    QString DataFile() const override { return FFile; }
    void Fill(const QString& url, const QString& dataFile) override
    {
        FUrl = url;
        FFile = dataFile;
    }

private:
    QString FUrl;
    QString FFile;
};

class TStandInSourcePackage : public TSourceUIPackage {
public:
    // Binds the base controls first, then looks up the path box by name in the form given.
    // DataFile stays null until this has run.
    void BindControls(QWidget* form) override
    {
        TSourceUIPackage::BindControls(form);
        DataFile = FindControl<QLineEdit>(form, QStringLiteral("edtDataFile"));
    }
    QLineEdit* DataFile = nullptr;
};

class TNamedController : public TDataConvertController {
public:
    explicit TNamedController(QString name) : FName(std::move(name)) {}
    // Records the role in TStandIns::Validated on every call, so tests can check which pages were
    // validated and in what order. The name is appended before the throw, so a failing "Dest"
    // check still shows in the list.
    bool IsValid() override
    {
        TStandIns::Validated().append(FName);
        // Only the "Dest" role throws, and only while the DestThrows switch is set. Every other
        // role and call returns true.
        if (FName == QLatin1String("Dest") && TStandIns::DestThrows())
            throw Exception(QStringLiteral("target page failed"));
        return true;
    }

private:
    QString FName;
};

// The source page's part: the path box is the source file.
class TStandInSourceController : public TSourceController {
public:
    // Casts the package to TStandInSourcePackage and registers the path box's OnChange on a new
    // view, whose ownership passes to SetView. UpdateView, UpdateOptions and SetSourceFile
    // dereference FControls, so they need CreateView to have run first.
    void CreateView() override
    {
        FControls = UICast<TStandInSourcePackage>(Package(), QStringLiteral("TUIPackage"));
        auto view = std::make_unique<TDataConvertView>();
        view->RegisterEvent(FControls->DataFile, QStringLiteral("OnChange"));
        SetView(std::move(view));
    }
    void UpdateView() override
    {
        // The box is filled from the source options' file name while the view's events are
        // switched off. They are switched back on right after.
        View()->DisableEvents();
        FControls->DataFile->setText(File().GetFileName());
        View()->EnableEvents();
    }
    void UpdateOptions() override
    {
        // Writes the box back only when it differs from the stored file name, so an unchanged page
        // leaves the options as they were.
        if (File().GetFileName() != FControls->DataFile->text())
            File().SetFileName(FControls->DataFile->text());
    }
    bool IsValid() override
    {
        TStandIns::Validated().append(QStringLiteral("Source"));
        // Passes while no controls are bound, so validation before CreateView succeeds. Once
        // bound, it passes only when the path box holds text. "Source" is recorded in either case.
        return !FControls || !FControls->DataFile->text().isEmpty();
    }
    void SetSourceFile(const QString& fileName) override { FControls->DataFile->setText(fileName); }

private:
    // Every accessor above reaches the source options through this cast to TFileSourceOptions.
    TFileSourceOptions& File() const { return *UICast<TFileSourceOptions>(Options(), QStringLiteral("TDataConvertModel")); }
    TStandInSourcePackage* FControls = nullptr;
};

// Wraps a typed factory so TRttiUtil can create the object by its qualified name. The result goes
// into a unique_ptr<TObject>, so T has to convert to TObject.
template <class T>
void RegisterAs(const QString& name, std::function<T*()> make)
{
    TRttiUtil::RegisterClass(name, [make] { return std::unique_ptr<TObject>(make()); });
}

}  // namespace

// Function-local statics give one value per process, built on first use. SetUp resets all three
// before each test.
bool& TStandIns::DestThrows()
{
    static bool value = false;
    return value;
}

QStringList& TStandIns::Validated()
{
    static QStringList list;
    return list;
}

QStringList& TStandIns::Batches()
{
    static QStringList list;
    return list;
}

// Maps each qualified name the program creates by name to a local class. Names follow
// "U<Name>.T<Name>": for example, "OpenJsonDlg" gives "UOpenJsonDlg.TOpenJsonDlg", which creates a
// TStandInPage named "OpenJsonDlg".
void TStandIns::Register()
{
    for (const char* page : {"OpenJsonDlg", "OpenFolderDlg", "SetTableDlg"}) {
        const QString name = QLatin1String(page);
        RegisterAs<TWizardDlg>(QLatin1Char('U') + name + QStringLiteral(".T") + name,
                               [name] { return new TStandInPage(name); });
    }
    // The URL page has its own type because callers need TUrlPage's Fill, Url and DataFile on it.
    RegisterAs<TWizardDlg>(QStringLiteral("UOpenUrlDlg.TOpenUrlDlg"), [] { return new TStandInUrlPage; });
    RegisterAs<TUIPackage>(QStringLiteral("UJsonSourceUIPackage.TJsonSourceUIPackage"),
                           [] { return new TStandInSourcePackage; });
    RegisterAs<TDataConvertController>(QStringLiteral("UJsonSourceController.TJsonSourceController"),
                                       [] { return new TStandInSourceController; });
    // The target, field map and folder packages are all a plain TPartUIPackage. The same pattern
    // makes, for example, "UTableDestUIPackage.TTableDestUIPackage".
    for (const char* package : {"TableDestUIPackage", "FieldMapUIPackage", "FolderChoiceUIPackage"}) {
        const QString name = QLatin1String(package);
        RegisterAs<TUIPackage>(QLatin1Char('U') + name + QStringLiteral(".T") + name, [] { return new TPartUIPackage; });
    }
    const struct {
        const char* qualified;
        const char* role;
    } controllers[] = {
        {"UTableDestController.TTableDestController", "Dest"},
        {"UTableFieldMapController.TTableFieldMapController", "FieldMap"},
        {"UFolderChoiceController.TFolderChoiceController", "Folder"},
    };
    // The role is captured by value, so each creation yields a new TNamedController carrying its
    // own role, such as "Dest" for the table target controller.
    for (const auto& c : controllers) {
        const QString role = QLatin1String(c.role);
        RegisterAs<TDataConvertController>(QLatin1String(c.qualified), [role] { return new TNamedController(role); });
    }
}

// The block behind the static flag runs once per process: registrations outlive a test, and
// repeating them is not needed. Everything after it runs for every test.
void TWizardFixture::SetUp()
{
    static bool started = false;
    if (!started) {
        started = true;
        TAmbertide::AddStartupRegistrations();
        RunUnitStartup();
        TStandIns::Register();
        // The batch dialog is replaced by a runner that records the session file it was opened for
        // and reports success.
        TLogonBatchFileCreator::SetDialogRunner([](TLogonBatchOptions& options) {
            TStandIns::Batches().append(options.SessionFile);
            return true;
        });
    }
    App = TAmbertide::Instance();
    // Error reports are collected in Reports instead of being shown. TearDown removes the handler,
    // so the captured this is not used after the fixture is gone.
    SetErrorReportHandler([this](const QString& m) { Reports.append(m); });
    // Clears the shared statics, so one test's switch and records do not carry into the next.
    TStandIns::DestThrows() = false;
    TStandIns::Validated().clear();
    TStandIns::Batches().clear();
    QGuiApplication::setApplicationDisplayName(QString());
    // Each test gets a new Access database in its own test directory. The target logs on to it and
    // creates the empty Orders table that both session kinds load into. A failed logon ends SetUp
    // through ASSERT_TRUE before the table is made.
    Database = Dir.File(QStringLiteral("target.accdb"));
    AccessEngine::CreateDatabaseFile(Database);
    TDBLogon& logon = TDBGlobalStore::TargetDBObjectFactory()->GetLogon();
    ASSERT_TRUE(logon.LogonFromParams(TStringList({QStringLiteral("database=") + Database})));
    TDBGlobalStore::TargetDBObjectFactory()->Connection().ExecSQL(
        QStringLiteral("create table Orders (id Long, name Text(20))"));
}

// Disconnects the target logon made in SetUp and removes the error report handler it installed.
void TWizardFixture::TearDown()
{
    TDBGlobalStore::TargetDBObjectFactory()->GetLogon().Disconnect();
    SetErrorReportHandler(nullptr);
}

// Writes one JSON object per line. The values in bad are 1-based row numbers. Example: rows 3 with
// bad {2} writes ids 1, "x" and 3, with names n1, n2 and n3. reserve is only a size hint. Parent
// folders are created, so names like "in/part0.json" work.
QString TWizardFixture::WriteJson(const QString& name, int rows, const QList<int>& bad)
{
    QByteArray text;
    text.reserve(rows * 32);
    for (int i = 1; i <= rows; ++i)
        text += "{\"id\":" + (bad.contains(i) ? QByteArray("\"x\"") : QByteArray::number(i)) + ",\"name\":\"n"
            + QByteArray::number(i) + "\"}\n";
    const QString path = Dir.File(name);
    QDir().mkpath(QFileInfo(path).path());
    WriteFileBytes(path, text);
    return path;
}

QString TWizardFixture::WriteSession(const QString& name, const QStringList& keys)
{
    const QString path = Dir.File(name);
    // Writes "[Load]", then each key on its own line, with CRLF after every line including the
    // last.
    WriteFileText(path, QStringLiteral("[Load]\r\n") + keys.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    return path;
}

// Builds a session that loads orders.json into Orders through columns id and name, taking all
// rows. errorsToAllow is written as the ErrorsToAllow key, and the log goes to run.log in the test
// directory.
QString TWizardFixture::OneFileSession(int rows, const QList<int>& bad, int errorsToAllow)
{
    const QString json = WriteJson(QStringLiteral("orders.json"), rows, bad);
    return WriteSession(QStringLiteral("orders.jif"),
                        {"ConvertType=JsonToTable", "SourceType=Json", "DestType=Table", "SourceStoreType=File",
                         "SourceFile=" + json, "Columns=1|2", "SelectedColumnNames=id|name", "DataItem=[]", "Sublevel=1", "DestTable=Orders", "LoadType=0",
                         "DestFields=id*INTEGER**|name*VARCHAR(20)**", "LoadRowsType=All", "ErrorsToAllow=" + QString::number(errorsToAllow),
                         "LogFile=" + Dir.File(QStringLiteral("run.log"))});
}

// Writes files in/part0.json to in/part<files-1>.json with rowsEach good rows each. The session
// reads every *.json file in that folder without recursion.
QString TWizardFixture::FolderSession(int files, int rowsEach)
{
    for (int f = 0; f < files; ++f)
        WriteJson(QStringLiteral("in/part%1.json").arg(f), rowsEach);
    return WriteSession(QStringLiteral("folder.jin"),
                        {"ConvertType=JsonSetToTable", "SourceType=JsonSet", "DestType=Table",
                         "DataFolder=" + Dir.File(QStringLiteral("in")), "Recursive=0", "Filter=*.json",
                         "DataItem=[]", "Sublevel=1", "DestTable=Orders", "LoadType=0", "LoadRowsType=All",
                         "ErrorsToAllow=0", "LogFile=" + Dir.File(QStringLiteral("run.log"))});
}

// Opens the session file through the application's own session object factory and manager. The
// caller owns the returned wizard.
std::unique_ptr<TConvertWizard> TWizardFixture::Open(const QString& sessionFile)
{
    return TConvertWizard::OpenSessionFile(sessionFile, *App->SessionObjectFactory(), *App->SessionManager());
}

QStringList TWizardFixture::TableRows(const QString& sql)
{
    return QueryRows(TDBGlobalStore::TargetDBObjectFactory()->Connection(), sql);
}

void TWizardFixture::ExecSql(const QString& sql)
{
    TDBGlobalStore::TargetDBObjectFactory()->Connection().ExecSQL(sql);
}

// Installs body as the interactive road, runs the application, then clears the road, so it does
// not keep this test's body after InApp returns.
void TWizardFixture::InApp(const std::function<void()>& body)
{
    TMarrowick::SetInteractiveRoad(body);
    App->Run();
    TMarrowick::SetInteractiveRoad(nullptr);
}

QStringList TWizardFixture::MemoLines(QWidget* page, const QString& name)
{
    // The named QPlainTextEdit must exist under page, because the lookup result is used directly.
    // Splitting on '\n' yields one entry per line, and an empty memo gives one empty string.
    return page->findChild<QPlainTextEdit*>(name)->toPlainText().split(QLatin1Char('\n'));
}

void TWizardFixture::AwaitRun(TConvertWizard& wizard)
{
    TConvertSessionExecuteController& execute = wizard.Configuration().ExecuteController();
    // Polls Running() with the event loop processing for up to 120 s. On timeout it records a
    // failure but still returns, so the test goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !execute.Running(); }, 120000)) << "the run did not end";
}

void TWizardFixture::AwaitStoredRows()
{
    // Polls count(*) on Orders for up to 60 s until it is above zero. An empty query result counts
    // as no rows yet.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QStringList count = TableRows(QStringLiteral("select count(*) from Orders"));
            return !count.isEmpty() && count.first().toInt() > 0;
        },
        60000))
        << "no rows were stored";
}

// The 10 ms timer only fires while action spins an event loop, as a modal exec does. A box's text
// is recorded before handler runs, so a handler that closes the box still leaves its text. A
// dialog the handler leaves open is seen, recorded and handled again on the next tick.
QStringList TWizardFixture::WithModals(const std::function<void()>& action,
                                       const std::function<void(QWidget* dialog)>& handler)
{
    QStringList texts;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            texts.append(box->text());
        handler(modal);
    });
    timer.start();
    action();
    timer.stop();
    return texts;
}
