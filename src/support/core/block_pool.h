// BlockPool: a last-in-first-out pool of collected blocks given back for reuse.
//
// The string and variant pools are BlockPools. The pool must itself live in memory the collector
// scans (the library's static data): its vector's storage is collected and scanned, so pooled blocks
// stay reachable. Taking and giving back happen under the pool's lock, held only for the vector
// operation: every string and variant made or dropped passes through here, so the lock is the
// cheapest there is (a spin lock). The pool has no upper bound and is
// never trimmed.
#pragma once

#include "support/core/gc_containers.h"
#include "support/core/spin_lock.h"

class BlockPool {
public:
    // An empty pool; the name says what it holds, for whoever builds the pool.
    explicit BlockPool(const char* /*name*/) {}

    // The most recently given-back block, or null when the pool is empty (the caller then allocates a
    // fresh block).
    void* take();
    // Puts a block back.
    void give(void* block);

private:
    SpinLock lock_;
    GcVector<void*> blocks_;
};
