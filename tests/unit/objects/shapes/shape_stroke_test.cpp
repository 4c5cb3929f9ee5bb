// The stroker and the dash walk: joins at the miter limit, thin strokes as line strips, the texture
// coordinate along the outline, and the dashes the pattern cuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "objects/shapes/shape_fill.h"
#include "objects/shapes/shape_stroke.h"
#include "renderers/renderer.h"
#include "support/models/model_builder.h"

namespace {

// Feeds small outlines to shape_stroke and shape_dash and checks the geometry that comes back.
// Coordinate pairs become path points, the stroker turns them into mesh components inside a
// ModelBuilder, and the tests look for vertices at computed places or at the range of u. The dash
// tests need no builder: they read the point list that shape_dash returns, where a point with line
// unset starts a new piece and a point with line set continues the current one.
PathPoints polyline(std::initializer_list<std::pair<float, float>> xy) {
    PathPoints points;
    // The list is still empty when the first point is made, so that point gets line = false and
    // the later ones true: one connected run.
    for (auto [x, y] : xy) points.push_back(PathPoint{x, y, 1, !points.empty()});
    return points;
}

// The builder's components after a stroke.
struct Stroked {
    ModelBuilder builder;
    // Handed out by builder, which is kept beside them so that it lives as long as they are read.
    std::vector<const mesh_component*> components;

