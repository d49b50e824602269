// SPDX-License-Identifier: MIT
#include "UUniQuery.h"

#include "UException.h"
#include "UUniConnection.h"
#include "UUniProviders.h"

// The message Open raises when the statement cannot be wrapped in a count select.
const QString TUniQuery::KCountError = QStringLiteral("Cannot access field 'count(*)' as type Integer");

TUniQuery::TUniQuery(TUniConnection* connection) : FConnection(connection) {}

TUniQuery::~TUniQuery()
{
    // The qualified call runs this class's Close even while the object is being destroyed.
    TUniQuery::Close();
}

void TUniQuery::SetConnection(TUniConnection* connection)
{
    // Setting the same connection again keeps the prepared statement.
    if (connection == FConnection)
        return;
    // The statement belongs to the old connection's session, so it is closed and dropped before
    // the switch.
    UnPrepare();
    FConnection = connection;
    // The parameters follow the dialect of the new connection.
    if (!FSQL.isEmpty())
        FParams.Rebuild(SqlParamNames(FConnection ? FConnection->ProviderName() : QString(), FSQL));
}

void TUniQuery::SetSQL(const QString& sql)
{
    UnPrepare();
    FSQL = sql;
    // Parameters whose names stay in the new text keep their values.
    FParams.Rebuild(SqlParamNames(FConnection ? FConnection->ProviderName() : QString(), sql));
}

TUniStatement& TUniQuery::EnsureStatement()
{
    if (!FConnection)
        throw Exception(QStringLiteral("Connection is not defined"));
    if (!FConnection->Connected())
        FConnection->Open();
    // A statement whose session was closed is dropped and prepared again on the current session.
    if (FStatement && !FStatement->Alive())
        FStatement.reset();
    if (!FStatement)
        FStatement = FConnection->Session()->Prepare(FSQL, !FReadOnly);
    return *FStatement;
}

void TUniQuery::SetReadOnly(bool value)
{
    if (value == FReadOnly)
        return;
    UnPrepare();
    FReadOnly = value;
}

void TUniQuery::Prepare()
{
    EnsureStatement();
    // The flag keeps the statement after runs that return no rows (see ExecuteWith).
    FExplicitlyPrepared = true;
}

void TUniQuery::UnPrepare()
{
    Close();
    FStatement.reset();
    FExplicitlyPrepared = false;
}

bool TUniQuery::Prepared() const
{
    // A statement that Open or Execute prepared on its own does not count as prepared.
    return FExplicitlyPrepared && FStatement && FStatement->Alive();
}

void TUniQuery::RunStatement(const TBoundRow* row)
{
    TUniStatement& statement = EnsureStatement();
    // Reset before running, so a run that raises leaves 0.
    FRowsAffected = 0;
    const bool hasRow = statement.Execute(FParams, row);
    // Fields are described only after Execute, because a column's kind may be asked on the first
    // row; a statement without rows reports its changed rows instead.
    if (statement.ReturnsRows()) {
        DescribeFields();
        SetOpened(hasRow);
    } else {
        FRowsAffected = statement.Changes();
    }
}

void TUniQuery::Execute()
{
    ExecuteWith(nullptr);
}

void TUniQuery::Execute(const TBoundRow& row)
{
    ExecuteWith(&row);
}

void TUniQuery::ExecuteWith(const TBoundRow* row)
{
    // Ends the rows of any earlier run before running again.
    Close();
    RunStatement(row);
    // Without preparation the next run compiles the text anew.
    if (!Active() && !FAutoPrepare && !FExplicitlyPrepared)
        FStatement.reset();
}

void TUniQuery::Open()
{
    if (Active())
        return;
    // -1 means no count was taken, so RecordCount falls back to the rows read so far.
    FRecordCount = -1;
    if (FQueryRecCount) {
        QString inner = FSQL.trimmed();
        // Trailing semicolons are removed so that the text can be wrapped: "select * from t;;"
        // becomes "select * from t".
        while (inner.endsWith(QLatin1Char(';')))
            inner.chop(1);
        EnsureStatement();  // errors of the statement itself come first
        TUniSession& session = *FConnection->Session();
        std::unique_ptr<TUniStatement> counter;
        try {
            // Any Exception from preparing the count select becomes KCountError; errors from
            // running it are not replaced.
            counter = session.Prepare(session.CountText(inner));
        } catch (const Exception&) {
            // The statement runs but cannot be wrapped; an error of its rows is its own.
            throw Exception(KCountError);
        }
        // The count select binds the same parameters; the first column of its first row gives the
        // count, and without a row the count stays -1.
        if (counter->Execute(FParams))
            FRecordCount = static_cast<int>(counter->ColumnValue(0).toLongLong());
    }
    // RunStatement marks the set open only for a statement that returns rows.
    RunStatement();
    if (!Active())
        SetOpened(false);  // a statement without rows: open and empty
}

void TUniQuery::Close()
{
    if (FStatement && FStatement->Alive())
        FStatement->Reset();
    TUniDataSet::Close();
    // Fields are cleared on every close; the next run describes them again.
    ClearFields();
}

bool TUniQuery::IsQuery() const
{
    return FStatement && FStatement->ReturnsRows();
}

int TUniQuery::RecordCount() const
{
    return FRecordCount >= 0 ? FRecordCount : TUniDataSet::RecordCount();
}

const TUniStatement* TUniQuery::Rows() const
{
    // Non-null only while positioned on a row of a live statement, so fields read NULL at Eof or
    // once the session has been closed.
    return Active() && !Eof() && FStatement && FStatement->Alive() ? FStatement.get() : nullptr;
}

QVariant TUniQuery::FieldValue(int index) const
{
    const TUniStatement* rows = Rows();
    return rows ? rows->ColumnValue(index) : QVariant();
}

bool TUniQuery::FetchNext()
{
    // False once the session is closed, which ends the rows.
    return FStatement && FStatement->Alive() && FStatement->Next();
}

void TUniQuery::DescribeFields()
{
    ClearFields();
    // The connection's unicode setting is passed on to each column's description.
    const bool unicode = FConnection->UseUnicode();
    for (int i = 0; i < FStatement->ColumnCount(); ++i) {
        const TUniColumn c = FStatement->Column(i, unicode);
        AddField(c.Name, c.Type, c.Size, c.Precision, c.Scale);
    }
}

QString TUniQuery::UpdatingTable() const
{
    return FStatement && FStatement->Alive() ? FStatement->UpdatingTable() : QString();
}

bool TUniQuery::FieldUpdatable(int index) const
{
    return FStatement && FStatement->Alive() && FStatement->FieldUpdatable(index);
}

QVariantList TUniQuery::RowKey() const
{
    const TUniStatement* rows = Rows();
    return rows ? rows->RowKey() : QVariantList();
}

int TUniQuery::UpdateValue(const QVariantList& key, int fieldIndex, const QVariant& value)
{
    // Checked here first, so a field not reported as updatable raises with its name (or its number
    // when out of range) before the statement is asked.
    if (!FieldUpdatable(fieldIndex))
        throw Exception(QStringLiteral("Field '%1' cannot be modified").arg(fieldIndex < FieldCount() ? Fields(fieldIndex).FieldName() : QString::number(fieldIndex)));
    return FStatement->UpdateValue(key, fieldIndex, value);
}
