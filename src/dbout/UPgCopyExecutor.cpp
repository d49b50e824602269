// SPDX-License-Identifier: MIT
#include "UPgCopyExecutor.h"

#include "UChildTableWriter.h"
#include "UDBHelper.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "UPgDatabase.h"
#include "URowWriterThread.h"
#include "USqlCreator.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>

namespace {

// COPY's text format escapes a backslash, a tab and the line ends.
constexpr char EscapeOf(char c)
{
    return c == '\\' ? '\\' : c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : 0;
}

// Whether any of the eight bytes of word is c.
constexpr bool HasByte(uint64_t word, char c)
{
    const uint64_t v = word ^ (0x0101010101010101ULL * static_cast<unsigned char>(c));
    return ((v - 0x0101010101010101ULL) & ~v & 0x8080808080808080ULL) != 0;
}

// Writes text escaped at out, which has room for twice its size; returns the
// end. Texts rarely hold a byte to escape: they are looked at and copied
// eight bytes at a time.
char* PutEscaped(char* out, const char* text, size_t size)
{
    const char* end = text + size;
    while (text < end) {
        if (end - text >= 8) {
            uint64_t word;
            std::memcpy(&word, text, 8);
            if (!HasByte(word, '\\') && !HasByte(word, '\t') && !HasByte(word, '\n') && !HasByte(word, '\r')) {
                std::memcpy(out, text, 8);
                out += 8;
                text += 8;
                continue;
            }
        }
        // Byte by byte up to the next word.
        for (const char* stop = std::min(end, text + 8); text < stop; ++text) {
            if (const char escape = EscapeOf(*text)) {
                *out++ = '\\';
                *out++ = escape;
            } else {
                *out++ = *text;
            }
        }
    }
    return out;
}

// The most a number takes: 20 characters for a 64-bit integer, 24 for a double.
constexpr qsizetype NumberRoom = 32;

char* PutNumber(char* out, auto number)
{
    return std::to_chars(out, out + NumberRoom, number).ptr;
}

// Rows go to the server in sends of about this many bytes. The server reads
// a send whole before it stores its rows: small ones keep it busy sooner
// after each COPY begins.
constexpr qsizetype SendBytes = 16 * 1024;

}  // namespace

void TPgCopyExecutor::AppendCopyRow(QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes,
                                    const QByteArray& yes, const QByteArray& no)
{
    // Room for the longest the line can be, made once, so that it is written
    // without a test of room per byte: tabs and the line end, each value at
    // its longest.
    qsizetype room = qsizetype(indexes.size()) + 1;
    std::vector<QByteArray> others;  // the texts of Other values, in column order
    for (const int index : indexes) {
        const TBoundRow::TValue& value = values.At(index);
        switch (value.Kind) {
        case TBoundRow::TValue::Null: room += 2; break;
        case TBoundRow::TValue::Text: room += 2 * qsizetype(value.Size); break;
        case TBoundRow::TValue::Int:
        case TBoundRow::TValue::LongLong:
        case TBoundRow::TValue::Double: room += NumberRoom; break;
        case TBoundRow::TValue::Bool: room += std::max(yes.size(), no.size()); break;
        case TBoundRow::TValue::Other: {
            const QVariant v = values.VariantOf(value);
            // Bytes go in bytea's hex form, whose backslash COPY wants doubled.
            others.push_back(v.typeId() == QMetaType::QByteArray ? "\\x" + v.toByteArray().toHex() : v.toString().toUtf8());
            room += 2 * others.back().size();
            break;
        }
        }
    }
    const qsizetype used = block.size();
    block.resize(used + room);
    char* const begin = block.data();
    char* out = begin + used;
    size_t other = 0;
    bool first = true;
    for (const int index : indexes) {
        if (!first)
            *out++ = '\t';
        first = false;
        const TBoundRow::TValue& value = values.At(index);
        switch (value.Kind) {
        case TBoundRow::TValue::Null:
            *out++ = '\\';
            *out++ = 'N';
            break;
        case TBoundRow::TValue::Text: out = PutEscaped(out, values.TextOf(value), value.Size); break;
        case TBoundRow::TValue::Int:
        case TBoundRow::TValue::LongLong: out = PutNumber(out, value.Integer); break;
        case TBoundRow::TValue::Double: out = PutNumber(out, value.Real); break;
        case TBoundRow::TValue::Bool: {
            const QByteArray& word = value.Integer ? yes : no;
            std::memcpy(out, word.constData(), size_t(word.size()));
            out += word.size();
            break;
        }
        case TBoundRow::TValue::Other: {
            const QByteArray& text = others[other++];
            out = PutEscaped(out, text.constData(), size_t(text.size()));
            break;
        }
        }
    }
    *out++ = '\n';
    block.resize(out - begin);
}

