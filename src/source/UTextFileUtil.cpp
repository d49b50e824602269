// SPDX-License-Identifier: MIT
#include "UTextFileUtil.h"

#include "UBlockTextReader.h"
#include "UException.h"
#include "USourceFile.h"
#include "UTextCodec.h"
#include "UTextEncoding.h"
#include "UUserLocale.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

// Also the cap on what ReadLastLines reads. A plain file is read from max(size − 1 MiB, 0), so a 3
// MiB file is read from its 2 MiB mark. A compressed one keeps a sliding window of this size.
constexpr qint64 LastLinesBytes = 1048576;
constexpr int PreviewChars = 100000;
constexpr int PreviewHeadLines = 80;
constexpr int PreviewTailLines = 20;
constexpr int PreviewLines = 100;

// Set between the head and the tail of a preview, or after a cut text. It begins with CR LF
// because JoinLines has already ended the last line.
const QString Ellipsis = QStringLiteral("\r\n\r\n...\r\n\r\n\r\n");

QString JoinLines(const QStringList& lines)
{
    // Every line, the last one included, gets CR LF, so {"a","b"} gives "a\r\nb\r\n", and an empty
    // list gives an empty text.
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

// Decodes bytes by their byte-order mark (the system code page without one)
// and ends every line with CR LF.
QString TextByBom(const QByteArray& bytes)
{
    QString encoding = EncodingFromBom(bytes);
    if (encoding.isEmpty())
        encoding = Encodings::Ansi;
    // The mark's bytes are cut off before decoding, because DecoderOf would keep them as U+FEFF at
    // the start of the first line.
    const qsizetype markSize = BomOf(encoding).size();
    return JoinLines(SplitTextLines(DecodeBytes(QByteArrayView(bytes).sliced(markSize), encoding)));
}

}  // namespace

QString ReadFirstLine(const QString& fileName)
{
    TBlockTextReader reader;
    reader.OpenTextFile(fileName);
    reader.SetEncodingName(Encodings::AutoDetect);
    reader.SetStartPosition(0);
    if (!reader.HasMoreLines())
        return QString();
    reader.ReadLine();
    return reader.CurrentLine();
}

QStringList ReadFirstLines(const QString& fileName, int count, const QString& encodingName)
{
    QStringList lines;
    TBlockTextReader reader;
    reader.OpenTextFile(fileName);
    reader.SetEncodingName(encodingName);
    reader.SetStartPosition(0);
    while (lines.size() < count && reader.HasMoreLines()) {
        reader.ReadLine();
        lines.append(TrimRight(reader.CurrentLine()));
    }
    return lines;
}

QStringList ReadLastLines(const QString& fileName, int count)
{
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (!file->isOpen())
        return QStringList();
    QByteArray bytes;
    if (CompressionOf(*file).isEmpty()) {
        file->seek(std::max<qint64>(file->size() - LastLinesBytes, 0));
        bytes = file->read(LastLinesBytes);
    } else {
        // A compressed file has no end to seek to: its text goes by, and the last MiB stays.
        QByteArray block(LastLinesBytes, Qt::Uninitialized);
        // The window is trimmed after each append, so at most 2 MiB is held at once. It ends
        // holding the stream's last 1 MiB, or all of a shorter stream.
        for (qint64 got; (got = file->read(block.data(), LastLinesBytes)) > 0;) {
            bytes.append(block.constData(), got);
            if (bytes.size() > LastLinesBytes)
                bytes.remove(0, bytes.size() - LastLinesBytes);
        }
    }
    // Bytes from the first zero onwards are dropped before decoding, so zero padding at the end
    // yields no lines.
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    const QStringList lines = SplitTextLines(QString::fromLocal8Bit(bytes));
    // A count of 20 over 30 lines gives mid(10), the last 20. A negative count gives mid(size),
    // which is empty.
    return count >= lines.size() ? lines : lines.mid(lines.size() - std::max(count, 0));
}

