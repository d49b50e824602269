// SPDX-License-Identifier: MIT
#include "USteadyClock.h"

#include <ctime>

uint64_t GetCoarseTickCount64()
{
    timespec coarse{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &coarse);
    // Whole milliseconds, with nanoseconds truncated: 2 s and 1999999 ns give 2001.
    return uint64_t(coarse.tv_sec) * 1000 + uint64_t(coarse.tv_nsec) / 1000000;
}

double ThreadCpuSeconds()
{
    timespec t{};
    // A failed read gives 0 seconds.
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0)
        return 0;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
