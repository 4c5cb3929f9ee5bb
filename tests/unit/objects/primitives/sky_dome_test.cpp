// The sky dome: its counts and the refused ones, the rings' positions and texture coordinates, the
// clamped amounts, the component's drawing switches, and the texture it holds for its picture.
#include "objects/primitives/sky_dome_object.h"

#include <gtest/gtest.h>

#include <cmath>

#include "helpers/picture_scene_fixture.h"
#include "objects/visual/visual_objects.h"

namespace {

class SkyDome : public PictureScene {
protected:
    void TearDown() override {
        for (sky_dome* d : made) D1__v__PZ8sky_dome(d);
        PictureScene::TearDown();
    }
    sky_dome* make_dome() {
        auto* d = reinterpret_cast<sky_dome*>(make_object(TYPE_SKY_DOME, nullptr, sizeof(sky_dome)));
        C1__v__PZ8sky_dome(d);
        made.push_back(d);
        return d;
    }
    static visobj& v(sky_dome* d) { return d->base.base; }
    static int32_t draw(sky_dome* d) { return sky_dome_render(reinterpret_cast<object*>(d)); }
    static const mesh_component& component(sky_dome* d) { return *d->base.base.mesh_components[0]; }

    std::vector<sky_dome*> made;
};

TEST(SkyDomeCounts, VerticesAndIndicesOrRefusal) {
    struct Case {
        int32_t nx, ny;
        bool built;
        int32_t vertices, indices;
    };
    const Case cases[] = {
        {30, 8, true, 31 * 9, 30 * 15 * 3},
        {1, 1, true, 4, 3},
        {4, 2, true, 15, 36},
        {0, 8, false, 0, 0},
        {30, 0, false, 0, 0},
        {-1, 5, false, 0, 0},
        {300, 300, false, 0, 0},  // more vertices than 16-bit indices reach
        {65534, 1, false, 0, 0},
    };
    for (const Case& c : cases) {
        int32_t vertices = 0, indices = 0;
        EXPECT_EQ(sky_dome_mesh_counts(c.nx, c.ny, &vertices, &indices), c.built) << c.nx << "x" << c.ny;
        if (!c.built) continue;
        EXPECT_EQ(vertices, c.vertices) << c.nx << "x" << c.ny;
        EXPECT_EQ(indices, c.indices) << c.nx << "x" << c.ny;
    }
}

TEST_F(SkyDome, DefaultDomeIsAHemisphereOfTheRadius) {
    sky_dome* d = make_dome();
    EXPECT_EQ(d->nx, 30);
    EXPECT_EQ(d->ny, 8);
    EXPECT_EQ(d->radius, 1000.0f);
    EXPECT_TRUE(v(d).dirty);
    ASSERT_EQ(draw(d), 0);
    EXPECT_FALSE(v(d).dirty);
    ASSERT_EQ(v(d).mesh_component_count, 1);
    const mesh_component& c = component(d);
    ASSERT_EQ(c.vertex_count, 279);
    ASSERT_EQ(c.index_count, 1350);
    for (int32_t i = 0; i < c.index_count; ++i) ASSERT_LT(c.indices[i], c.vertex_count) << i;
    // Strip 0 starts with the triangle at the top: (k1 + 1, k0 + 1, k0) with k0 = 0, k1 = 9.
    EXPECT_EQ(c.indices[0], 10);
    EXPECT_EQ(c.indices[1], 1);
    EXPECT_EQ(c.indices[2], 0);
    // Every vertex lies on the sphere, none below the horizon; column 0 starts at the top.
    for (int32_t i = 0; i < c.vertex_count; ++i) {
        const vec3 p = c.vertices[i].position;
        EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 1000, 0.05) << i;
        EXPECT_GE(p.y, -0.05f) << i;
    }
    EXPECT_NEAR(c.vertices[0].position.y, 1000, 0.01);
    EXPECT_NEAR(c.vertices[8].position.y, 0, 0.05) << "the last ring on the horizon";
    EXPECT_NEAR(c.vertices[8].position.z, 1000, 0.05);
    // Texture: u runs around, v from 1 at the top to 0 at the horizon.
    EXPECT_FLOAT_EQ(c.vertices[0].uv.y, 1.0f);
    EXPECT_FLOAT_EQ(c.vertices[8].uv.y, 0.0f);
    EXPECT_FLOAT_EQ(c.vertices[9 * 15].uv.x, 0.5f);

