// SPDX-License-Identifier: MIT
#pragma once
// The date parser of PostgreSQL targets: the server reads the ISO texts that
// the Access rewrite produces ("2024-01-31 10:15:00") as they are.

#include "UAccessDateFormatParser.h"

class TPostgresDateFormatParser : public TAccessDateFormatParser {
    AMBERTIDE_CLASS(TPostgresDateFormatParser)
};
