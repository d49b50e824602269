// SPDX-License-Identifier: MIT
#include "UPgRecordCopy.h"

#include "UChildTableWriter.h"
#include "UDBHelper.h"
#include "UException.h"
#include "UPgDatabase.h"
#include "URecordPlan.h"

namespace {

// One name serves every group: TryCopy releases it whether the COPY is stored or undone, so
// savepoints of this name do not pile up from one group to the next.
const QString Savepoint = QStringLiteral("copy_group");

// The names come already quoted; for a table "s"."t" and columns "a","b" this gives copy "s"."t"
// ("a","b") from stdin.
QString CopySqlOf(const QString& table, const QStringList& columns)
{
    return QStringLiteral("copy ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
           + QStringLiteral(") from stdin");
}

}  // namespace

TPgRecordCopy::TPgRecordCopy(TPgDatabase& session, TChildRowsWriter& children, const TDBHelper& helper,
                             const TTable& table, TLineMaker makeLine)
    : FSession(session), FChildren(children), FHelper(helper), FMakeLine(std::move(makeLine))
{
    // The record's own table goes first in FTargets with a null Writer, so the copy sends its rows
    // before any child table's rows that refer to them.
    TTarget own;
    QStringList columns = table.Columns;
    // Without a key of its own the record's row takes the AutoNumber its child rows refer to.
    if (children.KeyColumn() < 0) {
        // The key column goes last in the column list because AppendLine adds the reserved number
        // at the end of the line.
        columns << helper.QuoteName(children.KeyName());
        own.Sequence = SequenceOf(table.Name, children.KeyName());
    }
    own.CopySql = CopySqlOf(table.Name, columns);
    own.Indexes = table.Indexes;
    FTargets.push_back(std::move(own));
    for (const auto& child : children.Children())
        AddTargets(*child);
}

QString TPgRecordCopy::SequenceOf(const QString& table, const QString& column) const
{
    // pg_get_serial_sequence gives null for a column that no sequence numbers; an empty or missing
    // first value is refused below.
    const std::vector<QStringList> rows =
        FSession.Rows(QStringLiteral("select pg_get_serial_sequence($1, $2)"), {table, column});
    if (rows.empty() || rows[0].value(0).isEmpty())
        throw Exception(QStringLiteral("The key %1 of table %2 is no AutoNumber: the rows of its child tables could not "
                                       "refer to its rows.")
                            .arg(column, table));
    return rows[0][0];
}

// Called depth first, so a table's target always comes before the targets of the tables below it.
// TryCopy follows this order, so parent rows are stored before the child rows that point at them.
void TPgRecordCopy::AddTargets(const TChildTableWriter& writer)
{
    TTarget target;
    target.Writer = &writer;
    QStringList columns;
    for (int c = 0; c < writer.FieldNames().Count(); ++c) {
        columns << FHelper.QuoteName(writer.FieldNames()[c]);
        target.Indexes.push_back(writer.ValueIndexOf(c));
    }
    // The row key is also added as the last column and numbered from its sequence, for the same
    // reason as the record's key.
    if (writer.HasRowKey()) {
        columns << FHelper.QuoteName(ArrayTableNames::RowKey);
        target.Sequence = SequenceOf(writer.QualifiedTableName(), ArrayTableNames::RowKey);
    }
    target.CopySql = CopySqlOf(writer.QualifiedTableName(), columns);
    FTargetOf.insert(&writer, int(FTargets.size()));
    FTargets.push_back(std::move(target));
    for (const auto& child : writer.Children())
        AddTargets(*child);
}

// Runs once for each Store, before any retry, so a record that is copied again keeps the keys it
// was first given. Records later refused leave their numbers unused.
void TPgRecordCopy::Reserve(const std::vector<TRecord>& records)
{
    std::vector<int> counts(FTargets.size(), 0);
    // The record's table takes one number per record, but only when the constructor found it a
    // sequence, meaning it has no key of its own.
    if (!FTargets[0].Sequence.isEmpty())
        counts[0] = int(records.size());
    for (const TRecord& record : records) {
        TRecordChildren& rows = FChildren.Record(record.Slot);
        for (int i = 0; i < rows.Count(); ++i)
            if (rows.Row(i).Writer->HasRowKey())
                ++counts[size_t(FTargetOf.value(rows.Row(i).Writer))];
    }
    // One round trip a table: the numbers need not follow each other.
    for (size_t t = 0; t < FTargets.size(); ++t) {
        TTarget& target = FTargets[t];
        // Cleared even when nothing is asked for, so that no numbers from the previous group
        // remain.
        target.Numbers.clear();
        target.Next = 0;
        if (counts[t] == 0)
            continue;
        // For example, two records with three keyed rows each in one child table give counts[t] =
        // 6, and one query fetches six numbers.
        for (const QStringList& row :
             FSession.Rows(QStringLiteral("select nextval($1::regclass) from generate_series(1, $2::int)"),
                           {target.Sequence, QString::number(counts[t])}))
            target.Numbers.push_back(row[0].toLongLong());
    }
    FRecordNumbers.assign(records.size(), 0);
    FRowNumbers.assign(records.size(), {});
    for (size_t r = 0; r < records.size(); ++r) {
        if (!FTargets[0].Sequence.isEmpty())
            FRecordNumbers[r] = NextNumber(FTargets[0]);
        TRecordChildren& rows = FChildren.Record(records[r].Slot);
        FRowNumbers[r].assign(size_t(rows.Count()), 0);
        for (int i = 0; i < rows.Count(); ++i)
            if (rows.Row(i).Writer->HasRowKey())
                FRowNumbers[r][size_t(i)] = NextNumber(FTargets[size_t(FTargetOf.value(rows.Row(i).Writer))]);
    }
}

// Raises if the server gave back fewer rows than generate_series was asked for.
qint64 TPgRecordCopy::NextNumber(TTarget& target)
{
    if (target.Next >= target.Numbers.size())
        throw Exception(QStringLiteral("TPgRecordCopy, the server reserved too few numbers."));
    return target.Numbers[target.Next++];
}

void TPgRecordCopy::AppendLine(TTarget& target, const TBoundRow& values, const qint64* number, int record, int row)
{
    FMakeLine(target.Block, values, target.Indexes);
    if (number) {
        // chop drops the last byte the line maker wrote, its newline. So a line "5\tabc\n" with
        // number 42 becomes "5\tabc\t42\n".
        target.Block.chop(1);
        target.Block += '\t' + QByteArray::number(*number) + '\n';
    }
    // The k-th line of a block matches Lines[k-1]; RefusalAt uses this to map the server's line
    // number back to a record.
    target.Lines.emplace_back(record, row);
}

// Every block is built again from scratch on each retry, so records refused since the last pass
// drop out of all tables at once.
void TPgRecordCopy::MakeLines(std::vector<TRecord>& records, int only)
{
    for (TTarget& target : FTargets) {
        target.Block.resize(0);
        target.Lines.clear();
    }
    const bool numbered = !FTargets[0].Sequence.isEmpty();
    for (int r = 0; r < int(records.size()); ++r) {
        if (!records[size_t(r)].Refusal.isEmpty() || (only >= 0 && r != only))
            continue;
        const qint64& recordNumber = FRecordNumbers[size_t(r)];
        AppendLine(FTargets[0], *records[size_t(r)].Values, numbered ? &recordNumber : nullptr, r, -1);
        TRecordChildren& rows = FChildren.Record(records[size_t(r)].Slot);
        const std::vector<qint64>& numbers = FRowNumbers[size_t(r)];
        for (int i = 0; i < rows.Count(); ++i) {
            TRecordChildren::TRow& row = rows.Row(i);
            TTarget& target = FTargets[size_t(FTargetOf.value(row.Writer))];
            // The key of the row it belongs to, unless the record's own key went in when it was read.
            if (row.Parent >= 0)
                row.Values.SetInteger(target.Indexes[0], numbers[size_t(row.Parent)]);
            else if (!rows.KeyWritten())
                row.Values.SetInteger(target.Indexes[0], recordNumber);
            AppendLine(target, row.Values, row.Writer->HasRowKey() ? &numbers[size_t(i)] : nullptr, r, i);
        }
    }
}

// target is left at the table whose COPY failed. With no lines in any table it returns true and
// sets no savepoint.
bool TPgRecordCopy::TryCopy(QString& message, int& target, int& line)
{
    bool any = false;
    for (const TTarget& t : FTargets)
        any = any || !t.Lines.empty();
    if (!any)
        return true;
    // One savepoint covers every table, so a refusal in a child table also undoes the rows this
    // group had already copied into the tables above it.
    FSession.Exec(QStringLiteral("savepoint ") + Savepoint);
    for (target = 0; target < int(FTargets.size()); ++target) {
        const TTarget& t = FTargets[size_t(target)];
        if (t.Lines.empty())
            continue;
        try {
            FSession.BeginCopy(t.CopySql);
            FSession.PutCopyData(t.Block.constData(), t.Block.size());
            FSession.EndCopy();
        } catch (const Exception& e) {
            message = e.Message();
            const auto* refusal = dynamic_cast<const EPgError*>(&e);
            // Only a server error carries a line number. Any other failure gives 0, and Store then
            // falls back to one record at a time.
            line = refusal ? refusal->CopyLine() : 0;
            try {
                FSession.Exec(QStringLiteral("rollback to savepoint ") + Savepoint + QStringLiteral("; release savepoint ")
                              + Savepoint);
            } catch (const Exception& lost) {
                // Without the savepoint the transaction cannot go on: the run ends here.
                throw EStorageError(message + QStringLiteral("\r\n") + lost.Message());
            }
            return false;
        }
    }
    FSession.Exec(QStringLiteral("release savepoint ") + Savepoint);
    return true;
}

QString TPgRecordCopy::RefusalAt(int target, int line, const QString& message, std::vector<TRecord>& records, int* record)
{
    const auto [r, row] = FTargets[size_t(target)].Lines[size_t(line - 1)];
    *record = r;
    // A child row's refusal also names the element's place in the record, using the child table
    // writer.
    return row < 0 ? message
                   : TChildTableWriter::ElementRefusal(FChildren.Record(records[size_t(r)].Slot).Row(row), message);
}

void TPgRecordCopy::Store(std::vector<TRecord>& records)
{
    if (records.empty())
        return;
    Reserve(records);
    QString message;
    int target = 0;
    int line = 0;
    for (;;) {
        MakeLines(records, -1);
        if (TryCopy(message, target, line))
            return;
        if (line < 1 || size_t(line) > FTargets[size_t(target)].Lines.size())
            break;
        // That record out; the others again.
        int record = 0;
        const QString refusal = RefusalAt(target, line, message, records, &record);
        records[size_t(record)].Refusal = refusal;
    }
    // The server did not say where it stopped: each record alone.
    for (int r = 0; r < int(records.size()); ++r) {
        if (!records[size_t(r)].Refusal.isEmpty())
            continue;
        MakeLines(records, r);
        if (TryCopy(message, target, line))
            continue;
        int record = r;
        // RefusalAt only sets record back to r, since only r's lines were made. When the line is
        // not known, the bare message is used.
        records[size_t(r)].Refusal = line >= 1 && size_t(line) <= FTargets[size_t(target)].Lines.size()
                                         ? RefusalAt(target, line, message, records, &record)
                                         : message;
    }
}
