// SPDX-License-Identifier: MIT
#include "UGuarded.h"

#include "UApp.h"
#include "UErrorReport.h"
#include "UException.h"

void RunGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        // EAbort is swallowed silently. Other standard exceptions go to the application object
        // when one exists, otherwise straight to the error report.
        if (TApp* app = AppObject())
            app->HandleException(ExceptionMessage(e));
        else
            ShowErrorReport(ExceptionMessage(e));
    }
}
