// The particle emitter: the count's clamp, the spread of births over one life, rebirth with its
// random draws, bouncing off the ground planes, wobble terms with a zero period, the fading alpha,
// and the quads the draw step writes.
#include "objects/particles/particle_2d_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "helpers/picture_scene_fixture.h"
#include "objects/visual/visual_objects.h"

namespace {

float g_random_value = 0.25f;
float fixed_random() { return g_random_value; }

class Particles : public PictureScene {
protected:
    void SetUp() override {
        PictureScene::SetUp();
        g_random_value = 0.25f;
        set_particle_random_for_tests(fixed_random);
    }
    void TearDown() override {
        for (particle_2d* e : made) D1__v__PZ11particle_2d(e);
        set_particle_random_for_tests(nullptr);
        PictureScene::TearDown();
    }
    particle_2d* make_emitter() {
        auto* e = reinterpret_cast<particle_2d*>(make_object(TYPE_PARTICLE_2D, nullptr, sizeof(particle_2d)));
        C1__v__PZ11particle_2d(e);
        made.push_back(e);
        return e;
    }
    // An emitter drawing a grey picture of its own at the size given, all released at once.
    particle_2d* make_drawing_emitter(int32_t picture_side, vec2 size) {
        particle_2d* e = make_emitter();
        e->base.filename = text(grey_png("spark.png", picture_side, picture_side));
        on_set_filename__v__PZ5image(&e->base);
        e->base.base.size = size;
        e->release_mode = 1;
        return e;
    }
    // Assigns count as a script does and reads the list.
    const ParticleList& set_count(particle_2d* e, int32_t count) {
        e->count = count;
        on_set_count__v__PZ11particle_2d(e);
        return *particle_2d_particles(e);
    }
    // Moves the layer clock to the whole millisecond (a quarter past it, so that the seconds the
    // clock keeps truncate back to it).
    void clock_at(double ms) { frame_at_ms(ms + 0.25); }
    // Moves the layer clock and updates the emitter to it.
    void update_at(particle_2d* e, double ms) {
        clock_at(ms);
        particle_2d_update(e, particle_2d_now(e));
    }
    static const Particle& particle(particle_2d* e, size_t i) { return (*particle_2d_particles(e))[i]; }

