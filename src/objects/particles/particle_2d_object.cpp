// The particle emitter: construction, the particle list and its update.
#include "objects/particles/particle_2d_object.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "host/layer/quorel_layer.h"

namespace {

constexpr int32_t kMaxParticles = 65000;
constexpr float kTwoPi = 6.282f;
constexpr float kBounce = 0.8f;

float (*g_random_for_tests)() = nullptr;

// A uniform number in [0, 1).
float random_unit() {
    if (g_random_for_tests) return g_random_for_tests();
    static std::minstd_rand generator{std::random_device{}()};
    return static_cast<float>(generator() - generator.min()) /
           (static_cast<float>(generator.max() - generator.min()) + 1.0f);
}

// (1 - 2r): a uniform number in (-1, 1].
float random_sign() { return 1.0f - 2.0f * random_unit(); }

ParticleList* list_of(particle_2d* self) { return static_cast<ParticleList*>(self->PARTICLES); }

int32_t alpha_byte(int8_t value) { return static_cast<uint8_t>(value); }

// The channel at `shift` uniformly between the channels of lo and hi.
uint32_t random_channel(uint32_t lo, uint32_t hi, int shift) {
    const float a = static_cast<float>((lo >> shift) & 0xFF), b = static_cast<float>((hi >> shift) & 0xFF);
    const float value = std::clamp(a + random_unit() * (b - a), 0.0f, 255.0f);
    return static_cast<uint32_t>(value) << shift;
}

// sin or cos wave position of `age` within a period, plus the phase; no term (nullopt-like false)
// for a period that is 0 or not finite.
bool wave_angle(int32_t age, float period, float phase, float* angle) {
    if (period == 0.0f || !std::isfinite(period)) return false;
    *angle = std::fmod(static_cast<float>(age), period) / period * kTwoPi + phase;
    return true;
}

float wobble_x(const particle_2d& e, const Particle& p) {
    if (!(e.x_sin_amplitude > 0)) return 0.0f;
    float a = 0;
    // Both terms follow the first period (x2_sin_period is not read).
    if (!wave_angle(p.age, e.x_sin_period, p.phase1, &a)) return 0.0f;
    return std::sin(a) * e.x_sin_amplitude + std::cos(a) * e.x2_sin_amplitude;
}

float wobble_y(const particle_2d& e, const Particle& p) {
    if (!(e.y_sin_amplitude > 0)) return 0.0f;
    float offset = 0, b = 0;
    if (wave_angle(p.age, e.y_sin_period, p.phase1, &b)) offset += std::sin(b) * e.y_sin_amplitude;
    if (wave_angle(p.age, e.y2_sin_period, p.phase2, &b)) offset += std::cos(b) * e.y2_sin_amplitude;
    return offset;
}

// A particle beyond the plane (greater than a positive one, less than a negative one) is put back on
// it and bounces back at 80 % of its speed.
void bounce(float plane, float* position, float* velocity) {
    if (plane == 0.0f) return;
    if ((plane > 0 && *position > plane) || (plane < 0 && *position < plane)) {
        *position = plane;
        *velocity = -kBounce * *velocity;
    }
}

void rebirth(const particle_2d& e, Particle& p) {
    p.age = 0;
    p.alpha = alpha_byte(e.start_alpha);
    p.alive = true;
    p.x = e.min_x_start + random_unit() * (e.max_x_start - e.min_x_start);
    p.y = e.min_y_start + random_unit() * (e.max_y_start - e.min_y_start);
    p.angle = 0;
    p.vx = e.velocity.x + random_sign() * e.spread.x;
    p.vy = e.velocity.y + random_sign() * e.spread.y;
    if (e.release_mode != 0.0f) {
        p.life = static_cast<int32_t>(e.time_to_live);
    } else {
        const float life = static_cast<float>(e.time_to_live) + random_sign() * static_cast<float>(e.time_to_live_spread);
        p.life = static_cast<int32_t>(std::clamp(life, -2.0e9f, 2.0e9f));
    }
    p.spin = e.angular_velocity + random_sign() * e.angular_velocity_spread;
    p.phase1 = random_unit() * kTwoPi;
    p.phase2 = random_unit() * kTwoPi;
    if (e.random_tint) {
        p.tint = random_channel(e.min_tint, e.max_tint, 24) | random_channel(e.min_tint, e.max_tint, 16) |
                 random_channel(e.min_tint, e.max_tint, 8) | 0xFFu;
    } else {
        p.tint = 0xFFFFFFFF;
    }
}

void advance(const particle_2d& e, Particle& p, int32_t dt) {
    // No time passed: a live particle stays as it is. A particle reborn in the update before has
    // age 0, which would otherwise count as not yet born and send it back to (0, 0) unseen, as a
    // second pass over one frame (the frame watch's, then the drawing one) would do each time.
    if (dt == 0 && p.alive) return;
    p.age += dt;
    if (p.age < 1) {
        p.x = p.y = 0;
        p.angle = 0;
        p.alpha = alpha_byte(e.start_alpha);
        p.alive = false;
        return;
    }
    const float step = static_cast<float>(dt);
    p.vx += e.gravity.x * step;
    p.vy += e.gravity.y * step;
    bounce(e.ground_plane.x, &p.x, &p.vx);
    bounce(e.ground_plane.y, &p.y, &p.vy);
    p.x += p.vx * step + wobble_x(e, p);
    p.y += p.vy * step + wobble_y(e, p);
    p.angle += p.spin * step;
    const int32_t start = alpha_byte(e.start_alpha), end = alpha_byte(e.end_alpha);
    // A life of 0 or less has ended as soon as it started.
    const float through = p.life > 0 ? static_cast<float>(p.age) / static_cast<float>(p.life) : 1.0f;
    p.alpha = std::clamp(static_cast<int32_t>(through * static_cast<float>(end - start) + static_cast<float>(start)), 0, 255);
    if (p.age >= p.life) rebirth(e, p);
}

}  // namespace

