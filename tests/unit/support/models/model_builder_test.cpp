// The model builder: index lists per primitive kind, grouping by material and class, snapping and
// the vertex limit of a group.
#include "support/models/model_builder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Copies the component's index array into a vector, so that one comparison checks both length and
// content and a failure prints both lists.
std::vector<uint16_t> indices_of(const mesh_component* c) {
    return std::vector<uint16_t>(c->indices, c->indices + c->index_count);
}

// Adds n vertices at x = 0, 1, 2, ...
void feed(ModelBuilder& b, int n, float start = 0) {
    // The x value doubles as a label for the vertex. With n = 4 and start = 10 the vertices sit at
    // 10, 11, 12 and 13, which tells them apart from an earlier run.
    for (int i = 0; i < n; ++i) b.add_vertex_xyz(vec3{start + static_cast<float>(i), 0, 0});
}

// Whatever kind is fed in, the result is a plain triangle list (type 3) or line list (type 1).
// Strips, quads and loops exist only as the way indices are made.
TEST(ModelBuilder, IndexListsOfEveryKind) {
    struct Case {
        const char* name;
        std::function<void(ModelBuilder&)> run;
        int32_t primitive_type;
        int32_t vertices;
        std::vector<uint16_t> indices;
    };
    // Vertices of an unfinished primitive stay in the vertex array but get no indices: five
    // triangle vertices give five vertices and the indices 0, 1, 2. In the strip, vertices 2 and 3
    // close the first quad and open the second, and its triangles are ordered 0 1 2 and 1 3 2. A
    // loop gets its closing segment from end(), so three vertices end with 2, 0 and a single
    // vertex gives 0, 0. In the last case the quad starts at vertex 2, behind the two left over.
    const std::vector<Case> cases = {
        {"triangles", [](ModelBuilder& b) { feed(b, 6); }, 3, 6, {0, 1, 2, 3, 4, 5}},
        {"triangles, two left over", [](ModelBuilder& b) { feed(b, 5); b.end(); }, 3, 5, {0, 1, 2}},
        {"quads", [](ModelBuilder& b) { b.begin_quads(); feed(b, 4); }, 3, 4, {0, 1, 2, 0, 2, 3}},
        {"quad strip of six", [](ModelBuilder& b) { b.begin_quad_strip(); feed(b, 6); }, 3, 6,
         {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}},
        {"line strip", [](ModelBuilder& b) { b.begin_line_strip(); feed(b, 4); }, 1, 4, {0, 1, 1, 2, 2, 3}},
        {"line loop of three", [](ModelBuilder& b) { b.begin_line_loop(); feed(b, 3); b.end(); }, 1, 3,
         {0, 1, 1, 2, 2, 0}},
        {"line loop of one", [](ModelBuilder& b) { b.begin_line_loop(); feed(b, 1); b.end(); }, 1, 1, {0, 0}},
        {"two triangle vertices then quads", [](ModelBuilder& b) { feed(b, 2); b.begin_quads(); feed(b, 4, 10); }, 3,
         6, {2, 3, 4, 2, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new builder per case keeps the primitive kind and pending vertices of one case out of
        // the next.
        ModelBuilder builder;
        c.run(builder);
        // This comes after the last vertex and before the components are read, an order kept by
        // all the tests here that look at components.
        builder.apply_group_materials();
        ASSERT_EQ(builder.component_count(), 1u);
        const mesh_component* component = builder.component(0);
        EXPECT_EQ(component->primitive_type, c.primitive_type);
        EXPECT_EQ(component->vertex_count, c.vertices);
        EXPECT_EQ(indices_of(component), c.indices);
    }
}

TEST(ModelBuilder, MaterialRunsShareGroups) {
    ModelBuilder builder;
    builder.set_diffuse(0xFF0000FF);
    feed(builder, 3);
    builder.set_diffuse(0x00FF00FF);
    feed(builder, 3);
    builder.set_diffuse(0xFF0000FF);
    builder.set_diffuse(0xFF0000FF);  // the same colour again changes nothing
    feed(builder, 3);
    builder.apply_group_materials();
    // Three runs of colour make two groups: the second red run goes back to the first group
    // instead of opening a third. Components stand in the order in which their materials were
    // first used.
    ASSERT_EQ(builder.component_count(), 2u);
    EXPECT_EQ(builder.component(0)->material.diffuse, 0xFF0000FFu);
    EXPECT_EQ(builder.component(0)->vertex_count, 6);
    // Indices count within the group, so the second red triangle is 3, 4, 5 although three green
    // vertices were added in between.
    EXPECT_EQ(indices_of(builder.component(0)), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(builder.component(1)->material.diffuse, 0x00FF00FFu);
    EXPECT_EQ(builder.component(1)->vertex_count, 3);
}

TEST(ModelBuilder, SmoothingGroupsStartNewGroupsOnlyWhenNew) {
    ModelBuilder builder;
    feed(builder, 3);
    builder.next_smoothing_group();  // group 1: new
    feed(builder, 3);
    builder.set_smoothing_group(0);  // back to group 0: reused
    feed(builder, 3);
    builder.apply_group_materials();
    ASSERT_EQ(builder.component_count(), 2u);
    // The first three vertices and the last three share group 0, which gives 6. The group number
    // is part of what tells materials apart.
    EXPECT_EQ(builder.component(0)->vertex_count, 6);
    EXPECT_EQ(builder.component(1)->material.smoothing_group, 1);
}

TEST(ModelBuilder, LinesAndTrianglesNeverShareAGroup) {
    // Switching kind without touching the material still keeps lines out of the triangle list.
    ModelBuilder builder;
    feed(builder, 3);
    builder.begin_line_strip();
    feed(builder, 2);
    // Going back to triangles finds the first group again, so its indices run on to 5 while the
    // line stays alone in the second group.
    builder.begin_triangles();
    feed(builder, 3);
    builder.apply_group_materials();
    ASSERT_EQ(builder.component_count(), 2u);
    EXPECT_EQ(builder.component(0)->primitive_type, 3);
    EXPECT_EQ(indices_of(builder.component(0)), (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(builder.component(1)->primitive_type, 1);
    // The strip of two vertices makes one segment, numbered from 0 in its own group and not from
    // 3.
    EXPECT_EQ(indices_of(builder.component(1)), (std::vector<uint16_t>{0, 1}));
}

// Normal and colour are set once and go into each vertex added later, while the mode word decides
// how a position is rounded at the moment the vertex is added.
TEST(ModelBuilder, TemplateSnapAndColour) {
    ModelBuilder builder;
    builder.set_normal(vec3{0, 0, 1});
    builder.set_color(0x11223344);
    builder.set_mode_word(1);
    builder.add_vertex(vec3{1.4f, -0.6f, 2.5f}, vec2{0.25f, 0.75f});
    builder.set_mode_word(2);
    // The two-coordinate form takes no texture coordinates and stores zero. The 0.25 of the vertex
    // before is not carried over.
    builder.add_vertex_xy(vec2{1.4f, -0.6f});
    builder.set_mode_word(0);
    builder.add_vertex_xy_uv(vec2{1.4f, -0.6f}, vec2{1, 1});
    builder.apply_group_materials();
    const vertex* v = builder.component(0)->vertices;
    EXPECT_EQ(v[0].position.x, 1);
    EXPECT_EQ(v[0].position.y, -1);
    // The half in 2.5 goes up to 3; rounding to the nearest even number would give 2.
    EXPECT_EQ(v[0].position.z, 3);
    EXPECT_EQ(v[0].uv.y, 0.75f);
    // Mode 2 moves 1.4 to 1.5 and -0.6 to -0.5, while mode 0 below leaves 1.4 as it is.
    EXPECT_EQ(v[1].position.x, 1.5f);
    EXPECT_EQ(v[1].position.y, -0.5f);
    EXPECT_EQ(v[1].uv.x, 0);
    EXPECT_EQ(v[2].position.x, 1.4f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(v[i].normal.z, 1);
        EXPECT_EQ(v[i].color, 0x11223344u);  // no renderer: the colour as given
    }
}

TEST(ModelBuilder, FullGroupCarriesThePendingPrimitiveOn) {
    ModelBuilder builder;
    builder.begin_quad_strip();
    // Five vertices more than one group can hold, so the strip has to cross the limit exactly
    // once.
    const int total = ModelBuilder::kGroupVertexLimit + 5;
    feed(builder, total);
    builder.apply_group_materials();
    ASSERT_EQ(builder.component_count(), 2u);
    const mesh_component* first = builder.component(0);
    const mesh_component* second = builder.component(1);
    EXPECT_EQ(first->vertex_count, ModelBuilder::kGroupVertexLimit);
    // The vertex after the limit finds three strip vertices pending (the last two of the previous quad
    // and one more); they move along, so the second group starts with them.
    EXPECT_EQ(second->vertex_count, 3 + 5);
    // As x equals the position in the feed, this names the first vertex carried over: the third
    // from the end of the full group. The carried vertices are copies, since the first group keeps
    // all of its own.
    EXPECT_EQ(second->vertices[0].position.x, static_cast<float>(ModelBuilder::kGroupVertexLimit - 3));
    EXPECT_EQ(second->vertices[2].position.x, first->vertices[first->vertex_count - 1].position.x);
    // Every quad of the strip appears once across the two groups.
    EXPECT_EQ((first->index_count + second->index_count) / 6, (total - 2) / 2);
    // Indices start again at 0 in the second group. One still counted from the first group would
    // run past the 8 vertices here.
    for (const mesh_component* c : {first, second})
        for (int32_t k = 0; k < c->index_count; ++k) ASSERT_LT(c->indices[k], c->vertex_count);
}

// A quad added at once is what four vertices in quad mode make, snapped and coloured alike; a group
// near its limit (also one found again for its material) is never split inside a quad.
TEST(ModelBuilder, QuadsAtOnceMatchQuadModeAndStayWhole) {
    const vec3 corners[4] = {{0.4f, 0, 0}, {1.6f, 0, 0}, {1.6f, 1.2f, 0}, {0.4f, 1.2f, 0}};
    const vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ModelBuilder by_vertex, at_once;
    for (ModelBuilder* b : {&by_vertex, &at_once}) {
        b->set_color(0x11223344);
        b->set_mode_word(2);
        // Two vertices are too few for a triangle, so they take up indices 0 and 1 and nothing
        // refers to them.
        feed(*b, 2);  // a triangle left unfinished is dropped by both
    }
    by_vertex.begin_quads();
    for (int i = 0; i < 4; ++i) by_vertex.add_vertex(corners[i], uvs[i]);
    // No begin_quads() comes first: this builder is still in triangle mode, and add_quad brings in
    // all four corners by itself.
    at_once.add_quad(corners, uvs);
    by_vertex.apply_group_materials();
    at_once.apply_group_materials();
    ASSERT_EQ(at_once.component_count(), 1u);
    const mesh_component* a = at_once.component(0);
    const mesh_component* b = by_vertex.component(0);
    ASSERT_EQ(a->vertex_count, b->vertex_count);
    EXPECT_EQ(indices_of(a), indices_of(b));
    // Comparing the two builders would not notice a mistake both make, so the list is also checked
    // against fixed numbers.
    EXPECT_EQ(indices_of(a), (std::vector<uint16_t>{2, 3, 4, 2, 4, 5}));
    for (int32_t i = 0; i < a->vertex_count; ++i) {
        EXPECT_EQ(a->vertices[i].position.x, b->vertices[i].position.x) << i;
        EXPECT_EQ(a->vertices[i].position.y, b->vertices[i].position.y) << i;
        EXPECT_EQ(a->vertices[i].uv.x, b->vertices[i].uv.x) << i;
        EXPECT_EQ(a->vertices[i].color, 0x11223344u) << i;
    }

    ModelBuilder many;
    // The division rounds down, so after this many quads fewer than four places are free and one
    // more quad cannot fit.
    const int fill = ModelBuilder::kGroupVertexLimit / 4;  // quads that fit one group
    many.set_diffuse(0xFF0000FF);
    for (int q = 0; q < fill; ++q) many.add_quad(corners, uvs);
    many.set_diffuse(0x00FF00FF);
    many.add_quad(corners, uvs);
    many.set_diffuse(0xFF0000FF);  // back to the first group, which has no room for four more
    many.add_quad(corners, uvs);
    // The second quad joins the group that the first one opened, which gives 8 vertices in the
    // third component instead of a fourth component.
    many.add_quad(corners, uvs);
    many.apply_group_materials();
    ASSERT_EQ(many.component_count(), 3u);
    EXPECT_EQ(many.component(0)->vertex_count, 4 * fill);
    EXPECT_EQ(many.component(1)->material.diffuse, 0x00FF00FFu);
    // Two components may carry the same material: once the first red group is full, a new one
    // takes over for that colour.
    EXPECT_EQ(many.component(2)->material.diffuse, 0xFF0000FFu);
    EXPECT_EQ(many.component(2)->vertex_count, 8);
    for (size_t c = 0; c < many.component_count(); ++c) {
        const mesh_component* component = many.component(c);
        // Four vertices and six indices per quad hold in each group only if no quad was split
        // between two of them.
        EXPECT_EQ(component->index_count, component->vertex_count / 4 * 6);
        for (int32_t k = 0; k < component->index_count; ++k) ASSERT_LT(component->indices[k], component->vertex_count);
    }
}

TEST(ModelBuilder, ResultMovesIntoTheTarget) {
    Model target;
    // The target already holds a sphere, and the single component of three vertices checked below
    // shows that the move replaces its content instead of adding to it.
    target.build_sphere(1, 1, 1, 4, 4);
    ModelBuilder builder;
    feed(builder, 3);
    builder.apply_group_materials();
    builder.move_result_to(target);
    EXPECT_EQ(builder.component_count(), 0u);
    ASSERT_EQ(target.component_count(), 1u);
    EXPECT_EQ(target.component(0)->vertex_count, 3);
}

}  // namespace
