// SPDX-License-Identifier: MIT
#include "SessionTestClasses.h"

#include "ULoadType.h"
#include "URttiUtil.h"
#include "UException.h"

#include <QDir>
#include <QFile>

int TTestJsonSourceOptions::DownloadCount = 0;

void TTestJsonSourceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    TFileSourceOptions::SaveToIni(ini, section);
    ini.WriteString(section, QStringLiteral("DataItem"), DataItem);
    ini.WriteInteger(section, QStringLiteral("Sublevel"), Sublevel);
}

void TTestJsonSourceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    TFileSourceOptions::LoadFromIni(ini, section);
    DataItem = ReadSessionString(ini, section, QStringLiteral("DataItem"));
    // A missing Sublevel key reads as 1, while a new object holds 0, so loading an empty section
    // changes the value.
    Sublevel = ReadSessionInteger(ini, section, QStringLiteral("Sublevel"), 1);
}

bool TTestJsonSourceOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TTestJsonSourceOptions*>(&other);
    // A failed cast gives null and short-circuits to false before any field is read.
    return o && DataItem == o->DataItem && Sublevel == o->Sublevel && TFileSourceOptions::IsEqual(other);
}

void TTestJsonSourceOptions::ReadSample(int maxRows, QStringList& columnNames, QList<QStringList>& rows)
{
    QFile f(SourceFile());
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Cannot open ") + SourceFile());
    // Lines are split on '\n' alone, and SkipEmptyParts drops blank lines, including the one after
    // a trailing newline.
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // An empty file leaves both output lists as the caller passed them.
    if (lines.isEmpty())
        return;
    // Taking the header off first makes i count data rows only. For example, maxRows 10 on a
    // 500-row file appends 10 rows to whatever rows already held.
    columnNames = lines.takeFirst().split(QLatin1Char(','));
    for (int i = 0; i < lines.size() && i < maxRows; ++i)
        rows.append(lines[i].split(QLatin1Char(',')));
}

void TTestJsonSourceOptions::DownloadSource(const QString& url, const QString& fileName)
{
    // The counter is bumped before the check, so failed downloads are counted too.
    ++DownloadCount;
    // Any URL containing "404" fails. Every other URL writes the same two-line file, a header
    // "a,b" and one row "1,2".
    if (url.contains(QLatin1String("404")))
        throw Exception(QStringLiteral("HTTP/1.1 404 Not Found"));
    QFile f(fileName);
    // If the file cannot be opened for writing, nothing is written and no error is raised.
    if (f.open(QIODevice::WriteOnly))
        f.write("a,b\n1,2\n");
}

void TTestFolderChoiceOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    ini.WriteString(section, QStringLiteral("DataFolder"), DataFolder);
    WriteSessionBool(ini, section, QStringLiteral("Recursive"), Recursive);
    ini.WriteString(section, QStringLiteral("Filter"), Filter);
    WriteSessionBool(ini, section, QStringLiteral("MoveFiles"), MoveFiles);
    ini.WriteString(section, QStringLiteral("MoveToFolder"), MoveToFolder);
}

void TTestFolderChoiceOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    DataFolder = ReadSessionString(ini, section, QStringLiteral("DataFolder"));
    Recursive = ReadSessionBool(ini, section, QStringLiteral("Recursive"), false);
    // Filter is read through ReadFilterOrLegacyExt, not by a plain key read.
    Filter = ReadFilterOrLegacyExt(ini, section);
    MoveFiles = ReadSessionBool(ini, section, QStringLiteral("MoveFiles"), false);
    MoveToFolder = ReadSessionString(ini, section, QStringLiteral("MoveToFolder"));
    // Refresh runs after every field is loaded, so the file list matches the loaded folder and
    // filter.
    Refresh();
}

bool TTestFolderChoiceOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TTestFolderChoiceOptions*>(&other);
    // MoveFiles and MoveToFolder are not compared, so options that differ only there count as
    // equal.
    return o && DataFolder == o->DataFolder && Filter == o->Filter && Recursive == o->Recursive;
}

