// SPDX-License-Identifier: MIT
#pragma once
// TOpenUrlDlg: the first page of "Import 1 File to 1 Table" from a URL. It
// proposes where the file goes, downloads it with a moving bar that Stop can
// halt, and lets the wizard go on only with a complete local file.

#include "UConvertWizard.h"
#include "UWizardDlg.h"

#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TFileDownloader;

class TOpenUrlDlg : public TWizardDlg, public TUrlPage {
    Q_OBJECT
    AMBERTIDE_CLASS(TOpenUrlDlg)
public:
    explicit TOpenUrlDlg(QWidget* parent = nullptr);
    ~TOpenUrlDlg() override;

    void SetSourceTypeName(const QString& sourceType) override { FSourceType = sourceType; }
    // Needs both boxes and an existing file; a bar that is not full downloads first.
    bool CheckPage() override;
    QString Url() const override;
    QString DataFile() const override;
    void Fill(const QString& url, const QString& dataFile) override;

    // The "Save File" button: true when the file is complete.
    bool DownloadFile();
    void StopDownload();
    bool Downloading() const { return FDownloading; }
    bool DownloadComplete() const;
    // Trusted besides the system's certificates (tests serve https:// themselves).
    TFileDownloader& Downloader() const { return *FDownloader; }

private:
    bool CheckBoxes();
    void ProposeSaveTo();
    void SetDownloading(bool value);

    QLineEdit* FUrl;
    QLineEdit* FSaveTo;
    QPushButton* FSaveFile;
    QPushButton* FStop;
    QProgressBar* FBar;
    QLabel* FStatus;
    QString FSourceType = QStringLiteral("Json");
    // The last name proposed: a name the user typed is left alone.
    QString FProposed;
    bool FDownloading = false;
    std::unique_ptr<TFileDownloader> FDownloader;
};
