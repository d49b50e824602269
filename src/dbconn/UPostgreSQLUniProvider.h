// SPDX-License-Identifier: MIT
#pragma once
// The provider component of the Postgres type. The data-access layer picks
// libpq by the connection's provider name; the component only has to exist
// under its registered name.

#include "UObject.h"

class TPostgreSQLUniProvider : public TObject {
    AMBERTIDE_CLASS(TPostgreSQLUniProvider)
};
