// SPDX-License-Identifier: MIT
#include "UOneByOneExecutor.h"

#include "UDBHelper.h"
#include "UDBTypeNames.h"
#include "UException.h"
#include "UFieldTypes.h"
#include "UNumberFormatParser.h"
#include "UNumberText.h"
#include "ULog.h"
#include "URowWriterThread.h"
#include "USqlCreator.h"
#include "UTableStruct.h"
#include "UUniConnection.h"
#include "UUniQuery.h"
#include "UUserLocale.h"
#include "UValueText.h"

#include <utility>

namespace {
const QString CRLF = QStringLiteral("\r\n");

int ToInteger(const QString& x)
{
    // Plain digits of a number that fits (at most 9 of them) are read here;
    // anything else as QString reads it.
    const qsizetype size = x.size();
    if (size > 0 && size <= 9) {
        const QChar* p = x.constData();
        const bool negative = p[0] == QLatin1Char('-');
        qsizetype i = negative || p[0] == QLatin1Char('+') ? 1 : 0;
        int n = 0;
        if (i < size) {
            for (; i < size && p[i].unicode() >= u'0' && p[i].unicode() <= u'9'; ++i)
                n = n * 10 + (p[i].unicode() - u'0');
            if (i == size)
                return negative ? -n : n;
        }
    }
    bool ok = false;
    const int n = x.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QLatin1Char('\'') + x + QStringLiteral("' is not a valid integer value"));
    return n;
}

// The user's notation first; the database form of the number parser ('.')
// is accepted too, since that is what it produces on every locale.
double ToFloat(const QString& x)
{
    const QString t = x.trimmed();
    bool ok = false;
    if (IsLocaleFloat(t)) {
        QString c = t;
        const QChar separator = TUserLocale::DecimalSeparator();
        if (separator != QLatin1Char('.') && c.contains(separator))
            c.replace(separator, QLatin1Char('.'));
        const double d = TextToDouble(c, &ok);
        if (ok)
            return d;
    }
    if (IsDotDecimalNumber(t)) {
        const double d = TextToDouble(t, &ok);
        if (ok)
            return d;
    }
    throw Exception(QLatin1Char('\'') + x + QStringLiteral("' is not a valid floating point value"));
}

bool IsIntegerKind(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftWord || t == ftAutoInc;
}

bool IsFloatKind(TFieldType t)
{
    return t == ftFloat || t == ftCurrency || t == ftBCD || t == ftLargeint;
}

// A value of a queued row as the target of BindValue, with the setters of a
// parameter: the row keeps values as the engine binds them, so what only
// describes a parameter (its data or parameter type) has nothing to keep.
class TRowTarget {
public:
    TRowTarget(TBoundRow& row, int index) : FRow(row), FIndex(index) {}
    void Clear() { FRow.SetNull(FIndex); }
    void SetNull(TFieldType) { FRow.SetNull(FIndex); }
    void SetParamType(TParamType) {}
    void SetDataType(TFieldType) {}
    void SetAsString(const QString& v) { FRow.SetText(FIndex, v); }
    void SetAsWideString(const QString& v) { FRow.SetText(FIndex, v); }
    void SetAsMemo(const QString& v) { FRow.SetText(FIndex, v); }
    void SetAsWideMemo(const QString& v) { FRow.SetText(FIndex, v); }
    void SetAsBytes(const QByteArray& v, TFieldType) { FRow.SetVariant(FIndex, v); }
    void SetAsInteger(int v) { FRow.SetInt(FIndex, v); }
    void SetAsLargeInt(qint64 v) { FRow.SetInteger(FIndex, v); }
    void SetAsFloat(double v) { FRow.SetDouble(FIndex, v); }
    void SetAsBoolean(bool v) { FRow.SetBool(FIndex, v); }

private:
    TBoundRow& FRow;
    int FIndex;
};

}  // namespace

TOneByOneExecutor::TOneByOneExecutor() = default;
TOneByOneExecutor::~TOneByOneExecutor() = default;

void TOneByOneExecutor::SetDataSet(TUniQuery* query)
{
    FQuery = query;
    FDBHelper = CreateDBObject<TDBHelper>(NormalizeDBType(query->Connection()->ProviderName()), DBRoles::DBHelper);
}

