// The layer's index of tree nodes: after any mix of entries, replacements and removals every
// object finds exactly its own node, however the entries collided and moved.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "host/layer/node_table.h"
#include "host/layer/quorel_layer.h"

namespace {

using Node = Layer::Node;

// Objects at addresses spaced as the collector places small blocks (16 bytes apart), so that
// neighbours share home slots and probe runs wrap around the table's end.
object* object_at(std::vector<char>& arena, size_t i) { return reinterpret_cast<object*>(arena.data() + 16 * i); }

TEST(NodeTable, EveryObjectFindsItsOwnNodeThroughGrowthReplacementAndRemoval) {
    constexpr size_t kObjects = 5000;
    std::vector<char> arena(16 * (kObjects + 1));
    std::vector<Node> nodes(2 * kObjects);
    NodeTable<Node> table;
    std::map<const object*, Node*> expected;
    std::mt19937 random(62);
    for (size_t round = 0; round < 40000; ++round) {
        size_t i = random() % kObjects;
        object* obj = object_at(arena, i);
        switch (random() % 3) {
        case 0:
        case 1: {  // an entry, or a new node for an object already indexed (a move in the tree)
            Node* node = &nodes[i * 2 + random() % 2];
            node->obj = obj;
            table.put(node);
            expected[obj] = node;
            break;
        }
        default:
            table.erase(obj);
            expected.erase(obj);
            break;
        }
    }
    ASSERT_EQ(table.size(), expected.size());
    for (size_t i = 0; i < kObjects; ++i) {
        const object* obj = object_at(arena, i);
        auto it = expected.find(obj);
        EXPECT_EQ(table.find(obj), it == expected.end() ? nullptr : it->second) << "object " << i;
    }
    // Emptied in an order of its own, it finds nothing and stays usable.
    for (auto& [obj, node] : expected) table.erase(obj);
    EXPECT_EQ(table.size(), 0u);
    for (size_t i = 0; i < kObjects; ++i) EXPECT_EQ(table.find(object_at(arena, i)), nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);
    table.erase(nullptr);
    nodes[0].obj = object_at(arena, 0);
    table.put(&nodes[0]);
    EXPECT_EQ(table.find(object_at(arena, 0)), &nodes[0]);
}

}  // namespace
