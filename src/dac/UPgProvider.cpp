// SPDX-License-Identifier: MIT
#include "UPgProvider.h"

#include "UBoundRow.h"
#include "UException.h"
#include "UFoldedIndex.h"
#include "ULog.h"
#include "UPgDatabase.h"
#include "UUniParam.h"

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QTime>
#include <cmath>
#include <cstring>
#include <deque>
#include <optional>
#include <libpq-fe.h>

namespace {


// The end of a quoted run from start (at the opening quote); a doubled quote
// stands for itself, and with backslashes a backslash escapes the next character.
qsizetype QuotedEnd(const QString& s, qsizetype start, QChar quote, bool backslashes, QString& content)
{
    const qsizetype n = s.size();
    qsizetype i = start + 1;
    content.clear();
    while (i < n) {
        const QChar c = s[i];
        if (backslashes && c == QLatin1Char('\\') && i + 1 < n) {
            content += s[i + 1];
            i += 2;
        } else if (c == quote) {
            if (i + 1 < n && s[i + 1] == quote) {
                content += quote;
                i += 2;
            } else {
                return i + 1;
            }
        } else {
            content += c;
            ++i;
        }
    }
    return n;
}

// The tag of a dollar quote at i ("$$" or "$name$"), empty when there is none.
QString DollarTag(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && IsSqlWordStart(s[j]))
        while (j < s.size() && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('_')))
            ++j;
    return j < s.size() && s[j] == QLatin1Char('$') ? s.mid(i, j - i + 1) : QString();
}

}  // namespace

std::vector<TAccessToken> TokenizePgSql(const QString& s)
{
    std::vector<TAccessToken> tokens;
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto add = [&](TAccessToken::TKind kind, qsizetype start, qsizetype end, QString value = QString()) {
        tokens.push_back({kind, s.mid(start, end - start), std::move(value)});
    };
    while (i < n) {
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        const qsizetype start = i;
        QString content;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            add(TAccessToken::Space, start, i);
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            add(TAccessToken::Comment, start, i);
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            // Block comments nest.
            int depth = 0;
            while (i < n) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            add(TAccessToken::Comment, start, i);
        } else if (c == QLatin1Char('\'')) {
            i = QuotedEnd(s, i, c, false, content);
            add(TAccessToken::String, start, i, content);
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && next == QLatin1Char('\'')
                   && (start == 0 || !IsSqlWordChar(s[start - 1]))) {
            i = QuotedEnd(s, i + 1, next, true, content);
            add(TAccessToken::String, start, i, content);
        } else if (c == QLatin1Char('"')) {
            i = QuotedEnd(s, i, c, false, content);
            add(TAccessToken::Name, start, i, content);
        } else if (const QString tag = c == QLatin1Char('$') ? DollarTag(s, i) : QString(); !tag.isEmpty()) {
            const qsizetype close = s.indexOf(tag, i + tag.size());
            const qsizetype bodyStart = i + tag.size();
            i = close < 0 ? n : close + tag.size();
            add(TAccessToken::String, start, i, s.mid(bodyStart, (close < 0 ? n : close) - bodyStart));
        } else if (c == QLatin1Char(':') && next == QLatin1Char(':')) {
            i += 2;
            add(TAccessToken::Symbol, start, i);
        } else if (c == QLatin1Char(':') && !next.isNull() && IsSqlWordStart(next)) {
            ++i;
            while (i < n && IsSqlWordChar(s[i]))
                ++i;
            add(TAccessToken::Param, start, i, s.mid(start + 1, i - start - 1));
        } else if (c.isDigit() || (c == QLatin1Char('.') && next.isDigit())) {
            i = SqlNumberEnd(s, i);
            add(TAccessToken::Number, start, i);
        } else if (IsSqlWordStart(c)) {
            while (i < n && IsSqlWordChar(s[i]))
                ++i;
            add(TAccessToken::Word, start, i);
        } else if (c == QLatin1Char('$') && next.isDigit()) {
            // The server's own positional parameter.
            ++i;
            while (i < n && s[i].isDigit())
                ++i;
            add(TAccessToken::Symbol, start, i);
        } else {
            ++i;
            add(TAccessToken::Symbol, start, i);
        }
    }
    return tokens;
}