void TOneByOneExecutor::Prepare()
{
    TUniConnection* connection = FQuery->Connection();
    FDateText.clear();
    FInterval = FDBHelper->CommitInterval();
    FRowSavepoints = FDBHelper->RefusalEndsTransaction();
    FUseUnicode = connection->UseUnicode();
    FUpdateOnly = FSqlCreator->TableStruct()->LoadType == TLoadType::Update;
    FNumberTexts = ReadsNumberTexts();
    FAbsent.clear();
    FShapes.clear();

    // A run that ended in an error may have left its transaction open.
    if (!FOneTransaction && FDBHelper->UsesTransactions() && connection->TransactionCount() == 1
        && connection->InTransaction())
        connection->Rollback();
    if (FQuery->Prepared())
        FQuery->UnPrepare();

    FQuery->SetAutoPrepare(false);
    FQuery->SetSQL(FSqlCreator->GetWriteSql());
    FPresentOnly = FSqlCreator->WritesPresentColumnsOnly();
    try {
        FQuery->Prepare();
        if (FDBHelper->UsesTransactions() && !connection->InTransaction())
            connection->StartTransaction();
        const int count = FFieldNames->Count();
        FParams.assign(count, nullptr);
        FFieldTypes.assign(count, ftUnknown);
        FUtf8Rules.assign(count, TUtf8Rule::None);
        FParamIndex.assign(size_t(count), -1);
        for (int c = 0; c < count; ++c) {
            FParams[c] = &FQuery->ParamByName(FSqlCreator->GetParamName(c));
            FParamIndex[size_t(c)] = FQuery->Params().IndexOf(FParams[c]->Name());
            FFieldTypes[c] = FSqlCreator->GetFieldType(c);
            FUtf8Rules[c] = Utf8RuleOf(FFieldTypes[c]);
        }
        FYesOfTrue = TSqlCreator::YesNoOf(QStringLiteral("true"));
        FYesOfFalse = TSqlCreator::YesNoOf(QStringLiteral("false"));
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& e) {
        throw Exception(FQuery->SQL() + CRLF + e.Message());
    }
}

void TOneByOneExecutor::SetValue(int row, int column, const QString& value)
{
    // The date text only ever reaches the log for the first rows.
    FKeepDateText = row <= MaxLoggedDateRow;
    try {
        if (FThread) {
            // Straight into the slot the row will be queued in.
            TRowTarget target(OpenRow(), FParamIndex[size_t(column)]);
            BindValue(target, column, value);
        } else {
            BindValue(*FParams[size_t(column)], column, value);
        }
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + (*FFieldNames)[column] + CRLF + e.Message());
    }
}

void TOneByOneExecutor::SetNull(int row, int column, bool absent)
{
    try {
        if (FThread) {
            OpenRow().SetNull(FParamIndex[size_t(column)]);
            if (absent && FPresentOnly)
                FOpenAbsent->push_back(column);
            return;
        }
        TUniParam& param = *FParams[size_t(column)];
        const TFieldType type = FFieldTypes[size_t(column)];
        param.Clear();
        param.SetNull(type);
        if (IsLobType(type))
            param.SetParamType(ptInput);
        if (absent && FPresentOnly)
            FAbsent.push_back(column);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + (*FFieldNames)[column] + CRLF + e.Message());
    }
}

TUniQuery& TOneByOneExecutor::ShapeQuery(const std::vector<int>& absent)
{
    std::unique_ptr<TUniQuery>& query = FShapes[absent];
    if (query)
        return *query;
    std::vector<bool> present(size_t(FFieldNames->Count()), true);
    for (const int column : absent)
        present[size_t(column)] = false;
    auto shape = std::make_unique<TUniQuery>(FQuery->Connection());
    shape->SetAutoPrepare(false);
    shape->SetSQL(FSqlCreator->GetWriteSql(present));
    QStringList names;
    for (int i = 0; i < FQuery->ParamCount(); ++i)
        names << FQuery->Params()[i].Name();
    shape->Params().Rebuild(names);
    shape->Prepare();
    query = std::move(shape);
    return *query;
}

int TOneByOneExecutor::ParamCount() const
{
    return FQuery->ParamCount();
}

void TOneByOneExecutor::SetValueInto(TBoundRow& values, int column, const QString& value)
{
    FKeepDateText = false;
    try {
        TRowTarget target(values, FParamIndex[size_t(column)]);
        BindValue(target, column, value);
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("TOneByOneExecutor.SetValue ") + (*FFieldNames)[column] + CRLF + e.Message());
    }
}

void TOneByOneExecutor::Execute(const TBoundRow& values)
{
    FQuery->Execute(values);
}

