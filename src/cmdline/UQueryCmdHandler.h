// SPDX-License-Identifier: MIT
#pragma once
// query=SQL: one statement on the database the command line logged on to,
// run the way the SQL window runs it (a select or a pragma opens as a query,
// anything else runs as a script), with the window's error texts. The rows go
// to standard output in the chosen format; the rows a statement changed are
// counted on standard error.

#include <QString>

class QTextStream;
class TUniConnection;

class TQueryCmdHandler {
public:
    explicit TQueryCmdHandler(TUniConnection& connection) : FConnection(connection) {}

    // Raises an exception with the engine's message when the statement fails,
    // and one of its own when the text is not one statement or the format
    // is unknown. An empty format: table on a terminal, csv otherwise.
    void Run(const QString& sql, const QString& format, QTextStream& out);

    // The format when none is asked for.
    static QString DefaultFormat(bool terminal) { return terminal ? QStringLiteral("table") : QStringLiteral("csv"); }

private:
    TUniConnection& FConnection;
};
