/*
 * Both operations work at the vector's back under the lock, so no other block is ever moved.
 */
#include "support/core/block_pool.h"

#include <mutex>

void* BlockPool::take() {
    std::lock_guard<SpinLock> hold(lock_);
    if (blocks_.empty()) return nullptr;
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
}

void BlockPool::give(void* block) {
    std::lock_guard<SpinLock> hold(lock_);
    blocks_.push_back(block);
}
