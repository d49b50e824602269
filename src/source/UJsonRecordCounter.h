// SPDX-License-Identifier: MIT
#pragma once
// Counts the records of a JSON-lines file on a thread of its own, so that a
// window shows the first rows of a large file at once and the count when it
// is there. The count goes where the file's reader finds it: a reader of the
// unchanged file knows its count afterwards without a pass of its own.

#include <QString>
#include <atomic>
#include <thread>

class TJsonRecordCounter {
public:
    // Starts counting; a count the process made before is there at once.
    explicit TJsonRecordCounter(const QString& fileName);
    // Stops a count that goes on (after the block it reads) and waits for it.
    ~TJsonRecordCounter();
    TJsonRecordCounter(const TJsonRecordCounter&) = delete;
    TJsonRecordCounter& operator=(const TJsonRecordCounter&) = delete;

    const QString& FileName() const { return FFileName; }
    bool Done() const { return FDone.load(std::memory_order_acquire); }
    // The records once Done; -1 when the file could not be counted.
    int Count() const { return FCount.load(std::memory_order_acquire); }
    // The share of the file counted so far, 0 to 1; -1 for a compressed file,
    // whose size says nothing of its text's.
    double Fraction() const;

private:
    void Run();

    const QString FFileName;
    qint64 FSize = 0;  // 0: the fraction is not known
    std::atomic<qint64> FRead = 0;
    std::atomic<int> FCount = -1;
    std::atomic<bool> FDone = false;
    std::atomic<bool> FStop = false;
    std::thread FThread;  // last: it runs on the members above
};
