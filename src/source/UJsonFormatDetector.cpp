// SPDX-License-Identifier: MIT
#include "UJsonFormatDetector.h"

#include "UJsonTree.h"
#include "USourceFile.h"
#include "UTextCodec.h"
#include "UTextEncoding.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr int OneLineSampleLines = 5;
constexpr int MultiLineSampleLines = 100;
// The part of a file the layout is found from. Records of JSON lines are
// rarely longer; a document's first line often is, and is never read whole.
constexpr qint64 PrefixBytes = 16 << 20;
constexpr qint64 ChunkBytes = 64 << 10;

bool IsObjectEnd(const QString& line) { return line == u"}" || line == u"},"; }

// Blank lines are skipped like comments: a blank line among the first lines
// of a JSON-lines file must not turn it into a whole document.
bool IsSkippedLine(const QString& rightTrimmed) { return rightTrimmed.isEmpty() || IsCommentLine(rightTrimmed); }

// The lines of the start of a file (decompressed, decoded by its mark or a
// guess), with CR, LF and CR LF as line breaks, read a chunk at a time.
class TPrefixLines {
public:
    explicit TPrefixLines(const QString& fileName) : FFile(OpenSourceFile(fileName))
    {
        if (!FFile->isOpen()) {
            FEnd = true;
            return;
        }
        const QByteArray head = FFile->peek(4);
        QString encoding = EncodingFromBom(head);
        if (encoding.isEmpty())
            encoding = GuessEncodingNameOfHead(head);
        switch (TextUnitOf(encoding)) {
        case TTextUnit::Utf16LE: FDecoder = QStringDecoder(QStringConverter::Utf16LE); break;
        case TTextUnit::Utf16BE: FDecoder = QStringDecoder(QStringConverter::Utf16BE); break;
        case TTextUnit::Byte: FDecoder = QStringDecoder(QStringConverter::Utf8); break;
        }
    }

    // The next whole line; false at the end of the file, or where the
    // prefix ends inside a line (Cut then tells, and Rest holds its start).
    bool Next(QString& line)
    {
        for (;;) {
            // A long line is searched for its end once, not again from its
            // start after every chunk: a one-line document of 16 MiB took
            // seconds here.
            qsizetype end = std::max(FPos, FSearched);
            while (end < FText.size() && FText.at(end) != u'\n' && FText.at(end) != u'\r')
                ++end;
            FSearched = end;
            if (end < FText.size() && (FText.at(end) == u'\n' || end + 1 < FText.size() || FEnd)) {
                line = FText.mid(FPos, end - FPos);
                FPos = end + 1;
                if (FText.at(end) == u'\r' && FPos < FText.size() && FText.at(FPos) == u'\n')
                    ++FPos;
                return true;
            }
            if (FEnd) {
                if (FPos >= FText.size())
                    return false;
                line = FText.mid(FPos);
                FPos = FText.size();
                return true;
            }
            if (FRead >= PrefixBytes) {
                FCut = true;
                return false;
            }
            Fill();
        }
    }

    bool Cut() const { return FCut; }
    QStringView Rest() const { return QStringView(FText).sliced(FPos); }

private:
    void Fill()
    {
        FText.remove(0, FPos);
        FSearched -= FPos;
        FPos = 0;
        const QByteArray chunk = FFile->read(ChunkBytes);
        if (chunk.isEmpty()) {
            FEnd = true;
            return;
        }
        FRead += chunk.size();
        FText += FDecoder.decode(chunk);
    }

    std::unique_ptr<QIODevice> FFile;
    QStringDecoder FDecoder{QStringConverter::Utf8};
    QString FText;
    qsizetype FPos = 0;
    qsizetype FSearched = 0;  // no line break from FPos up to here
    qint64 FRead = 0;
    bool FEnd = false;
    bool FCut = false;
};

// What a line holds when it is one record: Object or Array (with at most a
// comma after it, as JSON lines written from an array's elements have).
TJsonValueKind RecordKindOfLine(const QString& line)
{
    try {
        TJsonRest rest;
        const auto value = TJsonValue::ParseString(line, TJsonDuplicates::DropDuplicates, &rest);
        if (!rest.Text.isEmpty() && TrimBlanks(rest.Text) != u",")
            return TJsonValueKind::Undefined;
        const TJsonValueKind kind = KindOf(value.get());
        return kind == TJsonValueKind::Object || kind == TJsonValueKind::Array ? kind : TJsonValueKind::Undefined;
    } catch (const std::exception&) {
        return TJsonValueKind::Undefined;
    }
}

bool IsOneObject(const QString& text)
{
    return RecordKindOfLine(text) == TJsonValueKind::Object;
}

}  // namespace

