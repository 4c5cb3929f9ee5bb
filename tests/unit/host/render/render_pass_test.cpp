// The layer's render pass through a renderer that records what it is asked to do: the calculated
// tint, visibility and bounds, culling, the clipping sequence, native windows and camera views.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "support/values/map_support.h"
#include "objects/core/object_exports.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"

namespace {

// One call the pass made, with what identifies it.
struct Call {
    std::string what;  // "draw", "stencil", "flush", "mask", "depth", "lights"
    int32_t value = 0;  // stencil mode, colour mask, tint of a draw
    // Only draws fill this and the two matrices; every other recorded call leaves them at their
    // initial values.
    const mesh_component* component = nullptr;
    mat4 projection{};
    mat4 world{};
};

// Appends one entry per overridden call, so a test can compare the whole sequence of a frame. The
// list grows across frames until a test clears it.
class RecordingRenderer : public NullRenderer {
public:
    // Starts with a stencil buffer so that the clipping path runs; the clipping test later turns
    // the flag off to see the fallback.
    RecordingRenderer() : NullRenderer(nullptr, 800, 600) { has_stencil = true; }

    // Keeps the projection and world matrices by value, so they can still be inspected after the
    // frame has ended. The view matrix and the unnamed integer are not recorded. The tint goes
    // through a signed field, so tests cast it back to uint32_t before comparing.
    int32_t draw_mesh(const RenderMatrix& p, const RenderMatrix&, const RenderMatrix& w, uint32_t tint, int32_t,
                      mesh_component& component) override {
        calls.push_back({"draw", static_cast<int32_t>(tint), &component, p, w});
        return 0;
    }
    void flush() override { calls.push_back({"flush"}); }
    int32_t set_stencil_mode(int32_t mode) override {
        calls.push_back({"stencil", mode});
        return 0;
    }
    int32_t set_color_mask(int32_t mask) override {
        calls.push_back({"mask", mask});
        return 0;
    }
    int32_t clear_depth() override {
        calls.push_back({"depth"});
        return 0;
    }

    // The draws in order, each named by the object whose component it drew.
    std::vector<std::string> sequence(const std::vector<std::pair<const mesh_component*, std::string>>& names) const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.what != "draw") {
                // The stencil mode is part of the entry, as in "stencil2", because the order of
                // the modes is what the clipping tests check.
                out.push_back(c.what + (c.what == "stencil" ? std::to_string(c.value) : ""));
                continue;
            }
            // A draw whose component is not in the list shows up as "?", so an unexpected draw
            // breaks the comparison instead of going unnoticed.
            std::string name = "?";
            for (const auto& [component, n] : names)
                if (component == c.component) name = n;
            out.push_back(name);
        }
        return out;
    }

    std::vector<Call> calls;
};

// Render callback given to the objects that these tests expect to see drawn.
int32_t draw_always(object*) { return 0; }

// Each test gets a new recorder together with the layer from the base fixture. The recorder is
// installed as the active renderer for the length of one test.
class RenderPass : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        install_visual_object_hooks();
        // With a scale of 1 the objects' coordinates can be compared directly with the recorder's
        // 800 × 600 viewport.
        set_display_scale(1, 1);
        set_active_renderer(&renderer);
    }
    void TearDown() override {
        // The renderer is a member of this fixture, so the global pointer to it has to be cleared
        // before the fixture goes away. The window hooks are reset too, or they would carry over
        // into the next test.
        set_active_renderer(nullptr);
        set_native_window_hooks({});
        LayerFixture::TearDown();
    }

    // A drawable 2D object with one component, in the tree under parent (top level for null).
    visobj_2d* make_2d(object* parent, float x, float y, float w, float h, int32_t type = TYPE_VISOBJ_2D) {
        // The block is sized for the combined camera and 3D type whatever type is asked for. The
        // last test relies on this when it constructs that larger type in the same memory.
        auto* v = reinterpret_cast<visobj_2d*>(make_object(type, nullptr, sizeof(VISOBJ_CAMERA_AND_3D)));
        if (type == TYPE_VISOBJ_CAMERA) C1__v__PZ13VISOBJ_CAMERA(reinterpret_cast<VISOBJ_CAMERA*>(v));
        else C1__v__PZ9visobj_2d(v);
        // Written after the constructor so that the requested type stands. A native window, for
        // example, goes through the plain 2D constructor and gets its own type only here.
        v->base.base.type = type;
        v->position = {x, y};
        v->size = {w, h};
        v->base.RENDER_CALLBACK = draw_always;
        // Four vertices and six indices are enough for a rectangle of two triangles. Their
        // contents are not filled in, since the recorder only notes which component was drawn.
        // EXPECT is used because ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(visobj_set_single_mesh_component(&v->base, kPrimitiveTriangleList, 4, 6));
        layer->tree_add(parent, &v->base.base);
        return v;
    }

    static const mesh_component* component_of(visobj_2d* v) { return v->base.mesh_components[0]; }
    static object* obj(visobj_2d* v) { return &v->base.base; }

    RecordingRenderer renderer;
};

