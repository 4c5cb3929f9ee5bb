// The shape object's draw step over its path (fill, stroke, dashes, rescaling) and its editing and
// dash methods.
#include <gtest/gtest.h>

#include <cmath>

#include "helpers/log_capture.h"
#include "objects/shapes/path_objects.h"
#include "objects/shapes/shape_object.h"
#include "support/models/model_builder.h"
#include "helpers/scanned_fixture.h"

namespace {

// Builds and destroys one shape around each test. The helpers reach down its chain of base
// records, because path commands take the path_2d part while the meshes and the dirty flag belong
// to the visobj part.
class ShapeObject : public ScannedFixture {
protected:
    void SetUp() override { C1__v__PZ5shape(&s); }
    void TearDown() override { D1__v__PZ5shape(&s); }

    path_2d* path() { return &s.base; }
    visobj& vis() { return s.base.base.base; }
    // Adds three sides only; the fourth appears when the test sets closed.
    void rectangle(float x, float y, float w, float h) {
        do_move__v__PZ7path_2dff(path(), x, y);
        do_line__v__PZ7path_2dff(path(), x + w, y);
        do_line__v__PZ7path_2dff(path(), x + w, y + h);
        do_line__v__PZ7path_2dff(path(), x, y + h);
    }
    // The draw step skips a shape that is not dirty, so the flag is set here to make direct field
    // changes count.
    void draw() {
        vis().dirty = true;
        shape_draw_step(&vis().base);
    }
    // Looks through the vertices of all the components, so a hit does not tell whether the fill or
    // the stroke supplied it.
    bool has_vertex_near(float x, float y) {
        for (int32_t k = 0; k < vis().mesh_component_count; ++k) {
            const mesh_component* c = vis().mesh_components[k];
            for (int32_t i = 0; i < c->vertex_count; ++i)
                if (std::fabs(c->vertices[i].position.x - x) < 1e-3f && std::fabs(c->vertices[i].position.y - y) < 1e-3f)
                    return true;
        }
        return false;
    }

