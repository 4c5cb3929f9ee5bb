#include "host/layer/node_table.h"

#include <cstring>

#include "host/layer/quorel_layer.h"
#include "support/core/gc.h"

namespace {

// Grows when more than 5 of 8 slots are used: probes stay short at a moderate cost of slots.
bool too_full(size_t count, size_t capacity) { return (count + 1) * 8 > capacity * 5; }

}  // namespace

template <class NodeT>
NodeTable<NodeT>::~NodeTable() {
    if (slots_) gc_release(slots_, __FILE__, __LINE__);
}

template <class NodeT>
size_t NodeTable<NodeT>::slot_of(const object* obj) const {
    // Objects are at least 16-byte aligned: the low bits say nothing, the multiply spreads the rest.
    auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(obj)) >> 4;
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ULL) >> 20) & (capacity_ - 1);
}

template <class NodeT>
NodeT* NodeTable<NodeT>::find(const object* obj) const {
    if (!obj || count_ == 0) return nullptr;
    for (size_t i = slot_of(obj);; i = (i + 1) & (capacity_ - 1)) {
        NodeT* node = slots_[i];
        if (!node) return nullptr;
        if (node->obj == obj) return node;
    }
}

template <class NodeT>
void NodeTable<NodeT>::put(NodeT* node) {
    if (too_full(count_, capacity_)) grow();
    for (size_t i = slot_of(node->obj);; i = (i + 1) & (capacity_ - 1)) {
        NodeT*& slot = slots_[i];
        if (!slot) {
            slot = node;
            ++count_;
            return;
        }
        if (slot->obj == node->obj) {
            slot = node;
            return;
        }
    }
}

template <class NodeT>
void NodeTable<NodeT>::erase(const object* obj) {
    if (!obj || count_ == 0) return;
    size_t mask = capacity_ - 1;
    size_t hole = slot_of(obj);
    while (slots_[hole] && slots_[hole]->obj != obj) hole = (hole + 1) & mask;
    if (!slots_[hole]) return;
    slots_[hole] = nullptr;
    --count_;
    // Entries after the hole that probed past it move back into it, so that every entry stays
    // reachable from its home slot without tombstones.
    for (size_t i = (hole + 1) & mask; slots_[i]; i = (i + 1) & mask) {
        size_t home = slot_of(slots_[i]->obj);
        // The entry may fill the hole unless its home lies cyclically in (hole, i].
        bool home_after_hole = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (home_after_hole) continue;
        slots_[hole] = slots_[i];
        slots_[i] = nullptr;
        hole = i;
    }
}

template <class NodeT>
void NodeTable<NodeT>::grow() {
    NodeT** old = slots_;
    size_t old_capacity = capacity_;
    capacity_ = old_capacity ? old_capacity * 2 : 64;
    slots_ = static_cast<NodeT**>(gc_alloc(capacity_ * sizeof(NodeT*), __FILE__, __LINE__));
    std::memset(slots_, 0, capacity_ * sizeof(NodeT*));
    for (size_t i = 0; i < old_capacity; ++i) {
        NodeT* node = old[i];
        if (!node) continue;
        size_t at = slot_of(node->obj);
        while (slots_[at]) at = (at + 1) & (capacity_ - 1);
        slots_[at] = node;
    }
    if (old) gc_release(old, __FILE__, __LINE__);
}

template class NodeTable<Layer::Node>;