TOneByOneExecutor::TUtf8Rule TOneByOneExecutor::Utf8RuleOf(TFieldType type)
{
    // In the order of BindValue's tests.
    if (IsTextLobType(type) || type == ftVarBytes)
        return TUtf8Rule::Text;
    if (IsBinaryLobType(type))
        return TUtf8Rule::None;
    if (IsIntegerKind(type))
        return TUtf8Rule::Integer;
    if (type == ftBCD)
        return TUtf8Rule::Decimal;
    if (type == ftLargeint)
        return TUtf8Rule::LargeInt;
    if (IsFloatKind(type))
        return TUtf8Rule::Float;
    if (type == ftBoolean)
        return TUtf8Rule::YesNo;
    if (IsDateTimeType(type))
        return TUtf8Rule::Date;
    return TUtf8Rule::Text;
}

namespace {

// Bytes that outlast the row are pointed at, others copied.
void PutUtf8(TBoundRow& values, int index, const TUtf8Text& value)
{
    if (value.Lasting)
        values.ReferUtf8(index, value);
    else
        values.SetUtf8(index, value);
}

}  // namespace

TBoundRow& TOneByOneExecutor::OpenRow()
{
    // Asked for every value: the slot is found once a row.
    if (FOpenRow)
        return *FOpenRow;
    if (FThread->Full())
        throw Exception(QStringLiteral("the queue of rows is full"));
    TQueuedRow& queued = FQueued[size_t(FThread->NextSlot())];
    FOpenRow = &queued.Values;
    FOpenRow->Clear(FQuery->ParamCount());
    FOpenAbsent = &queued.Absent;
    FOpenAbsent->clear();
    return *FOpenRow;
}

bool TOneByOneExecutor::SetValueUtf8(int row, int column, const TUtf8Text& value)
{
    // The values BindValue would store as they are, or read the plain way,
    // taken from their bytes; anything else needs the general rules, and so
    // the text. Without the queue the value goes into a parameter, which
    // holds text only as a QString.
    TUtf8Rule& rule = FUtf8Rules[size_t(column)];
    if (rule == TUtf8Rule::Date)
        rule = FSqlCreator->KeepsIsoDates(column) ? TUtf8Rule::IsoDate : TUtf8Rule::None;
    if (!FThread || FThread->Full() || rule == TUtf8Rule::None || FSqlCreator->MayBeNullValueAt(column, value))
        return false;
    const int index = FParamIndex[size_t(column)];
    switch (rule) {
    case TUtf8Rule::Text: PutUtf8(OpenRow(), index, value); return true;
    case TUtf8Rule::YesNo:
        // JSON's own words; "yes", "1" and the others take the general rule.
        if (value.Equals(QLatin1String("true")) || value.Equals(QLatin1String("false"))) {
            OpenRow().SetBool(index, value.Size == 4 ? FYesOfTrue : FYesOfFalse);
            return true;
        }
        return false;
    case TUtf8Rule::IsoDate: return SetIsoDate(OpenRow(), index, column, row, value);
    default: return SetPlainNumber(OpenRow(), index, column, rule, value);
    }
}

bool TOneByOneExecutor::SetIsoDate(TBoundRow& values, int index, int column, int row, const TUtf8Text& value)
{
    // The dates of the first rows go into the log text, which BindValue writes.
    if (row <= MaxLoggedDateRow || value.Size == 0 || value.HasNul)
        return false;
    // BindValue trims a date, takes a placeholder for NULL and hands the
    // rest to the format: a text that starts and ends with a visible ASCII
    // character is its own trimmed text.
    const auto visible = [](char c) { return c > ' ' && c < 127; };
    std::string_view text(value.Data, size_t(value.Size));
    if (!visible(text.front()) || !visible(text.back()) || TSqlCreator::IsNullDate(value)
        || !FSqlCreator->CleanKeptDate(column, text, FDateBytes))
        return false;
    const auto size = qsizetype(text.size());
    // A date kept as written is the value's own bytes.
    PutUtf8(values, index, TUtf8Text{text.data(), size, size, false, value.Lasting && text.data() == value.Data});
    return true;
}

