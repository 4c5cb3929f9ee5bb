// Paths: commands from the script methods, flattening (moves, curves, tolerance), the length and the
// line list the draw step makes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "helpers/log_capture.h"
#include "objects/shapes/path_flatten.h"
#include "objects/shapes/path_objects.h"
#include "helpers/scanned_fixture.h"

namespace {

// A path_2d built and destroyed around each test.
class Path2d : public ScannedFixture {
protected:
    void SetUp() override { C1__v__PZ7path_2d(&path); }
    void TearDown() override { D1__v__PZ7path_2d(&path); }

    // The draw step clears dirty, and a test that writes a field such as closed directly relies on
    // the flag being set here. The result refers to the path's own point list, so read it before
    // the next draw.
    const PathPoints& draw() {
        path.base.base.dirty = true;
        path_2d_draw_step(&path.base.base.base);
        return *path.POINTS;
    }
    // Reads the index buffer as a line list, two indices to a segment. A path without exactly one
    // mesh component gives an empty list, so a missing mesh and an unexpected second one look the
    // same here.
    std::vector<std::pair<int, int>> index_pairs() const {
        std::vector<std::pair<int, int>> pairs;
        const visobj& v = path.base.base;
        if (v.mesh_component_count != 1) return pairs;
        const mesh_component* c = v.mesh_components[0];
        for (int32_t i = 0; i + 1 < c->index_count; i += 2) pairs.emplace_back(c->indices[i], c->indices[i + 1]);
        return pairs;
    }

    path_2d path{};
};

TEST_F(Path2d, AClosedTriangleDrawsThreeSegments) {
    do_move__v__PZ7path_2dff(&path, 0, 0);
    do_line__v__PZ7path_2dff(&path, 10, 0);
    do_line__v__PZ7path_2dff(&path, 10, 10);
    path.closed = true;
    const PathPoints& points = draw();
    ASSERT_EQ(points.size(), 3u);
    EXPECT_TRUE(points[0].line) << "the closing segment ends at the first point";
    // Closing adds the segment {2, 0} by reusing vertex 0, which is why the vertex count stays at
    // 3.
    EXPECT_EQ(index_pairs(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {2, 0}}));
    const mesh_component* c = path.base.base.mesh_components[0];
    EXPECT_EQ(c->primitive_type, 1);
    EXPECT_EQ(c->vertex_count, 3);
    EXPECT_FLOAT_EQ(c->vertices[2].position.y, 10);
    EXPECT_FALSE(c->material.lighting || c->material.zbuffer || c->material.zwrite_enable);
    EXPECT_EQ(path.base.native.x, 10);
    EXPECT_EQ(path.base.size.y, 10) << "size takes native when unset";
    EXPECT_FALSE(path.base.base.dirty);
    // Open, the same points draw two segments.
    path.closed = false;
    draw();
    EXPECT_EQ(index_pairs(), (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}}));
}

TEST_F(Path2d, LeadingMovesButTheLastAreDropped) {
    // This move is followed by another before anything is drawn, so it gives no point: five
    // commands leave four points.
    do_move__v__PZ7path_2dff(&path, 5, 5);
    do_move__v__PZ7path_2dff(&path, 0, 0);
    do_line__v__PZ7path_2dff(&path, 4, 0);
    do_move__v__PZ7path_2dff(&path, 8, 0);  // a later move stays
    do_line__v__PZ7path_2dff(&path, 9, 0);
    const PathPoints& points = draw();
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 0);
    // A point whose line flag is false starts a new run, so no segment joins points 1 and 2.
    EXPECT_FALSE(points[2].line);
    EXPECT_EQ(index_pairs(), (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));
    // 4 for the first line and 1 for the second. The gap from x 4 to x 8 is not counted, and
    // closing adds only the 1 from x 9 back to x 8.
    EXPECT_FLOAT_EQ(path_length(points, false), 5);
    EXPECT_FLOAT_EQ(path_length(points, true), 6) << "closing runs from the last point to the last start";
}

TEST_F(Path2d, CurvesFlattenWithinTheTolerance) {
    struct Case {
        const char* name;
        float c1x, c1y, c2x, c2y, tolerance;
        size_t min_points, max_points;
    };
    // A straight curve adds its start (a repeat of the pen) and its end; a bent one more points the
    // finer the tolerance; a tolerance of 0 or below still ends, at the depth limit.
    const size_t deepest = (size_t{1} << kBezierMaxDepth) + 2;
    // The deepest count is 2^kBezierMaxDepth pieces, which have one more end than that, plus the
    // point of the move. Equal minimum and maximum make the count exact. A comparison with NaN is
    // false, so that row is expected to end only at the depth limit, as zero does.
    for (const Case& c : {Case{"straight", 10, 0, 20, 0, 0.4f, 3, 3}, Case{"bent coarse", 0, 30, 30, 30, 5, 4, 12},
                          Case{"bent fine", 0, 30, 30, 30, 0.05f, 20, 200}, Case{"zero", 0, 30, 30, 30, 0, deepest, deepest},
                          Case{"not a number", 0, 30, 30, 30, std::nanf(""), deepest, deepest}}) {
        SCOPED_TRACE(c.name);
        // One path serves all the rows, so the commands of the row before have to go first.
        clear__v__PZ7path_2d(&path);
        path.tolerance = c.tolerance;
        do_move__v__PZ7path_2dff(&path, 0, 0);
        // The end point comes first in the arguments, then the two control points.
        do_spline__v__PZ7path_2dffffff(&path, 30, 0, c.c1x, c.c1y, c.c2x, c.c2y);
        const PathPoints& points = draw();
        EXPECT_GE(points.size(), c.min_points);
        EXPECT_LE(points.size(), c.max_points);
        EXPECT_EQ(points[1].x, 0) << "the curve's start point comes again";
        EXPECT_EQ(points.back().x, 30);
        for (size_t i = 1; i < points.size(); ++i) EXPECT_TRUE(points[i].line);
        // Every point lies on the curve's hull.
        for (const PathPoint& p : points) EXPECT_TRUE(p.y >= -1e-4f && p.y <= 30) << p.y;
    }
}

