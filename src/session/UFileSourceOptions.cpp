// SPDX-License-Identifier: MIT
#include "UFileSourceOptions.h"

#include "UApp.h"
#include "UException.h"
#include "ULog.h"
#include "UStopSignal.h"

#include <QFileInfo>

namespace {
const QString KeySourceFile = QStringLiteral("SourceFile");
const QString KeySourceUrl = QStringLiteral("SourceUrl");
const QString KeyDataFile = QStringLiteral("DataFile");
const QString DownloadPrefix = QStringLiteral("Download exception: ");
}  // namespace

TFileSourceOptions::TFileSourceOptions() = default;
TFileSourceOptions::~TFileSourceOptions() = default;

void TFileSourceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // The base keys are written first, then the file and the URL.
    TSourceOptions::SaveToIni(ini, section);
    ini.WriteString(section, KeySourceFile, FSourceFile);
    ini.WriteString(section, KeySourceUrl, FSourceUrl);
}

void TFileSourceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    TSourceOptions::LoadFromIni(ini, section);
    // The path goes through SetFileName, so the source name and item name follow the loaded file.
    SetFileName(ReadSessionStringOrLegacy(ini, section, KeySourceFile, KeyDataFile));
    FSourceUrl = ReadSessionString(ini, section, KeySourceUrl);
    // Downloads only when a URL is stored and either the run is unattended or the file is missing.
    // An interactive run keeps an existing file, and a download failure propagates out of the
    // load.
    if (!FSourceUrl.isEmpty() && (!IsInteractive() || !QFileInfo::exists(FSourceFile)))
        Download();
}

void TFileSourceOptions::Download()
{
    TLogger& log = TLog::CmdLine();
    log.Info(QStringLiteral("Start download"));
    log.Info(QStringLiteral("From ") + FSourceUrl);
    log.Info(QStringLiteral("To ") + FSourceFile);
    try {
        DownloadSource(FSourceUrl, FSourceFile);
    } catch (const EStopSignal&) {
        throw;
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        // The prefix is added only once: a message that already starts with it is kept as it is.
        throw Exception(message.startsWith(DownloadPrefix) ? message : DownloadPrefix + message);
    }
    log.Info(QStringLiteral("End download"));
}

void TFileSourceOptions::DownloadSource(const QString& url, const QString& fileName)
{
    // The base has no downloader, so every URL fails; Download reports this as "Download
    // exception: No downloader for " plus the URL.
    throw Exception(QStringLiteral("No downloader for ") + url);
}

bool TFileSourceOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TFileSourceOptions*>(&other);
    if (!o)
        return false;
    // Only one-to-one sessions compare the location. When this object's URL is set it replaces the
    // file in the comparison, so the same URL with different local files still counts as equal.
    if (SetType() == SourceSetTypes::OneToOne) {
        if (!FSourceUrl.isEmpty()) {
            if (FSourceUrl != o->FSourceUrl)
                return false;
        } else if (FSourceFile != o->FSourceFile) {
            return false;
        }
    }
    return TSourceOptions::IsEqual(other);
}

void TFileSourceOptions::BuildStructure()
{
    // The selection is made first, and the column names and sample rows are read after it.
    SelectAll();
    SetStructFieldNames(ColumnNames());
    SetStructSampleRows(SampleRows());
}

QString TFileSourceOptions::GetDisplayName() const
{
    // A URL, when set, is shown instead of the local path.
    return FSourceUrl.isEmpty() ? FSourceFile : FSourceUrl;
}

QString TFileSourceOptions::GetShortName() const
{
    // The file name with its extension and without its folder, taken from the local file even when
    // a URL is set.
    return QFileInfo(FSourceFile).fileName();
}

void TFileSourceOptions::SetSourceName(const QString& name)
{
    SetFileName(name);
}

void TFileSourceOptions::SetFileName(const QString& fileName)
{
    FSourceFile = fileName;
    // The source name and the item name share one derived name.
    const QString name = SourceNameOfFile(fileName);
    SetSourceNameOnly(name);
    SetItemNameOfFile(name);
}

void TFileSourceOptions::SetProperty(const QString& name, const QString& value)
{
    // The name is matched case-insensitively. Every other name is ignored, including "datafile",
    // which GetProperty does answer.
    if (name.toLower() == QLatin1String("url"))
        FSourceUrl = value;
}

QString TFileSourceOptions::GetProperty(const QString& name) const
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("url"))
        return FSourceUrl;
    if (lower == QLatin1String("datafile"))
        return FSourceFile;
    return QString();
}
