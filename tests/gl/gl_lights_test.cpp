// The OpenGL renderer's lights on a real context: which device light each added light takes and
// what it is set to, the device's limit, the list form, and a lit sphere drawn through a camera's
// 3D view that is brighter where it faces its light. Device state is read back with glGet* and
// pixels with glReadPixels.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gl_quads.h"
#include "gl_renderer_fixture.h"
#include "objects/scene3d/camera_object.h"
#include "objects/scene3d/light_objects.h"
#include "objects/visual/scene_containers.h"
#include "objects/visual/visual_objects.h"
#include "renderers/opengl/opengl_renderer.h"
#include "support/geometry/visual_matrix.h"
#include "support/models/model.h"

namespace {

constexpr int kSize = 64;

int32_t draw_always(object*) { return 0; }

class GlLights : public GlRendererFixture {
protected:
    void SetUp() override {
        GlRendererFixture::SetUp();
        if (!ready()) return;
        install_light_reader();
        renderer->set_clear_color(0x000000FF);
    }

    // A light record outside any tree, placed with identity matrices unless the test moves it.
    static LIGHT make_light(void (*construct)(LIGHT*), vec3 position) {
        LIGHT light{};
        construct(&light);
        light.base.position = position;
        return light;
    }

    static std::vector<float> light_values(GLenum device_light, GLenum what, int count) {
        std::vector<float> v(4, -99.0f);
        glGetLightfv(device_light, what, v.data());
        v.resize(count);
        return v;
    }

};

TEST_F(GlLights, AddedLightsStartAtLight1AndTheDevicesLastLightIsRefused) {
    if (renderer->max_lights > 8) renderer->max_lights = 8;  // GL promises at least eight
    ASSERT_EQ(renderer->max_lights, 8);
    LIGHT first = make_light(C1__v__PZ17light_directional, {0, 0, 1});
    first.diffuse = 0xFF8000FF;
    ASSERT_EQ(renderer->add_light(&first), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0)) << "device light 0 belongs to the list form";
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(light_values(GL_LIGHT1, GL_DIFFUSE, 4), (std::vector<float>{1, 128 / 255.0f, 0, 1}));
    EXPECT_EQ(light_values(GL_LIGHT1, GL_POSITION, 4), (std::vector<float>{0, 0, 1, 0}));
    for (int i = 2; i <= 7; ++i) {
        LIGHT more = make_light(C1__v__PZ11light_point, {0, 0, 0});
        EXPECT_EQ(renderer->add_light(&more), 0) << i;
        EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
    }
    LIGHT eighth = make_light(C1__v__PZ11light_point, {0, 0, 0});
    EXPECT_EQ(renderer->add_light(&eighth), -1);
    EXPECT_EQ(renderer->added_lights, 7);
    EXPECT_EQ(renderer->add_light(nullptr), -1);

