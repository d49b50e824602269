// SPDX-License-Identifier: MIT
#include "UConvertStatus.h"

#include "USteadyClock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// EarlierRows is not cleared here, and OnStart fires only after StartTime is set, so a handler
// reading the start time sees this run's.
void TConvertStatus::Reset()
{
    ConvertedRows = 0;
    ErrorCount = 0;
    UnreadMembers = 0;
    Discarded = false;
    StopReason.clear();
    ErrorMessage.clear();
    BadFile.clear();
    StartTime = Now();
    Fire(OnStart);
}

void TConvertStatus::Finish()
{
    EndTime = Now();
    Fire(OnEnd);
}

double TConvertStatus::ElapsedTime() const
{
    // Now and StartTime both lie in 0 to 2^32-1, so one wrap makes the difference negative and
    // adding 2^32 restores it: StartTime 4294967000 and Now 200 give -4294966800, then 496 ms.
    double elapsed = Now() - StartTime;
    // The counter wrapped during the run.
    if (elapsed < 0)
        elapsed += 4294967296.0;
    return elapsed;
}

void TConvertStatus::SettleTotal()
{
    // An unknown total becomes every row read, good or bad. A known total of 1000 with 990
    // converted becomes 990 when no error occurred, and stays 1000 when there were 10 errors.
    if (TotalRows < 0) {
        TotalRows = ConvertedRows + ErrorCount;
        return;
    }
    if (ConvertedRows != TotalRows && ErrorCount == 0)
        TotalRows = ConvertedRows;
}

int TConvertStatus::EstimatedTotal() const
{
    if (TotalRows >= 0)
        return TotalRows;
    const double fraction = ReadFraction ? ReadFraction() : -1;
    const int rows = ConvertedRows + ErrorCount;
    if (fraction <= 0 || rows <= 0)
        return -1;
    // With 250 rows done and a fraction of 0.25 this gives 1000. The clamp keeps the estimate from
    // falling below the rows already done and from overflowing int when the fraction is tiny.
    return int(std::clamp(std::llround(rows / fraction), qint64(rows), qint64(std::numeric_limits<int>::max())));
}

double TConvertStatus::Now()
{
    // Cutting the 64-bit tick count to 32 bits makes the value wrap about every 49.7 days, which
    // ElapsedTime allows for.
    return static_cast<double>(static_cast<std::uint32_t>(GetTickCount64()));
}

QString ElapsedTimeText(double milliseconds)
{
    if (milliseconds < 0)
        milliseconds = 0;
    // Rounded to whole seconds (ties to even) before the split, so that
    // 59,999 ms reads 00:01:00 and never 00:00:60.
    const qint64 total = static_cast<qint64>(std::nearbyint(milliseconds / 1000.0));
    // 3,725,400 ms gives total 3725 and reads 01:02:05. %.2lld pads to at least two digits, so 100
    // hours shows as 100.
    return QString::asprintf("%.2lld:%.2lld:%.2lld", total / 3600, total % 3600 / 60, total % 60);
}