TPgCopyExecutor::TPgCopyExecutor() = default;
TPgCopyExecutor::~TPgCopyExecutor() = default;

void TPgCopyExecutor::SetAfterRow(TAfterRow* afterRow)
{
    FChildRows = dynamic_cast<TChildRowsWriter*>(afterRow);
    if (!FChildRows)
        TOneByOneExecutor::SetAfterRow(afterRow);
}

void TPgCopyExecutor::Prepare()
{
    TOneByOneExecutor::Prepare();
    FSession = FQuery->Connection()->PgSession();
    if (!FSession)
        throw Exception(QStringLiteral("TPgCopyExecutor.Prepare, the connection is not open to PostgreSQL."));
    QStringList columns;
    for (const QString& name : *FFieldNames)
        columns.append(FSqlCreator->QuoteColumn(name));
    FCopySql = QStringLiteral("copy ") + FSqlCreator->GetQualifiedTableName() + QStringLiteral(" (")
               + columns.join(QLatin1Char(',')) + QStringLiteral(") from stdin");
    const std::unique_ptr<TDBHelper> helper =
        CreateDBObject<TDBHelper>(NormalizeDBType(FQuery->Connection()->ProviderName()), DBRoles::DBHelper);
    FYes = helper->BooleanLiteral(1).toUtf8();
    FNo = helper->BooleanLiteral(0).toUtf8();
    FBlock.resize(0);
    FSent = 0;
    FCopyOpen = FUndoCopy = FCopyRefused = FSavepointHeld = false;
    FPending.clear();
    FIndexes.clear();  // known once the queue has started
    FRecordCopy.reset();
    FGroup.clear();
    FGroupOutcomes.clear();
}

void TPgCopyExecutor::StoreGroup()
{
    if (FGroup.empty())
        return;
    if (!FRecordCopy) {
        TPgRecordCopy::TTable table;
        table.Name = FSqlCreator->GetQualifiedTableName();
        for (int c = 0; c < FFieldNames->Count(); ++c) {
            table.Columns << FSqlCreator->QuoteColumn((*FFieldNames)[c]);
            table.Indexes.push_back(ValueIndex(c));
        }
        FRecordCopy = std::make_unique<TPgRecordCopy>(
            *FSession, *FChildRows, *FSqlCreator->DBHelper(), table,
            [this](QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes) {
                AppendCopyRow(block, values, indexes, FYes, FNo);
            });
    }
    FRecordCopy->Store(FGroup);
    for (size_t r = 0; r < FGroup.size(); ++r) {
        if (FGroup[r].Refusal.isEmpty()) {
            RowStored();
        } else if (r < FGroupOutcomes.size()) {
            FGroupOutcomes[r]->Kind = TRowOutcome::Refused;
            FGroupOutcomes[r]->Message = FGroup[r].Refusal;
        }
    }
}

void TPgCopyExecutor::PostRow(int row)
{
    if (!FChildRows) {
        TOneByOneExecutor::PostRow(row);
        return;
    }
    // A group of one record, whose refusal is raised.
    FCurrentRow = row;
    FGroup.assign(1, {&ParamValues(), 0, QString()});
    FGroupOutcomes.clear();
    StoreGroup();
    const QString refusal = FGroup[0].Refusal;
    FGroup.clear();
    CommitAfterRow(row);
    if (!refusal.isEmpty())
        throw Exception(refusal);
}

void TPgCopyExecutor::StoreQueued(int slot, TRowOutcome& outcome)
{
    const TQueuedRow& queued = Queued(slot);
    if (FChildRows) {
        // Kept in its slot until the group is stored, at the settle or the block's end.
        FGroup.push_back({&queued.Values, slot, QString()});
        FGroupOutcomes.push_back(&outcome);
        if (!FOneTransaction && (queued.Row + 1) % FInterval == 0) {
            EndCopy();
            CommitBlock(true);
        }
        return;
    }
    if (FIndexes.empty())
        for (int c = 0; c < FFieldNames->Count(); ++c)
            FIndexes.push_back(ValueIndex(c));
    AppendCopyRow(FBlock, queued.Values, FIndexes, FYes, FNo);
    FPending.push_back({FBlock.size(), &outcome});
    if (FBlock.size() - FSent >= SendBytes)
        SendRows();
    // The blocks commit on the same source rows as the one-by-one road.
    if (!FOneTransaction && (queued.Row + 1) % FInterval == 0) {
        EndCopy();
        CommitBlock(true);
        FSavepointHeld = false;  // the commit has released it
    }
}

