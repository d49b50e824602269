// SPDX-License-Identifier: MIT
#include "UShellQuote.h"

QString ShellQuote(const QString& text)
{
    QString quoted = QStringLiteral("'");
    quoted.reserve(text.size() + 2);
    for (const QChar c : text) {
        // Each quote closes the quoted text, adds an escaped quote and reopens it: it's becomes
        // 'it'\''s'.
        if (c == QLatin1Char('\''))
            quoted += QStringLiteral("'\\''");
        else
            quoted += c;
    }
    return quoted + QLatin1Char('\'');
}
