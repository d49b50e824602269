// SPDX-License-Identifier: MIT
#include "UOutputer.h"

#include "UException.h"
#include "ULogUtil.h"

void TOutputer::WriteLog(const QString& message)
{
    if (FLogFileName.isEmpty())
        return;
    try {
        AppendLogLine(FLogFileName, message);
    } catch (const EInOutError& e) {
        // A run whose log cannot be written must not go on unrecorded.
        throw EStorageError(QStringLiteral("Cannot write the log file \"%1\": %2").arg(FLogFileName, e.Message()));
    }
}