// Builds a chain of three objects for each case. The grandchild's tint is never set, so it must
// end up with exactly the child's calculated value.
TEST_F(RenderPass, TintsMultiplyPerChannelWithTruncationDownTheTree) {
    struct Case {
        uint32_t parent, child, expected;
    };
    // The last row mixes the edge cases: FF × 7F gives 7F, 7F × FF gives 7F, 01 × 01 is 1/255 and
    // truncates to 00, and FF × FE gives FE.
    const Case cases[] = {
            {0x80808080, 0x80808080, 0x40404040},  // 128 / 255 × 128 / 255 × 255 = 64.25
            {0x00FFFFFF, 0xFFFFFFFF, 0x00FFFFFF},  // a zero channel stays zero below
            {0xFFFFFFFF, 0x12345678, 0x12345678},  // white leaves the child's tint exact
            {0xFF7F01FF, 0x7FFF01FE, 0x7F7F00FE},
    };
    for (const Case& c : cases) {
        visobj_2d* parent = make_2d(nullptr, 0, 0, 10, 10);
        visobj_2d* child = make_2d(obj(parent), 0, 0, 10, 10);
        visobj_2d* grandchild = make_2d(obj(child), 0, 0, 10, 10);
        parent->base.tint = c.parent;
        child->base.tint = c.child;
        // Drops the previous case's draws, so that index 1 below is this case's child.
        renderer.calls.clear();
        layer->draw_frame(nullptr, true, true);
        EXPECT_EQ(child->base.CALCULATED_TINT, c.expected) << std::hex << c.parent << " " << c.child;
        EXPECT_EQ(grandchild->base.CALCULATED_TINT, c.expected) << "a white child keeps its parent's tint";
        // The draws come in the order parent, child, grandchild. This is an ASSERT because the
        // next line indexes into the list.
        ASSERT_EQ(renderer.calls.size(), 3u);
        EXPECT_EQ(static_cast<uint32_t>(renderer.calls[1].value), c.expected) << "the draw receives the product";
        // Removing the parent takes its subtree out of the frame as well, which keeps the count at
        // three for the next case.
        layer->tree_remove(obj(parent));
    }
}

// Draws and queries once with everything visible, then again with only the group's flag cleared.
// The point (15, 15) lies inside all three rectangles, as the child covers 10 to 30 on both axes,
// so geometry cannot explain a missing hit.
TEST_F(RenderPass, AnInvisibleParentHidesItsWholeSubtreeFromDrawingAndHits) {
    visobj_2d* group = make_2d(nullptr, 0, 0, 100, 100);
    visobj_2d* child = make_2d(obj(group), 10, 10, 20, 20);
    visobj_2d* sibling = make_2d(nullptr, 0, 0, 100, 100);
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(layer->hit(15, 15), (GcVector<object*>{obj(group), obj(child), obj(sibling)}));

    // Only the group changes. The child's own flag must still be true afterwards, which shows that
    // hiding works through the ancestor and does not write to descendants.
    group->base.visible = false;
    renderer.calls.clear();
    layer->draw_frame(nullptr, true, true);
    // Only the sibling is named, so a draw of the group or the child would appear as "?".
    EXPECT_EQ(renderer.sequence({{component_of(sibling), "sibling"}}), (std::vector<std::string>{"sibling"}));
    EXPECT_TRUE(child->base.visible);
    EXPECT_EQ(layer->hit(15, 15), (GcVector<object*>{obj(sibling)})) << "the visible child stays hidden";
}

