// SPDX-License-Identifier: MIT
#include "UJsonObjectReader.h"

#include "UJsonFormatDetector.h"
#include "UJsonStreamedArray.h"
#include "UJsonWriter.h"
#include "ULog.h"
#include "USourceFile.h"
#include "UTextCodec.h"
#include "UTextEncoding.h"
#include "UTextFileUtil.h"
#include "UUtf8Text.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <cstring>
#include <utility>

namespace {

const QString CrLf = QStringLiteral("\r\n");

void OpenBlockReader(TBlockTextReader& reader, const QString& fileName)
{
    reader.OpenTextFile(fileName);
    reader.SetEncodingName(Encodings::AutoDetect);
    reader.SetStartPosition(0);
}

bool IsObjectEnd(const QString& line) { return line == u"}" || line == u"},"; }

// Object counts of line-oriented files, per path and file stamp, so that an
// unchanged file is scanned once per process. A window counts on a thread of
// its own (TJsonRecordCounter) what its reader asks for later: the entries
// are guarded, the count itself runs outside the lock.
class TJsonObjectCountCache {
public:
    static TJsonObjectCountCache& Instance()
    {
        static TJsonObjectCountCache cache;
        return cache;
    }

    // The count, counted now when no entry of the unchanged file is there; a
    // count that answers -1 (stopped) is not kept.
    template <class Count>
    int Get(const QString& kind, const QString& fileName, Count count)
    {
        const QString key = kind + u'|' + fileName;
        const QString stamp = FileStampText(fileName);
        if (const int known = Find(key, stamp); known >= 0)
            return known;
        const int n = count();
        if (n >= 0) {
            const QMutexLocker lock(&FLock);
            FEntries.insert(key, {stamp, n});
        }
        return n;
    }

    int Find(const QString& key, const QString& stamp) const
    {
        const QMutexLocker lock(&FLock);
        auto it = FEntries.find(key);
        return it != FEntries.end() && it->Stamp == stamp ? it->Count : -1;
    }

private:
    struct TEntry {
        QString Stamp;
        int Count;
    };
    mutable QMutex FLock;
    QHash<QString, TEntry> FEntries;
};

const QString LinesKind = QStringLiteral("lines");

// Records of a JSON-lines file: its lines that are not blank, without the "#"
// lines before the first record. A raw scan in the file's code units, with CR,
// LF and CR LF as line breaks and every unit up to the space as blank, which
// is what the block reader and the trim make of the same bytes. progress
// hears the bytes read after each block; its false stops the count (-1).
int CountJsonLineRecords(const QString& fileName, const TCountProgress& progress)
{
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (!file->isOpen())
        return 0;
    const QByteArray bom = ReadBom(fileName);
    const TTextUnit unit = TextUnitOf(EncodingNameOfBom(bom));
    const int width = unit == TTextUnit::Byte ? 1 : 2;
    file->seek(bom.size());

    int records = 0;
    bool lineHasContent = false;
    bool lineIsComment = false;
    bool leading = true;  // no record yet: "#" lines are comments
    auto endLine = [&]() {
        if (lineHasContent && !(leading && lineIsComment)) {
            ++records;
            leading = false;
        }
        lineHasContent = lineIsComment = false;
    };
    // Blocks of 4 MiB: a stop waits for one block's read at most, from a cold disk too.
    constexpr qint64 ChunkSize = 4 << 20;
    QByteArray chunk(ChunkSize + 1, Qt::Uninitialized);
    qsizetype carried = 0;  // an odd byte of a 16-bit unit cut by the chunk
    qint64 read = bom.size();
    for (;;) {
        const qint64 got = file->read(chunk.data() + carried, ChunkSize);
        if (got <= 0)
            break;
        read += got;
        const qsizetype filled = carried + qsizetype(got);
        const qsizetype usable = filled - filled % width;
        const auto* p = reinterpret_cast<const unsigned char*>(chunk.constData());
        qsizetype i = 0;
        while (i < usable) {
            if (unit == TTextUnit::Byte && lineHasContent) {
                // The rest of a record line matters only for where it ends.
                const void* lf = std::memchr(p + i, '\n', size_t(usable - i));
                const qsizetype limit = lf ? static_cast<const unsigned char*>(lf) - p : usable;
                const void* cr = std::memchr(p + i, '\r', size_t(limit - i));
                i = cr ? static_cast<const unsigned char*>(cr) - p : limit;
                if (i == usable)
                    break;
            }
            unsigned c = p[i];
            if (unit == TTextUnit::Utf16LE)
                c |= unsigned(p[i + 1]) << 8;
            else if (unit == TTextUnit::Utf16BE)
                c = (c << 8) | p[i + 1];
            if (c == '\n' || c == '\r') {
                endLine();
            } else if (c > ' ' && !lineHasContent) {
                lineHasContent = true;
                lineIsComment = c == '#';
            }
            i += width;
        }
        carried = filled - usable;
        if (carried)
            chunk[0] = chunk[usable];
        if (progress && !progress(read))
            return -1;
    }
    endLine();
    return records;
}

int CountMultipleLineObjects(const QString& fileName)
{
    TBlockTextReader reader;
    OpenBlockReader(reader, fileName);
    int count = 0;
    bool carried = false;
    while (carried || reader.HasMoreLines()) {
        TMultipleLineJsonObjectReader::ReadObjectLines(reader, carried, nullptr);
        ++count;
    }
    return count;
}

}  // namespace