TEST_F(Path2d, WidthFactorsShiftAndClear) {
    do_move__v__PZ7path_2dff(&path, 0, 0);
    // The width applies to the commands that follow: the move already made keeps 1 and the line
    // gets 3. Setting it adds no command, so the list below holds four.
    do_stroke_width__v__PZ7path_2df(&path, 3);
    do_line__v__PZ7path_2dff(&path, 10, 0);
    do_spline__v__PZ7path_2dffffff(&path, 20, 10, 12, 0, 20, 5);
    do_close__v__PZ7path_2d(&path);
    do_shift__v__PZ7path_2dff(&path, 5, 0);
    const PathCommands& commands = *path.COMPONENTS;
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].end.z, 1);
    EXPECT_EQ(commands[1].end.z, 3);
    EXPECT_EQ(commands[0].end.x, 5);
    EXPECT_EQ(commands[1].end.x, 15);
    EXPECT_EQ(commands[2].end.x, 25);
    EXPECT_EQ(commands[2].control1.x, 17);
    EXPECT_EQ(commands[2].control2.x, 25);
    EXPECT_EQ(commands[2].control1.z, 3) << "the first control carries the previous end's width";
    EXPECT_EQ(commands[3].kind, PATH_CLOSE);
    EXPECT_EQ(commands[3].end.x, 0) << "close commands are not shifted";
    // Flattening passes the width on in the point's w; point 1 is the end of the line.
    EXPECT_EQ(draw()[1].w, 3);
    clear__v__PZ7path_2d(&path);
    EXPECT_TRUE(path.COMPONENTS->empty());
    // Clearing also puts the width back to 1, so a width set for the old drawing does not reach
    // the next one.
    EXPECT_EQ(path.CURRENT_STROKE_WIDTH, 1);
    EXPECT_EQ(path.base.native.x, 0);
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(path.base.base.mesh_component_count, 0) << "a path without points draws nothing";
}

TEST_F(Path2d, ASplineWithoutAStartWarnsAndStartsAtTheOrigin) {
    LogCapture log;
    do_spline__v__PZ7path_2dffffff(&path, 10, 0, 3, 0, 6, 0);
    EXPECT_TRUE(log.contains("spline needs starting point"));
    // The warning does not reject the spline: a move to the origin is put in before it, giving two
    // commands.
    ASSERT_EQ(path.COMPONENTS->size(), 2u);
    EXPECT_EQ((*path.COMPONENTS)[0].kind, PATH_MOVE);
    EXPECT_EQ((*path.COMPONENTS)[0].end.x, 0);
}

TEST_F(Path2d, DoLinesTakesPairsAndWarnsOfALoneValue) {
    {
        LogCapture log;
        // The leading count includes the path itself, so 5 means four coordinates. Those after the
        // first float are variadic and written as doubles; an int literal there would not match
        // the type being read.
        do_lines__v__PZ7path_2dfz(5, &path, 1.0f, 2.0, 3.0, 4.0);
        EXPECT_FALSE(log.contains("incorrect number of arguments"));
    }
    LogCapture log;
    // Three values make one pair, (5, 6), and the lone 7 adds no command. The path still holds the
    // two lines of the first call, hence three commands below.
    do_lines__v__PZ7path_2dfz(4, &path, 5.0f, 6.0, 7.0);
    EXPECT_TRUE(log.contains("incorrect number of arguments"));
    const PathCommands& commands = *path.COMPONENTS;
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].end.x, 3);
    EXPECT_EQ(commands[1].end.y, 4);
    EXPECT_EQ(commands[2].end.x, 5);
    EXPECT_EQ(commands[2].end.y, 6);
    // Unlike a spline, a line on an empty path gets no move put in front of it.
    for (const PathCommand& c : commands) EXPECT_EQ(c.kind, PATH_LINE);
}

TEST(Path3d, PointsKeepTheirDepthAndDrawAsLines) {
    path_3d path{};
    C1__v__PZ7path_3d(&path);
    do_move__v__PZ7path_3dfff(&path, 0, 0, 1);
    // Seven arguments are the path and two points of three coordinates each.
    do_lines__v__PZ7path_3dfz(7, &path, 10.0f, 0.0, 2.0, 10.0, 10.0, 3.0);
    // Raises the depths 1, 2 and 3 to 2, 3 and 4. The native depth is then 4 - 2 = 2, equal to the
    // lowest depth only by the choice of numbers.
    do_shift__v__PZ7path_3dfff(&path, 0, 0, 1);
    path.base.base.dirty = true;
    path_3d_draw_step(&path.base.base.base);
    ASSERT_EQ(path.POINTS->size(), 3u);
    const mesh_component* c = path.base.base.mesh_components[0];
    // Two open segments for three points, at two indices each.
    EXPECT_EQ(c->index_count, 4);
    EXPECT_FLOAT_EQ(c->vertices[2].position.z, 4);
    EXPECT_FLOAT_EQ(path.base.native.z, 2);
    EXPECT_FLOAT_EQ(path.base.min_z, 2);
    D1__v__PZ7path_3d(&path);
}

}  // namespace
