// SPDX-License-Identifier: MIT
#include "UJsonRecordCounter.h"

#include "UJsonObjectReader.h"
#include "USourceFile.h"

#include <QFileInfo>
#include <algorithm>

TJsonRecordCounter::TJsonRecordCounter(const QString& fileName) : FFileName(fileName)
{
    // A count the process already knows ends the job at once, with no thread started, so the
    // destructor finds FThread not joinable.
    if (const int known = KnownJsonLineRecordCount(fileName); known >= 0) {
        FCount.store(known, std::memory_order_release);
        FDone.store(true, std::memory_order_release);
        return;
    }
    // FSize stays 0 for a compressed file, which makes Fraction return -1.
    if (CompressionOfFile(fileName).isEmpty())
        FSize = QFileInfo(fileName).size();
    FThread = std::thread([this] { Run(); });
}

TJsonRecordCounter::~TJsonRecordCounter()
{
    // Run's progress callback returns false once this is set, which ends the count early.
    FStop.store(true, std::memory_order_relaxed);
    if (FThread.joinable())
        FThread.join();
}

void TJsonRecordCounter::Run()
{
    // Stays -1 when counting throws, which Count then reports.
    int count = -1;
    try {
        count = JsonLineRecordCount(FFileName, [this](qint64 read) {
            FRead.store(read, std::memory_order_relaxed);
            return !FStop.load(std::memory_order_relaxed);
        });
    } catch (...) {
        // The window's reader says what is wrong with the file when it reads it.
    }
    // The count is stored before FDone, both with release order, so a reader that sees Done also
    // sees the count.
    FCount.store(count, std::memory_order_release);
    FDone.store(true, std::memory_order_release);
}

double TJsonRecordCounter::Fraction() const
{
    if (Done())
        return 1;
    if (FSize <= 0)
        return -1;
    // For example, 30 of 120 bytes read gives 0.25.
    return std::min(1.0, double(FRead.load(std::memory_order_relaxed)) / double(FSize));
}
