// The open batches of a 2D pass: which batch a gathered mesh joins, and that drawing them in order
// keeps every overlap in the order of the calls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/layer/layer_projection.h"
#include "renderers/mesh_batch_queue.h"
#include "support/geometry/visual_matrix.h"

namespace {

// The material colour of each kind of mesh: 't'ile, 'c'aption, 'h'eader, 'l'ine.
uint32_t colour_of(char kind) {
    return kind == 't' ? 0x26262CFF : kind == 'c' ? 0xFFFFFFFF : kind == 'l' ? 0x000000FF : 0x3A3A44FF;
}

// A 2 x 2 square of four vertices at the origin, in its kind's material.
struct Square {
    explicit Square(char kind) {
        EXPECT_TRUE(mesh_component_construct(&c, kPrimitiveTriangleList, 4, 6));
        const vec3 corners[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        for (int i = 0; i < 4; ++i) c.vertices[i].position = corners[i];
        for (int i = 0; i < 6; ++i) c.indices[i] = indices[i];
        // An outline: the square's four sides as a line list.
        if (kind == 'l') {
            const uint16_t sides[8] = {0, 1, 1, 2, 2, 3, 3, 0};
            mesh_component_destroy(&c);
            EXPECT_TRUE(mesh_component_construct(&c, 1, 4, 8));
            for (int i = 0; i < 4; ++i) c.vertices[i].position = corners[i];
            for (int i = 0; i < 8; ++i) c.indices[i] = sides[i];
        }
        c.material.lighting = false;
        c.material.diffuse = colour_of(kind);
    }
    ~Square() { mesh_component_destroy(&c); }
    mesh_component c;
};

struct Placed {
    char kind;
    float x, y;
};

// The queue's batches as text: each batch its meshes' kind and left edge, batches split by '|'.
std::string batches_of(MeshBatchQueue& queue) {
    std::string out;
    for (int i = 0; i < queue.open_count(); ++i) {
        if (i) out += '|';
        MeshBatch& b = queue.batch(i);
        char kind = 'h';
        for (char k : {'t', 'c', 'l'})
            if (b.combined().material.diffuse == colour_of(k)) kind = k;
        for (const FlatBox& box : b.boxes()) out += kind + std::to_string(static_cast<int>(box.min_x));
    }
    return out;
}

TEST(MeshBatchQueue, AMeshPassesOverOnlyTheBatchesItDoesNotMeet) {
    mat4 ortho;
    projection_orthographic(&ortho, 0, 100, 100, 0, 0, 1000);
    const mat4 perspective{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1}, 0};
    const mat4 identity = mat4_identity();
    struct Case {
        const char* name;
        const mat4& projection;
        std::vector<Placed> draws;
        const char* batches;
    } cases[] = {
        // Cards side by side: each caption lies on its own tile only.
        {"alternating kinds that do not meet", ortho, {{'t', 0, 0}, {'c', 0, 0}, {'t', 10, 0}, {'c', 10, 0}},
         "t0t10|c0c10"},
        // The second tile covers the first caption: it must stay after it.
        {"a tile over an earlier caption", ortho, {{'t', 0, 0}, {'c', 0, 0}, {'t', 1, 1}}, "t0|c0|t1"},
        // Filled shapes that only touch share no pixel: a shadow reaching the next row's top.
        {"touching boxes do not meet", ortho, {{'t', 0, 0}, {'c', 2, 0}, {'t', 2, 2}}, "t0t2|c2"},
        // A line's box reaches 4 units past its ends: the second outline meets the caption beside
        // it, one unit away, and stays after it.
        {"a line's box takes in its smoothed edge", ortho, {{'l', 0, 0}, {'c', 3, 0}, {'l', 6, 0}}, "l-4|c3|l2"},
        // Passing over needs every later batch clear, not just the last one.
        {"a meeting batch further back stops the search", ortho,
         {{'t', 0, 0}, {'c', 20, 0}, {'h', 40, 0}, {'t', 20, 0}}, "t0|c20|h40|t20"},
        // Depth may move x and y: only consecutive draws join.
        {"a perspective keeps the order of the calls", perspective,
         {{'t', 0, 0}, {'c', 0, 0}, {'t', 10, 0}, {'t', 20, 0}}, "t0|c0|t10t20"},
    };
    for (const Case& k : cases) {
        MeshBatchQueue queue;
        std::vector<Square*> squares;
        for (const Placed& p : k.draws) {
            squares.push_back(new Square(p.kind));
            EXPECT_TRUE(queue.add(k.projection, identity, mat4_translation(p.x, p.y, 0), 0xFFFFFFFF, 1,
                                  squares.back()->c));
        }
        EXPECT_EQ(batches_of(queue), k.batches) << k.name;
        for (Square* s : squares) delete s;
    }
}

// The batch's vertices carry the world, its indices point into the combined list.
TEST(MeshBatchQueue, TheCombinedMeshCarriesEachWorld) {
    mat4 ortho;
    projection_orthographic(&ortho, 0, 100, 100, 0, 0, 1000);
    MeshBatchQueue queue;
    Square a('t'), b('t');
    ASSERT_TRUE(queue.add(ortho, mat4_identity(), mat4_translation(5, 0, 0), 0xFFFFFFFF, 1, a.c));
    ASSERT_TRUE(queue.add(ortho, mat4_identity(), mat4_translation(0, 7, 0), 0xFFFFFFFF, 1, b.c));
    ASSERT_EQ(queue.open_count(), 1);
    mesh_component& m = queue.batch(0).combined();
    ASSERT_EQ(m.vertex_count, 8);
    ASSERT_EQ(m.index_count, 12);
    EXPECT_FLOAT_EQ(m.vertices[2].position.x, 7);
    EXPECT_FLOAT_EQ(m.vertices[6].position.y, 9);
    EXPECT_EQ(m.indices[6], 4);
    EXPECT_EQ(m.indices[11], 7);
}

// A queue with every batch open takes no mesh that needs another one.
TEST(MeshBatchQueue, AFullQueueRefusesANewBatch) {
    mat4 ortho;
    projection_orthographic(&ortho, 0, 100, 100, 0, 0, 1000);
    MeshBatchQueue queue;
    Square s('t');
    for (int i = 0; i < MeshBatchQueue::kMaxOpen; ++i)
        ASSERT_TRUE(queue.add(ortho, mat4_identity(), mat4_identity(), 0xFFFFFF00 + i, 1, s.c));
    EXPECT_FALSE(queue.add(ortho, mat4_identity(), mat4_identity(), 0x000000FF, 1, s.c));
    EXPECT_EQ(queue.open_count(), MeshBatchQueue::kMaxOpen);
    EXPECT_TRUE(queue.add(ortho, mat4_identity(), mat4_identity(), 0xFFFFFF00 + MeshBatchQueue::kMaxOpen - 1, 1, s.c))
        << "the last batch still takes its own";
}

}  // namespace
