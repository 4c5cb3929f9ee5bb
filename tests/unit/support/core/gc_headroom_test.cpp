// The heap's headroom: a collection that leaves the heap nearly full grows it, so the blocks that
// follow do not each start another collection.
#include "support/core/gc_headroom.h"

#include <gc/gc.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "support/core/gc.h"
#include "support/core/gc_stress.h"
#include "support/core/runtime_switches.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

TEST(GcHeadroom, GrowthWantedLeavesAThirdFreeAndTheMinimumHeapInBoundedSteps) {
    const struct {
        size_t heap, free, divisor, wanted;
    } cases[] = {
        {128 << 10, 88 << 10, 3, kMinimumHeapBytes - (128 << 10)},  // a small program's heap
        {30 * kMiB, 20 * kMiB, 3, 0},                                // a third free already
        {12 * kMiB, 1 * kMiB, 3, 11 * kMiB + 11 * kMiB / 2 - 12 * kMiB},
        {12 * kMiB, 3 * kMiB, 5, 0},                                 // the collector's own divisor
        {12 * kMiB, 1 * kMiB, 0, 10 * kMiB},                         // a divisor below 2 counts as 2
        {8 * kMiB, 9 * kMiB, 3, 0},                                  // more free than heap: nothing used
        {300 * kMiB, 1 * kMiB, 3, kMaximumGrowthBytes},              // at most the largest step
    };
    for (const auto& c : cases)
        EXPECT_EQ(gc_headroom_wanted(c.heap, c.free, c.divisor), c.wanted)
            << c.heap << " bytes, " << c.free << " free, divisor " << c.divisor;
}

TEST(GcHeadroom, AHeapLeftNearlyFullCollectsOncePerThirdOfItsSizeOrLargestStepNotOnEveryBlock) {
    if (gc_stress_period() != 0 || runtime_switches().stress_gc) GTEST_SKIP() << "the stress mode collects on purpose";
    // Live blocks fill the heap until hardly a free page is left (the collector grows it meanwhile
    // by its own rule when a collection frees nothing).
    constexpr size_t kLiveBlock = 2048;
    constexpr size_t kMaxLive = 256 * kMiB / kLiveBlock;
    auto** live = static_cast<void**>(gc_alloc_uncollectable(kMaxLive * sizeof(void*), __FILE__, __LINE__));
    ASSERT_NE(live, nullptr);
    size_t held = 0;
    while (held < kMaxLive && GC_get_free_bytes() >= 64 * 1024)
        live[held++] = gc_alloc(kLiveBlock, __FILE__, __LINE__);
    if (held == kMaxLive) {
        gc_release(live, __FILE__, __LINE__);
        GTEST_SKIP() << "the heap had more than 256 MiB free";
    }
    // Then short-lived blocks, as a program handling messages makes them.
    constexpr size_t kChurn = 16 * kMiB;
    constexpr size_t kShortBlock = 64;
    size_t heap = GC_get_heap_size();
    GC_word before = GC_get_gc_no();
    for (size_t made = 0; made < kChurn; made += kShortBlock) gc_alloc(kShortBlock, __FILE__, __LINE__);
    GC_word ran = GC_get_gc_no() - before;
    // Each collection leaves a third of the heap free, or the largest step's worth of a big heap.
    size_t room = std::min(heap / 3, kMaximumGrowthBytes);
    EXPECT_LE(ran, 2 + kChurn / room) << "collections while " << kChurn / kMiB
                                      << " MiB of short-lived blocks were made in a heap of " << heap / 1024
                                      << " KiB holding " << held * kLiveBlock / 1024 << " KiB";
    gc_release(live, __FILE__, __LINE__);
}

}  // namespace
