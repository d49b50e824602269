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
    // Called for every record: one clock read unless a line is due.
    void Progress(const TConvertStatus& status)
    {
        if (FActive && Due())
            Show(status);
    }
    void Finish();

    // The line for rows read of total (-1: unknown) after elapsedMs.
    static QString Line(const QString& item, int rows, int rejected, int total, double elapsedMs);

private:
    bool Due() const;
    void Show(const TConvertStatus& status);

    bool FActive = false;
    uint64_t FStart = 0;
    uint64_t FNext = 0;
    QString FItem;
};
