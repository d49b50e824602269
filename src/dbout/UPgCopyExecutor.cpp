#include "UPgCopyExecutor.h"

#include "UDBHelper.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "UPgDatabase.h"
#include "URowWriterThread.h"
#include "USqlCreator.h"
#include "UUniConnection.h"
#include "UUniQuery.h"

#include <charconv>

namespace {

// COPY's text format takes a backslash, a tab and the line ends escaped.
void AppendEscaped(QByteArray& block, const char* text, size_t size)
{
    const char* start = text;
    const char* end = text + size;
    for (const char* p = text; p < end; ++p) {
        const char c = *p;
        if (c != '\\' && c != '\t' && c != '\n' && c != '\r')
            continue;
        block.append(start, p - start);
        block.append('\\');
        block.append(c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : '\\');
        start = p + 1;
    }
    block.append(start, end - start);
}

void AppendNumber(QByteArray& block, auto number)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    block.append(buffer, result.ptr - buffer);
}

const char* RowMark = "copy_row";

}  // namespace

void TPgCopyExecutor::AppendCopyRow(QByteArray& block, const TBoundRow& values, const std::vector<int>& indexes,
                                    const QByteArray& yes, const QByteArray& no)
{
    bool first = true;
    for (const int index : indexes) {
        if (!first)
            block.append('\t');
        first = false;
        const TBoundRow::TValue& value = values.At(index);
        switch (value.Kind) {
        case TBoundRow::TValue::Null: block.append("\\N"); break;
        case TBoundRow::TValue::Text: AppendEscaped(block, values.TextOf(value), value.Size); break;
        case TBoundRow::TValue::Int:
        case TBoundRow::TValue::LongLong: AppendNumber(block, value.Integer); break;
        case TBoundRow::TValue::Double: AppendNumber(block, value.Real); break;
        case TBoundRow::TValue::Bool: block.append(value.Integer ? yes : no); break;
        case TBoundRow::TValue::Other: {
            const QVariant v = values.VariantOf(value);
            // Bytes go in bytea's hex form, whose backslash COPY wants doubled.
            const QByteArray text = v.typeId() == QMetaType::QByteArray ? "\\x" + v.toByteArray().toHex() : v.toString().toUtf8();
            AppendEscaped(block, text.constData(), size_t(text.size()));
            break;
        }
        }
    }
    block.append('\n');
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
    FBlock.clear();
    FPending.clear();
    FIndexes.clear();  // known once the queue has started
}

void TPgCopyExecutor::StoreQueued(int slot, TRowOutcome& outcome)
{
    const TQueuedRow& queued = Queued(slot);
    if (FIndexes.empty())
        for (int c = 0; c < FFieldNames->Count(); ++c)
            FIndexes.push_back(ValueIndex(c));
    AppendCopyRow(FBlock, queued.Values, FIndexes, FYes, FNo);
    FPending.push_back({FBlock.size(), &outcome});
    // The blocks commit on the same source rows as the one-by-one road.
    if (!FOneTransaction && (queued.Row + 1) % FInterval == 0) {
        SendBlock();
        CommitBlock(true);
    }
}

void TPgCopyExecutor::SendBlock()
{
    if (FPending.empty())
        return;
    // A refused COPY undoes only its own block, not the rows before it in the transaction.
    FSession->Exec(QStringLiteral("savepoint copy_block"));
    bool sent = false;
    try {
        FSession->Copy(FCopySql, FBlock);
        sent = true;
    } catch (const Exception&) {
        FSession->Exec(QStringLiteral("rollback to savepoint copy_block"));
    }
    FSession->Exec(QStringLiteral("release savepoint copy_block"));
    if (sent)
        for (size_t i = 0; i < FPending.size(); ++i)
            RowStored();
    else
        SendRowByRow();
    FBlock.clear();
    FPending.clear();
}

void TPgCopyExecutor::SendRowByRow()
{
    const QString mark = QLatin1String(RowMark);
    qsizetype start = 0;
    for (const TPendingRow& row : FPending) {
        const QByteArray line = FBlock.mid(start, row.End - start);
        start = row.End;
        FSession->Exec(QStringLiteral("savepoint ") + mark);
        try {
            FSession->Copy(FCopySql, line);
            RowStored();
        } catch (const Exception& e) {
            FSession->Exec(QStringLiteral("rollback to savepoint ") + mark);
            row.Outcome->Kind = TRowOutcome::Refused;
            row.Outcome->Message = e.Message();
        }
        FSession->Exec(QStringLiteral("release savepoint ") + mark);
    }
}

void TPgCopyExecutor::Finish()
{
    // Rows still collected were never handed back as stored: the run that
    // queued them has ended without waiting for them.
    StopQueue();
    FBlock.clear();
    FPending.clear();
    TOneByOneExecutor::Finish();
}
