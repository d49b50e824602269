// SPDX-License-Identifier: MIT
#include "UConvertWizard.h"

#include "UConvertSession.h"
#include "UConvertSessionExecuteController.h"
#include "UConvertSessionViewConfiguration.h"
#include "UFileSourceOptions.h"
#include "ULog.h"
#include "UPartControllers.h"
#include "USessionManager.h"
#include "USessionSaveDlg.h"
#include "USourceSetChoiceOptions.h"
#include "USourceSetOptions.h"
#include "UUIPackage.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>

// Only stores its arguments and installs the session prompter. The pages, package and session come
// later from Build, which the leaf constructor calls.
TConvertWizard::TConvertWizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory,
                               TSessionManager& manager)
    : FConvertType(TConvertTypeOptions::CreateCopy(options)), FFactory(factory), FManager(manager)
{
    InstallSessionPrompter(manager);
}

TConvertWizard::~TConvertWizard()
{
    // The controllers refer to the session, the bundles and the pages.
    FConfiguration.reset();
}

// When the file itself yields no convert type, the type is chosen by the file's extension:
// "data.abc" asks the factory for the type of ".abc".
std::unique_ptr<TConvertWizard> TConvertWizard::OpenSessionFile(const QString& fileName,
                                                                TConvertSessionObjectFactory& factory,
                                                                TSessionManager& manager)
{
    std::unique_ptr<TConvertTypeOptions> options = TConvertTypeOptions::CreateFromSessionFile(fileName);
    if (!options)
        options = TConvertTypeOptions::CreateFromConvertType(
            factory.GetConvertTypeOfExtension(QLatin1Char('.') + QFileInfo(fileName).suffix()));
    // Create picks the wizard class for the type. Loading the file then also shows the wizard's
    // first page.
    std::unique_ptr<TConvertWizard> wizard = Create(*options, factory, manager);
    wizard->LoadSessionFile(fileName);
    return wizard;
}

std::unique_ptr<TConvertWizard> TConvertWizard::Create(const TConvertTypeOptions& options,
                                                       TConvertSessionObjectFactory& factory, TSessionManager& manager)
{
    // A type that takes N items into one target gets the folder wizard; every other type gets the
    // single-source wizard.
    if (options.IsNToOne())
        return std::make_unique<TNTo1Wizard>(options, factory, manager);
    return std::make_unique<T1To1Wizard>(options, factory, manager);
}

// The wizard owns each page. The returned pointer stays valid for the wizard's lifetime, because
// the vector moves the unique_ptrs and not the pages.
TWizardDlg* TConvertWizard::AddPage(std::unique_ptr<TWizardDlg> page)
{
    FPages.push_back(std::move(page));
    return FPages.back().get();
}