// The viewport covers 0 to 800 by 0 to 600. The left object ends at x = -300 + 100 = -200 and the
// one below starts at y = 601, so both miss it. The touching one starts exactly at (800, 600) and
// still counts as inside.
TEST_F(RenderPass, ObjectsOutsideTheViewportAreCulledWithTheirChildren) {
    visobj_2d* left = make_2d(nullptr, -300, 0, 100, 100);
    visobj_2d* inside_child = make_2d(obj(left), 350, 10, 50, 50);  // at x 50 on screen
    visobj_2d* touching = make_2d(nullptr, 800, 600, 10, 10);       // shares the viewport's corner
    visobj_2d* zero = make_2d(nullptr, -5000, -5000, 0, 0);
    visobj_2d* below = make_2d(nullptr, 0, 601, 10, 10);
    layer->draw_frame(nullptr, true, true);
    EXPECT_TRUE(left->base.culled);
    EXPECT_FALSE(touching->base.culled) << "rectangles that touch overlap";
    EXPECT_FALSE(zero->base.culled) << "an object without area is never culled";
    EXPECT_TRUE(below->base.culled);
    // The inside child is named although it must not appear: its own rectangle, x from 50 to 100,
    // is on screen, but culling its parent skips the whole subtree.
    EXPECT_EQ(renderer.sequence({{component_of(inside_child), "inside_child"},
                                 {component_of(touching), "touching"},
                                 {component_of(zero), "zero"}}),
              (std::vector<std::string>{"touching", "zero"}));
    EXPECT_TRUE(layer->hit(60, 20).empty()) << "the culled parent's child is not hit either";
}

// Places one object before and one after the clipped one, to show that clipping starts and ends
// exactly around the clipped object and its child.
TEST_F(RenderPass, ClippingDrawsTheMaskThenTheObjectAndItsSubtreeOnce) {
    visobj_2d* clip = make_2d(nullptr, 0, 0, 50, 50);
    // make_2d puts every object in the tree. Once removed, the shape can be reached only through
    // clip_object, so its single draw must be the mask.
    layer->tree_remove(obj(clip));  // a clip shape outside the tree
    // A hidden shape must still be drawn as a mask, and its flag must read false again after the
    // frame.
    clip->base.visible = false;
    visobj_2d* before = make_2d(nullptr, 0, 0, 10, 10);
    visobj_2d* clipped = make_2d(nullptr, 0, 0, 100, 100);
    visobj_2d* child = make_2d(obj(clipped), 5, 5, 10, 10);
    visobj_2d* after = make_2d(nullptr, 0, 0, 10, 10);
    clipped->clip_object = obj(clip);
    layer->draw_frame(nullptr, true, true);
    // Mode 1 is active while the mask is drawn, mode 2 while the clipped subtree is drawn, and
    // mode 0 is set afterwards. A flush comes before each of the first two changes, so that draws
    // batched so far are submitted under the mode they were made for.
    EXPECT_EQ(renderer.sequence({{component_of(clip), "clip"},
                                 {component_of(before), "before"},
                                 {component_of(clipped), "clipped"},
                                 {component_of(child), "child"},
                                 {component_of(after), "after"}}),
              (std::vector<std::string>{"before", "flush", "stencil1", "clip", "flush", "stencil2", "clipped", "child",
                                        "stencil0", "after"}));
    EXPECT_FALSE(clip->base.visible) << "the clip shape's own flag is restored";
    EXPECT_EQ(clipped->clip_object, obj(clip));
    EXPECT_TRUE(layer->clip_stack.empty());

    // The same tree is drawn again without a stencil buffer: the mask, the flushes and the mode
    // changes all disappear, while the four ordinary draws keep their order.
    renderer.has_stencil = false;
    renderer.calls.clear();
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(renderer.sequence({{component_of(before), "before"},
                                 {component_of(clipped), "clipped"},
                                 {component_of(child), "child"},
                                 {component_of(after), "after"}}),
              (std::vector<std::string>{"before", "clipped", "child", "after"}))
            << "without a stencil buffer nothing is clipped";
}

