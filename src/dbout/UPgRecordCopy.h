// SPDX-License-Identifier: MIT
#pragma once
// Whole records to PostgreSQL by COPY: each record's row and the rows its
// arrays give the child tables, a group of records at a time, one COPY per
// table (a table's rows before those of the tables below it), all in one
// savepoint. The AutoNumbers the rows refer to are reserved from their
// columns' sequences before the rows are made, so that every row's key is
// known when it is sent. A record any of whose rows the server refuses is
// taken out of the group with the server's message (and the element's place
// for a child row), and the other records are copied again: a record is
// stored whole or not at all.

#include "UBoundRow.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TChildRowsWriter;
class TChildTableWriter;
class TDBHelper;
class TPgDatabase;

class TPgRecordCopy {
public:
    // The record's own table: its name (qualified, quoted), its written
    // columns (quoted) and each one's index in a record's values.
    struct TTable {
        QString Name;
        QStringList Columns;
        std::vector<int> Indexes;
    };
    // One record of a group.
    struct TRecord {
        const TBoundRow* Values = nullptr;  // the record's row
        int Slot = 0;                       // of its child rows in the child rows writer
        QString Refusal;                    // out: why it was not stored; "" when it was
    };

    // Appends one line of COPY's text format: the values of indexes, in order.
    using TLineMaker = std::function<void(QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes)>;

    // session, children, helper: not owned.
    TPgRecordCopy(TPgDatabase& session, TChildRowsWriter& children, const TDBHelper& helper, const TTable& table,
                  TLineMaker makeLine);

    // Stores the records; each one's Refusal tells whether it was.
    void Store(std::vector<TRecord>& records);

private:
    struct TTarget {
        QString CopySql;
        QString Sequence;                  // of its AutoNumber; "" when it gets none from here
        std::vector<int> Indexes;          // by written column, the value's index in a row
        const TChildTableWriter* Writer = nullptr;  // null for the record's table
        QByteArray Block;
        std::vector<std::pair<int, int>> Lines;  // by line: the record and its child row (-1: the record's own)
        std::vector<qint64> Numbers;       // reserved, handed out in order
        size_t Next = 0;
    };
    // The sequence that numbers column of table; raises when none does.
    QString SequenceOf(const QString& table, const QString& column) const;
    void AddTargets(const TChildTableWriter& writer);
    // The AutoNumbers the records' rows take, from each table's sequence.
    void Reserve(const std::vector<TRecord>& records);
    qint64 NextNumber(TTarget& target);
    // The lines of the records not refused (of record only, when it is not -1).
    void MakeLines(std::vector<TRecord>& records, int only);
    void AppendLine(TTarget& target, const TBoundRow& values, const qint64* number, int record, int row);
    // Copies the lines in a savepoint; false (nothing stored) when the server
    // refuses a COPY, with its message, the target and the line (from 1; 0
    // when not known).
    bool TryCopy(QString& message, int& target, int& line);
    // The refusal of target's line, and its record.
    QString RefusalAt(int target, int line, const QString& message, std::vector<TRecord>& records, int* record);

    TPgDatabase& FSession;
    TChildRowsWriter& FChildren;
    const TDBHelper& FHelper;
    TLineMaker FMakeLine;
    std::vector<TTarget> FTargets;  // the record's table first, then each table before those below it
    QHash<const TChildTableWriter*, int> FTargetOf;
    // By record, its AutoNumber; by record and child row, the row's.
    std::vector<qint64> FRecordNumbers;
    std::vector<std::vector<qint64>> FRowNumbers;
};
