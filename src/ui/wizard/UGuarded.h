// SPDX-License-Identifier: MIT
#pragma once
// Runs a handler of the user interface; an error goes to the application's
// exception hook (logged to exception.log and shown once) instead of
// unwinding through the toolkit's event dispatch, so the page stays usable.

#include <functional>

void RunGuarded(const std::function<void()>& handler);
