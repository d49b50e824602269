// SPDX-License-Identifier: MIT
#pragma once
// TRowWriterThread: stores rows on a thread of its own while the caller reads
// and converts the next ones. The caller fills a slot, hands it over with
// Push, and takes each row's outcome back with Take, in the order pushed.
// At most Capacity rows are pushed and not yet taken, so the slots of a
// bounded ring serve both ways: a slot is free again once its outcome is taken.
//
// The thread, once woken, stores every row there is and sleeps when none is
// left; it is woken again for a batch of rows, or when the caller waits, so
// that neither side pays a wake-up (a system call) for every row.
//
// Only the thread runs the store function (and so touches the database)
// between Start and Stop; the caller touches only free slots.
//
// A writer that stores rows in blocks gives a settle function too: store may
// then leave a row's outcome open, and settle, run on the thread, decides
// the outcomes of every row stored since the last settle. The caller sees a
// row's outcome only after its settle, which runs after every settleRows
// rows, and when the caller waits for a row not settled yet.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

struct TRowOutcome {
    enum TKind { Stored, Refused, Fault };
    TKind Kind = Stored;
    QString Message;  // Refused: the row's error; Fault: the storage error that ended the run
    QString LogText;  // logged by the caller before it reports the outcome
};

class TRowWriterThread {
public:
    // store runs on the thread for the slot index; it fills the outcome.
    using TStore = std::function<void(int slot, TRowOutcome& outcome)>;
    using TSettle = std::function<void()>;

    TRowWriterThread(int capacity, TStore store, TSettle settle = nullptr, int settleRows = 0);
    ~TRowWriterThread();  // Stop
    TRowWriterThread(const TRowWriterThread&) = delete;
    TRowWriterThread& operator=(const TRowWriterThread&) = delete;

    int Capacity() const { return FCapacity; }
    // Rows pushed whose outcome is not taken yet.
    int Pending() const { return int(FPushed.load(std::memory_order_relaxed) - FTaken); }
    bool Full() const { return Pending() >= FCapacity; }
    // The slot the next Push hands over; only when not Full.
    int NextSlot() const { return int(FPushed.load(std::memory_order_relaxed) % uint64_t(FCapacity)); }
    void Push();
    // Waits until the outcomes of the count oldest pending rows are there
    // (at most Pending).
    void Wait(int count);
    // The oldest pending row's outcome; false (and nothing taken) when it is
    // not there yet and wait is false. Only with Pending rows.
    bool Take(bool wait, TRowOutcome& outcome);
    // Ends the thread after the row it is storing; rows not stored yet are dropped.
    void Stop();
    // Processor time the thread has used so far, in seconds.
    double CpuSeconds() const;

private:
    void Run();
    void Wake();
    // Settles the rows from published to stored and hands their outcomes over.
    void Publish(uint64_t published, uint64_t stored);

    const int FCapacity;
    TStore FStore;
    TSettle FSettle;
    uint64_t FSettleRows = 0;
    std::vector<TRowOutcome> FOutcomes;  // by slot
    // Counters of rows; each is written by one side only, and each side's
    // are on a cache line of their own, so that a row counted on one side
    // does not take the line from under the other. The thread sleeps on
    // FWake, the caller on FStored.
    alignas(64) std::atomic<uint64_t> FPushed{0};  // the caller's
    std::atomic<uint64_t> FWaitTarget{0};          // the caller's: it waits until FStored reaches it
    std::atomic<uint64_t> FWake{0};                // bumped to wake the thread
    std::atomic<bool> FStopping{false};
    uint64_t FTaken = 0;                           // the caller's own
    alignas(64) std::atomic<uint64_t> FStored{0};  // the thread's
    std::atomic<double> FCpuAtStop{0};             // the thread's, once it has ended
    bool FFaulted = false;                         // the thread's own: after a fault no row is stored
    alignas(64) std::thread FThread;
};