    std::vector<particle_2d*> made;
};

TEST_F(Particles, DefaultsAndTheClampedCount) {
    particle_2d* e = make_emitter();
    EXPECT_EQ(e->count, 100);
    EXPECT_EQ(particle_2d_particles(e)->size(), 100u);
    EXPECT_EQ(e->time_to_live, 1000u);
    EXPECT_EQ(e->x_sin_period, 1000.0f);
    EXPECT_EQ(e->min_tint, 0x000000FFu);
    EXPECT_EQ(static_cast<uint8_t>(e->start_alpha), 255);
    EXPECT_EQ(e->end_alpha, 0);
    struct Case {
        int32_t assigned, kept;
    };
    for (const Case& c : {Case{70000, 65000}, Case{-5, 0}, Case{3, 3}, Case{65000, 65000}, Case{0, 0}}) {
        EXPECT_EQ(set_count(e, c.assigned).size(), static_cast<size_t>(c.kept)) << c.assigned;
        EXPECT_EQ(e->count, c.kept) << c.assigned;
    }
}

// Four particles living 1000 ms start their lives 250 ms apart; each is first drawn (alive) after
// that first life, and with a release mode all start together.
TEST_F(Particles, BirthsSpreadOverOneLife) {
    particle_2d* e = make_emitter();
    const ParticleList& list = set_count(e, 4);
    std::vector<int32_t> ages;
    for (const Particle& p : list) ages.push_back(p.age);
    EXPECT_EQ(ages, (std::vector<int32_t>{0, -250, -500, -750}));

    const std::vector<std::vector<bool>> alive_at = {
        {false, false, false, false},  // 750 ms
        {true, false, false, false},   // 1000 ms
        {true, true, false, false},    // 1250 ms
        {true, true, true, false},     // 1500 ms
        {true, true, true, true},      // 1750 ms
    };
    for (size_t step = 0; step < alive_at.size(); ++step) {
        update_at(e, 750.0 + 250.0 * static_cast<double>(step));
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(particle(e, i).alive, alive_at[step][i]) << step << " " << i;
    }
    // Particle 0's second life began at 1000 ms: three quarters through, it has faded as far.
    EXPECT_EQ(particle(e, 0).age, 750);
    EXPECT_EQ(particle(e, 0).alpha, 63);

    e->release_mode = 1;
    set_count(e, 4);
    for (const Particle& p : *particle_2d_particles(e)) EXPECT_EQ(p.age, 0);
    update_at(e, 2750);  // one life after the rebuild at 1750 ms
    for (const Particle& p : *particle_2d_particles(e)) EXPECT_TRUE(p.alive);
}

TEST_F(Particles, RebirthDrawsItsValuesFromTheRanges) {
    particle_2d* e = make_emitter();
    e->release_mode = 1;
    e->velocity = {2, 3, 0};
    e->spread = {1, 4, 0};
    e->min_x_start = 10;
    e->max_x_start = 30;
    e->min_y_start = -8;
    e->max_y_start = 8;
    e->angular_velocity = 0.5f;
    e->angular_velocity_spread = 0.25f;
    e->random_tint = 1;
    e->min_tint = 0x102030FF;
    e->max_tint = 0x306090FF;
    g_random_value = 0.5f;  // (1 - 2r) = 0: every spread adds nothing
    set_count(e, 1);
    update_at(e, 1000);
    const Particle& p = particle(e, 0);
    ASSERT_TRUE(p.alive);
    EXPECT_EQ(p.x, 20.0f);
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_EQ(p.vx, 2.0f);
    EXPECT_EQ(p.vy, 3.0f);
    EXPECT_EQ(p.spin, 0.5f);
    EXPECT_EQ(p.life, 1000);
    EXPECT_EQ(p.tint, 0x204060FFu);
    EXPECT_FLOAT_EQ(p.phase1, 0.5f * 6.282f);

    // Without a release mode the life varies by the spread: r = 0 gives the longest.
    e->release_mode = 0;
    e->time_to_live_spread = 200;
    g_random_value = 0.0f;
    set_count(e, 1);
    update_at(e, 2000);
    EXPECT_EQ(particle(e, 0).life, 1200);
    EXPECT_EQ(particle(e, 0).vx, 3.0f);
    EXPECT_EQ(particle(e, 0).tint, 0x102030FFu);
}

// A particle beyond a ground plane is put back on it and moves back at 80 % of its speed.
TEST_F(Particles, GroundPlanesBounceAtEightyPercent) {
    struct Case {
        vec3 plane, velocity;
        double crossed_at, bounced_at;  // ms after the birth
        float position_before, position_after, velocity_after;
        bool along_x;
    };
    const Case cases[] = {
        {{300, 0, 0}, {1, 0, 0}, 350, 400, 350, 300 - 0.8f * 50, -0.8f, true},
        {{0, -100, 0}, {0, -1, 0}, 200, 210, -200, -100 + 0.8f * 10, 0.8f, false},
    };
    double start = 0;
    for (const Case& c : cases) {
        start += 1000000;
        particle_2d* e = make_emitter();
        e->release_mode = 1;
        e->time_to_live = 100000;
        e->velocity = c.velocity;
        e->ground_plane = c.plane;
        clock_at(start);
        set_count(e, 1);
        update_at(e, start + 100000);  // the first life ends: born with the velocity
        const double born = start + 100000;
        update_at(e, born + c.crossed_at);
        const Particle& p = particle(e, 0);
        EXPECT_FLOAT_EQ(c.along_x ? p.x : p.y, c.position_before);
        update_at(e, born + c.bounced_at);
        EXPECT_FLOAT_EQ(c.along_x ? p.vx : p.vy, c.velocity_after);
        EXPECT_FLOAT_EQ(c.along_x ? p.x : p.y, c.position_after);
    }
}

// The default y2_sin_period of 0 (and an x period of 0) add no term instead of an undefined one.
TEST_F(Particles, ZeroWobblePeriodsKeepPositionsFinite) {
    particle_2d* e = make_emitter();
    e->release_mode = 1;
    e->y_sin_amplitude = 5;
    e->y2_sin_amplitude = 3;  // with y2_sin_period 0
    e->x_sin_period = 0;
    e->x_sin_amplitude = 2;
    e->x2_sin_amplitude = 4;
    set_count(e, 1);
    update_at(e, 1000);
    update_at(e, 1100);
    const Particle& p = particle(e, 0);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_NEAR(p.y, 5 * std::sin(100.0f / 1000 * 6.282f + 0.25f * 6.282f), 1e-4);
    for (double t = 1200; t < 3000; t += 170) {
        update_at(e, t);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << t;
    }
    // With a period the second term counts.
    e->y2_sin_period = 500;
    set_count(e, 1);
    const double born = 3000 + 1000;
    update_at(e, born);
    update_at(e, born + 100);
    EXPECT_NEAR(particle(e, 0).y,
                5 * std::sin(0.6282f + 0.25f * 6.282f) + 3 * std::cos(100.0f / 500 * 6.282f + 0.25f * 6.282f), 1e-4);
}

TEST_F(Particles, DrawWritesOneTurnedQuadPerParticle) {
    particle_2d* e = make_drawing_emitter(16, {10, 6});
    e->velocity = {1, 0.5f, 0};
    e->angular_velocity = 1.5707964f / 100;
    set_count(e, 2);
    visobj& v = e->base.base.base;
    auto draw = [&](double ms) {
        clock_at(ms);
        return particle_2d_render(reinterpret_cast<object*>(e));
    };

    // Before the first rebirth nobody is alive: transparent unit squares.
    ASSERT_EQ(draw(500), 0);
    EXPECT_EQ(e->base.state, 2);
    ASSERT_EQ(v.mesh_component_count, 1);
    const mesh_component* c = v.mesh_components[0];
    ASSERT_EQ(c->vertex_count, 8);
    ASSERT_EQ(c->index_count, 12);
    EXPECT_EQ(c->material.texture0.TEXTURE != nullptr, true);
    EXPECT_FALSE(c->material.lighting);
    const vec2 unit[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c->vertices[k].position.x, unit[k].x);
        EXPECT_EQ(c->vertices[k].position.y, unit[k].y);
        EXPECT_EQ(c->vertices[k].color, renderer.to_device_color(0xFFFFFF00u));
    }
    const std::vector<uint16_t> first_quad(c->indices, c->indices + 6), second_quad(c->indices + 6, c->indices + 12);
    EXPECT_EQ(first_quad, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
    EXPECT_EQ(second_quad, (std::vector<uint16_t>{4, 6, 5, 4, 7, 6}));

    // Born at 1000 ms; 100 ms later at (100, 50), turned a quarter: (x, y) -> (y, -x).
    ASSERT_EQ(draw(1000), 0);
    ASSERT_EQ(draw(1100), 0);
    EXPECT_EQ(v.mesh_components[0], c) << "reused while the count stays";
    const Particle& p = particle(e, 0);
    ASSERT_TRUE(p.alive);
    const int32_t alpha = p.alpha;
    const vec2 turned[4] = {{97, 55}, {103, 55}, {103, 45}, {97, 45}};  // corners (-5,-3) (-5,3) (5,3) (5,-3)
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c->vertices[k].position.x, turned[k].x) << k;
        EXPECT_EQ(c->vertices[k].position.y, turned[k].y) << k;
        EXPECT_EQ(c->vertices[k].color, renderer.to_device_color(0xFFFFFF00u | static_cast<uint32_t>(alpha))) << k;
    }
    // The texture corners: (left, top), (left, bottom), (right, bottom), (right, top).
    EXPECT_LT(c->vertices[0].uv.x, c->vertices[3].uv.x);
    EXPECT_EQ(c->vertices[0].uv.x, c->vertices[1].uv.x);
    EXPECT_NE(c->vertices[0].uv.y, c->vertices[1].uv.y);
    EXPECT_EQ(c->vertices[1].uv.y, c->vertices[2].uv.y);

    set_count(e, 3);
    ASSERT_EQ(draw(1200), 0);
    EXPECT_EQ(v.mesh_components[0]->vertex_count, 12);
    set_count(e, 0);
    EXPECT_EQ(draw(1300), -1);
    EXPECT_EQ(v.mesh_component_count, 0);
}

