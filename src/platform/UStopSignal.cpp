// SPDX-License-Identifier: MIT
#include "UStopSignal.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t ReceivedSignal = 0;
volatile std::sig_atomic_t Deferrals = 0;

extern "C" void NoteSignal(int signal)
{
    if (Deferrals == 0) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    ReceivedSignal = signal;
}

}  // namespace

void TStopSignal::Install()
{
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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

TStopSignal::TDeferral::TDeferral()
{
    Deferrals = Deferrals + 1;
}

TStopSignal::TDeferral::~TDeferral()
{
    Deferrals = Deferrals - 1;
}