namespace {

struct TResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using TResult = std::unique_ptr<PGresult, TResultDeleter>;

// Type identifiers of the server's built-in types (fixed in its catalog).
enum : Oid {
    KBool = 16, KBytea = 17, KInt8 = 20, KInt2 = 21, KInt4 = 23, KText = 25, KOid = 26, KFloat4 = 700,
    KFloat8 = 701, KBpChar = 1042, KVarChar = 1043, KDate = 1082, KTime = 1083, KTimestamp = 1114,
    KTimestampTz = 1184, KNumeric = 1700, KJson = 114, KJsonb = 3802
};

// The most significant digits a double keeps exactly.
constexpr int KDoubleDigits = 15;

QString ParamText(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d))
            return QStringLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        return v.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        // A time with a known offset keeps it; a local or UTC one is the wall time as it reads.
        if (d.timeSpec() == Qt::OffsetFromUTC)
            return d.toString(Qt::ISODateWithMs);
        return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    }
    case QMetaType::QByteArray:
        return QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().toHex());
    default:
        return v.toString();
    }
}

// A numeric's text as a double when the double holds it exactly enough, else the text.
QVariant NumericValue(const QString& text)
{
    int digits = 0;
    bool leading = true;
    for (QChar c : text) {
        if (!c.isDigit())
            continue;
        if (leading && c == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && digits <= KDoubleDigits ? QVariant(d) : QVariant(text);
}

// "hh:mm:ss" with up to six digits of fraction, kept to the millisecond.
QTime TimeOf(const QString& text)
{
    const QTime t = QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss"));
    if (!t.isValid() || text.size() <= 9 || text[8] != QLatin1Char('.'))
        return t;
    const int ms = (text.mid(9, 3) + QStringLiteral("00")).left(3).toInt();
    return t.addMSecs(ms);
}

QVariant DecodeValue(Oid type, const char* raw, int length)
{
    const QString text = QString::fromUtf8(raw, length);
    switch (type) {
    case KBool:
        return QVariant(raw[0] == 't');
    case KInt2:
    case KInt4:
    case KInt8:
    case KOid:
        return QVariant(text.toLongLong());
    case KFloat4:
    case KFloat8:
        if (text == QLatin1String("NaN"))
            return QVariant(std::nan(""));
        if (text.endsWith(QLatin1String("Infinity")))
            return QVariant(text.startsWith(QLatin1Char('-')) ? -HUGE_VAL : HUGE_VAL);
        return QVariant(text.toDouble());
    case KNumeric:
        return NumericValue(text);
    case KBytea: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw), &size);
        QByteArray value(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(value);
    }
    case KDate: {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        return d.isValid() ? QVariant(d) : QVariant(text);
    }
    case KTime: {
        const QTime t = TimeOf(text);
        return t.isValid() ? QVariant(t) : QVariant(text);
    }
    case KTimestamp:
    case KTimestampTz: {
        // "2024-05-01 10:00:00.25" and for a zone "+02" or "+05:30" after it.
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        qsizetype zone = text.indexOf(QLatin1Char('+'), 11);
        if (zone < 0)
            zone = text.indexOf(QLatin1Char('-'), 11);
        const QTime time = TimeOf(text.mid(11, zone < 0 ? -1 : zone - 11));
        if (!date.isValid() || !time.isValid() || text.size() < 19 || text.endsWith(QLatin1String(" BC")))
            return QVariant(text);  // infinity, a year before Christ, ...
        if (type == KTimestamp || zone < 0)
            return QVariant(QDateTime(date, time, Qt::UTC));
        const QStringList offset = text.mid(zone + 1).split(QLatin1Char(':'));
        int seconds = offset.value(0).toInt() * 3600 + offset.value(1).toInt() * 60 + offset.value(2).toInt();
        return QVariant(QDateTime(date, time, Qt::OffsetFromUTC, text[zone] == QLatin1Char('-') ? -seconds : seconds));
    }
    default:
        return QVariant(text);
    }
}

