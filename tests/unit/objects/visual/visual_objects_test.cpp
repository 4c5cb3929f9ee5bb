// The visual objects: defaults, the 2D hit rule, conversions, pointer mapping, the mesh-component
// list, the material transfer, the camera orientation and the mouse trap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "builtins/native_groups.h"
#include "helpers/layer_fixture.h"
#include "support/values/map_support.h"
#include "support/geometry/visual_matrix.h"
#include "objects/visual/visual_objects.h"
#include "host/layer/quorel_event.h"
#include "host/startup/runtime_wiring.h"
#include "support/core/event_kinds.h"
#include "renderers/null_renderer.h"
#include "support/core/library_globals.h"

namespace {

class VisualObjects : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        install_visual_object_hooks();
        set_display_scale(1, 1);
    }

    visobj_2d* make_2d(float x, float y, float w, float h) {
        auto* v = reinterpret_cast<visobj_2d*>(make_object(TYPE_VISOBJ_2D, nullptr, sizeof(visobj_2d)));
        C1__v__PZ9visobj_2d(v);
        v->base.base.type = TYPE_VISOBJ_2D;
        v->position = {x, y};
        v->size = {w, h};
        layer->tree_add(nullptr, &v->base.base);
        return v;
    }
};

TEST_F(VisualObjects, ConstructorsGiveTheDocumentedDefaults) {
    VISOBJ_CAMERA_AND_3D c{};
    std::memset(&c, 0xAB, sizeof c);
    C1__v__PZ20VISOBJ_CAMERA_AND_3D(&c);
    const visobj& v = c.base.base.base;
    EXPECT_TRUE(v.visible && v.CALCULATED_VISIBILITY);
    EXPECT_FALSE(v.culled || v.dirty || v.i_own_mesh_components);
    EXPECT_EQ(v.tint, 0xFFFFFFFFu);
    EXPECT_EQ(v.CALCULATED_TINT, 0xFFFFFFFFu);
    EXPECT_EQ(v.blendmode, 1);
    EXPECT_EQ(v.hit_detection_mode, 2);
    EXPECT_EQ(v.mesh_components, nullptr);
    EXPECT_EQ(v.world_matrix.identity, 1);
    EXPECT_EQ(c.base.base.scale.x, 1);
    EXPECT_EQ(c.base.eye.z, 20);
    EXPECT_EQ(c.base.orientation.w, 0) << "no orientation until eye, up or look_at is assigned";
    EXPECT_FLOAT_EQ(c.base.frustum_near, 0.1f);
    EXPECT_EQ(c.base.frustum_far, 10000);
    EXPECT_EQ(c.base.fov, 30);
    EXPECT_EQ(c.base.color_mask, 15);
    EXPECT_EQ(c.SCALE.z, 1);
    EXPECT_EQ(c.orientation.w, 1);

    visobj_3d d;
    C1__v__PZ9visobj_3d(&d);
    EXPECT_EQ(d.scale.y, 1);
    EXPECT_EQ(d.orientation.w, 1);
}

TEST_F(VisualObjects, TheHitRuleFollowsModeBoundsMarginAndRotation) {
    struct Case {
        const char* what;
        float angle, margin;
        int32_t mode;
        float x, y;
        bool hit;
    };
    // A 10 x 10 rectangle at (100, 100), rotated about its top-left corner.
    const Case cases[] = {
            {"margin reaches the top-left", 0, 5, 2, 95, 95, true},
            {"margin reaches the bottom-right", 0, 5, 2, 115, 115, true},
            {"beyond the margin", 0, 5, 2, 116, 100, false},
            {"mode 0 is never hit", 0, 0, 0, 105, 105, false},
            {"rotated: bounds corner in mode 1", 45, 0, 1, 93.5f, 112, true},
            {"rotated: bounds corner in mode 2", 45, 0, 2, 93.5f, 112, false},
            {"rotated: inside the rectangle", 45, 0, 2, 100, 107, true},
    };
    for (const Case& c : cases) {
        visobj_2d* v = make_2d(100, 100, 10, 10);
        v->angle = c.angle;
        v->margin = c.margin;
        v->base.hit_detection_mode = c.mode;
        layer->draw_frame(nullptr, false, true);
        EXPECT_EQ(visobj_2d_hit_test(&v->base.base, c.x, c.y) == HitAnswer::HIT, c.hit) << c.what;
        layer->tree_remove(&v->base.base);
    }
}

