// The layer's index from an object to its node in the object tree.
//
// Every instance a script makes gets a node, so the index holds as many entries as the program has
// objects and is looked up at every tree operation. It is one open-addressed array of node pointers
// keyed by the node's object (linear probing, backward-shift deletion): one word a slot, no block
// per entry for the collector to allocate and mark, and a lookup that reads one or two cache lines.
// The array is a collected block, scanned, so the nodes (and through them their objects) stay
// reachable while indexed; the table itself must sit where the collector looks, as the layer does.
#pragma once

#include <cstddef>
#include <cstdint>

struct object;

template <class NodeT>
class NodeTable {
public:
    NodeTable() = default;
    ~NodeTable();
    NodeTable(const NodeTable&) = delete;
    NodeTable& operator=(const NodeTable&) = delete;

    // The node indexed under obj, or null.
    NodeT* find(const object* obj) const;
    // Indexes node under its object, replacing the node indexed under that object before.
    void put(NodeT* node);
    // Drops the entry of obj; nothing when there is none.
    void erase(const object* obj);
    size_t size() const { return count_; }

private:
    size_t slot_of(const object* obj) const;
    void grow();

    NodeT** slots_ = nullptr;  // capacity_ entries, null for a free slot
    size_t capacity_ = 0;      // a power of two, or 0 before the first entry
    size_t count_ = 0;
};
