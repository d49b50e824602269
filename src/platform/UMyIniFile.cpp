// SPDX-License-Identifier: MIT
#include "UMyIniFile.h"

#include "UException.h"
#include "UTextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TIniFile::TIniFile(QString fileName) : FFileName(std::move(fileName)) {}

// Saves a batch that was still pending when the object goes away.
TIniFile::~TIniFile()
{
    // A destructor must not throw; an unsaved batch is lost only when the disk refuses it.
    if (FDirty) {
        try {
            UpdateFile();
        } catch (...) {
        }
    }
}

// Any trimmed line starting with "[" counts; the name ends at the first "]", or runs to the end
// without one, e.g. "[ Main ] x" and "[Main" both give "Main".
bool TIniFile::IsSectionLine(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    if (name) {
        const int close = t.indexOf(QLatin1Char(']'));
        *name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    }
    return true;
}

bool TIniFile::SplitKeyLine(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    // Blank lines and ";" comments are never keys.
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
        return false;
    const int eq = t.indexOf(QLatin1Char('='));
    // Rejects lines without "=" and lines whose "=" comes first, which would have an empty key.
    if (eq <= 0)
        return false;
    if (key)
        *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

void TIniFile::Reload() const
{
    // Another writer (another object, another process) may have changed the file.
    const QFileInfo info(FFileName);
    const bool exists = info.exists();
    const QDateTime stamp = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    // The cached lines stay while unsaved changes exist, so a re-read never drops them, and while
    // the file's time and size match the last load or save.
    if (FLoaded && (FDirty || (stamp == FLoadedStamp && size == FLoadedSize)))
        return;
    FLines.clear();
    FEncoding = QStringLiteral("Ansi");
    FLineBreak = QStringLiteral("\r\n");
    // A missing or unreadable file is read as no lines, in Ansi with CR LF breaks.
    if (exists) {
        QFile f(FFileName);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = f.readAll();
            const QString enc = EncodingFromBom(bytes);
            if (!enc.isEmpty())
                FEncoding = enc;
            const QString text = DecodeText(bytes, FEncoding);
            // Only the first LF decides the line break: "a\nb\r\n" is written back with LF; a file
            // starting with LF keeps CR LF.
            const int firstLf = text.indexOf(QLatin1Char('\n'));
            if (firstLf > 0 && text[firstLf - 1] != QLatin1Char('\r'))
                FLineBreak = QStringLiteral("\n");
            TStringList lines;
            lines.SetText(text);
            FLines = lines.List();
        }
    }
    // Stored for a missing file too (an invalid time and size -1), so a file that appears later
    // counts as changed.
    FLoadedStamp = stamp;
    FLoadedSize = size;
    FLoaded = true;
}

int TIniFile::FindSection(const QString& section) const
{
    QString name;
    // With duplicate section names only the first is ever read or written.
    for (int i = 0; i < FLines.size(); ++i)
        if (IsSectionLine(FLines[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int TIniFile::SectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < FLines.size() && !IsSectionLine(FLines[i]))
        ++i;
    // The index of the next section line, or the line count when the section is last.
    return i;
}

int TIniFile::FindKey(int sectionLine, const QString& ident) const
{
    const int end = SectionEnd(sectionLine);
    QString key;
    // With a key repeated in a section, the first one wins.
    for (int i = sectionLine + 1; i < end; ++i)
        if (SplitKeyLine(FLines[i], &key, nullptr) && key.compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TIniFile::ReadValue(const QString& section, const QString& ident, const QString& defaultValue, int limit) const
{
    Reload();
    const int s = FindSection(section);
    if (s < 0)
        return defaultValue;
    const int k = FindKey(s, ident);
    if (k < 0)
        return defaultValue;
    QString value;
    SplitKeyLine(FLines[k], nullptr, &value);
    if (value.size() >= 2) {
        const QChar first = value.front();
        // Quotes are dropped only when both ends hold the same quote character: 'abc' gives abc,
        // while "abc' stays as it is.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    // The limit applies after the quotes are dropped.
    if (value.size() > limit)
        value.truncate(limit);
    return value;
}

QString TIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    return ReadValue(section, ident, defaultValue, OrdinaryValueLimit);
}

QString TMyIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    // ReadString is virtual, so ReadInteger, ReadBool and HasValueInAnySection also read with this
    // longer limit on a TMyIniFile.
    return ReadValue(section, ident, defaultValue, LongValueLimit);
}

void TIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    Reload();
    // Written without spaces around "="; an existing key keeps its own spelling and letter case.
    const QString line = ident + QLatin1Char('=') + value;
    int s = FindSection(section);
    if (s < 0) {
        // A new section goes at the very end of the file, with no blank line before it.
        FLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        FLines.append(line);
    } else {
        const int k = FindKey(s, ident);
        if (k >= 0) {
            QString oldKey;
            SplitKeyLine(FLines[k], &oldKey, nullptr);
            FLines[k] = oldKey + QLatin1Char('=') + value;
        } else {
            // After the last non-blank line of the section, so a blank separator stays below it.
            int at = SectionEnd(s);
            // Example: section at 3, key at 4, blank at 5, next section at 6: SectionEnd gives 6,
            // the loop stops at 5, and the new key goes at 5, above the blank.
            while (at - 1 > s && FLines[at - 1].trimmed().isEmpty())
                --at;
            FLines.insert(at, line);
        }
    }
    Changed();
}

int TIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    bool ok = false;
    int value = 0;
    // "0x1F" gives 31; an empty or unparsable text gives the default.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toInt(&ok, 16);
    else
        value = text.toInt(&ok);
    return ok ? value : defaultValue;
}

void TIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

bool TIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return StrToBoolDef(ReadString(section, ident, QString()), defaultValue);
}

void TIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TIniFile::SectionExists(const QString& section) const
{
    Reload();
    return FindSection(section) >= 0;
}

bool TIniFile::HasValueInAnySection(const QString& ident) const
{
    TStringList sections;
    ReadSections(sections);
    // Each name is read through ReadString, so only the first section of a name and the class's
    // length limit count.
    for (const QString& section : sections)
        if (!ReadString(section, ident, QString()).isEmpty())
            return true;
    return false;
}

bool TIniFile::ValueExists(const QString& section, const QString& ident) const
{
    Reload();
    const int s = FindSection(section);
    return s >= 0 && FindKey(s, ident) >= 0;
}

void TIniFile::ReadSection(const QString& section, TStringList& idents) const
{
    idents.Clear();
    Reload();
    const int s = FindSection(section);
    if (s < 0)
        return;
    const int end = SectionEnd(s);
    QString key;
    for (int i = s + 1; i < end; ++i)
        if (SplitKeyLine(FLines[i], &key, nullptr))
            idents.Add(key);
}

void TIniFile::ReadSections(TStringList& sections) const
{
    sections.Clear();
    Reload();
    QString name;
    // A name already in the list is not added again.
    for (const QString& line : FLines)
        if (IsSectionLine(line, &name) && sections.IndexOf(name) < 0)
            sections.Add(name);
}

void TIniFile::ReadSectionValues(const QString& section, TStringList& values) const
{
    values.Clear();
    TStringList idents;
    ReadSection(section, idents);
    // Reads at the long limit whichever class this is; a repeated key shows the first key's value
    // each time.
    for (const QString& ident : idents)
        values.Add(ident + QLatin1Char('=') + ReadValue(section, ident, QString(), LongValueLimit));
}

void TIniFile::AddSection(const QString& section)
{
    Reload();
    if (FindSection(section) >= 0)
        return;
    FLines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    Changed();
}

void TIniFile::EraseSection(const QString& section)
{
    Reload();
    const int s = FindSection(section);
    if (s < 0)
        return;
    // Removes the section line and everything up to the next section, its comments and blank lines
    // included.
    FLines.erase(FLines.begin() + s, FLines.begin() + SectionEnd(s));
    Changed();
}

void TIniFile::DeleteKey(const QString& section, const QString& ident)
{
    Reload();
    const int s = FindSection(section);
    if (s < 0)
        return;
    const int k = FindKey(s, ident);
    if (k < 0)
        return;
    // Removes only the first matching key of the first matching section.
    FLines.removeAt(k);
    Changed();
}

void TIniFile::BeginUpdate()
{
    ++FUpdateCount;
}

void TIniFile::EndUpdate()
{
    // An EndUpdate without a BeginUpdate is ignored; nested batches save once, at the outermost
    // end.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FDirty)
        UpdateFile();
}

void TIniFile::Changed()
{
    // Set before the write, so a failed write leaves the batch dirty and the destructor tries it
    // again.
    FDirty = true;
    if (FUpdateCount == 0)
        UpdateFile();
}

void TIniFile::UpdateFile()
{
    if (!FDirty)
        return;
    QString text;
    // Every line gets a break, the last included, so the file ends with one.
    for (const QString& line : FLines) {
        text += line;
        text += FLineBreak;
    }
    // Written whole to a temporary file and then renamed over the original, so a
    // crash or a full disk leaves the old file or the new one, never a torn one.
    constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    bool ok = true;
    if (FPrivate) {
        // The temporary file takes the permissions of the file it replaces,
        // from its creation on: made owner-only first, so that the secret is
        // never readable by others, not even for a moment.
        QFile target(FFileName);
        // A new file is created owner-only; NewOnly fails when the file appeared in between, and
        // the write is then refused.
        ok = target.exists() ? target.setPermissions(OwnerOnly)
                             : target.open(QIODevice::NewOnly | QIODevice::WriteOnly, OwnerOnly);
        target.close();
    }
    QSaveFile f(FFileName);
    ok = ok && f.open(QIODevice::WriteOnly);
    // Applied to the temporary file before any byte reaches it.
    if (ok && FPrivate)
        ok = f.setPermissions(OwnerOnly);
    ok = ok && f.write(EncodeText(text, FEncoding, true)) >= 0 && f.commit();
    // Any failed step raises, and the lines stay dirty in memory.
    if (!ok)
        throw EInOutError(QStringLiteral("Unable to write to %1").arg(FFileName));
    FDirty = false;
    // The file's new time and size are recorded, so the next Reload does not re-read what was just
    // written.
    const QFileInfo info(FFileName);
    FLoadedStamp = info.lastModified();
    FLoadedSize = info.size();
}