bool hit_left_half(object*, float x, float) { return x < 105; }

TEST_F(VisualObjects, ZeroSizeObjectsAndCallBacks) {
    visobj_2d* dot = make_2d(40, 30, 0, 0);
    visobj_2d* custom = make_2d(100, 100, 10, 10);
    custom->base.hit_detection_mode = 3;
    custom->base.HIT_CALLBACK = hit_left_half;
    layer->draw_frame(nullptr, false, true);
    EXPECT_EQ(dot->min_x, 40);
    EXPECT_EQ(dot->max_y, 30);
    EXPECT_EQ(visobj_2d_hit_test(&dot->base.base, 40, 30), HitAnswer::HIT) << "a fresh object is hit at its origin";
    EXPECT_EQ(visobj_2d_hit_test(&dot->base.base, 40.5f, 30), HitAnswer::MISS);
    EXPECT_EQ(visobj_2d_hit_test(&custom->base.base, 102, 105), HitAnswer::HIT);
    EXPECT_EQ(visobj_2d_hit_test(&custom->base.base, 108, 105), HitAnswer::MISS);
    custom->base.HIT_CALLBACK = nullptr;
    EXPECT_EQ(visobj_2d_hit_test(&custom->base.base, 108, 105), HitAnswer::HIT) << "mode 3 without call-back tests the rectangle";
    object plain{-1, layer, TYPE_OBJECT};
    EXPECT_EQ(visobj_2d_hit_test(&plain, 0, 0), HitAnswer::NOT_VISUAL);
}

TEST_F(VisualObjects, TwoDimensionalConversionsRoundTrip) {
    visobj_2d* v = make_2d(120, 80, 50, 20);
    v->angle = 30;
    v->scale = {2, 0.5f};
    v->skew = {0.25f, 0};
    v->origin = {10, 5};
    layer->draw_frame(nullptr, false, true);
    vec3 p{7, -3, 0};
    ASSERT_TRUE(local_to_system__b__PZ9visobj_2dPZ4vec3(v, &p));
    ASSERT_TRUE(system_to_local__b__PZ9visobj_2dPZ4vec3(v, &p));
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.y, -3, 1e-4);
    vec3 origin{10, 5, 0};
    local_to_system__b__PZ9visobj_2dPZ4vec3(v, &origin);
    EXPECT_NEAR(origin.x, 120, 1e-4) << "the origin lands on the position";
    EXPECT_NEAR(origin.y, 80, 1e-4);
    EXPECT_FALSE(local_to_system__b__PZ9visobj_2dPZ4vec3(nullptr, &p));
}

class ViewportRenderer : public NullRenderer {
public:
    ViewportRenderer() : NullRenderer(nullptr, 800, 600) {}
};