// ---------------------------------------------------------------- base

void TJsonObjectReader::Rewind()
{
    FObjectIndex = 0;
    FObjectText.clear();
    FObjectBytes = QByteArrayView();
    FTextPending = false;
}

const QString& TJsonObjectReader::ObjectText() const
{
    if (FTextPending) {
        // A mark at the start of a line is a character of the record, as when
        // the block is decoded; fromUtf8 would drop it.
        FObjectText = Utf8ToString(FObjectBytes.data(), FObjectBytes.size());
        FTextPending = false;
    }
    return FObjectText;
}

std::unique_ptr<TJsonValue> TJsonObjectReader::ParseObjectText() const
{
    TJsonRest rest;
    auto value = TJsonValue::ParseString(TrimBlanks(ObjectText()), TJsonDuplicates::DropDuplicates, &rest);
    if (!rest.Text.isEmpty() && TrimBlanks(rest.Text) != u",")
        throw EJsonParseError(QStringLiteral("Unexpected text \"%1\" after the record, at %2").arg(rest.Text, rest.Position));
    return value;
}

void TJsonObjectReader::GotoObject(int n)
{
    // Already there (a row window's first row, found before the run goes
    // there): reading the file again up to it would give the same object.
    if (n >= 0 && n == FObjectIndex - 1 && CanPosition())
        return;
    Rewind();
    for (int i = 0; i <= n; ++i)
        ReadNextObject();
}

std::unique_ptr<TJsonObjectReader> TJsonObjectReader::CreateForFile(const QString& fileName, TJsonFormat format)
{
    CheckIsTextFile(fileName);
    if (format == TJsonFormat::Lines
        || (format == TJsonFormat::Auto && TJsonFormatDetector::IsOneObjectPerLine(fileName)))
        return std::make_unique<TOneLineJsonObjectReader>(fileName);
    if (format == TJsonFormat::Auto && TJsonFormatDetector::IsMultipleLineObjects(fileName))
        return std::make_unique<TMultipleLineJsonObjectReader>(fileName);
    return std::make_unique<TWholeJsonObjectReader>(fileName);
}

int JsonLineRecordCount(const QString& fileName, const TCountProgress& progress)
{
    return TJsonObjectCountCache::Instance().Get(LinesKind, fileName,
                                                 [&] { return CountJsonLineRecords(fileName, progress); });
}

int KnownJsonLineRecordCount(const QString& fileName)
{
    return TJsonObjectCountCache::Instance().Find(LinesKind + u'|' + fileName, FileStampText(fileName));
}

// ---------------------------------------------------------------- one object per line

