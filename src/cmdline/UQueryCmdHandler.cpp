// SPDX-License-Identifier: MIT
#include "UQueryCmdHandler.h"

#include "UConsole.h"
#include "UException.h"
#include "UQueryOpenRetry.h"
#include "URowPrinter.h"
#include "UUniQuery.h"
#include "UUniScript.h"

#include <QTextStream>
#include <unistd.h>

namespace {

// Reads the field names and types once, then hands each row's values to the printer in field
// order, from the query's current row up to Eof. End is called even when there were no rows, so a
// printer can still write its header and closing text.
void PrintRows(TUniQuery& query, TRowPrinter& printer)
{
    QList<TPrintedField> fields;
    for (int i = 0; i < query.FieldCount(); ++i)
        fields.append({query.Fields(i).FieldName(), query.Fields(i).DataType()});
    printer.Begin(fields);
    QVariantList values;
    for (; !query.Eof(); query.Next()) {
        values.clear();
        for (int i = 0; i < query.FieldCount(); ++i)
            values.append(query.FieldValue(i));
        printer.Row(values);
    }
    printer.End();
}

}  // namespace

void TQueryCmdHandler::Run(const QString& sql, const QString& format, QTextStream& out)
{
    // An empty format picks table when standard output is a terminal and csv otherwise. The error
    // text quotes the format as it was given.
    const QString formatName = format.isEmpty() ? DefaultFormat(isatty(STDOUT_FILENO)) : format;
    const std::unique_ptr<TRowPrinter> printer = TRowPrinter::Create(formatName, out);
    if (!printer)
        throw Exception(QStringLiteral("format=%1 is no format: %2.")
                            .arg(format, TRowPrinter::FormatNames().join(QStringLiteral(", "))));
    // The connection decides how the text splits into statements. An empty text and a text with
    // two or more statements both raise.
    const QStringList statements = TUniScript::SplitStatements(sql, &FConnection);
    if (statements.size() != 1)
        throw Exception(statements.isEmpty()
                            ? QStringLiteral("query= needs an SQL statement.")
                            : QStringLiteral("query= runs one statement; this text has %1 (sql=FILE runs a script).")
                                  .arg(statements.size()));
    // The window asks for a macro's value; here nothing can, and an empty
    // value would change the statement unseen.
    if (const QStringList macros = TUniScript::FindMacroNames(sql, &FConnection); !macros.isEmpty())
        throw Exception(QStringLiteral("query= cannot ask for the value of &%1: write the value into the statement.")
                            .arg(macros.first()));
    TUniQuery query(&FConnection);
    query.SetQueryRecCount(false);
    if (OpensAsQuery(sql)) {
        query.SetSQL(statements.first());
        QString message;
        const TOpenOutcome outcome =
            OpenQueryWithRetries([&query] { query.Open(); }, false, message, [&message](const QString& m) { message = m; });
        if (outcome != TOpenOutcome::Opened)
            throw Exception(message);
        PrintRows(query, *printer);
        return;
    }
    // Any other statement runs as a script whose dataset is the query. A statement that returns
    // rows therefore leaves the query active, which is checked below.
    TUniScript script(&FConnection);
    script.SetDataSet(&query);
    script.SetSQL(statements.first());
    QString error;
    int affected = 0;
    // The first error aborts the script. Its message is kept and raised only after Execute
    // returns.
    script.SetOnError([&error](const Exception& e, const QString&, TErrorAction& action) {
        error = e.Message();
        action = eaAbort;
    });
    // Only statements that return no rows add their counts. A select's row count never inflates
    // the affected total.
    script.SetAfterExecute([&affected](const QString&, int rows, bool hasRows) {
        if (!hasRows && rows > 0)
            affected += rows;
    });
    script.Execute();
    if (!error.isEmpty())
        throw Exception(error);
    // A statement that returns rows without being a select (values, insert ... returning).
    if (query.Active()) {
        PrintRows(query, *printer);
        return;
    }
    // The count prints even when it is zero.
    TConsole::Notice(QString::number(affected) + QStringLiteral(" Affected"));
}
