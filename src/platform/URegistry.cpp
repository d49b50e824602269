// SPDX-License-Identifier: MIT
#include "URegistry.h"

#include "UException.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString& StoreFileName()
{
    // A function-local static, set by SetStoreFile or filled in by StoreFile on first use.
    static QString name;
    return name;
}

const QString SlashEscape = QStringLiteral("_$slash$_");

QString UnescapeSlashes(QString text)
{
    return text.replace(SlashEscape, QStringLiteral("/"));
}

}  // namespace

void TRegistry::SetStoreFile(const QString& fileName)
{
    StoreFileName() = fileName;
}

QString TRegistry::StoreFile()
{
    // Empty means not set, so the default path under the user's generic config folder is taken
    // once and kept.
    if (StoreFileName().isEmpty())
        StoreFileName() = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/Corvella/registry.ini");
    return StoreFileName();
}

TRegistry::TRegistry()
{
    const QString file = StoreFile();
    // The folder is made before the INI file object opens the file.
    QDir().mkpath(QFileInfo(file).absolutePath());
    FIni = std::make_unique<TMyIniFile>(file);
    // Remembered logons keep their enciphered passwords here.
    FIni->KeepPrivate();
}

TRegistry::~TRegistry() = default;

QString TRegistry::SectionOf(const QString& key) const
{
    const bool absolute = key.startsWith(QLatin1Char('\\')) || FCurrent.isEmpty();
    QStringList parts;
    // Empty parts are skipped, so "A\\B\" is "A/B". A "/" inside one name is escaped so that it
    // does not split sections. With "Software/Corvella" open, "Sub\a/b" gives
    // "Software/Corvella/Sub/a_$slash$_b".
    for (QString part : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts.append(part.replace(QLatin1Char('/'), SlashEscape));
    const QString relative = parts.join(QLatin1Char('/'));
    if (absolute)
        return relative;
    return relative.isEmpty() ? FCurrent : FCurrent + QLatin1Char('/') + relative;
}

QString TRegistry::ValueKey(const QString& name)
{
    // An empty value name is the key's default value, stored as "@".
    return name.isEmpty() ? QStringLiteral("@") : name;
}

bool TRegistry::KeyExists(const QString& key) const
{
    const QString section = SectionOf(key);
    if (FIni->SectionExists(section))
        return true;
    // A key that holds only subkeys has no section of its own, so any section below it shows that
    // the key exists.
    TStringList sections;
    FIni->ReadSections(sections);
    const QString prefix = section + QLatin1Char('/');
    for (const QString& s : sections)
        if (s.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    return false;
}

bool TRegistry::OpenKey(const QString& key, bool canCreate)
{
    const QString section = SectionOf(key);
    // A missing key is made only with canCreate. On failure the open key stays as it was.
    if (!KeyExists(key)) {
        if (!canCreate)
            return false;
        FIni->AddSection(section);
    }
    FCurrent = section;
    FReadOnly = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const QString& key)
{
    if (!OpenKey(key, false))
        return false;
    FReadOnly = true;
    return true;
}

void TRegistry::CloseKey()
{
    FCurrent.clear();
    FReadOnly = false;
}

bool TRegistry::DeleteKey(const QString& key)
{
    const QString section = SectionOf(key);
    if (!KeyExists(key))
        return false;
    // The section itself and every section below it, compared without letter case, are erased
    // between BeginUpdate and EndUpdate.
    TStringList sections;
    FIni->ReadSections(sections);
    const QString prefix = section + QLatin1Char('/');
    FIni->BeginUpdate();
    for (const QString& s : sections)
        if (s.compare(section, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
            FIni->EraseSection(s);
    FIni->EndUpdate();
    return true;
}

QString TRegistry::CurrentPath() const
{
    QString path = FCurrent;
    // Separators come first and escapes second, so an escaped "/" in a name comes back as "/" and
    // not as "\".
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return UnescapeSlashes(path);
}

bool TRegistry::ValueExists(const QString& name) const
{
    return !FCurrent.isEmpty() && FIni->ValueExists(FCurrent, ValueKey(name));
}

QString TRegistry::ReadString(const QString& name) const
{
    return FCurrent.isEmpty() ? QString() : FIni->ReadString(FCurrent, ValueKey(name), QString());
}

void TRegistry::WriteString(const QString& name, const QString& value)
{
    // WriteInteger and WriteBool pass through here, so they throw too when no key is open or the
    // key is read-only.
    if (FCurrent.isEmpty() || FReadOnly)
        throw Exception(QStringLiteral("Failed to set data for '%1'").arg(name));
    FIni->WriteString(FCurrent, ValueKey(name), value);
}

int TRegistry::ReadInteger(const QString& name, int defaultValue) const
{
    return FCurrent.isEmpty() ? defaultValue : FIni->ReadInteger(FCurrent, ValueKey(name), defaultValue);
}

void TRegistry::WriteInteger(const QString& name, int value)
{
    WriteString(name, QString::number(value));
}

bool TRegistry::ReadBool(const QString& name, bool defaultValue) const
{
    // Missing or unreadable text gives defaultValue, and "-1" reads as true.
    return StrToBoolDef(ReadString(name), defaultValue);
}

void TRegistry::WriteBool(const QString& name, bool value)
{
    WriteString(name, BoolToStr(value));
}

bool TRegistry::DeleteValue(const QString& name)
{
    if (!ValueExists(name))
        return false;
    FIni->DeleteKey(FCurrent, ValueKey(name));
    return true;
}

void TRegistry::GetKeyNames(TStringList& names) const
{
    names.Clear();
    TStringList sections;
    FIni->ReadSections(sections);
    const QString prefix = FCurrent.isEmpty() ? QString() : FCurrent + QLatin1Char('/');
    for (const QString& s : sections) {
        // With "A" open and sections "A/B", "A/B/C" and "A/D", the first part after the prefix
        // gives "B" once, then "D". With no key open the prefix is empty, and each top-level name
        // is listed.
        if (!s.startsWith(prefix, Qt::CaseInsensitive) || s.size() == prefix.size())
            continue;
        const QString child = s.mid(prefix.size()).section(QLatin1Char('/'), 0, 0);
        if (!child.isEmpty() && names.IndexOf(child) < 0)
            names.Add(child);
    }
}

void TRegistry::GetValueNames(TStringList& names) const
{
    names.Clear();
    if (FCurrent.isEmpty())
        return;
    FIni->ReadSection(FCurrent, names);
}

QString TRegistry::SubkeyNameOf(const QString& name)
{
    QString subkey = name;
    // SectionOf escapes both slashes of each "//", so "C:\db\x.mdb" stays one subkey.
    return subkey.replace(QLatin1Char('\\'), QStringLiteral("//"));
}

QString TRegistry::KeyOfSubkeyName(const QString& stored)
{
    // Unescaping comes first, so the "//" pairs show and can be turned back into "\".
    return UnescapeSlashes(stored).replace(QStringLiteral("//"), QStringLiteral("\\"));
}