TUniColumn DescribeColumn(const PGresult* r, int i, bool unicode)
{
    TUniColumn column;
    column.Name = QString::fromUtf8(PQfname(r, i));
    const int mod = PQfmod(r, i);
    switch (PQftype(r, i)) {
    case KBool: column.Type = ftBoolean; break;
    case KInt2: column.Type = ftSmallint; break;
    case KInt4: column.Type = ftInteger; break;
    case KInt8: case KOid: column.Type = ftLargeint; break;
    case KFloat4: case KFloat8: column.Type = ftFloat; break;
    case KNumeric:
        column.Type = ftFMTBcd;
        if (mod >= 4) {
            column.Precision = ((mod - 4) >> 16) & 0xffff;
            column.Scale = (mod - 4) & 0xffff;
        }
        break;
    case KDate: column.Type = ftDate; break;
    case KTime: column.Type = ftTime; break;
    case KTimestamp: case KTimestampTz: column.Type = ftDateTime; break;
    case KBytea: column.Type = ftBlob; break;
    // A JSON value is written and read as its text.
    case KText: case KJson: case KJsonb: column.Type = unicode ? ftWideMemo : ftMemo; break;
    case KVarChar:
    case KBpChar:
        // A character column without a length holds any text.
        column.Type = mod >= 4 ? (unicode ? ftWideString : ftString) : (unicode ? ftWideMemo : ftMemo);
        column.Size = mod >= 4 ? mod - 4 : 0;
        break;
    default: column.Type = unicode ? ftWideString : ftString; break;
    }
    return column;
}

class TPgSession;

// One statement prepared on the server under a name of its own. ":name"
// parameters become $1, $2, ... (one number per distinct name); values are
// sent as text in the server's input form, so that the server reads them for
// the place they take, as it reads literals.
// Rows come one at a time as they are read, so that a large result never has
// to fit in memory. While they come the connection is busy: before any other
// command the session has the rest of them taken into memory (Buffer).
class TPgStatement : public TUniStatement {
public:
    TPgStatement(TPgSession& session, const QString& sql);
    ~TPgStatement() override;

    bool Alive() const override { return FSession != nullptr; }
    bool ReturnsRows() const override { return FDescription && PQnfields(FDescription.get()) > 0; }
    bool Execute(const TUniParams& params, const TBoundRow* row) override;
    bool Next() override;
    int Changes() const override { return FChanges; }
    void Reset() override;
    int ColumnCount() const override { return FDescription ? PQnfields(FDescription.get()) : 0; }
    TUniColumn Column(int index, bool unicode) const override { return DescribeColumn(FDescription.get(), index, unicode); }
    QVariant ColumnValue(int index) const override;

    // Takes the rows still on their way into memory, and a failure among them
    // for the row where it happened.
    void Buffer();
    // Called by the session when it closes.
    void Orphan()
    {
        FSession = nullptr;
        Reset();
    }

private:
    // The next row from the server; false at the end (raises a failure).
    bool Fetch();
    // Reads what the server still sends for the statement (no rows may stay behind).
    void Drain();

    TPgSession* FSession;
    QByteArray FName;
    QString FText;            // as prepared
    QStringList FParamNames;  // the name of $1, $2, ...
    TResult FDescription;
    TResult FCurrent;               // the result holding the current row
    std::deque<TResult> FBuffered;  // rows taken in by Buffer, one result each
    std::optional<EPgError> FBufferedError;  // what ended the buffered rows
    int FChanges = 0;
};

class TPgSession : public TUniSession {
public:
    explicit TPgSession(const TPgConnectParams& params) : FDb(params)
    {
        // Notices ("table does not exist, skipping") go to the log, not to the terminal.
        PQsetNoticeProcessor(Conn(), [](void*, const char* message) {
            TLog::Global().Debug(QStringLiteral("PostgreSQL: ") + QString::fromUtf8(message).trimmed());
        }, nullptr);
        // Dates are read in the one form the decoding knows, whatever the server's setting.
        Run("SET DateStyle = ISO, YMD");
    }
    ~TPgSession() override
    {
        FStreaming = nullptr;
        for (TPgStatement* s : QSet<TPgStatement*>(FStatements))
            s->Orphan();
    }

