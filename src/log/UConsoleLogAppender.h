// SPDX-License-Identifier: MIT
#pragma once
// TConsoleLogAppender: the lines of a logger on standard error, through the
// console of the command-line road. The tab after the level prefix becomes a
// blank, so a line reads as it does in the log file, without the stamp.

#include "ULogAppender.h"

class TConsoleLogAppender : public TLogAppender {
public:
    void Append(const QString& line) override;
};