// The inner object must lie within both shapes. Its mask phase therefore draws the outer shape
// again before the inner one, with no flush between the two. The sequence ends with one stencil0
// for each clipped object.
TEST_F(RenderPass, NestedClipsDrawEveryMaskOfTheStack) {
    visobj_2d* outer_clip = make_2d(nullptr, 0, 0, 50, 50);
    visobj_2d* inner_clip = make_2d(nullptr, 0, 0, 40, 40);
    layer->tree_remove(obj(outer_clip));
    layer->tree_remove(obj(inner_clip));
    visobj_2d* outer = make_2d(nullptr, 0, 0, 100, 100);
    visobj_2d* inner = make_2d(obj(outer), 0, 0, 100, 100);
    outer->clip_object = obj(outer_clip);
    inner->clip_object = obj(inner_clip);
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(renderer.sequence({{component_of(outer_clip), "outer_clip"},
                                 {component_of(inner_clip), "inner_clip"},
                                 {component_of(outer), "outer"},
                                 {component_of(inner), "inner"}}),
              (std::vector<std::string>{"flush", "stencil1", "outer_clip", "flush", "stencil2", "outer", "flush",
                                        "stencil1", "outer_clip", "inner_clip", "flush", "stencil2", "inner",
                                        "stencil0", "stencil0"}));
}

// The child starts at 100 + 30 = 130 and 50 + 40 = 90, and with its size of 20 by 5 ends at 150
// and 95. The margin of 2 widens this on each side to 128..152 and 88..97. The parent alone would
// end at x = 110 and y = 60, so its larger maxima come from the child, margin included.
TEST_F(RenderPass, WithoutRenderingBoundsAndMatricesAreStillUpdated) {
    visobj_2d* parent = make_2d(nullptr, 100, 50, 10, 10);
    visobj_2d* child = make_2d(obj(parent), 30, 40, 20, 5);
    child->margin = 2;
    layer->draw_frame(nullptr, false, true);
    EXPECT_TRUE(renderer.calls.empty());
    EXPECT_FLOAT_EQ(child->min_x, 128);
    EXPECT_FLOAT_EQ(child->max_x, 152);
    EXPECT_FLOAT_EQ(child->min_y, 88);
    EXPECT_FLOAT_EQ(child->max_y, 97);
    EXPECT_FLOAT_EQ(parent->min_x, 100);
    EXPECT_FLOAT_EQ(parent->max_x, 152) << "a parent's bounds cover its drawn descendants";
    EXPECT_FLOAT_EQ(parent->max_y, 97);
}

// The angle is in degrees. A quarter turn takes the local point (1, 0) to (0, 1), which is
// clockwise on a screen whose y axis points down.
TEST_F(RenderPass, RotationAboutTheOriginTurnsXIntoYDownwards) {
    visobj_2d* v = make_2d(nullptr, 0, 0, 10, 10);
    v->angle = 90;
    // The frame is needed even without rendering, because it computes the matrices that the
    // conversion uses.
    layer->draw_frame(nullptr, false, true);
    vec3 p{1, 0, 0};
    // Converts the point in place. The comparison needs a tolerance, since the cosine of 90
    // degrees does not come out as exactly zero in floating point.
    EXPECT_TRUE(local_to_system__b__PZ9visobj_2dPZ4vec3(v, &p));
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);
}