// Pages are added in chain order: source pages, target, extra pages, summary, convert. Back, the
// bindings and the step indices all rely on this order.
void TConvertWizard::Build()
{
    const TConvertTypeOptions& type = *FConvertType;
    CreateSourcePages();
    FTargetPage = AddPage(FFactory.CreateWizardDialog(type.DestType(), QStringLiteral("Dest")));
    CreateExtraPages();
    FSummaryPage = UICast<TSummaryDlg>(AddPage(FFactory.CreateWizardDialog(type.DestType(), QStringLiteral("Summary"))),
                                       QStringLiteral("TWizardDlg"));
    FConvertPage = UICast<TConvertDlg>(AddPage(FFactory.CreateWizardDialog(type.SourceType(), QStringLiteral("Convert"))),
                                       QStringLiteral("TWizardDlg"));

    FTargetPage->OnNext = [this] { TargetNext(); };
    FSummaryPage->OnNext = [this] { RunConversion(); };
    // Back on each page returns to the page just before it in FPages; the first page gets no Back
    // button.
    for (size_t i = 0; i < FPages.size(); ++i) {
        TWizardDlg* page = FPages[i].get();
        if (i > 0) {
            TWizardDlg* previous = FPages[i - 1].get();
            page->OnBack = [this, page, previous] {
                // Returning to the target page goes through OpenTargetPage with fromSource false,
                // so its controllers get ready but the map is not rebuilt.
                if (previous == FTargetPage)
                    OpenTargetPage(page, false);
                else
                    Move(page, previous);
            };
        } else {
            page->BackButton()->hide();
        }
        // Closing any page closes the whole chain.
        page->OnWizardClose = [this] { CloseChain(); };
    }
    // The convert page asks CanCloseConvertPage before it closes.
    FConvertPage->OnCloseQuery = [this] { return CanCloseConvertPage(); };
    FConvertPage->OnStop = [this] {
        FConfiguration->ExecuteController().Stop();
        // After a stop, Close is enabled again so the user can leave the page.
        FConvertPage->CloseButton()->setEnabled(true);
    };
    FConvertPage->OnSaveSession = [this] { FConfiguration->Agent().Save(); };
    FConvertPage->OnView = [this] { FConfiguration->Controller(TConvertSessionViewConfiguration::DestSet).ViewAction(); };

    // The order matters. The package exists before it is bound to the pages. The session is
    // created and adjusted before the configuration connects controllers to it. The steps come
    // last, because DefineSteps reads which optional pages exist.
    FPackage = FFactory.NewConvertUIPackage(type);
    BeforeBinding();
    BindPackages();
    FSession = FFactory.SessionFactory().NewSession(type);
    AfterSessionCreated();
    FConfiguration = FFactory.NewViewConfiguration(*FSession, *FPackage, FManager);
    FSteps = DefineSteps();
    // Each page receives the whole step list plus its own index in the chain.
    for (size_t i = 0; i < FPages.size(); ++i)
        FPages[i]->SetSteps(FSteps, static_cast<int>(i));
}

void TConvertWizard::BindTargetAndLaterPages()
{
    TConvertUIPackage& package = *FPackage;
    for (auto part : {TConvertUIPackage::Dest, TConvertUIPackage::ItemMap, TConvertUIPackage::FieldMap})
        package.Part(part).BindControls(TargetPage());
    for (auto part : {TConvertUIPackage::RowsSelect, TConvertUIPackage::Misc, TConvertUIPackage::Preview})
        package.Part(part).BindControls(SummaryPage());
    package.Part(TConvertUIPackage::Execute).BindControls(ConvertPage());
}

TDataConvertController& TConvertWizard::SourceSetController() const
{
    return FConfiguration->Controller(TConvertSessionViewConfiguration::SourceSet);
}

void TConvertWizard::Move(TWizardDlg* current, TWizardDlg* next)
{
    // The wizard stays in one place: the next page takes the place and the
    // size of the page before it, as the window manager placed it or the user
    // moved it. Its inner rectangle: a page not shown yet has no frame to
    // measure. A page shown before keeps its window, which a window manager
    // places anew when it is shown again unless its place is given again,
    // even an unchanged one.
    const QRect place = current->geometry();
    next->setGeometry(place);
    if (QWindow* window = next->windowHandle())
        window->setGeometry(place);
    next->show();
    next->raise();
    next->activateWindow();
    // The current page is hidden only after the next one is shown, so the chain always has a
    // visible page.
    current->hide();
}

// The destination's PageOpening runs in both directions, since it is evaluated before fromSource.
// Only from a source page does a true result trigger NotifyChanged, whose handler reaches the
// destination, item map, field map and preview.
void TConvertWizard::OpenTargetPage(TWizardDlg* current, bool fromSource)
{
    // Coming from the source, a pass that changed the columns rebuilds the
    // map; coming back from the summary, the map stays as the user left it.
    if (FConfiguration->Controller(TConvertSessionViewConfiguration::DestSet).PageOpening() && fromSource)
        SourceSetController().NotifyChanged();
    // The field-map controller's PageOpening result is not used.
    FConfiguration->Controller(TConvertSessionViewConfiguration::FieldMap).PageOpening();
    Move(current, FTargetPage);
}

// Lines are joined with CR LF: a description "D" with lines "a" and "b" gives "D\r\na\r\nb".
QString TConvertWizard::SummaryText() const
{
    QString text = FSession->GetDescription();
    for (const QString& line : FConfiguration->Controller(TConvertSessionViewConfiguration::FieldMap).SummaryLines())
        text += QStringLiteral("\r\n") + line;
    return text;
}

void TConvertWizard::Show()
{
    ShowFirst(FPages.front().get());
}

