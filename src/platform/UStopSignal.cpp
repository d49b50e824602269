// SPDX-License-Identifier: MIT
#include "UStopSignal.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

volatile std::sig_atomic_t ReceivedSignal = 0;
std::atomic<int> Deferrals = 0;
std::atomic<bool> ReportedStop = false;
// The handler writes one byte here for the watcher; -1 until Install.
int WakeFds[2] = {-1, -1};

// The interrupters and the TNoInterrupt count, under one lock, so that no
// interrupter runs once a TNoInterrupt scope has begun.
std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}
std::vector<TStopSignal::TInterrupter*>& Interrupters()
{
    static std::vector<TStopSignal::TInterrupter*> list;
    return list;
}
int NoInterrupts = 0;

extern "C" void NoteSignal(int signal)
{
    // The handler only keeps the first signal, writes one byte to the nonblocking pipe (lost when
    // the pipe is full) and restores errno for the code it interrupted.
    const int saved = errno;
    if (ReceivedSignal == 0)
        ReceivedSignal = signal;
    if (WakeFds[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(WakeFds[1], &byte, 1);
    }
    errno = saved;
}

void CallInterrupters()
{
    // The lock is held while interrupters run. A TInterrupter's destructor therefore waits for a
    // call in progress, and a TNoInterrupt begun first stops every call.
    const std::lock_guard<std::mutex> guard(Lock());
    if (NoInterrupts > 0)
        return;
    for (TStopSignal::TInterrupter* interrupter : Interrupters())
        interrupter->Interrupt();
}

// Waits for a signal, then cuts short what waits, again and again while the
// signal stands: a statement may begin just after an interrupt missed it.
void Watch()
{
    pollfd wake{WakeFds[0], POLLIN, 0};
    for (;;) {
        ::poll(&wake, 1, ReceivedSignal == 0 ? -1 : TStopSignal::RepeatIntervalMs);
        char drain[16];
        // The read end is nonblocking, so this empties the pipe and stops when nothing is left.
        while (::read(WakeFds[0], drain, sizeof drain) > 0) {
        }
        if (ReceivedSignal != 0)
            CallInterrupters();
    }
}

}  // namespace

EStopSignal::EStopSignal(int signal) : FSignal(signal), FText(TStopSignal::StoppedText(signal).toUtf8()) {}

void TStopSignal::Install()
{
    // A second call does nothing once the pipe exists.
    if (WakeFds[0] >= 0)
        return;
    // Without a pipe the handlers are still installed, but no watcher starts, and signals are seen
    // only at check points.
    if (::pipe2(WakeFds, O_CLOEXEC | O_NONBLOCK) != 0)
        WakeFds[0] = WakeFds[1] = -1;
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    if (WakeFds[0] >= 0)
        std::thread(Watch).detach();
}

int TStopSignal::Received()
{
    return ReceivedSignal;
}

QString TStopSignal::Name(int signal)
{
    switch (signal) {
    case SIGINT: return QStringLiteral("SIGINT");
    case SIGTERM: return QStringLiteral("SIGTERM");
    default: return QStringLiteral("signal %1").arg(signal);
    }
}

QString TStopSignal::StoppedText(int signal)
{
    return QStringLiteral("Stopped by signal ") + Name(signal) + QLatin1Char('.');
}

void TStopSignal::CheckPoint()
{
    if (const int signal = ReceivedSignal; signal != 0 && Deferrals.load(std::memory_order_relaxed) == 0)
        throw EStopSignal(signal);
}

bool TStopSignal::Reported()
{
    return ReportedStop;
}

void TStopSignal::SetReported()
{
    ReportedStop = true;
}

void TStopSignal::ResetForTest()
{
    ReceivedSignal = 0;
    ReportedStop = false;
}

TStopSignal::TDeferral::TDeferral()
{
    ++Deferrals;
}

TStopSignal::TDeferral::~TDeferral()
{
    --Deferrals;
}

TStopSignal::TNoInterrupt::TNoInterrupt()
{
    const std::lock_guard<std::mutex> guard(Lock());
    ++NoInterrupts;
}

TStopSignal::TNoInterrupt::~TNoInterrupt()
{
    const std::lock_guard<std::mutex> guard(Lock());
    --NoInterrupts;
}

TStopSignal::TInterrupter::TInterrupter(std::function<void()> interrupt) : FInterrupt(std::move(interrupt))
{
    const std::lock_guard<std::mutex> guard(Lock());
    // Registering under the lock means the watcher sees the list either before or after the add,
    // never halfway.
    Interrupters().push_back(this);
}

TStopSignal::TInterrupter::~TInterrupter()
{
    const std::lock_guard<std::mutex> guard(Lock());
    auto& list = Interrupters();
    std::erase(list, this);
}
