// SPDX-License-Identifier: MIT
#pragma once
// Words for sh: a path inside single quotes runs nothing, whatever it holds.

#include <QString>

// text as one sh word: enclosed in single quotes, each "'" written '\''.
// Nothing inside is expanded: no $VAR, no $(...), no backquotes, no "\".
QString ShellQuote(const QString& text);
