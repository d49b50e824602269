// SPDX-License-Identifier: MIT
#include "UOpenUrlDlg.h"

#include "UAccessibility.h"

#include "UFileDownloader.h"
#include "UGUIProgressMonitor.h"
#include "UQtProgressControls.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The bar moves with the bytes; the status line keeps to the download's own
// words ("Download Complete."), since a body of unknown length only has a
// simulated progress that no count of records or bytes would describe.
class TDownloadMonitor : public TGUIProgressMonitor {
public:
    // Progress values go straight to the bar's position. Nothing here writes to the status label.
    void Progress(int value) override { SetPosition(value); }
};

}  // namespace

// The dialog owns the downloader for its whole life. The constructor lays out the grid and then
// connects the URL box and both buttons.
TOpenUrlDlg::TOpenUrlDlg(QWidget* parent) : TWizardDlg(parent), FDownloader(std::make_unique<TFileDownloader>())
{
    setObjectName(QStringLiteral("OpenUrlDlg"));
    QWidget* area = WorkArea();
    auto* grid = new QGridLayout;
    FUrl = new QLineEdit(area);
    FUrl->setObjectName(QStringLiteral("edtUrl"));
    FUrl->setPlaceholderText(QStringLiteral("https://"));
    // AddFileEdit returns the edit itself; the grid gets the edit's parent container.
    FSaveTo = AddFileEdit(area, QStringLiteral("edtSaveTo"), QStringLiteral("Save To"),
                          QStringLiteral("JSON files (*.json)|*.json|All files (*.*)|*.*"));
    grid->addWidget(Caption(QStringLiteral("&URL"), FUrl, area), 0, 0);
    grid->addWidget(FUrl, 0, 1, 1, 3);
    grid->addWidget(Caption(QStringLiteral("&Save To"), FSaveTo, area), 1, 0);
    grid->addWidget(FSaveTo->parentWidget(), 1, 1, 1, 3);
    FSaveFile = new QPushButton(QStringLiteral("Save &File"), area);
    FSaveFile->setObjectName(QStringLiteral("btnSaveFile"));
    FSaveFile->setAutoDefault(false);
    FStop = new QPushButton(QStringLiteral("S&top"), area);
    FStop->setObjectName(QStringLiteral("btnStop"));
    FStop->setAutoDefault(false);
    // Stop starts disabled; SetDownloading enables it only while a download runs.
    FStop->setEnabled(false);
    FBar = new QProgressBar(area);
    FBar->setObjectName(QStringLiteral("pbDownload"));
    FBar->setAccessibleName(QStringLiteral("Download"));
    FBar->setTextVisible(false);
    // The range is 0 to 100, and DownloadComplete reads the bar: a value of 100 out of 100 counts
    // as complete.
    FBar->setRange(0, 100);
    FBar->setValue(0);
    FStatus = new QLabel(area);
    FStatus->setObjectName(QStringLiteral("lblStatus"));
    grid->addWidget(new QLabel(QStringLiteral("Progress"), area), 2, 0);
    grid->addWidget(FBar, 2, 1);
    grid->addWidget(FSaveFile, 2, 2);
    grid->addWidget(FStop, 2, 3);
    grid->addWidget(FStatus, 3, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    WorkLayout()->addLayout(grid);
    WorkLayout()->addStretch(1);
    // The bar and its caption stand left of the buttons that were made first.
    ReadInLayoutOrder(grid);

    // Every edit of the URL, including setText calls from code, offers a new Save To name.
    connect(FUrl, &QLineEdit::textChanged, this, [this] { ProposeSaveTo(); });
    // Guarded wraps the download; the result of DownloadFile is ignored here.
    connect(FSaveFile, &QPushButton::clicked, this, [this] { Guarded([this] { DownloadFile(); }); });
    connect(FStop, &QPushButton::clicked, this, [this] { StopDownload(); });
}

TOpenUrlDlg::~TOpenUrlDlg()
{
    // The download is stopped in the destructor body, before the members, the downloader among
    // them, are destroyed.
    FDownloader->StopDownload();
}

QString TOpenUrlDlg::Url() const
{
    // The text is trimmed, so a URL of only spaces counts as empty in CheckBoxes.
    return FUrl->text().trimmed();
}

QString TOpenUrlDlg::DataFile() const
{
    return FSaveTo->text().trimmed();
}

void TOpenUrlDlg::Fill(const QString& url, const QString& dataFile)
{
    // If the URL changes, setText emits textChanged, and ProposeSaveTo may fill Save To. A
    // non-empty dataFile then overwrites that proposal; an empty one keeps it.
    FUrl->setText(url);
    if (!dataFile.isEmpty())
        FSaveTo->setText(dataFile);
}

void TOpenUrlDlg::ProposeSaveTo()
{
    // A name is proposed only when Save To is empty or still holds the last proposal. For example,
    // after "a.json" was proposed and the user typed "b.json", later URL edits leave "b.json"
    // alone.
    if (!DataFile().isEmpty() && DataFile() != FProposed)
        return;
    // Clearing the URL also clears a name that was only proposed.
    FProposed = Url().isEmpty() ? QString() : TFileDownloader::DefaultTargetOfUrl(Url());
    FSaveTo->setText(FProposed);
}

bool TOpenUrlDlg::DownloadComplete() const
{
    // The check on maximum matters: a busy bar with range 0 to 0 has value 0 >= 0, but it does not
    // count as complete.
    return FBar->maximum() > 0 && FBar->value() >= FBar->maximum();
}

bool TOpenUrlDlg::CheckBoxes()
{
    if (Url().isEmpty()) {
        ShowMessage(this, QStringLiteral("Please enter URL."));
        // Focus goes to the box that is empty, so the user can type there at once.
        FUrl->setFocus();
        return false;
    }
    if (DataFile().isEmpty()) {
        ShowMessage(this, QStringLiteral("Please enter \"Save To\" filename."));
        FSaveTo->setFocus();
        return false;
    }
    return true;
}

void TOpenUrlDlg::SetDownloading(bool value)
{
    FDownloading = value;
    FStop->setEnabled(value);
    FSaveFile->setEnabled(!value);
    // Next would start a second download into the same file.
    NextButton()->setEnabled(!value);
    // Read-only boxes keep the user from changing the URL or the target while a download runs.
    FUrl->setReadOnly(value);
    FSaveTo->setReadOnly(value);
}

bool TOpenUrlDlg::DownloadFile()
{
    // The downloading flag stops a second download from starting while one is running.
    if (FDownloading || !CheckBoxes())
        return false;
    const QString folder = QFileInfo(DataFile()).absolutePath();
    // mkpath creates any missing parent folders and succeeds if the folder already exists.
    if (!QDir().mkpath(folder)) {
        ShowMessage(this, QStringLiteral("Cannot create \"%1\"").arg(folder));
        return false;
    }
    // The bar, status and monitor adapters are locals. The downloader's pointer to the monitor is
    // cleared on both exit paths, before these locals go out of scope.
    TQtProgressBarControl bar(FBar);
    TQtLabelControl status(FStatus);
    TDownloadMonitor monitor;
    monitor.Setup(&bar, &status, nullptr, nullptr);
    FDownloader->SetProgressMonitor(&monitor);
    SetDownloading(true);
    bool complete = false;
    try {
        complete = FDownloader->Download(Url(), DataFile());
    } catch (const std::exception& e) {
        // On an exception, the same cleanup runs as on success, then the message is shown and
        // false is returned.
        FDownloader->SetProgressMonitor(nullptr);
        SetDownloading(false);
        ShowMessage(this, QStringLiteral("Download exception: ") + ExceptionMessage(e));
        return false;
    }
    FDownloader->SetProgressMonitor(nullptr);
    SetDownloading(false);
    return complete;
}

void TOpenUrlDlg::StopDownload()
{
    FDownloader->StopDownload();
}

// The checks run in order: both boxes, then a file on disk, then a full bar. A file that exists
// but is not fully downloaded gets one more DownloadFile attempt, and the page refuses if the bar
// is still short of full.
bool TOpenUrlDlg::CheckPage()
{
    if (FDownloading || !CheckBoxes())
        return false;
    if (!QFileInfo(DataFile()).isFile()) {
        ShowMessage(this, QStringLiteral("File %1 not exists.").arg(DataFile()));
        return false;
    }
    if (!DownloadComplete())
        DownloadFile();
    if (!DownloadComplete()) {
        ShowMessage(this, QStringLiteral("Download not complete, please try again."));
        return false;
    }
    return true;
}