void TPgCopyExecutor::SendRows()
{
    if (FCopyRefused)
        return;  // the rows wait for the settle, which sends them one by one
    if (!FCopyOpen) {
        // A refused COPY undoes only its own rows, not those before it in the
        // transaction. The savepoint of the COPY before, whose rows are
        // stored, goes in the same round trip.
        const QString begin = (std::exchange(FSavepointHeld, false) ? QStringLiteral("release savepoint copy_block; ")
                                                                     : QString())
                              + QStringLiteral("savepoint copy_block; ") + FCopySql;
        try {
            FSession->BeginCopy(begin);
        } catch (const EStorageError&) {
            throw;  // a lock that outlasted the wait, a cancel: no row's fault
        } catch (const Exception&) {
            const std::exception_ptr refusal = std::current_exception();
            try {
                FSession->Exec(QStringLiteral("rollback to savepoint copy_block; release savepoint copy_block"));
            } catch (const Exception&) {
                std::rethrow_exception(refusal);  // no savepoint was made: the transaction cannot go on
            }
            FCopyRefused = true;
            return;
        }
        FCopyOpen = true;
    }
    FSession->PutCopyData(FBlock.constData() + FSent, FBlock.size() - FSent);
    FSent = FBlock.size();
}

void TPgCopyExecutor::EndCopy()
{
    if (FChildRows) {
        StoreGroup();
        FGroup.clear();
        FGroupOutcomes.clear();
        return;
    }
    if (FPending.empty())
        return;
    SendRows();
    bool stored = false;
    int line = 0;
    if (std::exchange(FCopyOpen, false)) {
        try {
            FSession->EndCopy();
            stored = true;
        } catch (const EPgError& e) {
            line = e.CopyLine();
        }
    }
    if (stored) {
        FSavepointHeld = true;
        for (size_t i = 0; i < FPending.size(); ++i)
            RowStored();
    } else {
        if (!std::exchange(FCopyRefused, false))
            FSession->Exec(QStringLiteral("rollback to savepoint copy_block; release savepoint copy_block"));
        Redo(0, FPending.size(), line);
    }
    FBlock.resize(0);
    FSent = 0;
    FPending.clear();
}

bool TPgCopyExecutor::TryCopy(size_t from, size_t to, QString& message, int& line)
{
    const qsizetype start = StartOf(from);
    FSession->Exec(QStringLiteral("savepoint copy_rows"));
    try {
        FSession->BeginCopy(FCopySql);
        FSession->PutCopyData(FBlock.constData() + start, StartOf(to) - start);
        FSession->EndCopy();
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& e) {
        message = e.Message();
        const auto* refusal = dynamic_cast<const EPgError*>(&e);
        line = refusal ? refusal->CopyLine() : 0;
        FSession->Exec(QStringLiteral("rollback to savepoint copy_rows; release savepoint copy_rows"));
        return false;
    }
    FSession->Exec(QStringLiteral("release savepoint copy_rows"));
    for (size_t row = from; row < to; ++row)
        RowStored();
    return true;
}

void TPgCopyExecutor::Redo(size_t from, size_t to, int line)
{
    QString message;
    while (from < to) {
        if (line < 1 || size_t(line) > to - from) {
            // The server did not say where it stopped: each row alone.
            for (; from < to; ++from)
                StoreAlone(from);
            return;
        }
        // The rows before the one named went in: they go again in one COPY,
        // then that row alone, which the server refuses again but in a COPY
        // of its own, and then the rest in one COPY.
        const size_t bad = from + size_t(line) - 1;
        int before = 0;
        if (bad > from && !TryCopy(from, bad, message, before))
            Redo(from, bad, before);
        StoreAlone(bad);
        from = bad + 1;
        if (from < to && TryCopy(from, to, message, line))
            return;
    }
}

void TPgCopyExecutor::StoreAlone(size_t row)
{
    QString message;
    int line = 0;
    if (TryCopy(row, row + 1, message, line))
        return;
    FPending[row].Outcome->Kind = TRowOutcome::Refused;
    FPending[row].Outcome->Message = message;
}

void TPgCopyExecutor::StopQueue()
{
    TOneByOneExecutor::StopQueue();
    // Rows still collected were never handed back as stored: the run that
    // queued them has ended without waiting for them.
    if (std::exchange(FCopyOpen, false)) {
        FSession->CancelCopy();
        FUndoCopy = true;
    }
    FCopyRefused = false;
    FBlock.resize(0);
    FSent = 0;
    FPending.clear();
    FGroup.clear();
    FGroupOutcomes.clear();
}

void TPgCopyExecutor::Finish()
{
    StopQueue();
    // The rows before the cancelled COPY stay and are committed.
    if (std::exchange(FUndoCopy, false))
        FSession->Exec(QStringLiteral("rollback to savepoint copy_block; release savepoint copy_block"));
    if (FChildRows)
        FChildRows->BeforeLastCommit();
    TOneByOneExecutor::Finish();
}