    QString ServerVersion() const override { return QStringLiteral("PostgreSQL ") + FDb.ServerVersion(); }
    bool Broken() const override { return PQstatus(Conn()) == CONNECTION_BAD; }
    void StartTransaction() override { Run("BEGIN"); }
    void Commit() override { Run("COMMIT"); }
    void Rollback() override { Run("ROLLBACK"); }
    // While rows come the server reports the connection busy; the rows of a
    // select leave the transaction as it was when they were asked for.
    bool InTransaction() const override { return FStreaming ? FStreamingInTransaction : StatusInTransaction(); }
    void Savepoint(const QString& name) override { Run("SAVEPOINT " + Quoted(name)); }
    void RollbackTo(const QString& name) override { Run("ROLLBACK TO SAVEPOINT " + Quoted(name)); }
    void Release(const QString& name) override { Run("RELEASE SAVEPOINT " + Quoted(name)); }
    int ExecSQL(const QString& sql) override { return int(Run(sql.toUtf8())); }
    qint64 LastInsertId() override;
    std::unique_ptr<TUniStatement> Prepare(const QString& sql, bool) override
    {
        return std::make_unique<TPgStatement>(*this, sql);
    }
    QString CountText(const QString& select) const override
    {
        return QStringLiteral("select count(*) from (") + select + QStringLiteral("\n) as counted_rows");
    }
    TUniMetaRows MetaData(const QString& kind, const TStringList& restrictions, const QString& catalog) override;
    TPgDatabase* PgSession() const override
    {
        Settle();
        return &FDb;
    }

    pg_conn* Conn() const { return FDb.Handle(); }
    // The database as it is, also while rows are on their way.
    TPgDatabase& Db() const { return FDb; }
    // Raises the server's error unless the command went through.
    // sql names the table of a lock that outlasted lock_timeout.
    TResult Check(PGresult* result, const QString& sql = QString()) const
    {
        TResult r(result);
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            FDb.RaiseResult(result, QString(), sql);
        return r;
    }

    QByteArray NewStatementName() { return "ambertide_" + QByteArray::number(++FStatementCount); }
    // The statement whose rows are on their way, if any.
    TPgStatement* Streaming() const { return FStreaming; }
    void SetStreaming(TPgStatement* s)
    {
        if (s)
            FStreamingInTransaction = StatusInTransaction();
        FStreaming = s;
    }
    // Frees the connection for another command.
    void Settle() const
    {
        if (FStreaming)
            FStreaming->Buffer();
    }
    void Attach(TPgStatement* s) { FStatements.insert(s); }
    void Detach(TPgStatement* s, const QByteArray& name)
    {
        FStatements.remove(s);
        FStale.append(name);
        DropStale();
    }

private:
    bool StatusInTransaction() const
    {
        const PGTransactionStatusType s = PQtransactionStatus(Conn());
        return s == PQTRANS_INTRANS || s == PQTRANS_INERROR;
    }
    static QByteArray Quoted(const QString& name)
    {
        return '"' + name.toUtf8().replace('"', "\"\"") + '"';
    }
    long long Run(const QByteArray& sql)
    {
        Settle();
        const TResult r = Check(PQexec(Conn(), sql.constData()), QString::fromUtf8(sql));
        const char* n = PQcmdTuples(r.get());
        return n && *n ? QByteArray(n).toLongLong() : 0;
    }
    // Statements no longer used are dropped on the server, except inside a
    // failed transaction, which refuses everything until it ends.
    void DropStale()
    {
        const PGTransactionStatusType status = PQtransactionStatus(Conn());
        if (FStale.isEmpty() || (status != PQTRANS_IDLE && status != PQTRANS_INTRANS))
            return;
        for (const QByteArray& name : std::exchange(FStale, {}))
            PQclear(PQexec(Conn(), "DEALLOCATE " + name));
    }
    mutable TPgDatabase FDb;
    QSet<TPgStatement*> FStatements;  // not owned; orphaned when the session closes
    QList<QByteArray> FStale;
    int FStatementCount = 0;
    TPgStatement* FStreaming = nullptr;
    bool FStreamingInTransaction = false;
};