// In a full frame the start object would begin at x = 110. As the start of the call it begins at
// 0, without even its own offset of 10, and its child at 5.
TEST_F(RenderPass, TheStartObjectOfARootCallHasNoParentAndNoLocalTransform) {
    visobj_2d* parent = make_2d(nullptr, 100, 100, 10, 10);
    visobj_2d* start = make_2d(obj(parent), 10, 10, 10, 10);
    visobj_2d* child = make_2d(obj(start), 5, 5, 10, 10);
    // This tint would zero three channels of everything below the parent, so a white result for
    // the child shows that the parent was not consulted.
    parent->base.tint = 0x000000FF;
    layer->draw_frame(obj(start), true, true);
    EXPECT_FLOAT_EQ(start->min_x, 0);
    EXPECT_FLOAT_EQ(child->min_x, 5);
    EXPECT_EQ(child->base.CALCULATED_TINT, 0xFFFFFFFFu);
    EXPECT_EQ(renderer.calls.size(), 2u) << "only the start object's subtree";
}

void hide_window(object* obj);
void show_window(object* obj, int32_t x, int32_t y, int32_t w, int32_t h);
// The hooks are plain functions without a context argument, so they share this global log. The
// test that uses it clears it first.
std::vector<std::string> g_window_log;
void hide_window(object*) { g_window_log.push_back("hide"); }
void show_window(object*, int32_t x, int32_t y, int32_t w, int32_t h) {
    g_window_log.push_back("show " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " +
                           std::to_string(h));
}

// Follows one window through a full frame, a frame for another subtree, a move below a clipped
// object, and hiding. The hooks' log shows what reached the window system at each step.
TEST_F(RenderPass, NativeWindowsAreShownAtTheirBoundsAndHiddenWhenNotDrawn) {
    g_window_log.clear();
    set_native_window_hooks({hide_window, show_window});
    visobj_2d* window = make_2d(nullptr, 20, 30, 200, 100, TYPE_NATIVE_WINDOW);
    layer->draw_frame(nullptr, true, true);
    EXPECT_TRUE(renderer.calls.empty()) << "a native window is not drawn through the renderer";
    EXPECT_EQ(g_window_log, (std::vector<std::string>{"show 20 30 200 100"}));
    visobj_2d* other = make_2d(nullptr, 0, 0, 10, 10);
    // The window is not part of this subtree, but that must not count as being hidden: no hook is
    // called and the window stays in the layer's list.
    layer->draw_frame(obj(other), true, true);
    EXPECT_EQ(g_window_log.size(), 1u) << "drawing one object's subtree leaves the windows alone";
    EXPECT_EQ(layer->native_windows, (GcVector<object*>{obj(window)}));

    visobj_2d* clipped = make_2d(nullptr, 0, 0, 100, 100);
    visobj_2d* clip = make_2d(nullptr, 0, 0, 10, 10);
    clipped->clip_object = obj(clip);
    // The new parent sits at (0, 0), so the window's position on screen does not change. The 10 ×
    // 10 clip shape does not even reach the window at (20, 30), yet it is shown at full size.
    layer->tree_add(obj(clipped), obj(window));
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(g_window_log.back(), "show 20 30 200 100") << "a window below a clipped object is still placed";

    // The next full frame no longer reaches the window, so it is hidden and dropped from the list.
    window->base.visible = false;
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(g_window_log.back(), "hide");
    EXPECT_TRUE(layer->native_windows.empty());
}