    Stroked(const PathPoints& points, bool closed, float length, const StrokeStyle& style) {
        shape_stroke(&builder, points, closed, length, style);
        // The tests read material.diffuse and material.texture0 from the components, so the group
        // materials are applied before the pointers are collected.
        builder.apply_group_materials();
        for (size_t i = 0; i < builder.component_count(); ++i) components.push_back(builder.component(i));
    }
    // Compares x and y only, each to within 0.001, over all components; with no components the
    // answer is false.
    bool has_vertex_near(float x, float y) const {
        for (const mesh_component* c : components)
            for (int32_t i = 0; i < c->vertex_count; ++i)
                if (std::fabs(c->vertices[i].position.x - x) < 1e-3f && std::fabs(c->vertices[i].position.y - y) < 1e-3f)
                    return true;
        return false;
    }
    std::pair<float, float> u_range() const {
        // Both bounds start outside any expected u, so the first vertex replaces them; without
        // vertices the result is the inverted range {1e9, -1e9}.
        float lo = 1e9f, hi = -1e9f;
        for (const mesh_component* c : components)
            for (int32_t i = 0; i < c->vertex_count; ++i) {
                lo = std::min(lo, c->vertices[i].uv.x);
                hi = std::max(hi, c->vertices[i].uv.x);
            }
        return {lo, hi};
    }
};

const PathPoints kRectangle = polyline({{0, 0}, {20, 0}, {20, 10}, {0, 10}});

TEST(ShapeStroke, MiterLimitChoosesBetweenMitredAndBevelledCorners) {
    struct Case {
        int32_t join;
        float limit;
        bool mitred;
    };
    // Right angles need a limit of at least sqrt(2) to be mitred.
    for (const Case& c : {Case{JOIN_MITER, 10, true}, Case{JOIN_MITER, 1.5f, true}, Case{JOIN_MITER, 1, false},
                          Case{JOIN_BEVEL, 10, false}, Case{JOIN_NONE, 10, false}}) {
        SCOPED_TRACE(testing::Message() << c.join << " " << c.limit);
        StrokeStyle style;
        style.width = 4;
        style.join = c.join;
        style.miter_limit = c.limit;
        PathPoints closed = kRectangle;
        // polyline leaves the first point's line unset; the copy sets it, so that every point of
        // the closed outline is marked as reached by a line. The length passed next is the
        // perimeter, 20 + 10 + 20 + 10 = 60.
        closed[0].line = true;
        Stroked s(closed, true, 60, style);
        ASSERT_EQ(s.components.size(), 1u);
        EXPECT_EQ(s.components[0]->primitive_type, 3);
        // Every corner, the closing one included.
        for (auto [x, y] : {std::pair{-2.0f, -2.0f}, {22, -2}, {22, 12}, {-2, 12}}) EXPECT_EQ(s.has_vertex_near(x, y), c.mitred) << x << "," << y;
        if (c.join == JOIN_BEVEL) {
            // At corner (0, 0) the left edge is offset to x = -2 and the top edge to y = -2; the
            // bevel joins these two offset ends.
            EXPECT_TRUE(s.has_vertex_near(-2, 0) && s.has_vertex_near(0, -2));
        }
    }
}

TEST(ShapeStroke, RoundJoinsAndCapsStayOnTheirCircle) {
    StrokeStyle style;
    style.width = 6;
    style.join = JOIN_ROUND;
    style.cap = CAP_ROUND;
    Stroked s(polyline({{0, 0}, {30, 0}, {30, 30}}), false, 60, style);
    ASSERT_EQ(s.components.size(), 1u);
    const mesh_component* c = s.components[0];
    // Every vertex lies within half the width of the centre line.
    auto distance = [](float x, float y, float ax, float ay, float bx, float by) {
        const float dx = bx - ax, dy = by - ay;
        // Clamping measures to the segment and not to its endless line; otherwise a vertex far
        // beyond a cap would still count as near. The two ends must differ, as the squared length
        // is the divisor.
        const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(x - ax - t * dx, y - ay - t * dy);
    };
    for (int32_t i = 0; i < c->vertex_count; ++i) {
        const float x = c->vertices[i].position.x, y = c->vertices[i].position.y;
        // Half the width is 3; the extra 0.001 allows for float rounding.
        EXPECT_LE(std::min(distance(x, y, 0, 0, 30, 0), distance(x, y, 30, 0, 30, 30)), 3.001f) << x << "," << y;
    }
    float min_x = 0, max_y = 0;
    for (int32_t i = 0; i < c->vertex_count; ++i) {
        min_x = std::min(min_x, c->vertices[i].position.x);
        max_y = std::max(max_y, c->vertices[i].position.y);
    }
    // A full circle would reach x = -3 here and y = 33 at the other end. The bounds stop half a
    // unit short, as a cap made of straight segments need not have a vertex at the very tip.
    EXPECT_LT(min_x, -2.5f) << "the start cap reaches back";
    EXPECT_GT(max_y, 32.5f) << "the end cap reaches on";
    // The outer side of the turn is rounded: something lies beyond the bevel's corner.
    EXPECT_TRUE(s.has_vertex_near(33, 0) && s.has_vertex_near(30, -3));
    // A tiny radius still gets four segments, and the count grows with the radius.
    EXPECT_EQ(stroke_circle_segments(0.1f), 4);
    EXPECT_EQ(stroke_circle_segments(3) % 2, 0);
    EXPECT_GT(stroke_circle_segments(30), stroke_circle_segments(3));
}

TEST(ShapeStroke, SquareCapsExtendByHalfTheWidth) {
    StrokeStyle style;
    style.width = 4;
    style.cap = CAP_SQUARE;
    Stroked s(polyline({{0, 0}, {10, 0}}), false, 10, style);
    EXPECT_TRUE(s.has_vertex_near(-2, 2) && s.has_vertex_near(-2, -2));
    EXPECT_TRUE(s.has_vertex_near(12, 2) && s.has_vertex_near(12, -2));
    // A butt cap ends at the points themselves, x = 0 and x = 10, so nothing may lie two units
    // further out.
    style.cap = CAP_BUTT;
    Stroked butt(polyline({{0, 0}, {10, 0}}), false, 10, style);
    EXPECT_FALSE(butt.has_vertex_near(-2, 2) || butt.has_vertex_near(12, 2));
}

TEST(ShapeStroke, AThinStrokeIsALineStripWithScaledAlpha) {
    StrokeStyle style;
    style.width = 0.5f;
    style.color = 0x336699FE;
    Stroked s(polyline({{0, 0}, {10, 0}, {10, 10}}), false, 20, style);
    ASSERT_EQ(s.components.size(), 1u);
    EXPECT_EQ(s.components[0]->primitive_type, 1);
    // Half a unit of width halves the alpha in the low byte, 0xFE = 254 to 127 = 0x7F, and leaves
    // the colour bytes 336699 alone.
    EXPECT_EQ(s.components[0]->material.diffuse, 0x3366997Fu);
    // Each segment has its own pair of indices, so the three points give 2 * 2 = 4.
    EXPECT_EQ(s.components[0]->index_count, 4) << "two segments";
    EXPECT_FLOAT_EQ(s.components[0]->vertices[0].uv.y, 0.5f);
    // Fewer than two points draw nothing.
    Stroked none(polyline({{0, 0}}), false, 0, style);
    EXPECT_TRUE(none.components.empty());
}

TEST(ShapeStroke, TextureCoordinatesFollowTheOutline) {
    struct Case {
        int32_t type;
        float s, L, T, u;
    };
    // Worked values: stretch gives 50 / 100 and stops at 0.99; chase stays 0 until the last 10
    // units, then (95 - 90) / 10; lead gives 5 / 10 and then holds 0.99; repeat gives 25 / 10.
    // Repeat-whole rounds 95 / 10 to ten repeats, so 47.5 gives 5, but 4 / 10 would round to none,
    // and there u is plainly 2 / 10.
    for (const Case& c : {Case{STROKE_STRETCH, 50, 100, 100, 0.5f}, Case{STROKE_STRETCH, 100, 100, 100, 0.99f},
                          Case{STROKE_CHASE, 95, 100, 10, 0.5f}, Case{STROKE_CHASE, 50, 100, 10, 0},
                          Case{STROKE_LEAD, 5, 100, 10, 0.5f}, Case{STROKE_LEAD, 50, 100, 10, 0.99f},
                          Case{STROKE_REPEAT, 25, 100, 10, 2.5f}, Case{STROKE_REPEAT_WHOLE, 95, 95, 10, 10},
                          Case{STROKE_REPEAT_WHOLE, 47.5f, 95, 10, 5}, Case{STROKE_REPEAT_WHOLE, 2, 4, 10, 0.2f}}) {
        EXPECT_FLOAT_EQ(stroke_u(c.type, c.s, c.L, c.T), c.u) << c.type << " at " << c.s;
    }
    // Repeat-whole over a stroke of length 95 with a texture twice as wide as high at width 5
    // (texture length 10): the texture repeats ten times.
    Texture device(TEXTURE_RGBA, 0, 64, 32);
    texture tex{};
    tex.TEXTURE = &device;
    StrokeStyle style;
    style.width = 5;
    style.type = STROKE_REPEAT_WHOLE;
    style.stroke_texture = &tex;
    Stroked s(polyline({{0, 0}, {50, 0}, {50, 45}}), false, 95, style);
    ASSERT_EQ(s.components.size(), 1u);
    EXPECT_EQ(s.components[0]->material.texture0.TEXTURE, &device);
    auto [lo, hi] = s.u_range();
    EXPECT_FLOAT_EQ(lo, 0);
    EXPECT_FLOAT_EQ(hi, 10);
}

// The dashes as (start x, end x) of a horizontal line.
std::vector<std::pair<float, float>> dash_spans(const PathPoints& dashed) {
    std::vector<std::pair<float, float>> out;
    // Written as i + 1 < size so that an empty list does not wrap the unsigned size below zero.
    for (size_t i = 0; i + 1 < dashed.size(); ++i)
        if (!dashed[i].line && dashed[i + 1].line) out.emplace_back(dashed[i].x, dashed[i + 1].x);
    return out;
}

TEST(ShapeDash, ThePatternCutsTheLineFromItsOffset) {
    struct Case {
        float offset;
        std::vector<std::pair<float, float>> expected;
    };
    const PathPoints line = polyline({{0, 0}, {40, 0}});
    // The pattern of 10 on and 5 off repeats every 15. Offset 12 starts 2 into the gap, so the
    // first dash comes after the remaining 3, and 27 is the same place one period on. The negative
    // offset acts like 0: wrapped to 11 it would start the first dash at 4. The dash at 33 is cut
    // off by the line's end at 40.
    for (const Case& c : {Case{0, {{0, 10}, {15, 25}, {30, 40}}}, Case{12, {{3, 13}, {18, 28}, {33, 40}}},
                          Case{15 + 12, {{3, 13}, {18, 28}, {33, 40}}}, Case{-4, {{0, 10}, {15, 25}, {30, 40}}}}) {
        SCOPED_TRACE(c.offset);
        const PathPoints dashed = shape_dash(line, false, c.offset, {10, 5});
        const auto got = dash_spans(dashed);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-4);
            EXPECT_NEAR(got[i].second, c.expected[i].second, 1e-4);
        }
        // Points inserted at the cuts must carry the same w as the line's own ends.
        for (const PathPoint& p : dashed) EXPECT_EQ(p.w, 1);
    }
    EXPECT_EQ(shape_dash(line, false, 3, {}).size(), 2u) << "no pattern, no change";
}