void TConvertWizard::ShowFirst(TWizardDlg* page)
{
    // Over the middle of the window the wizard was started from (or of the
    // screen), and whole on the screen: a window manager would put a window
    // of no parent wherever it finds room, its lower part off the screen too.
    const QWidget* over = QApplication::activeWindow();
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    // Without any screen, the page keeps the geometry it already has.
    if (screen) {
        const QRect room = screen->availableGeometry();
        // The size is bounded by the free area less 40 wide and 60 high. For example, an 800x700
        // page on a 1280x720 area becomes 800x660.
        QRect place(QPoint(), page->size().boundedTo(room.size() - QSize(40, 60)));
        place.moveCenter(over ? over->geometry().center() : room.center());
        // Room above for the frame's title bar, the frame's edges inside the screen.
        place.moveTop(std::clamp(place.top(), room.top() + 30, std::max(room.top() + 30, room.bottom() - place.height() - 10)));
        place.moveLeft(std::clamp(place.left(), room.left() + 10, std::max(room.left() + 10, room.right() - place.width() - 10)));
        page->setGeometry(place);
    }
    page->show();
    page->raise();
}

// Returns at once if the chain was already closed. Otherwise a local loop runs until CloseChain
// quits it, and FLoop points at that loop only while it runs.
void TConvertWizard::Execute()
{
    if (FClosed)
        return;
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
}

void TConvertWizard::LoadSessionFile(const QString& fileName)
{
    TLog::Global().Debug(QStringLiteral("Load session file: ") + fileName);
    FConfiguration->Agent().Load(fileName);
    // FLoaded is set before StartAfterLoad, so overrides and later page handlers (through
    // Loaded()) already see the session as loaded.
    FLoaded = true;
    StartAfterLoad();
}

// Opens straight on the summary page, with its text built from the loaded session.
void TConvertWizard::StartAfterLoad()
{
    FSummaryPage->FillSummary(SummaryText());
    ShowFirst(FSummaryPage);
}

// The destination and the field map must both validate; otherwise the user stays on the target
// page. The field map is saved before the summary text is built, so the summary shows it.
void TConvertWizard::TargetNext()
{
    TDataConvertController& dest = FConfiguration->Controller(TConvertSessionViewConfiguration::DestSet);
    TDataConvertController& fieldMap = FConfiguration->Controller(TConvertSessionViewConfiguration::FieldMap);
    if (!dest.ValidateAll() || !fieldMap.ValidateAll())
        return;
    fieldMap.SaveAndNotify();
    FSummaryPage->FillSummary(SummaryText());
    Move(FTargetPage, FSummaryPage);
}

void TConvertWizard::RunConversion()
{
    // The convert page is shown first. PagesToOptions then stores every page's values in the
    // session, so the run uses what the pages show.
    Move(FSummaryPage, FConvertPage);
    FConfiguration->Mapper().PagesToOptions();
    FConvertPage->BeforeConvert();
    // `after` is handed to Run. It is also called directly when Run returns false or throws; in
    // the throwing case the exception is passed on afterwards.
    const auto after = [this] {
        FConvertPage->AfterConvert();
        FConfiguration->Controller(TConvertSessionViewConfiguration::ItemMap).ConvertEnded();
        // Closing was asked for while the run went on: the run has stopped, go on closing.
        if (FCloseAfterRun) {
            FCloseAfterRun = false;
            FConvertPage->close();
        }
    };
    bool started = false;
    try {
        started = FConfiguration->ExecuteController().Run(after);
    } catch (...) {
        after();
        throw;
    }
    if (!started)
        after();
}

// During CloseChain the page may always close. While a run goes on, the run is stopped and closing
// is refused; `after` closes the page once the run ends. Otherwise the agent's SaveOnClose result
// decides.
bool TConvertWizard::CanCloseConvertPage()
{
    if (FClosing)
        return true;
    TConvertSessionExecuteController& execute = FConfiguration->ExecuteController();
    if (execute.Running()) {
        execute.Stop();
        FCloseAfterRun = true;
        return false;
    }
    return FConfiguration->Agent().SaveOnClose();
}

