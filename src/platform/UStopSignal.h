// SPDX-License-Identifier: MIT
#pragma once
// SIGINT and SIGTERM on an unattended run. While a conversion runs (a
// TDeferral lives) the handler only notes the signal; the record loop sees it
// after the row it is on, ends the run the way a failure does (the open block
// rolled back) and the process exits with 128 + the signal's number, as a
// shell reports a process the signal ended. At any other time the signal
// ends the process at once, as it would without a handler.

#include <QString>

class TStopSignal {
public:
    // Installs the handlers; until then Received stays 0.
    static void Install();
    // The signal received while deferred, 0 when none.
    static int Received();
    // "SIGINT", "SIGTERM".
    static QString Name(int signal);

    // Signals are noted, not acted on, while one of these lives.
    class TDeferral {
    public:
        TDeferral();
        ~TDeferral();
        TDeferral(const TDeferral&) = delete;
        TDeferral& operator=(const TDeferral&) = delete;
    };
};
