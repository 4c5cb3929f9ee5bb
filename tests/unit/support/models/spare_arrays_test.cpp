// The spare arrays: a model's large arrays given back become the room of the next builder's groups,
// small ones go with their model, and the spares never hold more than their bound.
#include "support/models/spare_arrays.h"

#include <gtest/gtest.h>

#include "support/models/model_builder.h"

namespace {

// A builder of `quads` quads with room reserved for them all, its components made.
std::unique_ptr<ModelBuilder> built(size_t quads) {
    auto builder = std::make_unique<ModelBuilder>();
    builder->reserve_group_vertices(4 * quads);
    const vec3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t q = 0; q < quads; ++q) builder->add_quad(corners, uvs);
    builder->apply_group_materials();
    return builder;
}

TEST(SpareArrays, LargeArraysOfAGoneModelAreTheNextBuildersRoom) {
    spare_arrays::clear();
    // Quads whose six indices, and so their four vertices too, pass the least kept.
    const size_t large = spare_arrays::kLeastBytes / (6 * sizeof(uint16_t)) + 16;
    auto first = built(large);
    ASSERT_EQ(first->component_count(), 1u);
    const vertex* room = first->component(0)->vertices;
    const uint16_t* index_room = first->component(0)->indices;
    spare_arrays::take_from(*first);
    EXPECT_EQ(first->component(0)->vertices, nullptr);
    EXPECT_EQ(first->component(0)->vertex_count, 0);
    first.reset();  // destroys the components, which no longer own the arrays

    auto second = built(large);
    ASSERT_EQ(second->component_count(), 1u);
    EXPECT_EQ(second->component(0)->vertices, room);
    EXPECT_EQ(second->component(0)->indices, index_room);
    EXPECT_EQ(second->component(0)->vertex_count, static_cast<int32_t>(4 * large));
    EXPECT_EQ(second->component(0)->vertices[4 * large - 1].position.x, 0.0f);

    // A small model keeps its arrays; nothing is kept from it.
    auto small = built(8);
    spare_arrays::take_from(*small);
    EXPECT_NE(small->component(0)->vertices, nullptr);
    EXPECT_EQ(spare_arrays::vertices(4 * large).data(), nullptr);

    // Past the bound, arrays are freed instead of kept.
    const size_t bound_quads = spare_arrays::kMostBytes / sizeof(vertex) / 4;
    std::vector<std::unique_ptr<ModelBuilder>> many;
    for (size_t made = 0; made < 3 * bound_quads; made += ModelBuilder::kGroupVertexLimit / 4)
        many.push_back(built(ModelBuilder::kGroupVertexLimit / 4));
    for (auto& m : many) spare_arrays::take_from(*m);
    size_t kept_bytes = 0;
    while (true) {
        TrackedArray<vertex> taken = spare_arrays::vertices(ModelBuilder::kGroupVertexLimit);
        if (!taken.data()) break;
        kept_bytes += ModelBuilder::kGroupVertexLimit / 4 * 4 * sizeof(vertex);
    }
    EXPECT_GT(kept_bytes, 0u);
    EXPECT_LE(kept_bytes, spare_arrays::kMostBytes);
    spare_arrays::clear();
}

}  // namespace