TOneLineJsonObjectReader::TOneLineJsonObjectReader(const QString& fileName) : TJsonObjectReader(fileName)
{
    OpenBlockReader(FReader, fileName);
    ReadNextObject();
    FFirstValue = ParseObjectText();
    if (KindOf(FFirstValue.get()) != TJsonValueKind::Array)
        return;
    FArrayRecords = true;
    const TJsonValue* first = FFirstValue.get();
    FHeaderLine = first->ElementCount() > 0;
    for (int i = 0, n = first->ElementCount(); i < n && FHeaderLine; ++i)
        FHeaderLine = KindOf(first->GetElement(i)) == TJsonValueKind::String;
    if (FHeaderLine) {
        // Names as a member may carry them: an empty or repeated one is the
        // position's value_N, so that no value takes another's place.
        QSet<QString> taken;
        for (int i = 0, n = first->ElementCount(); i < n; ++i) {
            QString name = first->GetElement(i)->AsText();
            if (name.isEmpty() || taken.contains(name))
                name = QStringLiteral("value_%1").arg(i + 1);
            taken.insert(name);
            FArrayNames << name;
        }
    }
    Rewind();
    ReadNextObject();
    FFirstValue = ParseObjectText();
}

QString TOneLineJsonObjectReader::ArrayMemberName(int index) const
{
    return index < FArrayNames.size() ? FArrayNames.at(index) : QStringLiteral("value_%1").arg(index + 1);
}

void TOneLineJsonObjectReader::ArrayRecordToObject()
{
    // A line that is no array (or no JSON) stays as it is: the run reports
    // it with its line number.
    std::unique_ptr<TJsonValue> record;
    try {
        TJsonRest rest;
        record = TJsonValue::ParseString(TrimBlanks(ObjectText()), TJsonDuplicates::DropDuplicates, &rest);
        if (!rest.Text.isEmpty() && TrimBlanks(rest.Text) != u",")
            return;
    } catch (const std::exception&) {
        return;
    }
    if (KindOf(record.get()) != TJsonValueKind::Array)
        return;
    TJsonWriter writer;
    writer.BeginObject();
    for (int i = 0, n = record->ElementCount(); i < n; ++i) {
        if (i > 0)
            writer.Separator();
        writer.MemberName(ArrayMemberName(i));
        record->GetElement(i)->Write(writer);
    }
    writer.EndObject();
    FObjectText = writer.TakeText();
    FObjectBytes = QByteArrayView();
    FTextPending = false;
}

void TOneLineJsonObjectReader::CountObjects()
{
    ObjectCount();
    Rewind();
}

int TOneLineJsonObjectReader::ObjectCount() const
{
    if (!FCountKnown) {
        FCount = JsonLineRecordCount(FFileName);
        if (FHeaderLine)
            FCount = std::max(FCount - 1, 0);
        FCountKnown = true;
    }
    return FCount;
}

bool TOneLineJsonObjectReader::HasMoreObjects()
{
    return FCountKnown ? FObjectIndex < FCount : ReadAhead();
}

void TOneLineJsonObjectReader::Rewind()
{
    TJsonObjectReader::Rewind();
    FReader.ResetReading();
    FHasAhead = false;
    FAhead.clear();
    FObjectLine = 0;
    // The line of names is no record.
    if (FHeaderLine && ReadAhead())
        FHasAhead = false;
}

bool TOneLineJsonObjectReader::ReadAhead()
{
    if (FHasAhead)
        return true;
    // A blank line is no record; "#" lines are comments before the first one.
    if (FReader.IsUtf8()) {
        // Blanks are the bytes up to the space, as TrimBlanks takes them.
        while (FReader.HasMoreLines()) {
            FReader.ReadLineBytes();
            QByteArrayView line = FReader.CurrentLineBytes();
            while (!line.isEmpty() && uchar(line.front()) <= ' ')
                line = line.sliced(1);
            while (!line.isEmpty() && uchar(line.back()) <= ' ')
                line.chop(1);
            if (line.isEmpty() || (FObjectIndex == 0 && line.front() == '#'))
                continue;
            // A copy: reading ahead must leave the current record's bytes as they are.
            FAheadBytes.resize(line.size());
            std::memcpy(FAheadBytes.data(), line.data(), size_t(line.size()));
            FAheadLine = FReader.LineNumber();
            FHasAhead = true;
            return true;
        }
    } else {
        while (FReader.HasMoreLines()) {
            FReader.ReadLine();
            QString line = TrimBlanks(FReader.CurrentLine());
            if (line.isEmpty() || (FObjectIndex == 0 && line.startsWith(u'#')))
                continue;
            FAhead = std::move(line);
            FAheadLine = FReader.LineNumber();
            FHasAhead = true;
            return true;
        }
    }
    if (!FCountKnown) {
        FCount = FObjectIndex;
        FCountKnown = true;
    }
    return false;
}

