// BlockPool: a last-in-first-out pool of collected blocks given back for reuse.
//
// The string and variant pools are BlockPools. The pool must itself live in memory the collector
// scans (the library's static data): its vector's storage is collected and scanned, so pooled blocks
// stay reachable. Taking and giving back happen under the pool's write lock, held only for the
// vector operation. The pool has no upper bound and is never trimmed.
#pragma once

#include "support/core/gc_containers.h"
#include "support/core/rw_lock.h"

class BlockPool {
public:
    // An empty pool; name: the pool as its lock's time-out warnings call it (a text that outlives it).
    explicit BlockPool(const char* name) : lock_(name) {}

    // The most recently given-back block, or null when the pool is empty or its lock could not be
    // had in time (the caller then allocates a fresh block).
    void* take();
    // Puts a block back; a block that cannot be put back (lock time-out) is left to the collector.
    void give(void* block);

private:
    ReaderWriterLock lock_;
    GcVector<void*> blocks_;
};