    shape s{};
};

TEST_F(ShapeObject, AFilledRectangleWithMitredOrBevelledCorners) {
    rectangle(0, 0, 20, 10);
    s.base.closed = true;
    s.filled = true;
    s.fill_color = 0x112233FF;
    s.stroke_width = 4;
    s.stroke_join = 2;
    draw();
    ASSERT_EQ(vis().mesh_component_count, 2) << "the fill and the stroke";
    EXPECT_FALSE(vis().i_own_mesh_components) << "the builder owns them";
    EXPECT_EQ(vis().mesh_components[0]->material.diffuse, 0x112233FFu);
    EXPECT_EQ(vis().mesh_components[0]->index_count, 6);
    EXPECT_EQ(vis().mesh_components[1]->material.diffuse, 0x000000FFu);
    // Half the stroke width of 4 lies outside the path, so the mitred corners reach 2 beyond the
    // rectangle on both axes.
    EXPECT_TRUE(has_vertex_near(-2, -2) && has_vertex_near(22, 12));
    // The length counts the closing side: 20 + 10 + 20 + 10.
    EXPECT_FLOAT_EQ(s.base.length, 60);
    EXPECT_FLOAT_EQ(s.base.base.margin, 2);
    EXPECT_NE(s.MODELBUILDER, nullptr);
    // At a right angle the mitre tip lies 1.41 half-widths from the corner, which is over a limit
    // of 1. The corner is cut instead, leaving (-2, 0) and (0, -2) in place of (-2, -2).
    s.miter_limit = 1;
    draw();
    EXPECT_FALSE(has_vertex_near(-2, -2) || has_vertex_near(22, 12));
    EXPECT_TRUE(has_vertex_near(-2, 0) && has_vertex_near(0, -2));
    // Not dirty: nothing is rebuilt.
    ModelBuilder* built = s.MODELBUILDER;
    // Called directly because the draw helper would set dirty again.
    shape_draw_step(&vis().base);
    EXPECT_EQ(s.MODELBUILDER, built);
}

TEST_F(ShapeObject, DashesKeepOnlyPositiveLengthsAndCutTheStroke) {
    LogCapture log;
    // The count of 5 is the shape and four lengths. The 0 and the -1 are dropped with a warning,
    // and the rest keep their order.
    dashes__v__PZ5shapefz(5, &s, 10.0f, 0.0, -1.0, 5.0);
    EXPECT_TRUE(log.contains("Dash length must be greater than zero."));
    ASSERT_EQ(*s.DASHES, (std::vector<float>{10, 5}));
    do_move__v__PZ7path_2dff(path(), 0, 0);
    do_line__v__PZ7path_2dff(path(), 40, 0);
    s.stroke_width = 2;
    // The pattern repeats every 15, a dash of 10 and a gap of 5. Starting 12 in leaves 3 of the
    // gap, so the dashes run 3 to 13, 18 to 28 and 33 to 40, where the line ends.
    s.dash_offset = 12;
    draw();
    // Three dashes, the first starting at 3.
    EXPECT_TRUE(has_vertex_near(3, 1) && has_vertex_near(13, 1) && has_vertex_near(18, 1) && has_vertex_near(40, 1));
    EXPECT_FALSE(has_vertex_near(0, 1) || has_vertex_near(15, 1));
}

TEST_F(ShapeObject, EditOffMovesThePointsToTheOriginAndTheObjectBy) {
    rectangle(10, 20, 30, 40);
    on_set_outlines__v__PZ5shape(&s);  // edit_on
    EXPECT_TRUE(s.EDITING);
    s.base.base.position = {1, 2};
    // The corner (10, 20) is taken off the points and added to the position (1, 2), giving (11,
    // 22). Position plus point stays the same, so the drawing keeps its place.
    edit_off__v__PZ5shape(&s);
    EXPECT_FALSE(s.EDITING);
    EXPECT_EQ((*s.base.COMPONENTS)[0].end.x, 0);
    EXPECT_EQ((*s.base.COMPONENTS)[0].end.y, 0);
    EXPECT_EQ((*s.base.COMPONENTS)[2].end.x, 30);
    EXPECT_EQ(s.base.base.position.x, 11);
    EXPECT_EQ(s.base.base.position.y, 22);
    EXPECT_TRUE(vis().dirty);
}

TEST_F(ShapeObject, RescalingStretchesThePointsToTheSize) {
    struct Case {
        float x0, y0, x1, y1;  // a line
        vec2 size;
        vec2 scale;
    };
    // A vertical line has no width: x is left unscaled.
    for (const Case& c : {Case{0, 0, 10, 20, {30, 10}, {3, 0.5f}}, Case{5, 0, 5, 10, {7, 20}, {1, 2}}}) {
        // The shape is reused, so the line of the row before has to be removed or it would count
        // towards the extent.
        clear__v__PZ7path_2d(path());
        do_move__v__PZ7path_2dff(path(), c.x0, c.y0);
        do_line__v__PZ7path_2dff(path(), c.x1, c.y1);
        s.base.base.size = c.size;
        s.rescale_points = true;
        draw();
        // The scale is size over extent: 30 / 10 = 3 and 10 / 20 = 0.5. In the second row the
        // width is 0 and cannot be divided by, so x keeps a scale of 1 and y gets 20 / 10 = 2.
        EXPECT_FLOAT_EQ(s.I_SCALE.x, c.scale.x);
        EXPECT_FLOAT_EQ(s.I_SCALE.y, c.scale.y);
        EXPECT_FLOAT_EQ((*s.base.POINTS)[1].x, c.x1 * c.scale.x);
        EXPECT_FLOAT_EQ((*s.base.POINTS)[1].y, c.y1 * c.scale.y);
    }
    s.rescale_points = false;
    draw();
    // The size is still set from the last row, so the scale returns to 1 because of the flag
    // alone.
    EXPECT_FLOAT_EQ(s.I_SCALE.x, 1);
}

TEST_F(ShapeObject, AMissingFileDrawsNothing) {
    s.filename = string_from_utf8("no such drawing.b2d");
    draw();
    EXPECT_EQ(vis().mesh_component_count, 0);
    // A file that cannot be loaded gives a null model, which callers have to expect; the draw step
    // itself leaves no components and a native size of 0.
    EXPECT_EQ(shape_model(&s), nullptr);
    EXPECT_EQ(s.base.base.native.x, 0);
}

}  // namespace
