// SPDX-License-Identifier: MIT
#pragma once
// SIGINT and SIGTERM on an unattended run, from the start of main to its end.
//
// The handler only notes the signal; nothing is ever cut off in the middle.
// Every long stage meets CheckPoint often (the records of a file, the blocks
// of standard input): once a signal came, it raises EStopSignal there, and the
// stage unwinds as a failure does, removing what it made for itself. While a
// conversion runs (a TDeferral lives) CheckPoint raises nothing: the record
// loop sees the signal after the row it is on and ends the run the way a
// failure does (the open block rolled back). A statement that waits, on a
// lock or a stalled server, is cut short by the interrupters that connections
// register, which a watcher thread calls at the signal and every
// RepeatInterval after it, except while a TNoInterrupt lives (the final
// commit). The process then exits with 128 + the signal's number, as a shell
// reports a process the signal ended.

#include <QString>

#include <exception>
#include <functional>

// Raised at a check point once a signal came; it ends the road it is on.
class EStopSignal : public std::exception {
public:
    explicit EStopSignal(int signal);
    const char* what() const noexcept override { return FText.constData(); }
    int Signal() const { return FSignal; }

private:
    int FSignal;
    QByteArray FText;
};

class TStopSignal {
public:
    // Installs the handlers and starts the watcher; until then Received stays 0.
    static void Install();
    // The first signal received, 0 when none.
    static int Received();
    // "SIGINT", "SIGTERM".
    static QString Name(int signal);
    // "Stopped by signal SIGINT."
    static QString StoppedText(int signal);
    // Raises EStopSignal when a signal came and no TDeferral lives.
    static void CheckPoint();

    // Whether the closing lines of a stop were reported already.
    static bool Reported();
    static void SetReported();

    // Forgets a signal: for tests that send one to their own process.
    static void ResetForTest();

    static constexpr int RepeatIntervalMs = 200;

    // Signals are noted, not raised at check points, while one of these lives.
    class TDeferral {
    public:
        TDeferral();
        ~TDeferral();
        TDeferral(const TDeferral&) = delete;
        TDeferral& operator=(const TDeferral&) = delete;
    };

    // No interrupter is called while one of these lives: what runs now
    // (the final commit) is never cut short.
    class TNoInterrupt {
    public:
        TNoInterrupt();
        ~TNoInterrupt();
        TNoInterrupt(const TNoInterrupt&) = delete;
        TNoInterrupt& operator=(const TNoInterrupt&) = delete;
    };

    // Called on the watcher thread after a signal, while it lives: cuts
    // short what the owner's thread waits for (a server's statement). It
    // must be safe to call at any moment, also when nothing waits.
    class TInterrupter {
    public:
        explicit TInterrupter(std::function<void()> interrupt);
        ~TInterrupter();
        TInterrupter(const TInterrupter&) = delete;
        TInterrupter& operator=(const TInterrupter&) = delete;
        // What the watcher calls.
        void Interrupt() const { FInterrupt(); }

    private:
        std::function<void()> FInterrupt;
    };
};
