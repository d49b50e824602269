#pragma once
// SIGINT and SIGTERM on an unattended run: the handler only notes the signal;
// the record loop sees it after the row it is on, ends the run the way a
// failure does (the open block rolled back) and the process exits with
// 128 + the signal's number, as a shell reports a process the signal ended.

#include <QString>

class TStopSignal {
public:
    // Installs the handlers; until then Received stays 0.
    static void Install();
    // The signal received, 0 when none.
    static int Received();
    // "SIGINT", "SIGTERM".
    static QString Name(int signal);
};
