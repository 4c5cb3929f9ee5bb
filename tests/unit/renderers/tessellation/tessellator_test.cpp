// The tessellator turns outlines into independent triangles over the outline's vertices, honouring
// the fill rule, appending crossings and refusing outlines that 16-bit indices cannot address.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "renderers/tessellation/tessellator.h"

namespace {

using Contour = std::vector<std::pair<float, float>>;

struct Result {
    std::vector<PathPoint> vertices;
    std::vector<uint16_t> indices;
    bool ok = false;
    double area = 0;  // total area of the triangles

    // Whether a triangle covers the point.
    bool covers(float x, float y) const {
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const PathPoint &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
            auto side = [&](const PathPoint& p, const PathPoint& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
            const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
            if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
        }
        return false;
    }
};

Result tessellate(const std::vector<Contour>& contours, int32_t rule) {
    Result r;
    for (const Contour& c : contours)
        for (auto [x, y] : c) r.vertices.push_back(PathPoint{x, y, 0, false});
    tess_set_winding_rule(rule);
    tess_begin_polygon(&r.vertices, &r.indices);
    size_t at = 0;
    for (size_t k = 0; k < contours.size(); ++k) {
        if (k > 0) tess_next_contour();
        for (size_t i = 0; i < contours[k].size(); ++i) tess_add_vertex(at++);
    }
    r.ok = tess_end_polygon();
    for (size_t t = 0; t + 2 < r.indices.size(); t += 3) {
        const PathPoint &a = r.vertices[r.indices[t]], &b = r.vertices[r.indices[t + 1]], &c = r.vertices[r.indices[t + 2]];
        r.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    return r;
}

const Contour kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Contour kHole = {{3, 3}, {7, 3}, {7, 7}, {3, 7}};  // turning the same way as kSquare

TEST(Tessellator, ASquareIsTwoTrianglesOverItsOwnVertices) {
    ASSERT_TRUE(tess_create());
    Result r = tessellate({kSquare}, 0);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.indices.size(), 6u);
    EXPECT_EQ(r.vertices.size(), 4u);
    for (uint16_t i : r.indices) EXPECT_LT(i, 4u);
    EXPECT_DOUBLE_EQ(r.area, 100.0);
}

TEST(Tessellator, TheFillRuleDecidesWhetherTheHoleIsFilled) {
    ASSERT_TRUE(tess_create());
    struct Case {
        int32_t rule;
        double area;
        bool hole_filled;
    };
    // Both contours wind once: odd leaves the overlap (winding 2) open, non-zero and positive fill
    // it, absolute value at least two fills only the overlap, negative fills nothing.
    for (const Case& c : {Case{1, 84, false}, Case{0, 100, true}, Case{7, 100, true}, Case{2, 100, true},
                          Case{4, 16, true}, Case{3, 0, false}}) {
        SCOPED_TRACE(c.rule);
        Result r = tessellate({kSquare, kHole}, c.rule);
        ASSERT_TRUE(r.ok);
        EXPECT_NEAR(r.area, c.area, 1e-3);
        EXPECT_EQ(r.covers(5, 5), c.hole_filled);
        for (uint16_t i : r.indices) EXPECT_LT(i, r.vertices.size());
    }
}

TEST(Tessellator, ABowTieGainsOneVertexAtItsCrossing) {
    ASSERT_TRUE(tess_create());
    Result r = tessellate({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, 0);
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.vertices.size(), 5u);
    EXPECT_FLOAT_EQ(r.vertices[4].x, 5);
    EXPECT_FLOAT_EQ(r.vertices[4].y, 5);
    EXPECT_EQ(r.vertices[4].w, 0);
    EXPECT_EQ(r.indices.size(), 6u);
    EXPECT_NEAR(r.area, 50.0, 1e-3);
}

TEST(Tessellator, AnOutlineBeyondSixteenBitIndicesIsRefused) {
    ASSERT_TRUE(tess_create());
    Contour circle;
    const int n = 70000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * 3.14159265358979 * i / n;
        circle.emplace_back(static_cast<float>(1000 * std::cos(a)), static_cast<float>(1000 * std::sin(a)));
    }
    Result r = tessellate({circle}, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.indices.empty());
    // The tessellator is usable again afterwards.
    Result again = tessellate({kSquare}, 0);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.indices.size(), 6u);
}

}  // namespace