void TOneLineJsonObjectReader::ReadNextObject()
{
    FObjectText.clear();
    FObjectBytes = QByteArrayView();
    FTextPending = false;
    if (ReadAhead()) {
        if (FReader.IsUtf8()) {
            // The two buffers take turns, so that steady reading allocates nothing.
            std::swap(FObjectOwned, FAheadBytes);
            FObjectBytes = FObjectOwned;
            FTextPending = true;
        } else {
            FObjectText = std::move(FAhead);
        }
        FHasAhead = false;
        FObjectLine = FAheadLine;
        if (FArrayRecords)
            ArrayRecordToObject();
    } else {
        FObjectLine = FReader.LineNumber();
    }
    ++FObjectIndex;
}

// ---------------------------------------------------------------- multi-line objects

TMultipleLineJsonObjectReader::TMultipleLineJsonObjectReader(const QString& fileName) : TJsonObjectReader(fileName)
{
    OpenBlockReader(FReader, fileName);
    CountObjects();
    ReadNextObject();
    FFirstValue = ParseObjectText();
}

int TMultipleLineJsonObjectReader::ReadObjectLines(TBlockTextReader& reader, bool& carried, QString* text)
{
    int lines = 0;
    if (carried) {
        if (text)
            *text += QStringLiteral("{\r\n");
        lines = 1;
        carried = false;
    }
    while (reader.HasMoreLines()) {
        reader.ReadLine();
        const QString line = TrimBlanksRight(reader.CurrentLine());
        if (text)
            *text += line + CrLf;
        ++lines;
        if (!IsObjectEnd(line))
            continue;
        // Comments and blank lines between objects belong to no object.
        bool ended = false;
        while (reader.HasMoreLines()) {
            reader.ReadLine();
            const QString next = TrimBlanksRight(reader.CurrentLine());
            if (next.isEmpty() || IsCommentLine(next))
                continue;
            if (next == u"{") {
                carried = true;
                ended = true;
            } else {
                if (text)
                    *text += next + CrLf;
                ++lines;
            }
            break;
        }
        if (ended)
            break;
    }
    return lines;
}

void TMultipleLineJsonObjectReader::ReadNextObject()
{
    FObjectText.clear();
    FObjectLines = ReadObjectLines(FReader, FCarried, &FObjectText);
    ++FObjectIndex;
}

void TMultipleLineJsonObjectReader::CountObjects()
{
    // Every object is counted: estimating from the first object's lines would
    // drop objects when later ones are shorter and invent empty ones when longer.
    FObjectCount = TJsonObjectCountCache::Instance().Get(QStringLiteral("objects"), FFileName,
                                                         [&] { return CountMultipleLineObjects(FFileName); });
    Rewind();
}

void TMultipleLineJsonObjectReader::Rewind()
{
    TJsonObjectReader::Rewind();
    FReader.ResetReading();
    FCarried = false;
    FObjectLines = 0;
}

// ---------------------------------------------------------------- whole document

namespace {

bool IsOneLineValue(const QString& line)
{
    try {
        TJsonRest rest;
        TJsonValue::ParseString(line, TJsonDuplicates::DropDuplicates, &rest);
        return rest.Text.isEmpty();
    } catch (const std::exception&) {
        return false;
    }
}

// Where a text of one record per line stops being one: ", at line N, col C: "
// and the parser's reason, for the first line that is no JSON value alone;
// "" when every line is one, or when the first record spans lines.
QString FirstLineThatIsNoRecord(const QString& text)
{
    static const QRegularExpression column(QStringLiteral(", at line 1, col (\\d+)$"));
    const QStringList lines = text.split(u'\n');
    bool first = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().isEmpty())
            continue;
        if (std::exchange(first, false)) {
            try {
                TJsonValue::ParseString(lines[i]);
            } catch (const std::exception&) {
                return QString();
            }
        }
        QString reason;
        try {
            TJsonRest rest;
            TJsonValue::ParseString(lines[i], TJsonDuplicates::DropDuplicates, &rest);
            if (rest.Text.isEmpty())
                continue;
            reason = QStringLiteral("unexpected text \"%1\", at %2").arg(rest.Text, rest.Position);
        } catch (const std::exception& e) {
            reason = ExceptionMessage(e);
        }
        const QRegularExpressionMatch at = column.match(reason);
        reason.remove(column);
        return QStringLiteral(", at line %1, col %2: %3")
            .arg(QString::number(i + 1), at.hasMatch() ? at.captured(1) : QStringLiteral("1"), reason);
    }
    return QString();
}

}  // namespace