TEST_F(VisualObjects, ThreeDimensionalConversionsUseViewportAndScaleAndRoundTrip) {
    ViewportRenderer renderer;
    set_active_renderer(&renderer);
    set_display_scale(2, 2);
    visobj_3d v;
    C1__v__PZ9visobj_3d(&v);
    // A parallel clip matrix that maps -10..10 onto -1..1, and a world that moves by (1, 0, 0).
    v.base.projection_matrix = mat4_scaling(0.1f, 0.1f, 0.1f);
    v.base.world_matrix = mat4_translation(1, 0, 0);
    vec3 p{4, 5, 0};
    ASSERT_TRUE(local_to_system__b__PZ9visobj_3dPZ4vec3(&v, &p));
    EXPECT_FLOAT_EQ(p.x, 300) << "x: (800 × 0.75) / 2";
    EXPECT_FLOAT_EQ(p.y, 75) << "NDC y +0.5 lies above the centre: (600 − 600 × 0.75) / 2";
    EXPECT_FLOAT_EQ(p.z, 0.5f);
    ASSERT_TRUE(system_to_local__b__PZ9visobj_3dPZ4vec3(&v, &p));
    EXPECT_NEAR(p.x, 4, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    set_display_scale(1, 1);
    set_active_renderer(nullptr);
}

TEST_F(VisualObjects, APointOnTheCameraPlaneIsRefused) {
    visobj_3d v;
    C1__v__PZ9visobj_3d(&v);
    mat4 m{};
    m.m[11] = -1;  // w = −z: a perspective divide
    m.m[0] = m.m[5] = m.m[10] = 1;
    v.base.projection_matrix = m;
    vec3 p{1, 2, 0};
    EXPECT_FALSE(local_to_system__b__PZ9visobj_3dPZ4vec3(&v, &p));
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 2);
}

TEST_F(VisualObjects, PointerEventsMapIntoTheTargetSpace) {
    visobj_2d* v = make_2d(100, 50, 10, 10);
    layer->draw_frame(nullptr, false, true);
    v->base.view_matrix = mat4_scaling(2, 2, 1);
    float x = 130, y = 70;
    // Mouse events go through view × world, pen and touch through the world matrix alone.
    QuorelMouseEvent mouse(EV_MOUSE_DOWN, &v->base.base, 230, 140, 0, 0);
    EXPECT_EQ(mouse.x, 15);
    EXPECT_EQ(mouse.y, 20);
    QuorelPenEvent pen(EV_PEN_DOWN, &v->base.base, static_cast<int32_t>(x), static_cast<int32_t>(y), 0.5f, 0);
    EXPECT_EQ(pen.x, 30);
    EXPECT_EQ(pen.y, 20);
}

TEST_F(VisualObjects, TheSingleComponentIsKeptWhileItsShapeIsUnchanged) {
    visobj v;
    C1__v__PZ6visobj(&v);
    ASSERT_TRUE(visobj_set_single_mesh_component(&v, 3, 4, 6));
    mesh_component* first = v.mesh_components[0];
    EXPECT_TRUE(v.i_own_mesh_components);
    ASSERT_TRUE(visobj_set_single_mesh_component(&v, 3, 4, 6));
    EXPECT_EQ(v.mesh_components[0], first) << "no allocation in the steady state";
    ASSERT_TRUE(visobj_set_single_mesh_component(&v, 3, 8, 12));
    EXPECT_EQ(v.mesh_components[0]->vertex_count, 8);
    EXPECT_EQ(visobj_destroy(&v), 1);
    EXPECT_EQ(v.mesh_component_count, 0);
    EXPECT_EQ(v.mesh_components, nullptr);
    EXPECT_FALSE(v.i_own_mesh_components);

    mesh_component borrowed[2];
    mesh_component* list[2] = {&borrowed[0], &borrowed[1]};
    visobj_use_model_components(&v, 2, list);
    EXPECT_EQ(v.mesh_components[1], &borrowed[1]);
    EXPECT_FALSE(v.i_own_mesh_components);
    EXPECT_EQ(visobj_destroy(&v), 2) << "borrowed components stay their owner's";
}

TEST_F(VisualObjects, MaterialsReachTheirComponentsAndMissingEntriesGetOnlyTheEffect) {
    visobj v;
    C1__v__PZ6visobj(&v);
    mesh_component components[2];
    for (mesh_component& c : components) {
        C1__v__PZ14mesh_component(&c);
        c.material.zbuffer = false;  // kept by the component
    }
    mesh_component* list[2] = {&components[0], &components[1]};
    visobj_use_model_components(&v, 2, list);
    material red;
    C1__v__PZ8material(&red);
    red.diffuse = 0xFF0000FF;
    red.zbuffer = true;
    red.render_mode = 1;
    *static_cast<int64_t*>(i32_ix_create__Pv__PPZ3mapii(&v.materials, TYPE_INT64, 0)) =
            reinterpret_cast<intptr_t>(&red);
    auto* effect_marker = reinterpret_cast<struct effect*>(&red);
    v.CALCULATED_EFFECT = effect_marker;
    visobj_apply_material_to_component(&v, 0);
    visobj_apply_material_to_component(&v, 1);
    EXPECT_EQ(components[0].material.diffuse, 0xFF0000FFu);
    EXPECT_EQ(components[0].material.render_mode, 1);
    EXPECT_FALSE(components[0].material.zbuffer) << "the component keeps its own depth switch";
    EXPECT_EQ(components[1].material.diffuse, 0xCCCCCCFFu) << "no entry, no material copy";
    EXPECT_EQ(components[1].material.effect, effect_marker);
    EXPECT_EQ(components[0].material.effect, effect_marker);
    visobj_destroy(&v);
}

