// SPDX-License-Identifier: MIT
#include "UFolderChoiceOptions.h"

#include "UFileSourceOptions.h"
#include "ULog.h"
#include "UStreamDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Keys of the session section; "Ext" is only read, as a fallback for sessions that have no
// "Filter".
const QString KeyDataFolder = QStringLiteral("DataFolder");
const QString KeyRecursive = QStringLiteral("Recursive");
const QString KeyFilter = QStringLiteral("Filter");
const QString KeyExt = QStringLiteral("Ext");
const QString KeyMoveFiles = QStringLiteral("MoveFiles");
const QString KeyMoveToFolder = QStringLiteral("MoveToFolder");

// Strips every leading "/", so "//sub/a.json" gives "sub/a.json" and a relative name never reads
// as an absolute path.
QString WithoutLeadingSeparators(QString name)
{
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    return name;
}
}  // namespace

void TFolderChoiceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, KeyDataFolder, FDataFolder);
    WriteSessionBool(ini, section, KeyRecursive, FRecursive);
    ini.WriteString(section, KeyFilter, FFilter);
    WriteSessionBool(ini, section, KeyMoveFiles, FMoveFiles);
    ini.WriteString(section, KeyMoveToFolder, FMoveToFolder);
}

void TFolderChoiceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // Boolean keys that are absent read as false.
    FDataFolder = ReadSessionString(ini, section, KeyDataFolder);
    FRecursive = ReadSessionBool(ini, section, KeyRecursive, false);
    FFilter = ReadSessionString(ini, section, KeyFilter);
    // A session with only "Ext" gets its mask from it: "csv" gives "*.csv", and a missing or empty
    // "Ext" gives "*.*".
    if (FFilter.isEmpty())
        FFilter = FilterOfLegacyExt(ReadSessionString(ini, section, KeyExt));
    FMoveFiles = ReadSessionBool(ini, section, KeyMoveFiles, false);
    FMoveToFolder = ReadSessionString(ini, section, KeyMoveToFolder);
    // Rescanning here makes the item names match the folder and mask just loaded rather than the
    // previous scan.
    Refresh();
}

QString TFolderChoiceOptions::FilterOfLegacyExt(const QString& ext)
{
    if (ext.isEmpty() || ext == QLatin1String("all"))
        return QStringLiteral("*.*");
    return QStringLiteral("*.") + ext;
}

bool TFolderChoiceOptions::IsEqual(const TDataConvertModel& other) const
{
    // A model of another class casts to null and compares unequal; the move and file-name settings
    // are not compared.
    auto* o = dynamic_cast<const TFolderChoiceOptions*>(&other);
    return o && FDataFolder == o->FDataFolder && FFilter == o->FFilter && FRecursive == o->FRecursive;
}

void TFolderChoiceOptions::Refresh()
{
    // An empty data folder gives an empty prefix, for which the scanner lists no files.
    FScanner.ScanFolder(FolderPrefix(), FFilter, FRecursive);
    FItemNames.clear();
    // Names are appended in the scanner's order, so item i is the scanner's file i.
    for (const QString& path : FScanner.Files())
        FItemNames.append(RelativeName(path));
}

QString TFolderChoiceOptions::FolderPrefix() const
{
    // "/data/in" gives "/data/in/"; an empty folder stays empty, which callers take as having no
    // folder.
    if (FDataFolder.isEmpty() || FDataFolder.endsWith(QLatin1Char('/')))
        return FDataFolder;
    return FDataFolder + QLatin1Char('/');
}

QString TFolderChoiceOptions::RelativeName(const QString& path) const
{
    // The folder must match up to a separator: "/data/in" is not the folder
    // of "/data/input/a.json".
    const QString prefix = FolderPrefix();
    // With prefix "/data/in/", "/data/in/sub/a.json" gives "sub/a.json".
    if (prefix.isEmpty() || !path.startsWith(prefix))
        return path;
    return WithoutLeadingSeparators(path.mid(prefix.size()));
}

QString TFolderChoiceOptions::FullPath(const QString& itemName) const
{
    const QString prefix = FolderPrefix();
    // A name that already begins with the folder is a full path and is not prefixed a second time;
    // "sub/a.json" gives "/data/in/sub/a.json".
    if (prefix.isEmpty() || itemName.startsWith(prefix))
        return itemName;
    return prefix + WithoutLeadingSeparators(itemName);
}

QString TFolderChoiceOptions::GetDescription() const
{
    QString folder = FDataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + FFilter + (FRecursive ? QStringLiteral(" (with subfolders)") : QString());
}

void TFolderChoiceOptions::ConfigureItem(TSourceOptions& options, int index)
{
    // Only file source options take the file-name flags; any other options just get the path.
    if (auto* file = dynamic_cast<TFileSourceOptions*>(&options)) {
        file->SetFileNameAsColumn(FFileNameAsColumn);
        file->SetFileNameWithoutExt(FFileNameWithoutExt);
    }
    // ItemName returns an empty name for an index out of range, which FullPath turns into the bare
    // folder prefix.
    options.SetSourceName(FullPath(ItemName(index)));
}

int TFolderChoiceOptions::IndexOfItemName(const QString& name) const
{
    // With names differing only in case, the first in scan order wins.
    for (int i = 0; i < FItemNames.size(); ++i)
        if (FItemNames[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TFolderChoiceOptions::SetName() const
{
    // cleanPath drops a trailing "/", so the last part is the folder's name; "", "." and "/" name
    // no folder of their own, so their absolute path is used instead.
    QString folder = QDir::cleanPath(FDataFolder);
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String("/"))
        folder = QDir(FDataFolder).absolutePath();
    return QFileInfo(folder).fileName();
}

QString TFolderChoiceOptions::ItemTableName(int index) const
{
    // "sub/a.json.gz" loses ".gz" first, then ".json", giving "sub/a"; requiring the point after
    // the last "/" keeps "v1.2/data" whole.
    const QString name = TCompressionFormats::Instance().WithoutSuffix(ItemName(index));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? name.left(dot) : name;
}

void TFolderChoiceOptions::MoveConvertedFiles(const QStringList& files) const
{
    // Without a move-to folder a move would land in the working folder.
    if (!FMoveFiles || FMoveToFolder.trimmed().isEmpty())
        return;
    const QString folder = FMoveToFolder.endsWith(QLatin1Char('/')) ? FMoveToFolder : FMoveToFolder + QLatin1Char('/');
    for (const QString& file : files) {
        const QString source = FullPath(file);
        // Only the file name is kept, so files from subfolders all land directly in the move-to
        // folder.
        const QString target = folder + QFileInfo(source).fileName();
        TLog::Global().Debug(QStringLiteral("Move file ") + source + QStringLiteral(" to ") + target);
        QFile::rename(source, target);  // a failed move is ignored; the file stays
    }
}
