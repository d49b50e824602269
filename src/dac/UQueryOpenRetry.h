// SPDX-License-Identifier: MIT
#pragma once
// How the SQL window and query= run a statement: a select or a pragma opens
// as a query, anything else runs as a script. When it fails to open as a
// query, the driver's passing "Invalid expression" gets one more try, a
// statement that cannot be counted runs again without counting, anything
// else is shown.

#include <QString>
#include <functional>

enum class TOpenOutcome {
    Opened,             // the query is open
    RetryWithoutCount,  // run again with record counting off
    ShowError,          // show message in the message pane
    Reported            // the second failure went to the application's error handler
};

// Whether the text opens as a query (it starts with select or pragma).
bool OpensAsQuery(const QString& text);

TOpenOutcome OpenQueryWithRetries(const std::function<void()>& open, bool counting, QString& message,
                                  const std::function<void(const QString&)>& report);