TEST_F(VisualObjects, CameraOrientationFollowsEyeAndLookAt) {
    VISOBJ_CAMERA c;
    C1__v__PZ13VISOBJ_CAMERA(&c);
    on_set_eye__v__PZ13VISOBJ_CAMERA(&c);
    EXPECT_NEAR(c.orientation.w, 1, 1e-6) << "looking down -z from +z is no rotation";
    c.eye = {20, 0, 0};
    on_set_look_at__v__PZ13VISOBJ_CAMERA(&c);
    EXPECT_NEAR(std::fabs(c.orientation.y), std::sqrt(0.5f), 1e-5) << "a quarter turn about y";
    EXPECT_NEAR(std::fabs(c.orientation.w), std::sqrt(0.5f), 1e-5);
}

int g_captures = 0, g_releases = 0;
void count_capture() { ++g_captures; }
void count_release() { ++g_releases; }

TEST_F(VisualObjects, TheMouseTrapCapturesAndReleases) {
    set_mouse_capture_hooks({count_capture, count_release});
    visobj_2d* v = make_2d(0, 0, 1, 1);
    mouse_trap__v__PZ9visobj_2d(v);
    EXPECT_EQ(layer->mouse_trap(), &v->base.base);
    mouse_capture__v__v();
    EXPECT_EQ(g_captures, 2);
    mouse_release__v__v();
    EXPECT_EQ(g_releases, 1);
    EXPECT_EQ(layer->mouse_trap(), nullptr);
    wire_runtime();  // back to the wired main-window capture
    mouse_trap__v__PZ9visobj_2d(nullptr);  // null objects are refused quietly
}

}  // namespace

namespace {

TEST_F(VisualObjects, TheGlobalMouseFunctionsAreDeclaredUnderTheirExportNames) {
    register_visobj_2d_mouse_functions(*layer);
    std::set<std::string> mangled;
    for (const char* name : {"mouse_capture", "mouse_trap", "mouse_release"})
        for (int32_t id : layer->functions_named(name))
            if (layer->type_record(id)->native_address) mangled.insert(layer->type_record(id)->mangled);
    // The global functions, and the visobj_2d methods of the same names.
    EXPECT_EQ(mangled, (std::set<std::string>{"mouse_capture__v__v", "mouse_trap__v__v", "mouse_release__v__v",
                                              "mouse_capture__v__PZ9visobj_2d", "mouse_trap__v__PZ9visobj_2d"}));
}

}  // namespace

namespace {

TEST_F(VisualObjects, TheThreeDimensionalUpdateMovesObjectsByTheirVelocity) {
    auto* v = reinterpret_cast<visobj_3d*>(make_object(TYPE_VISOBJ_3D, nullptr, sizeof(visobj_3d)));
    C1__v__PZ9visobj_3d(v);
    v->base.base.type = TYPE_VISOBJ_3D;
    v->velocity = {10, 0, -4};
    layer->tree_add(nullptr, &v->base.base);
    frame_at_ms(1000);
    frame_at_ms(1500);
    layer->update_3d_objects(nullptr);
    EXPECT_FLOAT_EQ(v->position.x, 5);
    EXPECT_FLOAT_EQ(v->position.z, -2);
}

}  // namespace