    EXPECT_FALSE(c.material.lighting || c.material.zbuffer || c.material.zwrite_enable || c.material.additive_color);
    EXPECT_EQ(c.material.diffuse, 0xFFFFFFFFu);
    EXPECT_EQ(c.material.texture0.TEXTURE, nullptr);
    EXPECT_EQ(c.native.x, 2000.0f);
    EXPECT_EQ(d->base.native.y, 2000.0f);
    EXPECT_EQ(d->base.size.z, 2000.0f) << "size takes native while unset";

    // Not dirty: the same component is drawn again.
    const mesh_component* first = &component(d);
    EXPECT_EQ(draw(d), 0);
    EXPECT_EQ(&component(d), first);
}

TEST_F(SkyDome, AmountsAreClamped) {
    struct Case {
        float texture_amount, sphere_amount;
        float kept_texture, kept_sphere;
        float lowest_y;   // of the last ring, radius 1
        float top_v;      // texture v at the top
    };
    const Case cases[] = {
        {-1, 3, 0, 2, -1, 0},          // a full sphere, no picture height
        {0.5f, 1, 0.5f, 1, 0, 0.5f},
        {2, -4, 1, 0, 1, 1},           // no height: every ring at the top
        {NAN, NAN, 0, 0, 1, 0},
    };
    for (const Case& k : cases) {
        sky_dome* d = make_dome();
        d->radius = 1;
        d->nx = 4;
        d->ny = 2;
        d->texture_amount = k.texture_amount;
        d->sphere_amount = k.sphere_amount;
        ASSERT_EQ(draw(d), 0);
        EXPECT_EQ(d->texture_amount, k.kept_texture);
        EXPECT_EQ(d->sphere_amount, k.kept_sphere);
        const mesh_component& c = component(d);
        EXPECT_NEAR(c.vertices[2].position.y, k.lowest_y, 1e-5) << k.sphere_amount;
        EXPECT_NEAR(c.vertices[0].uv.y, k.top_v, 1e-6) << k.texture_amount;
        for (int32_t i = 0; i < c.vertex_count; ++i) EXPECT_TRUE(std::isfinite(c.vertices[i].position.y));
    }
}

// nx or ny below 1 draws nothing (no division by zero, no negative count); valid values bring the
// dome back.
TEST_F(SkyDome, RefusedSegmentCountsDrawNothing) {
    sky_dome* d = make_dome();
    ASSERT_EQ(draw(d), 0);
    for (auto [nx, ny] : {std::pair{0, 8}, std::pair{30, 0}, std::pair{-3, -3}}) {
        d->nx = nx;
        d->ny = ny;
        on_set_nx__v__PZ8sky_dome(d);
        EXPECT_EQ(draw(d), -1) << nx << "x" << ny;
        EXPECT_EQ(v(d).mesh_component_count, 0);
        EXPECT_EQ(draw(d), -1) << "still nothing while not dirty";
    }
    d->nx = 3;
    d->ny = 1;
    on_set_ny__v__PZ8sky_dome(d);
    ASSERT_EQ(draw(d), 0);
    EXPECT_EQ(component(d).index_count, 9);
}

TEST_F(SkyDome, PictureBecomesTheFirstTextureAndGoesWithTheDome) {
    const size_t held_before = sky_dome_textures_held();
    sky_dome* d = make_dome();
    d->filename = text(grey_png("sky.png", 8, 4));
    on_set_filename__v__PZ8sky_dome(d);
    ASSERT_EQ(draw(d), 0);
    const Texture* device = component(d).material.texture0.TEXTURE;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(sky_dome_textures_held(), held_before + 1);

    // A rebuild for another reason keeps the loaded texture.
    d->radius = 10;
    on_set_radius__v__PZ8sky_dome(d);
    ASSERT_EQ(draw(d), 0);
    EXPECT_EQ(component(d).material.texture0.TEXTURE, device);

    // A picture that does not load leaves the dome untextured.
    d->filename = text(folder.file("missing.png"));
    on_set_filename__v__PZ8sky_dome(d);
    ASSERT_EQ(draw(d), 0);
    EXPECT_EQ(component(d).material.texture0.TEXTURE, nullptr);

    D1__v__PZ8sky_dome(d);
    made.clear();
    EXPECT_EQ(sky_dome_textures_held(), held_before);
    EXPECT_EQ(v(d).mesh_component_count, 0);
}

}  // namespace