// Expects the camera's own 2D draw first, then its colour mask, a depth clear, the world, and
// finally mask 15 again so that later draws write all channels.
TEST_F(RenderPass, ACameraDrawsItsWorldAfterClearingDepthWithItsColourMask) {
    visobj_2d* cam = make_2d(nullptr, 0, 0, 800, 600, TYPE_VISOBJ_CAMERA);
    auto* camera = reinterpret_cast<VISOBJ_CAMERA*>(cam);
    camera->color_mask = 7;
    auto* world = reinterpret_cast<visobj_3d*>(make_object(TYPE_VISOBJ_3D, nullptr, sizeof(visobj_3d)));
    C1__v__PZ9visobj_3d(world);
    world->base.base.type = TYPE_VISOBJ_3D;
    world->base.RENDER_CALLBACK = draw_always;
    world->base.tint = 0x808080FF;
    ASSERT_TRUE(visobj_set_single_mesh_component(&world->base, kPrimitiveTriangleList, 3, 3));
    // The world is also a top-level object of the layer, so the 2D pass does come across it and
    // has to leave it to the camera.
    layer->tree_add(nullptr, &world->base.base);
    camera->world = &world->base.base;
    // Multiplied with the world's 0x808080FF, this gives 80 in every channel: FF × 80 three times,
    // then 80 × FF.
    cam->base.tint = 0xFFFFFF80;
    layer->draw_frame(nullptr, true, true);
    std::vector<std::string> kinds;
    for (const Call& c : renderer.calls) kinds.push_back(c.what == "mask" ? "mask" + std::to_string(c.value) : c.what);
    EXPECT_EQ(kinds, (std::vector<std::string>{"draw", "mask7", "depth", "draw", "mask15"}))
            << "the 2D pass does not draw the 3D world itself";
    const Call& world_draw = renderer.calls[3];
    EXPECT_EQ(static_cast<uint32_t>(world_draw.value), 0x80808080u) << "the world inherits the camera's tint";
    // A camera that fills the viewport has a symmetric frustum of its field of view.
    EXPECT_NEAR(world_draw.projection.m[8], 0, 1e-5);
    EXPECT_NEAR(world_draw.projection.m[9], 0, 1e-5);
    // The vertical scale is the cotangent of half the field of view, here 15 degrees, or about
    // 3.73. The horizontal scale is smaller by the aspect ratio of 800 / 600, about 2.80.
    EXPECT_NEAR(world_draw.projection.m[5], 1 / std::tan(15 * 3.14159265 / 180), 1e-3);
    EXPECT_NEAR(world_draw.projection.m[0] * 800 / 600, world_draw.projection.m[5], 1e-3);
}

}  // namespace

namespace {

// Adds 3D squares with real geometry to the render fixture, for hit tests and transforms through a
// camera.
class CameraHits : public RenderPass {
protected:
    // A 2 × 2 square around the local origin in the xy plane, at depth z under parent.
    visobj_3d* make_square(object* parent, float z) {
        auto* v = reinterpret_cast<visobj_3d*>(make_object(TYPE_VISOBJ_3D, nullptr, sizeof(visobj_3d)));
        C1__v__PZ9visobj_3d(v);
        v->base.base.type = TYPE_VISOBJ_3D;
        v->position = {0, 0, z};
        // The vertices and indices are filled in below, unlike in make_2d, because a 3D object has
        // no width and height to describe its shape.
        EXPECT_TRUE(visobj_set_single_mesh_component(&v->base, kPrimitiveTriangleList, 4, 6));
        mesh_component& c = *v->base.mesh_components[0];
        const vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        for (int i = 0; i < 4; ++i) c.vertices[i].position = corners[i];
        // Two triangles that share the diagonal from corner 0 to corner 2.
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        std::copy(indices, indices + 6, c.indices);
        layer->tree_add(parent, &v->base.base);
        return v;
    }
};

// All squares are centred on the camera's axis, so the point (400, 300) in the middle of the
// viewport meets each of them and only depth decides their order.
TEST_F(CameraHits, ListsTheSceneNearestFirstAfterTheFinalReversal) {
    visobj_2d* cam = make_2d(nullptr, 0, 0, 800, 600, TYPE_VISOBJ_CAMERA);
    auto* world = make_square(nullptr, 0);
    visobj_destroy(&world->base);  // the world itself has nothing to hit
    visobj_3d* far_square = make_square(&world->base.base, 0);
    visobj_3d* near_square = make_square(&world->base.base, 5);
    // At depth 6 this square is nearer than the others and would come first, but hit detection
    // mode 0 must leave it out, which keeps the count at three.
    visobj_3d* inert = make_square(&world->base.base, 6);
    inert->base.hit_detection_mode = 0;
    reinterpret_cast<VISOBJ_CAMERA*>(cam)->world = &world->base.base;
    layer->draw_frame(nullptr, true, true);
    MAP* hits = hit__PA_PZ6object__ff(400, 300);
    ASSERT_EQ(length__i__PZ3map(hits), 3);
    // The map accessor returns the address of a slot that holds the object pointer as a 64-bit
    // integer, hence the two casts.
    auto element = [&](int32_t i) {
        return reinterpret_cast<object*>(*static_cast<int64_t*>(i32_ix__Pv__PPZ3mapii(&hits, TYPE_OBJECT, i)));
    };
    EXPECT_EQ(element(0), &near_square->base.base);
    EXPECT_EQ(element(1), &far_square->base.base);
    EXPECT_EQ(element(2), obj(cam));
    // This point is inside the camera's rectangle but far from the centre, so the camera alone is
    // reported.
    EXPECT_EQ(layer->hit(20, 20), (GcVector<object*>{obj(cam)})) << "the squares lie around the centre only";
}

}  // namespace

