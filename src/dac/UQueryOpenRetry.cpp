// SPDX-License-Identifier: MIT
#include "UQueryOpenRetry.h"

#include "UException.h"
#include "UUniQuery.h"

bool OpensAsQuery(const QString& text)
{
    // Trimming and lowering first lets "  SELECT ..." count as a query; text that starts with a
    // comment or any other word does not.
    const QString head = text.trimmed().toLower();
    return head.startsWith(QLatin1String("select")) || head.startsWith(QLatin1String("pragma"));
}

TOpenOutcome OpenQueryWithRetries(const std::function<void()>& open, bool counting, QString& message,
                                  const std::function<void(const QString&)>& report)
{
    try {
        open();
        return TOpenOutcome::Opened;
    } catch (const Exception& e) {
        const QString text = e.Message().trimmed();
        // Only this exact message, after trimming, earns one second call to open; if that call
        // fails too, its message goes to report and message is left unchanged.
        if (text == QLatin1String("Invalid expression")) {
            try {
                open();
                return TOpenOutcome::Opened;
            } catch (const Exception& again) {
                report(again.Message());
                return TOpenOutcome::Reported;
            }
        }
        // The count retry applies only when counting was on and the trimmed message starts with
        // "23" or with TUniQuery::KCountError.
        if (counting && (text.startsWith(QLatin1String("23")) || text.startsWith(TUniQuery::KCountError)))
            return TOpenOutcome::RetryWithoutCount;
        // The untrimmed message is what the caller shows.
        message = e.Message();
        return TOpenOutcome::ShowError;
    }
}
