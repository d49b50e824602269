// SPDX-License-Identifier: MIT
#pragma once
// TConsoleProgress: the progress line of an unattended run on a terminal,
// rewritten at most every 200 ms: the item, rows done, rows per second, the
// percentage and the time left when the row count is known, and the rejected
// rows so far. Off the terminal (cron, pipes, quiet=1) it does nothing.

#include <QString>
#include <cstdint>

class TConvertStatus;

class TConsoleProgress {
public:
    static constexpr uint64_t IntervalMs = 200;

    void Start(const TConvertStatus& status);
    // Called for every record: a countdown, and now and then a clock read.
    void Progress(const TConvertStatus& status)
    {
        if (FActive && --FCountdown <= 0)
            Check(status);
    }
    void Finish();

    // The line for rows read of total (-1: unknown) after elapsedMs.
    static QString Line(const QString& item, int rows, int rejected, int total, double elapsedMs);

private:
    void Check(const TConvertStatus& status);

    // Clock reads per interval: a line is at most 1/ChecksPerInterval of an interval late.
    static constexpr int ChecksPerInterval = 64;

    bool FActive = false;
    uint64_t FStart = 0;
    uint64_t FNext = 0;
    int FStride = 1;      // records between clock reads, from the speed of the last interval
    int FCountdown = 1;
    int FRowsShown = 0;
    QString FItem;
};