void TTestFolderChoiceOptions::Refresh()
{
    FFiles.clear();
    // An empty folder leaves the list empty instead of letting QDir fall back to the current
    // directory.
    if (DataFolder.isEmpty())
        return;
    const QDir dir(DataFolder);
    // Only plain files are listed, sorted by name, with Filter as the single name pattern.
    // Recursive is not consulted here.
    for (const QString& name : dir.entryList(QStringList{Filter}, QDir::Files, QDir::Name))
        FFiles.append(dir.filePath(name));
}

void TTestTableDestOptions::SaveToIni(TMyIniFile& ini, const QString& section)
{
    // The throw comes before any write, so this call leaves the ini untouched.
    if (FailOnSave)
        throw Exception(QStringLiteral("disk full"));
    ini.WriteString(section, QStringLiteral("DestSchema"), Schema);
    ini.WriteString(section, QStringLiteral("DestTable"), Table);
    // LoadTypeForSave can change an empty mode to Replace and then returns 1, so saving may alter
    // LoadType.
    ini.WriteInteger(section, QStringLiteral("LoadType"), LoadTypeForSave(LoadType));
    // UpdateKey is written only for modes that use a key, for example Upsert but not Replace.
    if (LoadTypeUsesKey(LoadType))
        ini.WriteString(section, QStringLiteral("UpdateKey"), UpdateKey);
    ini.WriteString(section, QStringLiteral("SaveToSqlFile"), SqlFile);
    ini.WriteString(section, QStringLiteral("SqlToSqlEncoding"), SqlEncoding);
    TDestOptions::SaveToIni(ini, section);
}

void TTestTableDestOptions::LoadFromIni(const TMyIniFile& ini, const QString& section)
{
    // The newer key is read first, with the older name Schema or Table as the fallback.
    Schema = ReadSessionStringOrLegacy(ini, section, QStringLiteral("DestSchema"), QStringLiteral("Schema"));
    Table = ReadSessionStringOrLegacy(ini, section, QStringLiteral("DestTable"), QStringLiteral("Table"));
    // The current LoadType is passed as the fallback. An out-of-range number keeps it, and a
    // missing key reads 0, which is Append.
    LoadType = LoadTypeFromKey(ReadSessionInteger(ini, section, QStringLiteral("LoadType"), 0), LoadType);
    // UpdateKey is read whatever the mode, although it is saved only for keyed modes.
    UpdateKey = ReadSessionString(ini, section, QStringLiteral("UpdateKey"));
    SqlFile = ReadSessionString(ini, section, QStringLiteral("SaveToSqlFile"));
    SqlEncoding = ReadSessionString(ini, section, QStringLiteral("SqlToSqlEncoding"));
    TDestOptions::LoadFromIni(ini, section);
}

bool TTestTableDestOptions::IsEqual(const TDataConvertModel& other) const
{
    auto* o = dynamic_cast<const TTestTableDestOptions*>(&other);
    return o && Schema == o->Schema && Table == o->Table && LoadType == o->LoadType && UpdateKey == o->UpdateKey
        && SqlFile == o->SqlFile && SqlEncoding == o->SqlEncoding && TDestOptions::IsEqual(other);
}

QString TTestTableDestOptions::GetSetDescription() const
{
    return QStringLiteral("DB: test.accdb, Table: ") + Table;
}

void RegisterSessionTestClasses()
{
    // Each name is the one a session file gives, and each factory returns a new instance owned by
    // the caller.
    TRttiUtil::RegisterClass(QStringLiteral("UJsonSourceOptions.TJsonSourceOptions"),
                             [] { return std::unique_ptr<TObject>(new TTestJsonSourceOptions()); });
    TRttiUtil::RegisterClass(QStringLiteral("UFolderChoiceOptions.TFolderChoiceOptions"),
                             [] { return std::unique_ptr<TObject>(new TTestFolderChoiceOptions()); });
    TRttiUtil::RegisterClass(QStringLiteral("UTableDestOptions.TTableDestOptions"),
                             [] { return std::unique_ptr<TObject>(new TTestTableDestOptions()); });
}
