// SPDX-License-Identifier: MIT
#include "UConsole.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

struct TConsoleState {
    bool open = false;
    bool quiet = false;
    bool terminal = false;
    bool progressShown = false;
};

TConsoleState& State()
{
    static TConsoleState state;
    return state;
}

void Write(const QByteArray& bytes)
{
    // One write per line: standard error is unbuffered, and a line written in
    // pieces could be torn by another process sharing the terminal.
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

// Moves to the start of the line and erases it.
const QByteArray EraseLine("\r\x1b[K");

void WriteLine(const QString& text)
{
    TConsoleState& s = State();
    if (!s.open)
        return;
    QByteArray bytes = s.progressShown ? EraseLine : QByteArray();
    s.progressShown = false;
    bytes += text.toLocal8Bit();
    bytes += '\n';
    Write(bytes);
}

int TerminalWidth()
{
    winsize size {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}

}  // namespace

void TConsole::Open(bool quiet)
{
    TConsoleState& s = State();
    s.open = true;
    s.quiet = quiet;
    s.terminal = isatty(STDERR_FILENO) == 1;
    s.progressShown = false;
}

void TConsole::Close()
{
    ClearProgress();
    State().open = false;
}

bool TConsole::IsOpen()
{
    return State().open;
}

bool TConsole::ShowsProgress()
{
    const TConsoleState& s = State();
    return s.open && s.terminal && !s.quiet;
}

void TConsole::Error(const QString& text)
{
    WriteLine(text);
}

void TConsole::Notice(const QString& text)
{
    if (!State().quiet)
        WriteLine(text);
}

void TConsole::Progress(const QString& text)
{
    if (!ShowsProgress())
        return;
    // The last column stays free: writing into it makes some terminals wrap.
    Write(EraseLine + text.left(TerminalWidth() - 1).toLocal8Bit());
    State().progressShown = true;
}

void TConsole::ClearProgress()
{
    TConsoleState& s = State();
    if (!s.progressShown)
        return;
    Write(EraseLine);
    s.progressShown = false;
}