TEST_F(Particles, ParticlesBeyondWhatOneComponentIndexesGetComponentsOfTheirOwn) {
    particle_2d* e = make_drawing_emitter(4, {2, 2});
    e->time_to_live = 1;
    e->min_x_start = 0;
    e->max_x_start = 1000;
    const int32_t total = 2 * kParticlesPerComponent + 5;
    set_count(e, total);
    visobj& v = e->base.base.base;
    clock_at(500);
    ASSERT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), 0);
    ASSERT_EQ(v.mesh_component_count, 3);
    const int32_t counts[3] = {kParticlesPerComponent, kParticlesPerComponent, 5};
    for (int k = 0; k < 3; ++k) {
        const mesh_component* c = v.mesh_components[k];
        ASSERT_EQ(c->vertex_count, 4 * counts[k]) << k;
        ASSERT_EQ(c->index_count, 6 * counts[k]) << k;
        EXPECT_EQ(c->indices[6 * counts[k] - 1], 4 * counts[k] - 2) << "indices start again in each component";
        EXPECT_EQ(c->material.texture0.TEXTURE, v.mesh_components[0]->material.texture0.TEXTURE);
    }
    // The last particle is the last quad of the last component, at its place (a 2 x 2 square).
    const Particle& last = particle(e, static_cast<size_t>(total - 1));
    ASSERT_TRUE(last.alive);
    const vertex* quad = v.mesh_components[2]->vertices + 4 * 4;
    EXPECT_EQ(quad[0].position.x, std::trunc(last.x) - 1);
    EXPECT_EQ(quad[2].position.x, std::trunc(last.x) + 1);
    EXPECT_EQ(quad[0].position.y, std::trunc(last.y) - 1);

    // A second pass at the same time (the frame watch's, then the drawing one) keeps them where
    // their rebirth put them.
    const vec3 placed = quad[0].position;
    ASSERT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), 0);
    EXPECT_TRUE(particle(e, static_cast<size_t>(total - 1)).alive);
    EXPECT_EQ(v.mesh_components[2]->vertices[16].position.x, placed.x);
    EXPECT_EQ(v.mesh_components[2]->vertices[16].position.y, placed.y);

    const mesh_component* first = v.mesh_components[0];
    clock_at(600);
    ASSERT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), 0);
    EXPECT_EQ(v.mesh_components[0], first) << "kept while the count stays";
    set_count(e, kParticlesPerComponent);
    ASSERT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), 0);
    EXPECT_EQ(v.mesh_component_count, 1);
}

TEST_F(Particles, NoPictureDrawsNothingAndNullIsIgnored) {
    particle_2d* e = make_emitter();
    EXPECT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), -1);
    e->base.filename = text(folder.file("missing.png"));
    on_set_filename__v__PZ5image(&e->base);
    EXPECT_EQ(particle_2d_render(reinterpret_cast<object*>(e)), -1);
    EXPECT_EQ(e->base.base.base.mesh_component_count, 0);
    D1__v__PZ11particle_2d(e);
    made.clear();
    EXPECT_EQ(e->PARTICLES, nullptr);
    C1__v__PZ11particle_2d(nullptr);
    on_set_count__v__PZ11particle_2d(nullptr);
    EXPECT_EQ(particle_2d_render(nullptr), -1);
}

}  // namespace
