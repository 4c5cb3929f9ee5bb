// A scope that holds off the collector's collections while it lives.
//
// For a native that builds one large result out of fresh blocks and leaves no garbage behind (the
// CSV and JSON readers): as the heap is not expanded while a collection can free something, every
// collection during such a build would mark the whole result built so far again, which makes the
// build's time grow with the square of its size. Pauses nest (the collector counts them) and allocation
// goes on, expanding the heap as needed.
#pragma once

#include "support/core/gc.h"

class GcPause {
public:
    GcPause() { gc_disable_collection(); }
    ~GcPause() { gc_enable_collection(); }
    GcPause(const GcPause&) = delete;
    GcPause& operator=(const GcPause&) = delete;
};
