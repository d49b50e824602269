// SPDX-License-Identifier: MIT
#include "UItemFailurePolicy.h"

TItemFailurePolicy::TDecision TItemFailurePolicy::Decide(const TSituation& s)
{
    TDecision d;
    const bool itemOnly = s.Cause == TCause::ItemFailed;
    if (itemOnly && s.SharedWriter && !s.AllOrNothing) {
        // The rows of the items before and of this one stay; the next one appends.
        d.KeepItemRows = s.ItemWrote;
        d.GoOn = true;
        return d;
    }
    if (!s.ItemWrote && !s.SharedWriter) {
        d.GoOn = itemOnly;  // nothing of this item was written
        return d;
    }
    d.EndWriter = true;
    d.EarlierItemsFail = s.SharedWriter && s.AllOrNothing;
    // An item of its own writer took only its own rows with it.
    d.GoOn = itemOnly && !s.SharedWriter;
    return d;
}