// FClosing makes any later call return at once, including calls that may come from the pages
// closed here. It also lets the convert page close without asking.
void TConvertWizard::CloseChain()
{
    if (FClosing)
        return;
    FClosing = true;
    for (const auto& page : FPages)
        if (page->isVisible())
            page->close();
    // FClosed keeps a later Execute from waiting, and a running Execute loop is quit.
    FClosed = true;
    if (FLoop)
        FLoop->quit();
}

T1To1Wizard::T1To1Wizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory,
                         TSessionManager& manager)
    : TConvertWizard(options, factory, manager)
{
    Build();
}

// The URL page is created from a class name at run time, so its URL interface is found with
// dynamic_cast. A page without that interface raises a cast error naming the page's class. Url()
// is used only when FUrlPage is set.
TUrlPage& T1To1Wizard::Url() const
{
    auto* page = dynamic_cast<TUrlPage*>(FUrlPage);
    if (!page)
        RaiseUICastError(QStringLiteral("TWizardDlg"), QStringLiteral("TUrlPage"), FUrlPage->ClassName());
    return *page;
}

void T1To1Wizard::CreateSourcePages()
{
    // A "Url" source store type puts the URL page first. Then the source page keeps its Back
    // button and the URL page has none.
    const bool fromUrl = ConvertType().SourceStoreType() == QLatin1String("Url");
    if (fromUrl) {
        FUrlPage = AddPage(TRttiUtil::CreateObjectAs<TWizardDlg>(QStringLiteral("UOpenUrlDlg.TOpenUrlDlg")));
        Url().SetSourceTypeName(ConvertType().SourceType());
        FUrlPage->BackButton()->hide();
        FUrlPage->OnNext = [this] { UrlNext(); };
    }
    FSourcePage = AddPage(Factory().CreateWizardDialog(ConvertType().SourceType(), QStringLiteral("Source")));
    if (!fromUrl)
        FSourcePage->BackButton()->hide();
    FSourcePage->OnNext = [this] {
        if (SourceSetController().ValidateAll())
            OpenTargetPage(FSourcePage, true);
    };
}

// Matches the pages created: two source steps with a URL page or one without, then target, summary
// and convert.
QList<TWizardStep> T1To1Wizard::DefineSteps() const
{
    QList<TWizardStep> steps;
    if (FUrlPage) {
        steps.append({QStringLiteral("Url"), QStringLiteral("Open Url")});
        steps.append({QStringLiteral("Source"), QStringLiteral("Config Source")});
    } else {
        steps.append({QStringLiteral("Source"), QStringLiteral("Open Source")});
    }
    steps.append({QStringLiteral("Target"), QStringLiteral("Set Target")});
    steps.append({QStringLiteral("Summary"), QStringLiteral("Summary")});
    steps.append({QStringLiteral("Convert"), QStringLiteral("Convert Data")});
    return steps;
}

void T1To1Wizard::BindPackages()
{
    TConvertUIPackage& package = Package();
    package.Part(TConvertUIPackage::Source).BindControls(FSourcePage);
    BindTargetAndLaterPages();
}

// The URL page's own check must pass first. Then the source page is shown, the source controller
// gets the data file, and a file source also keeps the URL as its "Url" property.
void T1To1Wizard::UrlNext()
{
    TUrlPage& url = Url();
    if (!url.CheckPage())
        return;
    Move(FUrlPage, FSourcePage);
    auto& sourceSet = UICast<T1ItemSourceSetController>(&SourceSetController(), QStringLiteral("TDataConvertController"))
                          ->Source();
    sourceSet.SetSourceFile(url.DataFile());
    // Only file sources keep the URL; other source options are left unchanged.
    if (auto* file = dynamic_cast<TFileSourceOptions*>(&Session().SourceSetOptions().SourceOptions()))
        file->SetProperty(QStringLiteral("Url"), url.Url());
}

// A loaded session with a URL page reopens on that page. It is filled from the file source's "Url"
// and "DataFile" properties, or left empty when the source is not a file source.
void T1To1Wizard::StartAfterLoad()
{
    if (!FUrlPage) {
        TConvertWizard::StartAfterLoad();
        return;
    }
    TSourceOptions& source = Session().SourceSetOptions().SourceOptions();
    auto* file = dynamic_cast<TFileSourceOptions*>(&source);
    Url().Fill(file ? file->GetProperty(QStringLiteral("Url")) : QString(),
               file ? file->GetProperty(QStringLiteral("DataFile")) : QString());
    ShowFirst(FUrlPage);
}