bool TOneByOneExecutor::SetPlainNumber(TBoundRow& values, int index, int column, TUtf8Rule rule, const TUtf8Text& value)
{
    // What BindNumber makes of a plain number text, which ParseNumber passes unchanged.
    TPlainNumber number;
    if (!ParsePlainNumber(value.Data, value.Size, number) || !FSqlCreator->KeepsPlainNumber(column, number.Whole))
        return false;
    switch (rule) {
    case TUtf8Rule::Integer:
        if (!number.Whole)
            return false;  // refused by the general rule, with its message
        if (value.Size > 9)
            PutUtf8(values, index, value);  // the engine converts the text itself
        else
            values.SetInt(index, int(PlainWholeValue(value.Data, value.Size)));
        return true;
    case TUtf8Rule::Decimal: PutUtf8(values, index, value); return true;
    case TUtf8Rule::LargeInt:
        if (number.Whole) {
            // Beyond 18 digits the general rule decides between integer and double.
            if (number.Digits > 18)
                return false;
            values.SetInteger(index, PlainWholeValue(value.Data, value.Size));
            return true;
        }
        [[fallthrough]];
    case TUtf8Rule::Float: {
        // A whole column given a fraction or an exponent takes the double's text ("1e3" as 1000).
        const bool keepText = FNumberTexts && rule == TUtf8Rule::Float;
        // Only an exponent takes a plain text out of a double's range: one
        // without is read as it is, without making the double.
        if (keepText && !number.Exponent && PlainDoubleReads(value.Size)) {
            PutUtf8(values, index, value);
            return true;
        }
        double d = 0;
        if (!PlainDoubleValue(value.Data, value.Size, d))
            return false;
        if (keepText)
            PutUtf8(values, index, value);
        else
            values.SetDouble(index, d);
        return true;
    }
    default: return false;
    }
}

template <typename TTarget>
void TOneByOneExecutor::BindNumber(TTarget& param, int column, TFieldType type, const QString& value, bool integral)
{
    QString v = value.trimmed();
    if (TNumberFormatParser::IsEmptyMarker(v)) {
        param.SetNull(type);
        return;
    }
    if (v.contains(QLatin1Char('(')))
        v = ValueText::BetweenBrackets(v);
    const QString x = FSqlCreator->ParseNumber(column, v, QStringLiteral("DB"));
    if (integral) {
        // Longer texts may not fit 32 bits; the engine converts them itself.
        if (x.size() > 9)
            param.SetAsString(x);
        else
            param.SetAsInteger(ToInteger(x));
        return;
    }
    if (type == ftBCD) {
        // The engine keeps every digit a decimal column holds; a double keeps 15.
        TExactDecimal exact;
        if (TExactDecimal::Parse(x, exact)) {
            param.SetAsString(x.trimmed());
            return;
        }
    }
    if (type == ftLargeint) {
        // A double would silently round integers above 2^53.
        bool ok = false;
        const qint64 n = x.trimmed().toLongLong(&ok);
        if (ok) {
            param.SetAsLargeInt(n);
            return;
        }
    }
    param.SetAsFloat(ToFloat(x));
}

template <typename TTarget>
void TOneByOneExecutor::BindValue(TTarget& param, int column, const QString& value)
{
    const TFieldType type = FFieldTypes[column];
    param.Clear();
    // A text is a text, also one that reads null: NULL comes through
    // SetNull, or through the column's NULLIF text.
    if (FSqlCreator->IsNullValueAt(column, value)) {
        param.SetNull(type);
        if (IsLobType(type))
            param.SetParamType(ptInput);
        return;
    }
    if (IsTextLobType(type)) {
        if (FUseUnicode)
            param.SetAsWideMemo(value);
        else
            param.SetAsMemo(value);
        if (type != ftOraClob)
            param.SetDataType(type);
        param.SetParamType(ptInput);
    } else if (type == ftVarBytes) {
        param.SetAsString(value);
    } else if (IsBinaryLobType(type)) {
        // The system's ANSI code page is UTF-8 here.
        param.SetAsBytes(value.toUtf8(), type);
        param.SetParamType(ptInput);
    } else if (IsIntegerKind(type)) {
        BindNumber(param, column, type, value, true);
    } else if (IsFloatKind(type)) {
        BindNumber(param, column, type, value, false);
    } else if (type == ftBoolean) {
        if (value.isEmpty() || value.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0) {
            param.SetNull(type);
            return;
        }
        param.SetAsBoolean(TSqlCreator::YesNoOf(value));
    } else if (IsDateTimeType(type)) {
        const QString v = value.trimmed();
        if (FKeepDateText)
            FDateText += (*FFieldNames)[column] + QStringLiteral("=>\"") + v + QStringLiteral("\"    ");
        if (TSqlCreator::IsNullDate(v))
            param.SetNull(type);
        else
            param.SetAsString(FSqlCreator->FormatDateAt(column, v));
    } else if (FUseUnicode) {
        param.SetAsWideString(value);
    } else {
        param.SetAsString(value);
    }
}