namespace {

// The object is both a camera and a 3D node. Its scale must reach its children and its own 3D
// draw, while the matrices of the 2D pass remain in the object.
TEST_F(CameraHits, ACameraWithItsOwnTransformCarriesItToItsChildrenButKeepsIts2dMatrices) {
    visobj_2d* cam = make_2d(nullptr, 0, 0, 800, 600, TYPE_VISOBJ_CAMERA_AND_3D);
    // make_2d used the plain 2D constructor for this type. The object is torn down and constructed
    // again as the combined type in the same block, so type, size, callback and component have to
    // be set once more.
    visobj_destroy(&cam->base);
    C1__v__PZ20VISOBJ_CAMERA_AND_3D(reinterpret_cast<VISOBJ_CAMERA_AND_3D*>(cam));
    cam->base.base.type = TYPE_VISOBJ_CAMERA_AND_3D;
    cam->size = {800, 600};
    cam->base.RENDER_CALLBACK = draw_always;
    ASSERT_TRUE(visobj_set_single_mesh_component(&cam->base, kPrimitiveTriangleList, 4, 6));
    reinterpret_cast<VISOBJ_CAMERA_AND_3D*>(cam)->SCALE = {2, 2, 2};
    // The square hangs directly below the camera and no separate world is set, so the camera draws
    // its own subtree.
    visobj_3d* child = make_square(obj(cam), 0);
    child->position = {1, 0, 0};
    child->base.RENDER_CALLBACK = draw_always;
    layer->draw_frame(nullptr, true, true);
    EXPECT_FLOAT_EQ(cam->base.world_matrix.m[0], 1) << "the 2D pass's matrices stay for hits and conversions";
    EXPECT_FLOAT_EQ(child->base.world_matrix.m[0], 2);
    // Element 12 is the x translation: the child's position of 1 times the camera's scale of 2.
    EXPECT_FLOAT_EQ(child->base.world_matrix.m[12], 2) << "moved by 1, then scaled by the camera";
    std::vector<std::string> kinds;
    for (const Call& c : renderer.calls) kinds.push_back(c.what);
    // The camera's component is drawn twice, first flat in the 2D pass and then, after the depth
    // clear, as part of the 3D scene ahead of its child.
    EXPECT_EQ(kinds, (std::vector<std::string>{"draw", "mask", "depth", "draw", "draw", "mask"}));
    EXPECT_FLOAT_EQ(renderer.calls[3].world.m[0], 2) << "its own components are drawn with its 3D transform";
    EXPECT_EQ(renderer.calls[4].component, child->base.mesh_components[0]);
}

}  // namespace
