#include "support/core/block_pool.h"

void* BlockPool::take() {
    std::lock_guard<std::mutex> hold(lock_);
    if (blocks_.empty()) return nullptr;
    void* block = blocks_.back();
    blocks_.pop_back();
    return block;
}

void BlockPool::give(void* block) {
    std::lock_guard<std::mutex> hold(lock_);
    blocks_.push_back(block);
}