const ParticleList* particle_2d_particles(const particle_2d* self) {
    return self ? static_cast<const ParticleList*>(self->PARTICLES) : nullptr;
}

void set_particle_random_for_tests(float (*random)()) { g_random_for_tests = random; }

uint32_t particle_2d_now(const particle_2d* self) {
    const Layer* layer = self ? self->base.base.base.base.LAYER : nullptr;
    return layer ? layer->ticks_ms() : 0;
}

void particle_2d_rebuild(particle_2d* self, uint32_t now_ms) {
    if (!self) return;
    if (!self->PARTICLES) self->PARTICLES = new ParticleList();
    ParticleList& list = *list_of(self);
    list.clear();
    self->count = std::clamp(self->count, 0, kMaxParticles);
    const int64_t ttl = self->time_to_live;
    list.resize(static_cast<size_t>(self->count));
    for (int32_t i = 0; i < self->count; ++i) {
        Particle& p = list[static_cast<size_t>(i)];
        p = Particle{};
        // Births spread evenly over one life: particle i starts i / count of a life later.
        p.age = self->release_mode != 0.0f ? 0 : static_cast<int32_t>(-(ttl * i / self->count));
        p.life = static_cast<int32_t>(self->time_to_live);
        p.spin = self->angular_velocity;
    }
    self->LAST_TIME = static_cast<int32_t>(now_ms);
    particle_2d_update(self, now_ms);
}

void particle_2d_update(particle_2d* self, uint32_t now_ms) {
    if (!self) return;
    const int32_t dt = static_cast<int32_t>(now_ms - static_cast<uint32_t>(self->LAST_TIME));
    self->LAST_TIME = static_cast<int32_t>(now_ms);
    ParticleList* list = list_of(self);
    if (!list) return;
    for (Particle& p : *list) advance(*self, p, dt);
}

extern "C" {

void C1__v__PZ11particle_2d(particle_2d* self) {
    if (!self) return;
    C1__v__PZ5image(&self->base);
    self->base.base.base.RENDER_CALLBACK = particle_2d_render;
    self->velocity = self->spread = self->gravity = self->ground_plane = {0, 0, 0};
    self->time_to_live = 1000;
    self->time_to_live_spread = 0;
    self->angular_velocity = self->angular_velocity_spread = 0;
    self->count = 100;
    self->random_tint = false;
    self->min_tint = 0x000000FF;
    self->max_tint = 0xFFFFFFFF;
    self->min_x_start = self->max_x_start = self->min_y_start = self->max_y_start = 0;
    self->release_mode = 0;
    self->x_sin_period = self->y_sin_period = 1000;
    self->x_sin_amplitude = self->y_sin_amplitude = 0;
    self->x2_sin_period = self->x2_sin_amplitude = self->y2_sin_period = self->y2_sin_amplitude = 0;
    self->start_alpha = static_cast<int8_t>(-1);  // 255
    self->end_alpha = 0;
    self->PARTICLES = nullptr;
    self->BIT_TIME = 0;
    const uint32_t now = particle_2d_now(self);
    self->LAST_TIME = static_cast<int32_t>(now);
    particle_2d_rebuild(self, now);
}

void D1__v__PZ11particle_2d(particle_2d* self) {
    if (!self) return;
    delete list_of(self);
    self->PARTICLES = nullptr;
    D1__v__PZ5image(&self->base);
}

void on_set_count__v__PZ11particle_2d(particle_2d* self) {
    if (self) particle_2d_rebuild(self, particle_2d_now(self));
}

}  // extern "C"
