// SPDX-License-Identifier: MIT
#include "TestUtil.h"
#include "UStopSignal.h"

#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// Waits (without a time limit that could fail a slow machine, up to a minute)
// until done holds.
template <typename F> bool Eventually(F done)
{
    for (int i = 0; i < 6000 && !done(); ++i)
        QThread::msleep(10);
    return done();
}

// A signal is noted at any moment: a check point then raises, except while
// a run defers it; a waiting statement's interrupter is called, except during
// the final commit.
TEST(StopSignal, ANotedSignalRaisesAtCheckPointsAndInterruptsWhatWaits)
{
    TStopSignal::Install();
    TStopSignal::ResetForTest();
    std::atomic<int> interrupts = 0;
    const TStopSignal::TInterrupter interrupter([&] { ++interrupts; });
    EXPECT_NO_THROW(TStopSignal::CheckPoint());

    {
        const TStopSignal::TNoInterrupt commit;
        std::raise(SIGTERM);
        EXPECT_EQ(TStopSignal::Received(), SIGTERM);
        QThread::msleep(3 * TStopSignal::RepeatIntervalMs);
        EXPECT_EQ(interrupts, 0);
    }
    EXPECT_TRUE(Eventually([&] { return interrupts > 0; }));
    // Again while the signal stands: a statement that began after the first one is met too.
    const int first = interrupts;
    EXPECT_TRUE(Eventually([&] { return interrupts > first; }));

    {
        const TStopSignal::TDeferral run;
        EXPECT_NO_THROW(TStopSignal::CheckPoint());
    }
    try {
        TStopSignal::CheckPoint();
        ADD_FAILURE() << "no stop";
    } catch (const EStopSignal& e) {
        EXPECT_EQ(e.Signal(), SIGTERM);
        EXPECT_STREQ(e.what(), "Stopped by signal SIGTERM.");
    }
    // The first signal is the one that counts.
    std::raise(SIGINT);
    EXPECT_EQ(TStopSignal::Received(), SIGTERM);
    TStopSignal::ResetForTest();
    EXPECT_NO_THROW(TStopSignal::CheckPoint());
}

}  // namespace
