// The collision kit's box tree: nearest hits along rays against a small mesh, triangles naming
// missing vertices left out, and refitting after the vertices moved.
#include "support/collision/collision_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Vertex records with the position first and more after it, as a renderer's records are.
struct Record {
    vec3 position;
    float extra[5];
};

// n unit squares facing +z side by side along x (square k spans x in [2k, 2k + 1], y in [0, 1]) at
// depth z = k, two triangles each.
struct Squares {
    explicit Squares(int n) {
        for (int k = 0; k < n; ++k) {
            float x = 2.0f * k, z = static_cast<float>(k);
            uint16_t base = static_cast<uint16_t>(records.size());
            for (vec3 p : {vec3{x, 0, z}, vec3{x + 1, 0, z}, vec3{x + 1, 1, z}, vec3{x, 1, z}})
                records.push_back(Record{p, {}});
            for (uint16_t i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + i));
        }
    }
    CollisionMesh mesh() const {
        CollisionMesh m;
        m.indices = indices.data();
        m.triangle_count = static_cast<int32_t>(indices.size() / 3);
        m.vertices = records.data();
        m.vertex_count = static_cast<int32_t>(records.size());
        m.stride = sizeof(Record);
        return m;
    }
    std::vector<Record> records;
    std::vector<uint16_t> indices;
};

constexpr float kAny = std::numeric_limits<float>::infinity();

TEST(CollisionTree, RaysFindTheNearestTriangleAhead) {
    Squares squares(8);
    CollisionTree tree;
    ASSERT_TRUE(tree.build(squares.mesh()));
    EXPECT_EQ(tree.leaf_count(), 16u);
    struct Case {
        vec3 origin, direction;
        bool hit;
        float distance;
    } cases[] = {
            {{0.5f, 0.5f, -10}, {0, 0, 1}, true, 10},      // square 0 at z 0
            {{6.5f, 0.5f, -10}, {0, 0, 1}, true, 13},      // square 3 at z 3
            {{6.5f, 0.5f, 10}, {0, 0, -1}, true, 7},       // from behind: both faces count
            {{6.5f, 0.5f, 5}, {0, 0, 1}, false, 0},        // the square lies behind the ray
            {{1.5f, 0.5f, -10}, {0, 0, 1}, false, 0},      // between two squares
            {{0.5f, 2.5f, -10}, {0, 0, 1}, false, 0},      // above every square
            // slanting: passes square 1 (x 3.5 at its depth) and meets square 2 at (4.5, 0.5, 2)
            {{2.5f, 0.5f, 0}, {std::sqrt(0.5f), 0, std::sqrt(0.5f)}, true, std::sqrt(8.0f)},
    };
    for (const Case& c : cases) {
        float distance = kAny;
        EXPECT_EQ(tree.ray_nearest(c.origin, c.direction, &distance), c.hit)
                << "ray from " << c.origin.x << ", " << c.origin.y << ", " << c.origin.z;
        if (c.hit) {
            EXPECT_NEAR(distance, c.distance, 1e-4);
        }
    }
}

TEST(CollisionTree, OnlyHitsNearerThanTheGivenDistanceCount) {
    Squares squares(2);
    CollisionTree tree;
    ASSERT_TRUE(tree.build(squares.mesh()));
    float distance = 5;
    EXPECT_FALSE(tree.ray_nearest({0.5f, 0.5f, -10}, {0, 0, 1}, &distance)) << "the square is 10 away";
    EXPECT_FLOAT_EQ(distance, 5) << "left as it was";
    distance = 11;
    EXPECT_TRUE(tree.ray_nearest({0.5f, 0.5f, -10}, {0, 0, 1}, &distance));
    EXPECT_FLOAT_EQ(distance, 10);
}

TEST(CollisionTree, TrianglesNamingMissingVerticesAreLeftOut) {
    Squares squares(2);
    squares.indices[1] = 200;  // the first triangle of square 0 names no vertex
    CollisionTree tree;
    ASSERT_TRUE(tree.build(squares.mesh()));
    EXPECT_EQ(tree.leaf_count(), 3u);
    float distance = kAny;
    EXPECT_FALSE(tree.ray_nearest({0.8f, 0.2f, -10}, {0, 0, 1}, &distance)) << "inside the dropped triangle";
    EXPECT_TRUE(tree.ray_nearest({0.2f, 0.8f, -10}, {0, 0, 1}, &distance)) << "inside the kept one";

    std::vector<uint16_t> none = {300, 301, 302};
    CollisionMesh only_bad = squares.mesh();
    only_bad.indices = none.data();
    only_bad.triangle_count = 1;
    EXPECT_FALSE(tree.build(only_bad));
    EXPECT_FALSE(tree.ray_nearest({0.2f, 0.8f, -10}, {0, 0, 1}, &distance));
    EXPECT_FALSE(tree.build(CollisionMesh{}));
}

// Moving vertices leaves the tree's boxes where the triangles were until the tree is refitted.
TEST(CollisionTree, RefitFollowsMovedVertices) {
    Squares squares(8);
    CollisionTree tree;
    ASSERT_TRUE(tree.build(squares.mesh()));
    for (Record& r : squares.records) r.position.y += 50;  // every square moves up by 50
    const vec3 down{0, 0, 1};
    float distance = kAny;
    EXPECT_FALSE(tree.ray_nearest({6.5f, 50.5f, -10}, down, &distance)) << "stale boxes hide the moved squares";
    tree.refit();
    distance = kAny;
    EXPECT_TRUE(tree.ray_nearest({6.5f, 50.5f, -10}, down, &distance));
    EXPECT_NEAR(distance, 13, 1e-4);
    distance = kAny;
    EXPECT_FALSE(tree.ray_nearest({6.5f, 0.5f, -10}, down, &distance)) << "nothing is left where they were";
}

}  // namespace