TPgStatement::TPgStatement(TPgSession& session, const QString& sql) : FSession(&session)
{
    QString text;
    TFoldedIndex numbers;
    for (const TAccessToken& t : TokenizePgSql(sql)) {
        if (t.Kind != TAccessToken::Param) {
            text += t.Text;
            continue;
        }
        int number = numbers.Find(t.Value);
        if (number < 0) {
            number = int(FParamNames.size());
            numbers.Add(t.Value, number);
            FParamNames.append(t.Value);
        }
        text += QLatin1Char('$') + QString::number(number + 1);
    }
    FName = session.NewStatementName();
    FText = text;
    session.Settle();
    session.Check(PQprepare(session.Conn(), FName.constData(), text.toUtf8().constData(), 0, nullptr), text);
    FDescription = session.Check(PQdescribePrepared(session.Conn(), FName.constData()));
    session.Attach(this);
}

TPgStatement::~TPgStatement()
{
    Reset();
    if (FSession)
        FSession->Detach(this, FName);
}

void TPgStatement::Reset()
{
    if (FSession && FSession->Streaming() == this)
        Drain();
    FCurrent.reset();
    FBuffered.clear();
    FBufferedError.reset();
}

void TPgStatement::Drain()
{
    while (PGresult* r = PQgetResult(FSession->Conn()))
        PQclear(r);
    FSession->SetStreaming(nullptr);
}

bool TPgStatement::Fetch()
{
    TResult r(PQgetResult(FSession->Conn()));
    if (PQresultStatus(r.get()) == PGRES_SINGLE_TUPLE) {
        FCurrent = std::move(r);
        return true;
    }
    // The end of the rows, or a failure: either way the statement is done.
    Drain();
    FCurrent.reset();
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        TPgDatabase::Throw(FSession->Db().ErrorOf(r.get(), QString(), FText));
    return false;
}

bool TPgStatement::Next()
{
    if (!FCurrent)
        return false;
    FCurrent.reset();
    if (!FBuffered.empty()) {
        FCurrent = std::move(FBuffered.front());
        FBuffered.pop_front();
        return true;
    }
    if (FBufferedError)
        TPgDatabase::Throw(*std::exchange(FBufferedError, std::nullopt));
    return FSession && FSession->Streaming() == this && Fetch();
}

void TPgStatement::Buffer()
{
    while (FSession->Streaming() == this) {
        TResult r(PQgetResult(FSession->Conn()));
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_SINGLE_TUPLE) {
            FBuffered.push_back(std::move(r));
            continue;
        }
        if (status != PGRES_TUPLES_OK)
            FBufferedError = FSession->Db().ErrorOf(r.get(), QString(), FText);
        Drain();
    }
}

namespace {

// The server takes text values up to their first NUL; a text with one would arrive cut short.
[[noreturn]] void RaiseNul()
{
    throw Exception(QStringLiteral("A text value holds a NUL character, which PostgreSQL cannot store."));
}

// The text of a value for the server in text, nullptr for NULL.
const char* VariantValue(const QVariant& v, QByteArray& text)
{
    if (v.isNull())
        return nullptr;
    text = ParamText(v).toUtf8();
    if (v.typeId() != QMetaType::QByteArray && text.contains('\0'))
        RaiseNul();
    return text.constData();
}

// The same for a value of a bound row, whose texts are already in UTF-8.
const char* RowValue(const TBoundRow& row, const TBoundRow::TValue& v, QByteArray& text)
{
    switch (v.Kind) {
    case TBoundRow::TValue::Null:
        return nullptr;
    case TBoundRow::TValue::Text:
        if (!v.NoNul && memchr(row.TextOf(v), 0, v.Size))
            RaiseNul();
        if (!TBoundRow::Terminated(v)) {
            // The server's text parameters end at a NUL.
            text = QByteArray(row.TextOf(v), qsizetype(v.Size));
            return text.constData();
        }
        return row.TextOf(v);
    case TBoundRow::TValue::Int:
    case TBoundRow::TValue::LongLong:
        text = QByteArray::number(v.Integer);
        return text.constData();
    default:
        return VariantValue(row.VariantOf(v), text);
    }
}

}  // namespace

