// SPDX-License-Identifier: MIT
#pragma once
// The conversion wizards: a chain of modeless pages over one conversion
// session. Exactly one page is visible; Next and Back hide one page and show
// its neighbour; closing any page closes the chain. Pages only show and edit
// the session's option objects; the convert page runs the session through the
// execution controller.

#include "UConvertTypeOptions.h"
#include "UWizardDlg.h"
#include "UWizardObjectFactory.h"

#include <memory>
#include <vector>

class QEventLoop;
class TConvertDlg;
class TConvertSession;
class TConvertSessionViewConfiguration;
class TConvertUIPackage;
class TSessionManager;
class TSummaryDlg;

// What the wizard needs of the URL page (built with the source pages).
class TUrlPage {
public:
    virtual ~TUrlPage() = default;
    // The source type decides the downloaded file's extension.
    virtual void SetSourceTypeName(const QString& sourceType) = 0;
    // Downloads when needed; false (after showing why) keeps the user on the page.
    virtual bool CheckPage() = 0;
    virtual QString Url() const = 0;
    virtual QString DataFile() const = 0;
    virtual void Fill(const QString& url, const QString& dataFile) = 0;
};

class TConvertWizard {
public:
    virtual ~TConvertWizard();

    // The wizard of a convert type: TNTo1Wizard for a folder source, else T1To1Wizard.
    static std::unique_ptr<TConvertWizard> Create(const TConvertTypeOptions& options,
                                                  TConvertSessionObjectFactory& factory, TSessionManager& manager);
    // The wizard of a session file's convert type, loaded from the file and
    // showing its summary page (or its URL page).
    static std::unique_ptr<TConvertWizard> OpenSessionFile(const QString& fileName,
                                                           TConvertSessionObjectFactory& factory,
                                                           TSessionManager& manager);

    // Shows the first page.
    void Show();
    // Logs "Load session file: " + path, loads the file into the session and
    // the pages, then StartAfterLoad.
    void LoadSessionFile(const QString& fileName);
    // Runs until the chain is closed (the modal run of the wizard).
    void Execute();
    bool Closed() const { return FClosed; }

    TConvertSession& Session() const { return *FSession; }
    TConvertSessionViewConfiguration& Configuration() const { return *FConfiguration; }
    TConvertUIPackage& Package() const { return *FPackage; }
    const std::vector<std::unique_ptr<TWizardDlg>>& Pages() const { return FPages; }
    const QList<TWizardStep>& Steps() const { return FSteps; }
    TWizardDlg* TargetPage() const { return FTargetPage; }
    TSummaryDlg* SummaryPage() const { return FSummaryPage; }
    TConvertDlg* ConvertPage() const { return FConvertPage; }

protected:
    TConvertWizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory, TSessionManager& manager);
    // The construction steps; the leaf constructor calls it (they are virtual).
    void Build();

    // The source pages, added with AddPage.
    virtual void CreateSourcePages() = 0;
    // Pages between the target and the summary page; none in this product.
    virtual void CreateExtraPages() {}
    // The steps list shown on every page.
    virtual QList<TWizardStep> DefineSteps() const = 0;
    // Each part of the package to its page.
    virtual void BindPackages() = 0;
    // Adjusts the new session before the controllers see it.
    virtual void AfterSessionCreated() {}
    // Before the parts of the package are bound to the pages.
    virtual void BeforeBinding() {}
    // Next on the target page.
    virtual void TargetNext();
    // Fills the summary page and shows it.
    virtual void StartAfterLoad();

    TWizardDlg* AddPage(std::unique_ptr<TWizardDlg> page);
    // The same for both wizards: destination, item map and field map on the
    // target page; rows, miscellaneous and preview on the summary page; the
    // execution part on the convert page.
    void BindTargetAndLaterPages();
    // Shows next, brings it to the front and hides current.
    static void Move(TWizardDlg* current, TWizardDlg* next);
    // Shows the page that opens the wizard, over the window it was started from.
    static void ShowFirst(TWizardDlg* page);
    // Moves to the target page, which gets ready first: from a source page
    // (fromSource) or back from the summary page.
    void OpenTargetPage(TWizardDlg* current, bool fromSource);
    // The session's description and what the parts add to it.
    QString SummaryText() const;
    const TWizardObjectFactory& Factory() const { return FFactory; }
    const TConvertTypeOptions& ConvertType() const { return *FConvertType; }
    TDataConvertController& SourceSetController() const;
    // Whether the session came from a file.
    bool Loaded() const { return FLoaded; }

private:
    void RunConversion();
    bool CanCloseConvertPage();
    void CloseChain();

    std::unique_ptr<TConvertTypeOptions> FConvertType;
    TWizardObjectFactory FFactory;
    TSessionManager& FManager;
    QList<TWizardStep> FSteps;
    std::vector<std::unique_ptr<TWizardDlg>> FPages;
    TWizardDlg* FTargetPage = nullptr;
    TSummaryDlg* FSummaryPage = nullptr;
    TConvertDlg* FConvertPage = nullptr;
    std::unique_ptr<TConvertUIPackage> FPackage;
    std::unique_ptr<TConvertSession> FSession;
    // Declared last: the controllers and their views go before the pages.
    std::unique_ptr<TConvertSessionViewConfiguration> FConfiguration;
    bool FClosing = false;
    bool FClosed = false;
    bool FCloseAfterRun = false;
    bool FLoaded = false;
    QEventLoop* FLoop = nullptr;
};

// "Import 1 File to 1 Table": the source page, after a URL page when the
// source kind is "Url".
class T1To1Wizard : public TConvertWizard {
public:
    T1To1Wizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory, TSessionManager& manager);
    TWizardDlg* UrlPage() const { return FUrlPage; }
    TWizardDlg* SourcePage() const { return FSourcePage; }

protected:
    void CreateSourcePages() override;
    QList<TWizardStep> DefineSteps() const override;
    void BindPackages() override;
    void StartAfterLoad() override;

private:
    void UrlNext();
    TUrlPage& Url() const;

    TWizardDlg* FUrlPage = nullptr;
    TWizardDlg* FSourcePage = nullptr;
};

// "Import N Files to 1 Table": the folder page, then the page of its first file.
class TNTo1Wizard : public TConvertWizard {
public:
    TNTo1Wizard(const TConvertTypeOptions& options, TConvertSessionObjectFactory& factory, TSessionManager& manager);
    TWizardDlg* SourceSetPage() const { return FSetPage; }
    TWizardDlg* FirstFilePage() const { return FFirstPage; }

protected:
    void CreateSourcePages() override;
    QList<TWizardStep> DefineSteps() const override;
    void BindPackages() override;
    void AfterSessionCreated() override;

private:
    void SourceSetNext();

    TWizardDlg* FSetPage = nullptr;
    TWizardDlg* FFirstPage = nullptr;
    bool FFirstFileShown = false;
};