QString JsonFormatText(TJsonFormat format)
{
    switch (format) {
    case TJsonFormat::Lines: return QStringLiteral("lines");
    case TJsonFormat::Document: return QStringLiteral("document");
    case TJsonFormat::Auto: break;
    }
    return QString();
}

bool JsonFormatOfText(const QString& text, TJsonFormat& format)
{
    const QString t = text.trimmed();
    for (TJsonFormat f : {TJsonFormat::Lines, TJsonFormat::Document})
        if (t.compare(JsonFormatText(f), Qt::CaseInsensitive) == 0) {
            format = f;
            return true;
        }
    if (t.isEmpty() || t.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        format = TJsonFormat::Auto;
        return true;
    }
    return false;
}

bool IsCommentLine(const QString& line)
{
    return line.startsWith(u"#") || line.startsWith(u"//") || (line.startsWith(u"/*") && line.endsWith(u"*/"));
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

QString TrimBlanksRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= u' ')
        --end;
    return end == text.size() ? text : text.left(end);
}

bool TJsonFormatDetector::IsOneObjectPerLine(const QString& fileName)
{
    TPrefixLines lines(fileName);
    int records = 0;
    TJsonValueKind kind = TJsonValueKind::Undefined;
    QString line;
    while (records < OneLineSampleLines && lines.Next(line)) {
        const QString trimmed = TrimBlanks(line);
        if (IsSkippedLine(trimmed))
            continue;
        ++records;
        const TJsonValueKind lineKind = RecordKindOfLine(trimmed);
        // A first record alone on its line can start no document that goes
        // on. A later line that does not parse is that line's fault, told by
        // the reader when it gets there (a row window may end before it).
        if (lineKind == TJsonValueKind::Undefined) {
            if (records == 1)
                return false;
            continue;
        }
        if (kind != TJsonValueKind::Undefined && lineKind != kind)
            return false;
        kind = lineKind;
    }
    if (lines.Cut()) {
        // A line too long to be read here: a record of the same kind when it
        // begins like one. A document on one line has no record before it.
        const QStringView rest = lines.Rest().trimmed();
        if (records == 0 || rest.isEmpty())
            return false;
        if (rest.startsWith(kind == TJsonValueKind::Object ? u'{' : u'['))
            ++records;
    }
    // A single record is a document of one object; a file of none (blank,
    // or comments only) has no records either way.
    return records != 1;
}

bool TJsonFormatDetector::IsMultipleLineObjects(const QString& fileName)
{
    TPrefixLines lines(fileName);
    int examined = 0;
    QString first;  // the lines of the first object, which must parse as one
    QString line;
    while (examined < MultiLineSampleLines && lines.Next(line)) {
        const QString trimmed = TrimBlanksRight(line);
        if (IsSkippedLine(trimmed))
            continue;
        ++examined;
        if (examined == 1 && trimmed != u"{")
            return false;
        first += trimmed + u'\n';
        if (examined == 1 || !IsObjectEnd(trimmed))
            continue;
        // Look past comments and blank lines; these are not counted.
        QString next;
        while (lines.Next(next)) {
            const QString n = TrimBlanksRight(next);
            if (IsSkippedLine(n))
                continue;
            if (n == u"{")
                return IsOneObject(first);
            first += n + u'\n';
            break;
        }
    }
    return false;
}

QString TJsonFormatDetector::NonJsonKind(const QString& fileName)
{
    TPrefixLines lines(fileName);
    QStringList head;
    QString line;
    while (head.size() < 2 && lines.Next(line)) {
        QString trimmed = TrimBlanks(line);
        if (trimmed.startsWith(QChar(0xFEFF)))
            trimmed = TrimBlanks(trimmed.mid(1));
        if (!trimmed.isEmpty())
            head << trimmed;
    }
    if (head.isEmpty())
        return QString();
    const QString& top = head.first();
    if (top.startsWith(u'<')) {
        static const QRegularExpression html(QStringLiteral("^<(!doctype\\s+html|html|head|body|meta|title)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
        if (html.match(top).hasMatch() || head.join(u' ').contains(QLatin1String("<html"), Qt::CaseInsensitive))
            return QStringLiteral("HTML");
        return QStringLiteral("XML");
    }
    if (top.startsWith(u'{') || top.startsWith(u'['))
        return QString();
    // Two lines of fields with one delimiter, as many on the second as on the first.
    for (const QChar delimiter : {u',', u';', u'\t', u'|'}) {
        const qsizetype fields = top.count(delimiter);
        if (fields > 0 && head.size() == 2 && head.at(1).count(delimiter) == fields)
            return QStringLiteral("CSV");
    }
    return QString();
}
