#include "support/core/gc_headroom.h"

#include <gc/gc.h>

#include <algorithm>
#include <atomic>

namespace {

// Bytes the heap should grow by, found at the end of the last collection; 0 when it has room.
std::atomic<size_t> g_wanted_growth{0};

// Runs with the collector's lock held, where the heap cannot be expanded: it only notes the want.
void GC_CALLBACK note_collection_event(GC_EventType event) {
    if (event != GC_EVENT_END) return;
    size_t wanted = gc_headroom_wanted(GC_get_heap_size(), GC_get_free_bytes(), GC_get_free_space_divisor());
    g_wanted_growth.store(wanted, std::memory_order_relaxed);
}

}  // namespace

size_t gc_headroom_wanted(size_t heap_bytes, size_t free_bytes, size_t free_divisor) {
    if (free_divisor < 2) free_divisor = 2;
    size_t used = free_bytes < heap_bytes ? heap_bytes - free_bytes : 0;
    // A heap of used * d / (d - 1) bytes has a d-th of itself free.
    size_t target = used + used / (free_divisor - 1);
    if (target < kMinimumHeapBytes) target = kMinimumHeapBytes;
    if (target <= heap_bytes) return 0;
    return std::min(target - heap_bytes, kMaximumGrowthBytes);
}

void gc_headroom_start() { GC_set_on_collection_event(note_collection_event); }

void gc_headroom_apply() {
    if (g_wanted_growth.load(std::memory_order_relaxed) == 0) return;
    size_t wanted = g_wanted_growth.exchange(0, std::memory_order_relaxed);
    if (wanted > 0) GC_expand_hp(wanted);
}