QString FilePreviewText(const QString& fileName, int lineCount)
{
    // A compressed file's size on disk says little about its text's.
    const qint64 size =
        CompressionOfFile(fileName).isEmpty() ? QFileInfo(fileName).size() : std::numeric_limits<qint64>::max();
    // A compressed file counts as larger than any limit, so a short line count always takes this
    // path for it.
    if (lineCount <= 2 && size > PreviewChars) {
        // A character takes at most 3 bytes in UTF-8 and 2 in UTF-16, so this
        // head holds the first 100,000 characters; the file may be a single
        // line of gigabytes, which must not be loaded whole.
        const QByteArray head = ReadFileHead(fileName, 4 * qint64(PreviewChars) + 4);
        return TextByBom(head).left(PreviewChars) + Ellipsis;
    }
    const QString encoding = DetectEncodingName(fileName);
    // Over 100 lines: the first 80, the ellipsis, then the last 20. Otherwise all lines fit in one
    // read of up to 100.
    if (lineCount > PreviewLines) {
        return JoinLines(ReadFirstLines(fileName, PreviewHeadLines, encoding)) + Ellipsis
               + JoinLines(ReadLastLines(fileName, PreviewTailLines));
    }
    return JoinLines(ReadFirstLines(fileName, PreviewLines, encoding));
}

QString FilePreviewText(const QString& fileName)
{
    // One byte more than headSize is read, to tell a file that fits whole in the head from a
    // longer one.
    const qint64 headSize = 4 * qint64(PreviewChars) + 4;
    const QByteArray head = ReadFileHead(fileName, headSize + 1);
    // Capped at 101, one more than the preview shows, which is enough to choose the head-and-tail
    // form.
    int lines = int(std::min<qsizetype>(head.count('\n'), PreviewLines + 1));
    if (head.size() <= headSize) {
        // The whole file: its lines as the line counter counts them.
        if (!head.isEmpty() && !head.endsWith('\n'))
            ++lines;
    } else if (lines <= PreviewLines) {
        // A long file whose head has at most 100 line feeds is taken as a file of long lines.
        // Passing at most 2 selects the character-limited preview.
        lines = std::min(lines, 2);
    }
    return FilePreviewText(fileName, lines);
}

QString FileSizeTextOf(qint64 size)
{
    QString text;
    // 1536 bytes gives "1.500 KB". 2097152 bytes gives "   2.000 MB", padded to eight places by
    // %8.3f.
    if (size < 1024)
        return QString::number(size) + QStringLiteral(" Bytes");
    if (size >= 1048576)
        text = QString::asprintf("%8.3f", double(size) / 1048576.0) + QStringLiteral(" MB");
    else
        text = QString::asprintf("%3.3f", double(size) / 1024.0) + QStringLiteral(" KB");
    return text.replace(QLatin1Char('.'), TUserLocale::DecimalSeparator());
}

QString FileSizeText(const QString& fileName)
{
    return FileSizeTextOf(QFileInfo(fileName).size());
}

QString LoadTextFile(const QString& fileName)
{
    const std::unique_ptr<QIODevice> file = OpenSourceFile(fileName);
    if (!file->isOpen())
        throw EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file->errorString()));
    const QByteArray bytes = file->readAll();
    // Only a plain QFile is checked for a read error here. For any other device, readAll's result
    // is used as it is.
    if (auto* plain = dynamic_cast<QFile*>(file.get()); plain && plain->error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file->errorString()));
    return TextByBom(bytes);
}

QDateTime FileModifiedTime(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return QDateTime();
    return info.lastModified().toLocalTime();
}

QString FileNameWithoutExt(const QString& fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // "a.json.gz" gives "a.json". ".profile" has its dot at 0, so it gives an empty name.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

QString TrimRight(const QString& text)
{
    qsizetype end = text.size();
    // Every character up to U+0020 counts, so control characters are removed as well as spaces.
    while (end > 0 && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.left(end);
}