TWholeJsonObjectReader::TWholeJsonObjectReader(const QString& fileName) : TJsonObjectReader(fileName)
{
    try {
        Load();
    } catch (const std::exception&) {
        // A parser's complaint about some character of a CSV or HTML file
        // tells nothing; what the file is does.
        const QString kind = TJsonFormatDetector::NonJsonKind(fileName);
        if (!kind.isEmpty())
            throw EJsonException(QStringLiteral("File \"%1\" is not JSON: it starts like %2.").arg(fileName, kind));
        throw;
    }
}

void TWholeJsonObjectReader::Load()
{
    const QString fileName = FFileName;
    // The records of a strict document are read an element at a time: its
    // whole tree would take several times the file's size.
    qint64 tooDeepAt = -1;
    if ((FFirstValue = OpenStreamedDocument(fileName, &tooDeepAt))) {
        CountObjects();
        return;
    }
    // Nesting the parser refuses (a file of brackets) is refused from the
    // text up to that bracket, with the parser's message, not after reading
    // all of a file that may be a decompression bomb.
    if (tooDeepAt >= 0) {
        const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
        TJsonValue::ParseString(DecodeText(file->read(tooDeepAt + 1), Encodings::AutoDetect));
    }
    bool parsed = false;
    TJsonRest rest;
    try {
        FFirstValue = TJsonValue::ParseFile(fileName, &rest);
        parsed = true;
    } catch (const std::exception& e) {
        TLog::Global().Debug(QStringLiteral("ParseFile Exception: ") + ExceptionMessage(e));
    }
    if (!parsed) {
        // The lenient road for wrapped texts ("data([...]);", "var x = {...}"),
        // whose wrappers leave text behind the value.
        FFirstValue = TJsonValue::ParseString(CleanJsonText(fileName), TJsonDuplicates::DropDuplicates);
    } else if (FFirstValue && !rest.Text.isEmpty()) {
        // A two-line object whose text goes on past its closing brace is most
        // likely two records, the second one cut; so is a series of one-line
        // records (blank lines between them) with something else after one.
        // Arrays are not affected.
        const QString text = TrimBlanks(LoadTextFile(fileName));
        if (text.startsWith(u'{') && !text.endsWith(u'}')
            && (FFirstValue->LineCount() == 1 || IsOneLineValue(text.section(u'\n', 0, 0))))
            throw EJsonException(QStringLiteral("File \"%1\" maybe not a valid JSON file%2.")
                                     .arg(fileName, FirstLineThatIsNoRecord(LoadTextFile(fileName))));
    }
    // More records after a plain document would be lost without a word.
    if (!rest.Text.isEmpty())
        throw EJsonParseError(QStringLiteral("Unexpected text \"%1\" after the JSON value of file \"%2\", at %3")
                                  .arg(rest.Text, fileName, rest.Position));
    CountObjects();
}

// ---------------------------------------------------------------- helpers

QString CleanJsonText(const QString& fileName)
{
    QString text = TrimBlanks(LoadTextFile(fileName));
    if (text.isEmpty())
        return text;
    if (text.startsWith(u'{')) {
        QString inner = TrimBlanks(text.mid(1));
        if (inner.startsWith(u'[')) {
            if (inner.endsWith(u'}'))
                inner.chop(1);
            return inner;
        }
        return text;
    }
    if (text.startsWith(u"data(")) {
        QString inner = text.mid(5);
        if (inner.endsWith(u')'))
            inner.chop(1);
        return inner;
    }
    if (text.startsWith(u'#')) {
        while (text.startsWith(u'#')) {
            const qsizetype lf = text.indexOf(u'\n');
            text = lf < 0 ? QString() : TrimBlanks(text.mid(lf + 1));
        }
        return text;
    }
    if (text.startsWith(u'['))
        return text;
    const qsizetype brace = text.indexOf(u'{');
    return QStringLiteral("{") + (brace < 0 ? QString() : text.mid(brace + 1));
}

QString FileStampText(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QString();
    return info.lastModified().toUTC().toString(Qt::ISODateWithMs) + u'|' + QString::number(info.size());
}
