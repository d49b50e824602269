// SPDX-License-Identifier: MIT
#include "URowWriterThread.h"

#include "UException.h"
#include "USteadyClock.h"

#include <algorithm>
#include <ctime>
#include <pthread.h>

namespace {
// Rows that wake the thread when it sleeps.
constexpr uint64_t Batch = 256;
}  // namespace

// The outcomes form a ring of capacity slots. A negative settleRows counts as 0, which sets no row
// limit on a block. The thread starts in the body, after every member has been set up.
TRowWriterThread::TRowWriterThread(int capacity, TStore store, TSettle settle, int settleRows)
    : FCapacity(capacity), FStore(std::move(store)), FSettle(std::move(settle)),
      FSettleRows(uint64_t(std::max(settleRows, 0))), FOutcomes(size_t(capacity))
{
    FThread = std::thread([this] { Run(); });
}

TRowWriterThread::~TRowWriterThread()
{
    Stop();
}

void TRowWriterThread::Push()
{
    const uint64_t pushed = FPushed.load(std::memory_order_relaxed) + 1;
    // The release store makes the pushed slot's contents visible to the thread before it reads the
    // new count.
    FPushed.store(pushed, std::memory_order_release);
    // The test is for equality, so the thread is woken once as the backlog reaches Batch, not on
    // every push after that.
    if (pushed - FStored.load(std::memory_order_acquire) == Batch)
        Wake();
}

void TRowWriterThread::Wake()
{
    FWake.fetch_add(1, std::memory_order_release);
    FWake.notify_one();
}

void TRowWriterThread::Wait(int count)
{
    // The target is capped at the rows pushed. For example, with FTaken 10, count 1 and 50 pushed,
    // it waits for 11 stored.
    const uint64_t target = std::min(FTaken + uint64_t(std::max(count, 0)), FPushed.load(std::memory_order_relaxed));
    if (FStored.load(std::memory_order_acquire) >= target)
        return;
    // Once the target is published, Run counts it as waited: it stores and settles below Batch
    // rows and ends the open block early.
    FWaitTarget.store(target);
    Wake();
    for (uint64_t stored; (stored = FStored.load(std::memory_order_acquire)) < target;)
        FStored.wait(stored, std::memory_order_acquire);
    FWaitTarget.store(0);
}

bool TRowWriterThread::Take(bool wait, TRowOutcome& outcome)
{
    if (wait)
        Wait(1);
    if (FStored.load(std::memory_order_acquire) == FTaken)
        return false;
    // A stored slot is the caller's until it is taken and pushed again.
    outcome = std::move(FOutcomes[size_t(FTaken % uint64_t(FCapacity))]);
    ++FTaken;
    return true;
}

void TRowWriterThread::Stop()
{
    if (!FThread.joinable())
        return;
    // Wake changes FWake, so a sleeping thread returns from its wait and sees the flag. Rows
    // pushed but not yet stored stay unstored.
    FStopping.store(true);
    Wake();
    FThread.join();
}

double TRowWriterThread::CpuSeconds() const
{
    // After the join, the figure the thread saved as it stopped is returned. A clock that cannot
    // be read gives 0.
    if (!FThread.joinable())
        return FCpuAtStop.load();
    clockid_t clock;
    timespec t{};
    if (pthread_getcpuclockid(const_cast<std::thread&>(FThread).native_handle(), &clock) != 0 || clock_gettime(clock, &t) != 0)
        return 0;
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void TRowWriterThread::Publish(uint64_t published, uint64_t stored)
{
    // The settle runs before FStored moves, so a Take never sees an outcome the settle could still
    // change.
    if (FSettle && !FFaulted) {
        try {
            FSettle();
        } catch (const std::exception& e) {
            // The block's rows are not known stored: the run ends at the first of them.
            for (uint64_t row = published; row < stored; ++row) {
                TRowOutcome& outcome = FOutcomes[size_t(row % uint64_t(FCapacity))];
                outcome.Kind = TRowOutcome::Fault;
                // Only the first row of the block carries the message. The later rows are marked
                // Fault without one.
                outcome.Message = row == published ? ExceptionMessage(e) : QString();
            }
            FFaulted = true;
        }
    }
    FStored.store(stored, std::memory_order_release);
    const uint64_t target = FWaitTarget.load();
    if (target && stored >= target)
        FStored.notify_one();
}

void TRowWriterThread::Run()
{
    uint64_t stored = 0;
    uint64_t published = 0;
    for (;;) {
        // Read before the checks: a Wake after them changes the value, so the wait below returns
        // at once and no wake-up is lost.
        const uint64_t wake = FWake.load(std::memory_order_acquire);
        if (FStopping.load()) {
            FCpuAtStop.store(ThreadCpuSeconds());
            return;
        }
        uint64_t pushed = FPushed.load(std::memory_order_acquire);
        // A waiting caller needs the rows pushed stored, and the stored ones settled.
        const bool waited = FWaitTarget.load() > published && (stored < pushed || stored > published);
        if (pushed - stored < Batch && !waited) {
            FWake.wait(wake, std::memory_order_acquire);
            continue;
        }
        while (stored < pushed && !FStopping.load(std::memory_order_relaxed)) {
            const int slot = int(stored % uint64_t(FCapacity));
            TRowOutcome& outcome = FOutcomes[size_t(slot)];
            outcome = TRowOutcome();
            if (FFaulted) {
                // The run ends at the fault: nothing after it reaches the file.
                outcome.Kind = TRowOutcome::Fault;
            } else {
                try {
                    FStore(slot, outcome);
                } catch (const std::exception& e) {
                    outcome.Kind = TRowOutcome::Fault;
                    outcome.Message = ExceptionMessage(e);
                }
                FFaulted = outcome.Kind == TRowOutcome::Fault;
            }
            ++stored;
            // Without a settle, each row is published as soon as it is stored. With one, a block
            // is published every FSettleRows rows, or only at a wait when that is 0.
            if (!FSettle || (FSettleRows && stored - published >= FSettleRows)) {
                Publish(published, stored);
                published = stored;
            }
            pushed = FPushed.load(std::memory_order_acquire);
        }
        // Blocks are settled whole unless the caller waits for their rows.
        if (stored > published && !FStopping.load(std::memory_order_relaxed)
            && (!FSettle || FWaitTarget.load() > published)) {
            Publish(published, stored);
            published = stored;
        }
    }
}
