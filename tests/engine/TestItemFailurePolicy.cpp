// SPDX-License-Identifier: MIT
#include "UItemFailurePolicy.h"

#include <gtest/gtest.h>

namespace {

using TCause = TItemFailurePolicy::TCause;

// Every way an item can fail, with what the run keeps and whether it goes on.
TEST(ItemFailurePolicy, DecidesWhatAFailedItemLeavesBehind)
{
    struct TRow {
        const char* name;
        TItemFailurePolicy::TSituation situation;
        bool endWriter, keepItemRows, earlierItemsFail, goOn;
    };
    const TRow rows[] = {
        // An item of its own writer: its committed blocks stay, the next item starts.
        {"own writer, item failed", {TCause::ItemFailed, false, false, true}, true, false, false, true},
        {"own Replace writer, item failed (error limit, stop)", {TCause::ItemFailed, false, true, true}, true, false, false, true},
        {"own writer, failed before writing", {TCause::ItemFailed, false, false, false}, false, false, false, true},
        // A shared writer that appends keeps the item's rows and takes the next item's after them.
        {"shared Append writer, item failed", {TCause::ItemFailed, true, false, true}, false, true, false, true},
        {"shared Append writer, failed before writing", {TCause::ItemFailed, true, false, false}, false, false, false, true},
        // A shared writer that keeps all or nothing takes everything back and ends the run.
        {"shared Replace writer, item failed", {TCause::ItemFailed, true, true, true}, true, false, true, false},
        {"shared Replace writer, failed before writing", {TCause::ItemFailed, true, true, false}, true, false, true, false},
        // A fault of the storage ends the run: every later row would meet it too.
        {"own writer, storage fault", {TCause::StorageFault, false, false, true}, true, false, false, false},
        {"shared Append writer, storage fault", {TCause::StorageFault, true, false, true}, true, false, false, false},
        {"shared Replace writer, storage fault", {TCause::StorageFault, true, true, true}, true, false, true, false},
        // A signal ends the run with what is committed.
        {"own writer, signal in the run", {TCause::Signal, false, false, true}, true, false, false, false},
        {"own Replace writer, signal in the run", {TCause::Signal, false, true, true}, true, false, false, false},
        {"shared Append writer, signal", {TCause::Signal, true, false, true}, true, false, false, false},
        {"shared Replace writer, signal", {TCause::Signal, true, true, true}, true, false, true, false},
        {"signal between items, nothing open", {TCause::Signal, false, true, false}, false, false, false, false},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TItemFailurePolicy::TDecision d = TItemFailurePolicy::Decide(row.situation);
        EXPECT_EQ(d.EndWriter, row.endWriter);
        EXPECT_EQ(d.KeepItemRows, row.keepItemRows);
        EXPECT_EQ(d.EarlierItemsFail, row.earlierItemsFail);
        EXPECT_EQ(d.GoOn, row.goOn);
    }
}

}  // namespace