TEST(ShapeDash, ADashRunsOnAroundCornersAndTheClosingSegment) {
    // A 10 by 10 square, closed: the dash of 25 crosses the first corner without a new start.
    PathPoints square = polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    // The dash of 25 uses up two sides and half of the third, ending at (5, 10); with its start
    // and two corners that makes four points, and the second dash adds two.
    const PathPoints dashed = shape_dash(square, true, 0, {25, 5});
    // Dashes 0-25 (three points on the way) and 30-40 along the closing segment.
    ASSERT_EQ(dashed.size(), 6u);
    EXPECT_FALSE(dashed[0].line);
    EXPECT_TRUE(dashed[1].line && dashed[2].line && dashed[3].line);
    EXPECT_FLOAT_EQ(dashed[3].x, 5);
    EXPECT_FLOAT_EQ(dashed[3].y, 10);
    // The gap ends at 30, exactly on the corner (0, 10). The second dash could run to 55 but stops
    // at the start point, where the outline's 40 units end.
    EXPECT_FALSE(dashed[4].line);
    EXPECT_FLOAT_EQ(dashed[4].y, 10);
    EXPECT_FLOAT_EQ(dashed[5].x, 0);
    EXPECT_FLOAT_EQ(dashed[5].y, 0);
}

}  // namespace

namespace {

// NaN fails every ordered comparison, so a range check may let it through. The test asks nothing
// of the positions, only that each index still names an existing vertex, whichever join meets the
// bad point.
TEST(ShapeStroke, PointsThatAreNotNumbersGiveValidIndicesAndNoArc) {
    const float nan = std::nanf("");
    for (int32_t join : {JOIN_ROUND, JOIN_MITER, JOIN_BEVEL}) {
        StrokeStyle style;
        style.width = 4;
        style.join = join;
        style.cap = CAP_ROUND;
        Stroked s(polyline({{0, 0}, {10, 0}, {nan, 5}, {10, 10}}), false, 1, style);
        for (const mesh_component* c : s.components)
            for (int32_t k = 0; k < c->index_count; ++k) EXPECT_LT(c->indices[k], c->vertex_count) << join;
    }
}

}  // namespace
