// Symbol interning and the per-thread layer slots.
#include <gtest/gtest.h>

#include <thread>

#include "support/core/symbol_names.h"
#include "support/core/thread_slots.h"
#include "support/core/library_globals.h"

// The second id must directly follow the first, so neither spelling may have been interned earlier
// in the process, and nothing may intern another name between the two calls.
TEST(SymbolTable, IdsAreDenseStableAndCaseSensitive) {
    int32_t first = symbol_id("symbol_test_name");
    EXPECT_GT(first, 0);
    EXPECT_EQ(symbol_id("symbol_test_name"), first);
    int32_t upper = symbol_id("SYMBOL_TEST_NAME");
    EXPECT_EQ(upper, first + 1);
    EXPECT_EQ(symbol_name(first), "symbol_test_name");
    EXPECT_EQ(symbol_name(upper), "SYMBOL_TEST_NAME");
    // upper + 1 is unused only because upper is the newest id. Ids that name nothing give empty
    // text.
    for (int32_t id : {0, -5, upper + 1}) EXPECT_EQ(symbol_name(id), "") << id;
}

TEST(ThreadSlots, TwoLayerSlotsNumberedFromZero) {
    EXPECT_EQ(library_globals().current_layer_slot, 0);
    EXPECT_EQ(library_globals().building_layer_slot, 1);
    EXPECT_EQ(thread_slot_count(), 2);
}

TEST(ThreadSlots, EachThreadHasItsOwnLayersAndForeignThreadsHaveNone) {
    auto* a = reinterpret_cast<Layer*>(0x1000);
    auto* b = reinterpret_cast<Layer*>(0x2000);
    set_current_layer(a);
    set_building_layer(b);
    std::thread([&] {
        // Never attached: reads null, stores are ignored.
        EXPECT_FALSE(thread_slots_attached());
        set_current_layer(b);
        EXPECT_EQ(current_layer(), nullptr);
        thread_slots_attach();
        EXPECT_EQ(current_layer(), nullptr);
        set_current_layer(b);
        EXPECT_EQ(current_layer(), b);
        thread_slots_detach();
    }).join();
    // The worker stored b in its own slot after attaching, so this thread still reads a.
    EXPECT_EQ(current_layer(), a);
    EXPECT_EQ(building_layer(), b);
    // The made-up addresses were only compared, never dereferenced; clearing them keeps later code
    // on this thread from reaching them.
    set_current_layer(nullptr);
    set_building_layer(nullptr);
}
