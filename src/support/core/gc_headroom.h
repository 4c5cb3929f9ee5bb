// The heap's headroom: how far the collected heap grows once a collection has run.
//
// The collector is set to collect before it expands the heap, and it expands only when a collection
// freed nothing a waiting allocation could use. Left at that, a heap that a collection leaves nearly
// full stays nearly full: every later block (a new page for one object size, say) starts another
// full collection, which frees about what was allocated since the last one and so never makes room.
// A small program that sends or handles thousands of messages then spends most of its time in
// collections, and whether it does depends on where its heap happened to settle at start-up (a few
// bytes more or less in its path move it). So after each collection the heap is grown, at the next
// allocation, until a third of it is free again (the collector's own free-space measure) and it
// holds at least kMinimumHeapBytes, by at most kMaximumGrowthBytes at a time (the collector's own
// largest step), so that the room kept free never takes much of a heap size limit from the blocks
// a program asks for. The heap still grows only after a collection has been tried. The stress
// mode goes without: it wants the heap tight, so that a block freed wrongly is reused at once.
#pragma once

#include <cstddef>

// The smallest heap a collection leaves behind.
constexpr size_t kMinimumHeapBytes = size_t{4} << 20;
// The most the heap grows by after one collection.
constexpr size_t kMaximumGrowthBytes = size_t{16} << 20;

// Watches the collections from now on (once, at the collector's start-up).
void gc_headroom_start();
// Grows the heap by what the last collection found missing, if anything; cheap when nothing is
// missing. Called on every allocation through the collector front, outside the collector's lock.
void gc_headroom_apply();
// The bytes the heap should grow by after a collection left free_bytes of heap_bytes free and the
// collector expects free_divisor parts of it free (0 when it has room enough, at most
// kMaximumGrowthBytes).
size_t gc_headroom_wanted(size_t heap_bytes, size_t free_bytes, size_t free_divisor);
