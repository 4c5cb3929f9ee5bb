// Primitive meshes: component, vertex and index counts of every generator, the positions the
// generators promise, and invalid parameters leaving an empty model.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/models/model.h"

namespace {

// The vertex and index count of one component. The defaulted comparison lets gtest compare whole
// vectors of these in one expectation.
struct Shape {
    int32_t vertices;
    int32_t indices;
    bool operator==(const Shape&) const = default;
};

// Lists the components in model order, so comparing the result with an expected list checks how
// many components there are and their order as well as their sizes.
std::vector<Shape> shapes(const Model& model) {
    std::vector<Shape> out;
    for (size_t i = 0; i < model.component_count(); ++i)
        out.push_back({model.component(i)->vertex_count, model.component(i)->index_count});
    return out;
}

// Both loops are bounded by the component's own counts, so the check can run on a model whose
// counts are already wrong. The ASSERT lines return from this helper alone; the calling test goes
// on with its next statement or table row.
void expect_indices_in_range(const Model& model) {
    for (size_t i = 0; i < model.component_count(); ++i) {
        const mesh_component* c = model.component(i);
        EXPECT_EQ(c->primitive_type, kPrimitiveTriangleList);
        EXPECT_EQ(c->index_count % 3, 0);
        for (int32_t k = 0; k < c->index_count; ++k) ASSERT_LT(c->indices[k], c->vertex_count);
        for (int32_t v = 0; v < c->vertex_count; ++v) {
            EXPECT_EQ(c->vertices[v].color, 0xFFFFFFFFu);
            ASSERT_TRUE(std::isfinite(c->vertices[v].position.x) && std::isfinite(c->vertices[v].position.y) &&
                        std::isfinite(c->vertices[v].position.z));
        }
    }
}

float length(const vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// One row of a generator table. The build step is a std::function so that rows calling different
// generators with different parameters can share one loop.
struct Case {
    const char* name;
    std::function<void(Model&)> build;
    std::vector<Shape> expected;
};

// A grid of a by b steps has (a+1)(b+1) vertices and 6ab indices: the box of 2, 3 and 4 steps
// gives 3*4 = 12 and 36, then 4*5 = 20 and 72, then 3*5 = 15 and 48. The side of a round shape is
// a grid one step high, so n = 3 gives 2*4 = 8 and 18. A cap has n vertices and n-2 triangles,
// hence 6 and 12 for the cone's base. The frustum with a top radius of 0 asks for two caps and
// gets one. Four gear teeth make 4*11*6 = 264 indices.
TEST(ModelPrimitives, CountsOfEveryGenerator) {
    const Shape quad{4, 6};
    const std::vector<Case> cases = {
        {"box 2x2x2, one step", [](Model& m) { m.build_box(2, 2, 2, 1, 1, 1); }, {quad, quad, quad, quad, quad, quad}},
        {"box 2x3x4 steps", [](Model& m) { m.build_box(1, 1, 1, 2, 3, 4); },
         {{12, 36}, {12, 36}, {20, 72}, {20, 72}, {15, 48}, {15, 48}}},
        {"cylinder r1 n3 all", [](Model& m) { m.build_cylinder(2, 1, 3, true, true, true); }, {{8, 18}, {3, 3}, {3, 3}}},
        {"cylinder n8 side only", [](Model& m) { m.build_cylinder(1, 1, 8, true, false, false); }, {{18, 48}}},
        {"cone n6 with base", [](Model& m) { m.build_cone(1, 1, 6, true, true); }, {{14, 36}, {6, 12}}},
        {"frustum top 0 asks top cap", [](Model& m) { m.build_frustum(1, 0, 1, 5, false, true, true); }, {{5, 9}}},
        {"sphere 4x4", [](Model& m) { m.build_sphere(1, 1, 1, 4, 4); }, {{25, 96}}},
        {"sphere 8x6", [](Model& m) { m.build_sphere(1, 2, 3, 8, 6); }, {{63, 288}}},
        {"torus 3x3", [](Model& m) { m.build_torus(0.25f, 1, 3, 3); }, {{16, 54}}},
        {"torus 4x5", [](Model& m) { m.build_torus(0.25f, 1, 4, 5); }, {{30, 120}}},
        // 11 quads per tooth over the six passes, then un-welded: one vertex per index.
        {"gear 4 teeth", [](Model& m) { m.build_gear(0.5f, 1, 0.5f, 0.2f, 4); }, {{264, 264}}},
        {"gear 10 teeth", [](Model& m) { m.build_gear(0.5f, 1, 0.5f, 0.2f, 10); }, {{660, 660}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model model;
        c.build(model);
        // A mismatch does not stop the loop, so one run reports every generator whose counts
        // differ.
        EXPECT_EQ(shapes(model), c.expected);
        expect_indices_in_range(model);
    }
}

// Several rows sit just below the least value accepted: two frustum segments, three sphere columns
// and two tube segments are refused here, while 3, 4 and 3 build in the table of counts.
TEST(ModelPrimitives, InvalidParametersClearThePreviousGeometry) {
    const std::vector<std::pair<const char*, std::function<void(Model&)>>> cases = {
        {"box of zero width", [](Model& m) { m.build_box(0, 1, 1, 1, 1, 1); }},
        {"box without rows", [](Model& m) { m.build_box(1, 1, 1, 1, 0, 1); }},
        {"frustum of two segments", [](Model& m) { m.build_frustum(1, 1, 1, 2, true, true, true); }},
        {"frustum of negative radius", [](Model& m) { m.build_frustum(1, -1, 1, 8, true, true, true); }},
        {"cylinder of zero height", [](Model& m) { m.build_cylinder(0, 1, 8, true, true, true); }},
        {"sphere of three columns", [](Model& m) { m.build_sphere(1, 1, 1, 3, 8); }},
        {"sphere of no x radius", [](Model& m) { m.build_sphere(0, 1, 1, 8, 8); }},
        {"torus of two tube segments", [](Model& m) { m.build_torus(1, 1, 2, 8); }},
        {"torus of no tube", [](Model& m) { m.build_torus(0, 1, 8, 8); }},
    };
    for (const auto& [name, build] : cases) {
        SCOPED_TRACE(name);
        Model model;
        // The sphere gives the model something to lose. On a new model the count would be 0 even
        // if a refused call returned without clearing anything.
        model.build_sphere(1, 1, 1, 4, 4);
        build(model);
        EXPECT_EQ(model.component_count(), 0u);
    }
    // A gear without teeth keeps only the two closing vertices of its outward strip, which make no
    // triangle; un-welding leaves no vertex at all.
    for (int32_t teeth : {0, -3}) {
        Model gear;
        gear.build_gear(1, 2, 1, 0.1f, teeth);
        // One component with zero counts is expected here, not an empty model as for the refused
        // shapes above.
        EXPECT_EQ(shapes(gear), (std::vector<Shape>{{0, 0}}));
    }
}

TEST(ModelPrimitives, BoxFacesLieOnTheirSidesWithFaceNormals) {
    Model model;
    model.build_box(2, 2, 2, 1, 1, 1);
    ASSERT_EQ(model.component_count(), 6u);
    // Sides of length 2 run from -1 to 1, so the box is centred on the origin and its first face
    // is the one at z = 1.
    const vertex& first = model.component(0)->vertices[0];
    EXPECT_FLOAT_EQ(first.position.x, -1);
    EXPECT_FLOAT_EQ(first.position.y, -1);
    EXPECT_FLOAT_EQ(first.position.z, 1);
    // Each face's normal points out of the box along its constant axis.
    const vec3 outward[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        // With one step along each axis a face is a single quad, so it has exactly four vertices.
        for (int32_t v = 0; v < 4; ++v) {
            const vertex& p = model.component(f)->vertices[v];
            EXPECT_NEAR(p.normal.x, outward[f].x, 1e-6);
            EXPECT_NEAR(p.normal.y, outward[f].y, 1e-6);
            EXPECT_NEAR(p.normal.z, outward[f].z, 1e-6);
            // Tangent and binormal are held to unit length here; their directions are left open.
            EXPECT_NEAR(length(p.tangent), 1, 1e-5);
            EXPECT_NEAR(length(p.binormal), 1, 1e-5);
        }
    }
}

TEST(ModelPrimitives, BoxWithoutStepsAlongAnAxisStaysFinite) {
    // Zero columns or layers would divide the side by zero: those faces stay empty.
    Model model;
    // The three counts are columns, rows and layers. The z faces use columns and rows, the x faces
    // rows and layers, the y faces columns and layers, so with columns and layers at zero no face
    // has a full grid. The six components are still made, unlike the box without rows, which
    // leaves none.
    model.build_box(2, 2, 2, 0, 1, 0);
    EXPECT_EQ(shapes(model), (std::vector<Shape>{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}));
    // With one layer back, the x faces are 1 by 1 grids of 4 vertices and 6 indices; the other
    // four still lack columns. Six entries, not twelve, show that a second build replaces the
    // first.
    model.build_box(2, 2, 2, 0, 1, 1);
    EXPECT_EQ(shapes(model), (std::vector<Shape>{{0, 0}, {0, 0}, {4, 6}, {4, 6}, {0, 0}, {0, 0}}));
    expect_indices_in_range(model);
}

TEST(ModelPrimitives, CylinderNormalsAreUnitAndSphereRunsPoleToPole) {
    Model model;
    model.build_cylinder(2, 1, 3, true, false, false);
    // Three segments give two rings of 3+1 vertices, eight in all.
    for (int32_t v = 0; v < 8; ++v) EXPECT_NEAR(length(model.component(0)->vertices[v].normal), 1, 1e-6);

    model.build_sphere(1, 3, 1, 4, 4);
    const mesh_component* sphere = model.component(0);
    // Four columns and four rows make five rows of five vertices. Row 0 holds vertices 0 to 4 at y
    // = -3, and row 4 starts at 4*5 = 20 with y = 3, the y radius. Vertex 4 is thus the last of
    // the first row.
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_NEAR(sphere->vertices[j].position.y, -3, 1e-5);
        EXPECT_NEAR(sphere->vertices[20 + j].position.y, 3, 1e-5);
    }
    EXPECT_FLOAT_EQ(sphere->vertices[4].uv.x, 1);  // the seam closes every row
}

TEST(ModelPrimitives, GearIsOneComponentWithFlatFaces) {
    Model model;
    model.build_gear(0.5f, 1, 0.4f, 0.2f, 6);
    ASSERT_EQ(model.component_count(), 1u);
    const mesh_component* gear = model.component(0);
    // Un-welded: triangle t's corners are vertices 3t..3t+2 and share one normal.
    for (int32_t t = 0; t < gear->index_count / 3; ++t) {
        ASSERT_EQ(gear->indices[3 * t], 3 * t);
        const vec3& n = gear->vertices[3 * t].normal;
        EXPECT_EQ(n.x, gear->vertices[3 * t + 2].normal.x);
        EXPECT_EQ(n.z, gear->vertices[3 * t + 2].normal.z);
    }
    // Triangles of the front face (z = +width/2) face along z; the strip's repeated corners make some
    // of them empty, and those keep a zero normal.
    EXPECT_FLOAT_EQ(gear->vertices[0].position.z, 0.2f);
    int flat = 0;
    for (int32_t t = 0; t < gear->index_count / 3; ++t) {
        const vertex* v = gear->vertices + 3 * t;
        // Exact comparison works here because halving a float is exact: a width of 0.4f gives
        // precisely 0.2f.
        if (v[0].position.z != 0.2f || v[1].position.z != 0.2f || v[2].position.z != 0.2f) continue;
        // An empty triangle has a zero normal and would fail the check of z below.
        if (length(v[0].normal) == 0) continue;
        EXPECT_NEAR(std::fabs(v[0].normal.z), 1, 1e-5);
        ++flat;
    }
    // Guards against the filters above skipping everything: with six teeth, the front face must
    // have more than one usable triangle per tooth.
    EXPECT_GT(flat, 6);
}

}  // namespace
