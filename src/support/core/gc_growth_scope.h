// A scope in which a full heap grows rather than being collected before every new block.
//
// For a native that builds one large result out of fresh blocks (the CSV and JSON readers, database
// rows, XML trees): were the collector to collect before every expansion of the heap, every block
// of such a build would start a collection that marks the whole result built so far again, and the
// build's time would grow with the square of its size. Inside the scope the collector collects only
// once enough has been allocated since its last collection and otherwise expands the heap, which
// keeps the build linear while the garbage left before it (a dropped earlier result) is still
// reclaimed. That is also the collector's setting outside scopes now (gc.cpp), so a scope only
// keeps these builds linear should that setting change. Scopes nest and may be open on several
// threads.
#pragma once

#include "support/core/gc.h"

class GcGrowthScope {
public:
    GcGrowthScope() { gc_begin_growth(); }
    ~GcGrowthScope() { gc_end_growth(); }
    GcGrowthScope(const GcGrowthScope&) = delete;
    GcGrowthScope& operator=(const GcGrowthScope&) = delete;
};
