#include "support/core/block_pool.h"

void* BlockPool::take() {
    WriteLockGuard hold(lock_, kLockTimeoutMs);
    if (!hold.held() || blocks_.empty()) return nullptr;
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
}

void BlockPool::give(void* block) {
    WriteLockGuard hold(lock_, kLockTimeoutMs);
    if (hold.held()) blocks_.push_back(block);
}
