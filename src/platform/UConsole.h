// SPDX-License-Identifier: MIT
#pragma once
// The terminal side of an unattended run: error, warning and summary lines on
// standard error, and one progress line rewritten in place while standard
// error is a terminal. Silent until the command-line road opens it, so that
// nothing of a window run or of a test that runs an import in-process reaches
// the terminal.

#include <QString>

class TConsole {
public:
    // quiet: only errors and warnings are shown.
    static void Open(bool quiet);
    // Clears a progress line still shown; nothing is written afterwards.
    static void Close();
    static bool IsOpen();

    // True when a progress line is wanted: open, not quiet, standard error a terminal.
    static bool ShowsProgress();
    // A line shown whenever the console is open (errors, warnings).
    static void Error(const QString& text);
    // A line that quiet=1 suppresses (summaries, notices).
    static void Notice(const QString& text);
    // Replaces the progress line; cut to the terminal's width so that it never wraps.
    static void Progress(const QString& text);
    static void ClearProgress();
};
