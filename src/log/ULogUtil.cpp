// SPDX-License-Identifier: MIT
#include "ULogUtil.h"

#include "UException.h"
#include "UTextCodec.h"
#include "UUserLocale.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace {
std::mutex LogFileLock;
}

QString FormatLogStamp(const QDateTime& time)
{
    const QChar sep = TUserLocale::TimeSeparator();
    const QTime t = time.time();
    return time.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ')
        + QStringLiteral("%1%2%3%4%5%6%7")
              .arg(t.hour(), 2, 10, QLatin1Char('0'))
              .arg(sep)
              .arg(t.minute(), 2, 10, QLatin1Char('0'))
              .arg(sep)
              .arg(t.second(), 2, 10, QLatin1Char('0'))
              .arg(sep)
              .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

QString IndentedLogText(const QString& text)
{
    // A message holds values from the data: a line break in one must not
    // start a line that reads as a log line of its own.
    QString indented;
    indented.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            indented += c;
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        indented += QStringLiteral("\r\n\t");
    }
    return indented;
}

void AppendLogLine(const QString& fileName, const QString& text)
{
    if (fileName.isEmpty())
        return;
    const QByteArray bytes = EncodeText(QLatin1Char('[') + FormatLogStamp(QDateTime::currentDateTime())
                                            + QStringLiteral("] ") + IndentedLogText(text) + QStringLiteral("\r\n"),
                                        Encodings::Ansi, false);
    // No handle is kept between lines: another program may read or move the log at any time.
    std::lock_guard<std::mutex> guard(LogFileLock);
    // O_APPEND instead of a seek to the end: the log may be a pipe or a
    // terminal (logfile=/dev/stdout), which cannot seek.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EInOutError(qt_error_string(errno));
    QFile f;
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw EInOutError(f.errorString());
    }
    // The line is buffered until flushed: a full disk shows only there.
    if (f.write(bytes) != bytes.size() || !f.flush())
        throw EInOutError(f.errorString());
    f.close();
}
