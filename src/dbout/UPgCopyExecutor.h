// SPDX-License-Identifier: MIT
#pragma once
// Appends rows to a PostgreSQL table by COPY: the writer's thread converts
// each row to COPY's text format and streams it into a COPY kept open until
// the rows' outcomes are needed (the settle) or the block commits, so that
// the server stores rows while the next ones are made. Each COPY runs inside
// a savepoint: a COPY the server refuses is undone alone and its rows sent
// again, the rows before the one the server named in one COPY and that row
// alone, so that only the rows the server refuses are rejected, each with
// the server's message. Rows stored without the thread (no second
// processor) go through the prepared insert.
//
// Records with child rows go whole, a group at a time (TPgRecordCopy), with
// or without the thread.

#include "UOneByOneExecutor.h"
#include "UPgRecordCopy.h"

#include <QByteArray>
#include <algorithm>

class TChildRowsWriter;
class TPgDatabase;

class TPgCopyExecutor : public TOneByOneExecutor {
public:
    TPgCopyExecutor();
    ~TPgCopyExecutor() override;

    void Prepare() override;
    void Finish() override;
    // The child rows of the records go with them by COPY, not as after-row work.
    void SetAfterRow(TAfterRow* afterRow) override;
    void PostRow(int row) override;

    // One row in COPY's text format, the values in column order; booleans
    // take the dialect's words.
    static void AppendCopyRow(QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes,
                              const QByteArray& yes, const QByteArray& no);

protected:
    void StopQueue() override;
    void StoreQueued(int slot, TRowOutcome& outcome) override;
    std::function<void()> Settler() override { return [this] { EndCopy(); }; }
    // Outcomes are settled this often at most: each settle waits for the
    // server to store the rows still on their way, and then for two round
    // trips (the COPY's end, the next one's begin), longer on a busy machine.
    int SettleRows() const override { return std::min(Interval(), 4096); }
    // The server reads a number's text exactly as from_chars does: no need to
    // make the text again from the double.
    bool ReadsNumberTexts() const override { return true; }

private:
    struct TPendingRow {
        qsizetype End = 0;  // where its line ends in the block
        TRowOutcome* Outcome = nullptr;  // the thread's, open until the COPY ends
    };
    // Sends the lines not sent yet, beginning a COPY when none is open.
    void SendRows();
    // Ends the open COPY and settles the outcomes of its rows.
    void EndCopy();
    // Copies the pending rows [from, to) in a savepoint of their own; false
    // (nothing stored) when the server refuses them, with its message and the
    // line (from 1, 0 when not known) it stopped at.
    bool TryCopy(size_t from, size_t to, QString& message, int& line);
    // Stores the pending rows [from, to) whose COPY the server refused at line.
    void Redo(size_t from, size_t to, int line);
    void StoreAlone(size_t row);
    // Stores the records grouped since the last settle.
    void StoreGroup();
    qsizetype StartOf(size_t row) const { return row ? FPending[row - 1].End : 0; }

    TPgDatabase* FSession = nullptr;
    QString FCopySql;
    QByteArray FBlock;    // the lines of the rows since the open COPY began
    qsizetype FSent = 0;  // of FBlock, given to the server
    bool FCopyOpen = false;
    bool FUndoCopy = false;  // a COPY was cancelled: its savepoint is still to undo
    bool FCopyRefused = false;  // the server refused to begin the COPY
    bool FSavepointHeld = false;  // the savepoint of a stored COPY, released as the next one begins
    std::vector<TPendingRow> FPending;
    std::vector<int> FIndexes;  // by column: the value's index in a queued row
    QByteArray FYes;
    QByteArray FNo;

    TChildRowsWriter* FChildRows = nullptr;  // not owned; null without child tables
    std::unique_ptr<TPgRecordCopy> FRecordCopy;  // made at the first group
    std::vector<TPgRecordCopy::TRecord> FGroup;
    std::vector<TRowOutcome*> FGroupOutcomes;  // the thread's, by record of the group
};
