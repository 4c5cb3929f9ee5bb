// The lights of a camera's 3D view: the renderer's lights are cleared after the colour mask, each
// light of the world goes to the renderer in tree order with this frame's matrices, and a world
// without lights gets one default directional light.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "helpers/layer_fixture.h"
#include "objects/scene3d/camera_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/scene_containers.h"
#include "objects/visual/visual_objects.h"
#include "renderers/null_renderer.h"
#include "support/geometry/matrix.h"

namespace {

// A renderer that records the light calls of the pass (and the colour mask and depth clear that
// frame them), keeping a copy of every light it was handed.
class LightRecorder : public NullRenderer {
public:
    LightRecorder() : NullRenderer(nullptr, 800, 600) {}

    // The mask's number goes into the entry, so the camera's own mask and the one set at the end
    // of the pass can be told apart.
    int32_t set_color_mask(int32_t mask) override {
        calls.push_back("mask" + std::to_string(mask));
        return 0;
    }
    int32_t clear_depth() override {
        calls.push_back("depth");
        return 0;
    }
    // Only the call is noted. The lists below keep growing over the frames, so a second frame's
    // lights follow those of the first.
    int32_t clear_lights() override {
        calls.push_back("clear");
        return 0;
    }
    // The state is taken at the time of the call, so moving the light later does not alter the
    // record. Both lists grow by one here, and an index means the same light in each.
    int32_t add_light(LIGHT* light) override {
        LightState state;
        EXPECT_TRUE(light_state_of(light, &state));
        calls.push_back("add" + std::to_string(state.type));
        lights.push_back(state);
        shadows.push_back(light->cast_shadows);
        return 0;
    }

    std::vector<std::string> calls;
    std::vector<LightState> lights;
    std::vector<bool> shadows;
};

class CameraLights : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        install_visual_object_hooks();
        set_display_scale(1, 1);
        // The recorder is a member of the fixture, and TearDown takes it out again before it is
        // destroyed.
        set_active_renderer(&renderer);
        cam = reinterpret_cast<camera*>(make_object(TYPE_CAMERA, nullptr, sizeof(camera)));
        C1__v__PZ6camera(cam);
        // Written after the constructor, so this type holds whatever the constructor stored.
        cam->base.base.base.base.type = TYPE_CAMERA;
        cam->base.base.size = {800, 600};
        // Chosen to differ from the 15 that ends the pass.
        cam->base.color_mask = 7;
        layer->tree_add(nullptr, &cam->base.base.base.base);
        scene = reinterpret_cast<world*>(make_object(TYPE_WORLD, nullptr, sizeof(world)));
        C1__v__PZ5world(scene);
        scene->base.base.base.type = TYPE_WORLD;
        layer->tree_add(nullptr, &scene->base.base.base);
        // Camera and world are both roots of the tree; this pointer alone ties the world to the
        // camera's view.
        cam->base.world = &scene->base.base.base;
    }
    void TearDown() override {
        set_active_renderer(nullptr);
        LayerFixture::TearDown();
    }

    // A light of the kind (its constructor) under parent, at position.
    LIGHT* add_light(object* parent, void (*construct)(LIGHT*), int32_t type, vec3 position) {
        // The light kinds used here share the LIGHT layout, so one helper serves them with the
        // constructor and type passed in.
        auto* light = reinterpret_cast<LIGHT*>(make_object(type, nullptr, sizeof(LIGHT)));
        construct(light);
        light->base.base.base.type = type;
        light->base.position = position;
        layer->tree_add(parent, &light->base.base.base);
        return light;
    }
    visobj_3d* add_3d(object* parent, vec3 position) {
        auto* v = reinterpret_cast<visobj_3d*>(make_object(TYPE_VISOBJ_3D, nullptr, sizeof(visobj_3d)));
        C1__v__PZ9visobj_3d(v);
        v->base.base.type = TYPE_VISOBJ_3D;
        v->position = position;
        layer->tree_add(parent, &v->base.base);
        return v;
    }
    object* world_object() { return &scene->base.base.base; }

    LightRecorder renderer;
    camera* cam = nullptr;
    world* scene = nullptr;
};