bool TPgStatement::Execute(const TUniParams& params, const TBoundRow* row)
{
    if (!FSession)
        throw Exception(QStringLiteral("The connection is closed."));
    Reset();
    FSession->Settle();  // another statement's rows come in first
    std::vector<QByteArray> texts(size_t(FParamNames.size()));
    std::vector<const char*> values(texts.size(), nullptr);
    for (size_t i = 0; i < texts.size(); ++i) {
        const int index = params.IndexOf(FParamNames[qsizetype(i)]);
        if (index < 0)
            throw Exception(QStringLiteral("Parameter '%1' not found").arg(FParamNames[qsizetype(i)]));
        values[i] = row ? RowValue(*row, row->At(index), texts[i]) : VariantValue(params[index].Value(), texts[i]);
    }
    if (!ReturnsRows()) {
        const TResult r = FSession->Check(PQexecPrepared(FSession->Conn(), FName.constData(), int(values.size()), values.data(),
                                                         nullptr, nullptr, 0), FText);
        const char* n = PQcmdTuples(r.get());
        FChanges = n && *n ? QByteArray(n).toInt() : 0;
        return false;
    }
    FChanges = 0;
    FSession->SetStreaming(this);
    if (!PQsendQueryPrepared(FSession->Conn(), FName.constData(), int(values.size()), values.data(), nullptr, nullptr, 0)) {
        FSession->SetStreaming(nullptr);
        TPgDatabase::Throw(FSession->Db().ErrorOf(nullptr));
    }
    PQsetSingleRowMode(FSession->Conn());
    return Fetch();
}

QVariant TPgStatement::ColumnValue(int index) const
{
    const PGresult* r = FCurrent.get();
    if (!r || PQgetisnull(r, 0, index))
        return QVariant();
    return DecodeValue(PQftype(r, index), PQgetvalue(r, 0, index), PQgetlength(r, 0, index));
}

qint64 TPgSession::LastInsertId()
{
    // lastval() fails when no sequence was used yet; inside a transaction that
    // failure must not end the transaction, so a savepoint holds it.
    Settle();
    const bool inTransaction = PQtransactionStatus(Conn()) == PQTRANS_INTRANS;
    if (inTransaction)
        Run("SAVEPOINT ambertide_lastval");
    const TResult r(PQexec(Conn(), "SELECT lastval()"));
    const bool ok = PQresultStatus(r.get()) == PGRES_TUPLES_OK;
    if (inTransaction)
        Run(ok ? "RELEASE SAVEPOINT ambertide_lastval" : "ROLLBACK TO SAVEPOINT ambertide_lastval; RELEASE SAVEPOINT ambertide_lastval");
    return ok ? QByteArray(PQgetvalue(r.get(), 0, 0)).toLongLong() : 0;
}

// Where the user's objects are: every schema but the server's own.
const char* const KUserSchemas =
    "n.nspname <> 'information_schema' and n.nspname !~ '^pg_' and ($1 = '' or n.nspname = $1) and ($2 = '' or c.relname = $2)";
const char* const KRelations = "c.relkind in ('r', 'p', 'v', 'm', 'f') and not c.relispartition";

QVariant IntOrNull(const QString& text)
{
    return text.isNull() ? QVariant() : QVariant(text.toInt());
}

