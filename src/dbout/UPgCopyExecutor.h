#pragma once
// Appends rows to a PostgreSQL table by COPY: the writer's thread collects
// the rows as the one-by-one executor converts them, in COPY's text format,
// and sends them in blocks. A block the server refuses is sent again row by
// row, each row inside a savepoint of its own, so that only the rows the
// server refuses are rejected, each with the server's message. Rows stored
// without the thread (no second processor) go through the prepared insert.

#include "UOneByOneExecutor.h"

#include <QByteArray>
#include <algorithm>

class TPgDatabase;

class TPgCopyExecutor : public TOneByOneExecutor {
public:
    void Prepare() override;
    void Finish() override;

    // One row in COPY's text format, the values in column order; booleans
    // take the dialect's words.
    static void AppendCopyRow(QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes,
                              const QByteArray& yes, const QByteArray& no);

protected:
    void StoreQueued(int slot, TRowOutcome& outcome) override;
    std::function<void()> Settler() override { return [this] { SendBlock(); }; }
    // Rows go out in blocks of this many at most, so that the reader fills
    // the rest of the queue while a block is on its way.
    int SettleRows() const override { return std::min(Interval(), 1024); }

private:
    struct TPendingRow {
        qsizetype End = 0;  // where its line ends in the block
        TRowOutcome* Outcome = nullptr;  // the thread's, open until the block is sent
    };
    // Sends the rows collected since the last block.
    void SendBlock();
    void SendRowByRow();

    TPgDatabase* FSession = nullptr;
    QString FCopySql;
    QByteArray FBlock;
    std::vector<TPendingRow> FPending;
    std::vector<int> FIndexes;  // by column: the value's index in a queued row
    QByteArray FYes;
    QByteArray FNo;
};