    EXPECT_EQ(renderer->clear_lights(), 0);
    for (int i = 1; i <= 7; ++i) EXPECT_FALSE(glIsEnabled(GL_LIGHT0 + i)) << i;
    EXPECT_EQ(renderer->added_lights, 0);
    EXPECT_EQ(renderer->add_light(&eighth), 0) << "cleared, the lights are free again";
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlLights, EachKindIsPlacedByItsMatricesAndParameters) {
    struct Case {
        void (*construct)(LIGHT*);
        std::vector<float> position, direction;
        const char* what;
    };
    // Each light sits at (1, 2, 3) in a parent moved by (10, 0, 0); the view turns nothing.
    const std::vector<Case> cases = {
        {C1__v__PZ17light_directional, {1, 2, 3, 0}, {1, 2, 3}, "directional: from its position's direction"},
        {C1__v__PZ11light_point, {11, 2, 3, 1}, {0, 0, 0}, "point: at its placed origin"},
        {C1__v__PZ10light_spot, {-1, -2, -3, 0}, {-1, -2, -3}, "spot: towards its origin, w 0"},
    };
    for (const Case& c : cases) {
        renderer->clear_lights();
        LIGHT light = make_light(c.construct, {1, 2, 3});
        light.base.base.world_matrix = mat4_translation(11, 2, 3);
        light.falloff_angle = 30;
        light.falloff_exponent = 5;
        light.quadratic_attentuation = 0.25f;
        ASSERT_EQ(renderer->add_light(&light), 0) << c.what;
        std::vector<float> position = light_values(GL_LIGHT1, GL_POSITION, 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(position[i], c.position[i], 1e-5) << c.what << " " << i;
        std::vector<float> direction = light_values(GL_LIGHT1, GL_SPOT_DIRECTION, 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(direction[i], c.direction[i], 1e-5) << c.what << " " << i;
        EXPECT_EQ(light_values(GL_LIGHT1, GL_SPOT_CUTOFF, 1)[0], 30.0f) << c.what;
        EXPECT_EQ(light_values(GL_LIGHT1, GL_SPOT_EXPONENT, 1)[0], 5.0f) << c.what;
        EXPECT_EQ(light_values(GL_LIGHT1, GL_LINEAR_ATTENUATION, 1)[0], 10.0f) << c.what;
        EXPECT_EQ(light_values(GL_LIGHT1, GL_QUADRATIC_ATTENUATION, 1)[0], 0.25f) << c.what;
    }
    // Values the device would refuse become the nearest it accepts, and no error is left behind.
    renderer->clear_lights();
    LIGHT wide = make_light(C1__v__PZ10light_spot, {0, 0, 1});
    wide.falloff_angle = 120;
    wide.falloff_exponent = 500;
    wide.linear_attentuation = -3;
    ASSERT_EQ(renderer->add_light(&wide), 0);
    EXPECT_EQ(light_values(GL_LIGHT1, GL_SPOT_CUTOFF, 1)[0], 180.0f);
    EXPECT_EQ(light_values(GL_LIGHT1, GL_SPOT_EXPONENT, 1)[0], 128.0f);
    EXPECT_EQ(light_values(GL_LIGHT1, GL_LINEAR_ATTENUATION, 1)[0], 0.0f);
    // An ambient light takes no device light of its own: it sets the scene's ambient colour now.
    LIGHT ambient = make_light(C1__v__PZ13light_ambient, {0, 0, 0});
    ambient.ambient = 0x336699FF;
    ASSERT_EQ(renderer->add_light(&ambient), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    GLfloat model_ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
    EXPECT_FLOAT_EQ(model_ambient[0], 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(model_ambient[2], 0x99 / 255.0f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GlLights, TheListFormSetsLightsFromZeroAndSwitchesOffWhatItDropped) {
    LIGHT a = make_light(C1__v__PZ17light_directional, {0, 1, 0});
    LIGHT b = make_light(C1__v__PZ11light_point, {0, 0, 0});
    b.diffuse = 0x00FF00FF;
    ASSERT_EQ(renderer->apply_lights({&a, &b}), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(light_values(GL_LIGHT1, GL_DIFFUSE, 4), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(light_values(GL_LIGHT0, GL_POSITION, 4), (std::vector<float>{0, 1, 0, 0}));
    EXPECT_EQ(renderer->applied_lights.size(), 2u);
    // A changed light is set again; the dropped one goes off.
    a.diffuse = 0x0000FFFF;
    a.base.position = {1, 0, 0};
    ASSERT_EQ(renderer->apply_lights({&a}), 0);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_FALSE(glIsEnabled(GL_LIGHT1));
    EXPECT_EQ(light_values(GL_LIGHT0, GL_DIFFUSE, 4), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(light_values(GL_LIGHT0, GL_POSITION, 4), (std::vector<float>{1, 0, 0, 0}));
    // Turned into an ambient light, device light 0 goes off and the ambient colour is taken.
    a.LIGHT_TYPE = LIGHT_KIND_AMBIENT;
    a.ambient = 0x404040FF;
    ASSERT_EQ(renderer->apply_lights({&a}), 0);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
    GLfloat model_ambient[4];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, model_ambient);
    EXPECT_FLOAT_EQ(model_ambient[1], 0x40 / 255.0f);
    // More lights than the device has: the extra ones are left out.
    std::vector<LIGHT> many(static_cast<size_t>(renderer->max_lights) + 2, a);
    std::vector<LIGHT*> pointers;
    for (LIGHT& l : many) pointers.push_back(&l);
    ASSERT_EQ(renderer->apply_lights(pointers), 0);
    EXPECT_EQ(renderer->applied_lights.size(), static_cast<size_t>(renderer->max_lights));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A camera over the whole surface showing a world with a smooth sphere of radius 4 at its origin.
class GlLitSphere : public GlLights {
protected:
    void SetUp() override {
        GlLights::SetUp();
        if (!renderer) return;
        cam = reinterpret_cast<camera*>(make_object(TYPE_CAMERA, nullptr, sizeof(camera)));
        C1__v__PZ6camera(cam);
        cam->base.base.base.base.type = TYPE_CAMERA;
        cam->base.base.size = {kSize, kSize};
        layer->tree_add(nullptr, &cam->base.base.base.base);
        scene = reinterpret_cast<world*>(make_object(TYPE_WORLD, nullptr, sizeof(world)));
        C1__v__PZ5world(scene);
        scene->base.base.base.type = TYPE_WORLD;
        layer->tree_add(nullptr, &scene->base.base.base);
        cam->base.world = &scene->base.base.base;

        sphere_model.build_sphere(4, 4, 4, 32, 32);
        ASSERT_EQ(sphere_model.component_count(), 1u);
        auto* ball = reinterpret_cast<visobj_3d*>(make_object(TYPE_VISOBJ_3D, nullptr, sizeof(visobj_3d)));
        C1__v__PZ9visobj_3d(ball);
        ball->base.base.type = TYPE_VISOBJ_3D;
        ball->base.RENDER_CALLBACK = draw_always;
        mesh_component* component = sphere_model.component(0);
        visobj_use_model_components(&ball->base, 1, &component);
        layer->tree_add(&scene->base.base.base, &ball->base.base);
    }
    LIGHT* add_light(void (*construct)(LIGHT*), int32_t type, vec3 position) {
        auto* light = reinterpret_cast<LIGHT*>(make_object(type, nullptr, sizeof(LIGHT)));
        construct(light);
        light->base.base.base.type = type;
        light->base.position = position;
        layer->tree_add(&scene->base.base.base, &light->base.base.base);
        return light;
    }

    // Brightness (sum of the channels) at a pixel after drawing one frame.
    int brightness(int x, int y) {
        uint32_t rgb = frame_rgb_at(x, y, kSize);
        return int(rgb >> 16) + int((rgb >> 8) & 0xFF) + int(rgb & 0xFF);
    }
    void draw_one_frame() {
        ASSERT_EQ(renderer->begin_frame(), 0);
        layer->draw_frame(nullptr, true, true);
        glFinish();
    }

    Model sphere_model;
    camera* cam = nullptr;
    world* scene = nullptr;
};

TEST_F(GlLitSphere, TheSideFacingADirectionalLightIsBrighter) {
    LIGHT* sun = add_light(C1__v__PZ17light_directional, TYPE_LIGHT_DIRECTIONAL, {1, 0, 0});
    draw_one_frame();
    const int right = brightness(44, 32), left = brightness(20, 32);
    EXPECT_GT(right, left + 120) << "lit from +x: right " << right << ", left " << left;
    EXPECT_GT(left, 0) << "the light's ambient part still shows the far side";
    EXPECT_EQ(brightness(2, 2), 0) << "the clear colour around the sphere";
    renderer->end_frame();
    // Moved to the other side between frames, the light follows.
    sun->base.position = {-1, 0, 0};
    draw_one_frame();
    EXPECT_GT(brightness(20, 32), brightness(44, 32) + 120);
    renderer->end_frame();
}

TEST_F(GlLitSphere, WithoutLightsTheDefaultLightShinesFromTheFront) {
    draw_one_frame();
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1)) << "the default light took the first added device light";
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    const int centre = brightness(32, 32), rim = brightness(32 + 20, 32);
    EXPECT_GT(centre, 500) << "facing the light and the camera";
    EXPECT_GT(centre, rim + 100) << "the rim turns away from a light shining along -z";
    renderer->end_frame();
}

}  // namespace