void TOneByOneExecutor::StoreRow(int slot, int row, const TBoundRow* values, const std::vector<int>& absent,
                                 const QString& dateText, QString& failure, QString& logText)
{
    // A refusal after the statement ran (no row to update, a child table's
    // value) is told without the statement.
    bool executed = false;
    TUniQuery* query = FQuery;
    try {
        StoreWithChildren(slot, [&] {
            if (!absent.empty()) {
                query = &ShapeQuery(absent);
                if (!values)
                    values = &ParamValues();
            }
            if (values)
                query->Execute(*values);
            else
                query->Execute();
            executed = true;
            if (FUpdateOnly && query->RowsAffected() == 0)
                throw Exception(QStringLiteral("no row of ") + FSqlCreator->GetQualifiedTableName()
                                + QStringLiteral(" has this value of the update key ") + FSqlCreator->TableStruct()->UpdateKey);
        });
        RowStored();
    } catch (const EStorageError&) {
        throw;
    } catch (const Exception& e) {
        failure = executed ? e.Message() : query->SQL() + CRLF + e.Message();
        if (row <= MaxLoggedDateRow && !dateText.isEmpty())
            logText = QStringLiteral("In TUniDBWriter.Write, All Date: ") + dateText;
    }
}

const TBoundRow& TOneByOneExecutor::ParamValues()
{
    FShapeRow.Clear(FQuery->ParamCount());
    for (int i = 0; i < FQuery->ParamCount(); ++i)
        FShapeRow.Set(i, FQuery->Params()[i]);
    return FShapeRow;
}

void TOneByOneExecutor::CommitAfterRow(int row)
{
    // A rejected row still counts towards the interval, so the commits fall on
    // the same source rows whatever fails in between.
    if (FDBHelper->UsesTransactions() && !FOneTransaction && (row + 1) % FInterval == 0)
        CommitBlock(true);
}

void TOneByOneExecutor::PostRow(int row)
{
    FCurrentRow = row;
    QString failure;
    QString logText;
    StoreRow(0, row, nullptr, FAbsent, FDateText, failure, logText);
    if (!logText.isEmpty())
        TLog::Global().Error(logText);
    FDateText.clear();
    FAbsent.clear();
    CommitAfterRow(row);
    if (!failure.isEmpty())
        throw Exception(failure);
}

TRowWriterThread* TOneByOneExecutor::StartQueue()
{
    if (FThread)
        return FThread.get();
    // Room for the rows read while a commit or a checkpoint holds the thread
    // for some milliseconds, so that reading does not wait for it. Rows with
    // after-row work (child rows) make the thread the slower side, so the
    // queue stays full: a short one keeps the rows the thread comes to in the
    // processor's cache, where a long one has them fetched from memory.
    // Rows settled in blocks need room for the next block while one settles.
    const int capacity = FAfterRow ? 256 : std::max(4096, 2 * SettleRows());
    std::vector<TQueuedRow>(size_t(capacity)).swap(FQueued);
    FOpenRow = nullptr;
    FThread = std::make_unique<TRowWriterThread>(
        capacity, [this](int slot, TRowOutcome& outcome) { StoreQueued(slot, outcome); }, Settler(), SettleRows());
    return FThread.get();
}

void TOneByOneExecutor::NewRow()
{
    // A row given up half set leaves its values in the slot; the next one starts afresh.
    FOpenRow = nullptr;
    FAbsent.clear();
}

void TOneByOneExecutor::QueueRow(int row)
{
    TQueuedRow& queued = FQueued[size_t(FThread->NextSlot())];
    if (!FOpenRow) {
        queued.Values.Clear(FQuery->ParamCount());  // a row without values
        queued.Absent.clear();
    }
    queued.Row = row;
    queued.DateText = std::exchange(FDateText, QString());
    FOpenRow = nullptr;
    FThread->Push();
}

void TOneByOneExecutor::StoreQueued(int slot, TRowOutcome& outcome)
{
    TQueuedRow& queued = FQueued[size_t(slot)];
    StoreRow(slot, queued.Row, &queued.Values, queued.Absent, queued.DateText, outcome.Message, outcome.LogText);
    if (!outcome.Message.isEmpty())
        outcome.Kind = TRowOutcome::Refused;
    CommitAfterRow(queued.Row);
}

void TOneByOneExecutor::StopQueue()
{
    if (!FThread)
        return;
    FThread->Stop();
    FThread.reset();
    FOpenRow = nullptr;
}

void TOneByOneExecutor::Finish()
{
    StopQueue();
    if (FAfterRow)
        FAfterRow->BeforeLastCommit();
    TUniConnection* connection = FQuery->Connection();
    if (FDBHelper->UsesTransactions() && connection->InTransaction())
        CommitBlock(false);
    FQuery->UnPrepare();
    FShapes.clear();
    FDateText.clear();
}