TNTo1Wizard::TNTo1Wizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory,
                         TSessionManager& manager)
    : TConvertWizard(options, factory, manager)
{
    Build();
}

// The first-file page is optional: when TryCreateWizardDialog returns none, Next on the folder
// page goes straight to the target page.
void TNTo1Wizard::CreateSourcePages()
{
    FSetPage = AddPage(Factory().CreateWizardDialog(ConvertType().SourceType(), QStringLiteral("SourceSet")));
    FSetPage->OnNext = [this] { SourceSetNext(); };
    if (auto first = Factory().TryCreateWizardDialog(ConvertType().SourceType(), QStringLiteral("SourceFirst"))) {
        FFirstPage = AddPage(std::move(first));
        FFirstPage->OnNext = [this] {
            if (SourceSetController().ValidateAll())
                OpenTargetPage(FFirstPage, true);
        };
    }
}

QList<TWizardStep> TNTo1Wizard::DefineSteps() const
{
    QList<TWizardStep> steps{{QStringLiteral("Open Source"), QStringLiteral("Open Source Set")}};
    if (FFirstPage)
        steps.append({QStringLiteral("Source Config"), QStringLiteral("Config Source")});
    steps.append({QStringLiteral("Target"), QStringLiteral("Set Target")});
    steps.append({QStringLiteral("Summary"), QStringLiteral("Summary")});
    steps.append({QStringLiteral("Convert"), QStringLiteral("Convert Data")});
    return steps;
}

// The source part must be the N-item package. Its choice part is bound to the folder page, and its
// first-item part only when both that part and the page exist.
void TNTo1Wizard::BindPackages()
{
    TConvertUIPackage& package = Package();
    auto* source = UICast<TNItemSourceSetUIPackage>(&package.Part(TConvertUIPackage::Source),
                                                    QStringLiteral("TUIPackage"));
    source->Choice().BindControls(FSetPage);
    if (FFirstPage && source->First())
        source->First()->BindControls(FFirstPage);
    BindTargetAndLaterPages();
}

// Turns the item flags on over the destination's whole range, from its first to its last item,
// before the controllers see the session.
void TNTo1Wizard::AfterSessionCreated()
{
    TDestOptions& dest = Session().DestSetOptions().DestOptions();
    dest.SetItemFlags(true, dest.FirstItem(), dest.LastItem());
}

// The order matters. Items are refreshed and validated, the set options are refreshed, the choices
// are applied to item 0, and then the controller saves and notifies, so later pages read the first
// file with its columns.
void TNTo1Wizard::SourceSetNext()
{
    auto* sourceSet = UICast<TNItemSourceSetController>(&SourceSetController(), QStringLiteral("TDataConvertController"));
    sourceSet->RefreshItems();
    if (!sourceSet->ValidateAll())
        return;
    auto* set = UICast<TNItemSourceSetOptions>(&Session().SourceSetOptions(), QStringLiteral("TSourceSetOptions"));
    set->Refresh();
    // The first-file page, the target page and the preview read the folder's
    // first file, as they do when a session is loaded.
    // The folder page's choices (the file name as a column) reach the first
    // item before the later pages read its columns.
    const QString first = set->ChoiceOptions().FirstItemName();
    // With an empty folder there is no first file: no item is configured and the first-file page
    // is not filled.
    if (!first.isEmpty())
        set->ChoiceOptions().ConfigureItem(set->SourceOptions(), 0);
    sourceSet->SaveAndNotify();
    // Until a data item was chosen (by a loaded session or on the page), the
    // first-file page opens the file as a new one, on its default node.
    if (FFirstPage && !first.isEmpty()) {
        // FFirstFileShown makes a second pass keep what the user set on the first-file page,
        // instead of opening the file anew.
        if (Loaded() || FFirstFileShown)
            sourceSet->First().LoadSessionOptions();
        else
            sourceSet->First().SetSourceFile(first);
        FFirstFileShown = true;
    }
    if (FFirstPage)
        Move(FSetPage, FFirstPage);
    else
        OpenTargetPage(FSetPage, true);
}
