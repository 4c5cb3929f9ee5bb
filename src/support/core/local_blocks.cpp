// Blocks of a method's large locals (see local_blocks.h).
#include "support/core/local_blocks.h"

#include <gc/gc.h>

#include <cstring>

namespace {

size_t block_size(int64_t size) { return size > 0 ? static_cast<size_t>(size) : 1; }

}  // namespace

extern "C" {

void* local_block__Pv__x(int64_t size) { return GC_MALLOC(block_size(size)); }

void* local_data_block__Pv__x(int64_t size) {
    // The collector hands out unscanned blocks as they were: the local starts zeroed as every local.
    void* block = GC_MALLOC_ATOMIC(block_size(size));
    if (block) std::memset(block, 0, block_size(size));
    return block;
}

}  // extern "C"
