// SPDX-License-Identifier: MIT
#pragma once
// What a failed item of a session run leaves behind, and whether the run
// goes on: one decision for every way an item can fail, so that the session
// executor only carries it out.
//
// An item that raised (its source, a refused setup, the error limit or a
// stop of a Replace run, which keeps all or nothing) ends its own writer and
// the next item starts; a shared writer that appends keeps the rows the item
// stored and takes the next item's after them. A fault of the storage (a full
// disk, a lock that outlasted the wait) or a signal ends the run: the writer
// is rolled back to its last commit, and an all-or-nothing shared writer takes
// the earlier items' rows back too.

class TItemFailurePolicy {
public:
    enum class TCause {
        ItemFailed,    // the item raised an error of its own
        StorageFault,  // the database or the bad file failed
        Signal,        // SIGINT or SIGTERM
    };

    struct TSituation {
        TCause Cause = TCause::ItemFailed;
        bool SharedWriter = false;  // every item writes through one writer
        bool AllOrNothing = false;  // the writer keeps its rows only when the run ends well
        bool ItemWrote = false;     // the item's writer was under way (it was converted)
    };

    struct TDecision {
        // The writer's open rows are rolled back and the run's total becomes
        // the rows committed.
        bool EndWriter = false;
        // The shared writer keeps this item's stored rows in the run's total.
        bool KeepItemRows = false;
        // The items that succeeded before are failed too: their rows went with the writer.
        bool EarlierItemsFail = false;
        // The next item starts.
        bool GoOn = false;
    };

    static TDecision Decide(const TSituation& situation);
};