TUniMetaRows TPgSession::MetaData(const QString& kind, const TStringList& restrictions, const QString&)
{
    Settle();
    // The database the server connected to, also when only a URI named it.
    const QString catalog = QString::fromUtf8(PQdb(Conn()));
    auto restriction = [&](const char* name) { return restrictions.Values(QLatin1String(name)) + QStringLiteral(""); };
    const QString schema = restriction("TABLE_SCHEMA");
    const QString table = restriction("TABLE_NAME");
    const QString where = QString::fromLatin1(KUserSchemas) + QStringLiteral(" and ") + QString::fromLatin1(KRelations);
    TUniMetaRows rows;
    if (kind == QLatin1String("Schemas")) {
        const QString name = restriction("SCHEMA_NAME");
        for (const QStringList& r : FDb.Rows(QStringLiteral("select nspname from pg_namespace n where nspname <> 'information_schema' "
                                                        "and nspname !~ '^pg_' and ($1 = '' or nspname = $1) "
                                                        "order by nspname <> 'public', nspname"), {name}))
            rows.push_back({r[0]});
    } else if (kind == QLatin1String("Tables")) {
        const QString type = restriction("TABLE_TYPE").toUpper();
        const QString sql = QStringLiteral("select n.nspname, c.relname, case when c.relkind in ('v', 'm') then 'VIEW' else 'TABLE' end "
                                           "from pg_class c join pg_namespace n on n.oid = c.relnamespace where ")
                            + where + QStringLiteral(" order by 1, 2");
        for (const QStringList& r : FDb.Rows(sql, {schema, table}))
            if (type.isEmpty() || type == r[2])
                rows.push_back({catalog, r[0], r[1], r[2]});
    } else if (kind == QLatin1String("Columns")) {
        const QString sql = QStringLiteral(
            "select n.nspname, c.relname, a.attname, row_number() over (partition by c.oid order by a.attnum), "
            "format_type(a.atttypid, a.atttypmod), "
            "case when a.atttypid in (1042, 1043) and a.atttypmod >= 4 then a.atttypmod - 4 "
            "     when a.atttypid = 1700 and a.atttypmod >= 4 then ((a.atttypmod - 4) >> 16) & 65535 "
            "     when t.typlen > 0 then t.typlen end, "
            "case when a.atttypid = 1700 and a.atttypmod >= 4 then ((a.atttypmod - 4) >> 16) & 65535 end, "
            "case when a.atttypid = 1700 and a.atttypmod >= 4 then (a.atttypmod - 4) & 65535 end, "
            "case when a.attnotnull then 0 else 1 end, pg_get_expr(d.adbin, d.adrelid) "
            "from pg_attribute a join pg_class c on c.oid = a.attrelid join pg_namespace n on n.oid = c.relnamespace "
            "join pg_type t on t.oid = a.atttypid "
            "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
            "where a.attnum > 0 and not a.attisdropped and ") + where + QStringLiteral(" order by 1, 2, a.attnum");
        const QString column = restriction("COLUMN_NAME");
        for (const QStringList& r : FDb.Rows(sql, {schema, table}))
            if (column.isEmpty() || column == r[2])
                rows.push_back({catalog, r[0], r[1], r[2], r[3].toInt(), r[4], IntOrNull(r[5]), IntOrNull(r[6]),
                                IntOrNull(r[7]), r[8].toInt(), r[9].isNull() ? QVariant() : QVariant(r[9])});
    } else if (kind == QLatin1String("Indexes") || kind == QLatin1String("IndexColumns")) {
        const QString sql = QStringLiteral(
            "select n.nspname, c.relname, i.relname, x.indisunique::int, x.indisprimary::int, a.attname, k.ord, "
            "case when x.indoption[k.ord - 1] & 1 = 1 then 'DESC' else 'ASC' end "
            "from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class c on c.oid = x.indrelid "
            "join pg_namespace n on n.oid = c.relnamespace "
            "cross join lateral unnest(x.indkey::int2[]) with ordinality as k(attnum, ord) "
            "left join pg_attribute a on a.attrelid = c.oid and a.attnum = k.attnum "
            "where k.ord <= x.indnkeyatts and ($3 = '' or i.relname = $3) and ") + where
            + QStringLiteral(" order by 1, 2, 3, k.ord");
        const bool columns = kind == QLatin1String("IndexColumns");
        for (const QStringList& r : FDb.Rows(sql, {schema, table, restriction("INDEX_NAME")})) {
            if (columns && !r[5].isNull())
                rows.push_back({catalog, r[0], r[1], catalog, r[0], r[2], r[5], r[6].toInt(), r[7]});
            else if (!columns && r[6] == QLatin1String("1"))
                rows.push_back({catalog, r[0], r[1], catalog, r[0], r[2], r[3].toInt(), r[4].toInt()});
        }
    } else if (kind == QLatin1String("ForeignKeys")) {
        const QString sql = QStringLiteral(
            "select n.nspname, c.relname, k.conname, a.attname, p.ord, rn.nspname, r.relname, ra.attname "
            "from pg_constraint k join pg_class c on c.oid = k.conrelid join pg_namespace n on n.oid = c.relnamespace "
            "join pg_class r on r.oid = k.confrelid join pg_namespace rn on rn.oid = r.relnamespace "
            "cross join lateral unnest(k.conkey, k.confkey) with ordinality as p(attnum, refnum, ord) "
            "join pg_attribute a on a.attrelid = k.conrelid and a.attnum = p.attnum "
            "join pg_attribute ra on ra.attrelid = k.confrelid and ra.attnum = p.refnum "
            "where k.contype = 'f' and ") + where + QStringLiteral(" order by 1, 2, 3, p.ord");
        for (const QStringList& r : FDb.Rows(sql, {schema, table}))
            rows.push_back({catalog, r[0], r[1], r[2], r[3], r[4].toInt(), r[5], r[6], r[7]});
    } else if (kind == QLatin1String("SpecialColumns")) {
        // The primary key, else the first unique index over plain columns that holds for every row.
        const QString sql = QStringLiteral(
            "with k as (select distinct on (x.indrelid) x.indrelid, x.indkey, x.indnkeyatts "
            "  from pg_index x join pg_class c on c.oid = x.indrelid join pg_namespace n on n.oid = c.relnamespace "
            "  join pg_class i on i.oid = x.indexrelid "
            "  where x.indisunique and x.indpred is null and not 0 = any(x.indkey::int2[]) and ") + where
            + QStringLiteral(
            "  order by x.indrelid, x.indisprimary desc, i.relname) "
            "select n.nspname, c.relname, a.attname, p.ord, format_type(a.atttypid, a.atttypmod), "
            "  (a.attidentity <> '' or pg_get_expr(d.adbin, d.adrelid) like 'nextval(%')::int "
            "from k join pg_class c on c.oid = k.indrelid join pg_namespace n on n.oid = c.relnamespace "
            "cross join lateral unnest(k.indkey::int2[]) with ordinality as p(attnum, ord) "
            "join pg_attribute a on a.attrelid = k.indrelid and a.attnum = p.attnum "
            "left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum "
            "where p.ord <= k.indnkeyatts order by 1, 2, p.ord");
        for (const QStringList& r : FDb.Rows(sql, {schema, table}))
            rows.push_back({catalog, r[0], r[1], r[2], r[3].toInt(), r[4], r[5].toInt()});
    }
    return rows;
}

}  // namespace

std::unique_ptr<TUniSession> TPgProvider::Open(const TUniLogon& logon) const
{
    TPgConnectParams params;
    params.Uri = logon.SpecificOption(QStringLiteral("ConnectionURI"));
    params.Host = logon.Server;
    params.Port = logon.Port;
    params.Database = logon.Database;
    params.Username = logon.Username;
    params.Password = logon.Password;
    params.LockTimeoutSeconds = logon.SpecificOption(QStringLiteral("LockTimeout")).toInt();
    // The password never reaches the log; only whether one was given.
    TLog::Global().Debug(QStringLiteral("TUniConnection.Open: PostgreSQL at %1, user \"%2\", password %3")
                             .arg(params.Describe(), params.Username,
                                  params.Password.isEmpty() ? QStringLiteral("empty") : QStringLiteral("set")));
    return std::make_unique<TPgSession>(params);
}

QString TPgProvider::ClientVersion() const
{
    const int v = PQlibVersion();
    return QStringLiteral("libpq %1.%2").arg(v / 10000).arg(v % 10000);
}