TEST_F(CameraLights, AWorldWithoutLightsGetsOneDefaultDirectionalLight) {
    add_3d(world_object(), {1, 2, 3});
    layer->draw_frame(nullptr, true, true);
    // The number after add is the light's type: 2 is directional here, and in the next test 3 is
    // point, 4 spot and 1 ambient.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"mask7", "clear", "add2", "depth", "mask15"}));
    ASSERT_EQ(renderer.lights.size(), 1u);
    const LightState& light = renderer.lights[0];
    EXPECT_EQ(light.position.x, 0.0f);
    EXPECT_EQ(light.position.y, 0.0f);
    EXPECT_EQ(light.position.z, 1.0f);
    EXPECT_EQ(light.diffuse, 0xCCCCCCFFu) << "the light defaults";
    EXPECT_EQ(light.ambient, 0x333333FFu);
    EXPECT_EQ(light.linear_attenuation, 10.0f);
    EXPECT_EQ(light.falloff_angle, 180.0f);
    EXPECT_FALSE(renderer.shadows[0]) << "the default light casts no shadows";
    EXPECT_TRUE(mat4_equals(&light.view, &scene->base.base.view_matrix)) << "placed by the camera's view";
    // Elements 12 and 13 hold the x and y translation, and 0 here with 1 on the diagonal fits an
    // identity matrix.
    EXPECT_EQ(light.world.m[12], 0.0f) << "no world transform";
    EXPECT_EQ(light.world.m[0], 1.0f);
    // Every frame starts the light list afresh.
    layer->draw_frame(nullptr, true, true);
    // One default light for each of the two frames, as the recorder drops nothing.
    EXPECT_EQ(renderer.lights.size(), 2u);
    EXPECT_EQ(std::count(renderer.calls.begin(), renderer.calls.end(), "clear"), 2);
}

TEST_F(CameraLights, TheWorldsLightsGoInTreeOrderWithThisFramesMatrices) {
    // The holder is added first and its child is visited before the holder's next sibling, so the
    // order is point, spot, ambient.
    visobj_3d* holder = add_3d(world_object(), {5, 0, 0});
    add_light(&holder->base.base, C1__v__PZ11light_point, TYPE_LIGHT_POINT, {0, 1, 0});
    LIGHT* spot = add_light(world_object(), C1__v__PZ10light_spot, TYPE_LIGHT_SPOT, {0, 0, 4});
    spot->diffuse = 0x102030FF;
    add_light(world_object(), C1__v__PZ13light_ambient, TYPE_LIGHT_AMBIENT, {0, 0, 0});
    layer->draw_frame(nullptr, true, true);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"mask7", "clear", "add3", "add4", "add1", "depth", "mask15"}))
            << "no default light beside the world's own";
    ASSERT_EQ(renderer.lights.size(), 3u);
    // The nested light's world carries its parent's move, then its own.
    EXPECT_FLOAT_EQ(renderer.lights[0].world.m[12], 5);
    // The holder at (5, 0, 0) and the light at (0, 1, 0) within it add up to (5, 1, 0).
    EXPECT_FLOAT_EQ(renderer.lights[0].world.m[13], 1);
    EXPECT_EQ(renderer.lights[1].diffuse, 0x102030FFu);
    EXPECT_FLOAT_EQ(renderer.lights[1].position.z, 4);
    EXPECT_TRUE(renderer.shadows[1]) << "a light casts shadows unless told otherwise";
    // Moved between frames, a light reaches the renderer where it now is.
    holder->position = {-2, 0, 0};
    layer->draw_frame(nullptr, true, true);
    ASSERT_EQ(renderer.lights.size(), 6u);
    // The first frame filled indexes 0 to 2, so index 3 is the point light again, now at -2 + 0 =
    // -2.
    EXPECT_FLOAT_EQ(renderer.lights[3].world.m[12], -2);
}

TEST_F(CameraLights, ACameraWithoutAWorldOrAreaAddsNoLights) {
    // The world does have a light, so an empty list can only come from the camera's own state.
    add_light(world_object(), C1__v__PZ17light_directional, TYPE_LIGHT_DIRECTIONAL, {0, 0, 1});
    cam->base.world = nullptr;
    layer->draw_frame(nullptr, true, true);
    EXPECT_TRUE(renderer.lights.empty());
    // The world is put back, so the second half tests the empty area alone.
    cam->base.world = world_object();
    cam->base.base.size = {0, 0};
    layer->draw_frame(nullptr, true, true);
    EXPECT_TRUE(renderer.lights.empty());
}

}  // namespace
