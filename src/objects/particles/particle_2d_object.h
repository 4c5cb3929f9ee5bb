// particle_2d: an image that draws many moving, spinning and fading copies of its picture.
//
// Invariants:
// - PARTICLES is null or a ParticleList the object owns, holding exactly `count` particles once
//   count was assigned or the object constructed (count clamped to [0, 65000] then).
// - LAST_TIME is the layer clock (ms) of the last update; an update advances every particle by the
//   time since then, so a hidden emitter catches up at its next draw in one step.
// - A particle whose age is below 1 has not started its first life: it sits at (0, 0), unrotated,
//   with the start alpha. A particle is drawn only from its first rebirth on (alive); an update in
//   which no time passed leaves a live particle as it is (a rebirth's age 0 included).
// - Wobble terms whose period is 0 (or not finite) add nothing, so positions stay finite.
// Every export accepts a null object and then does nothing (or answers -1). Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "objects/images/image_objects.h"

struct Particle {
    float x, y;    // position
    float vx, vy;  // velocity, units per millisecond
    float angle;   // radians
    float spin;    // radians per millisecond
    int32_t age, life;  // milliseconds; age below 1: not yet started
    bool alive;
    uint32_t tint;
    float phase1, phase2;  // radians
    int32_t alpha;         // 0 to 255
};

using ParticleList = std::vector<Particle>;

struct particle_2d {
    image base;
    vec3 velocity;  // mean start velocity (x, y)
    vec3 spread;    // start velocity spread (x, y)
    uint32_t time_to_live;
    uint32_t time_to_live_spread;
    float angular_velocity;
    float angular_velocity_spread;
    int32_t count;
    vec3 gravity;       // added to the velocity per millisecond (x, y)
    vec3 ground_plane;  // bounce planes x = value, y = value; 0 = none
    bool random_tint;
    uint32_t min_tint;
    uint32_t max_tint;
    float min_x_start, max_x_start, min_y_start, max_y_start;
    float release_mode;  // 0: births spread over one life; otherwise all at once with equal lives
    float x_sin_period, x_sin_amplitude;
    float y_sin_period, y_sin_amplitude;
    float x2_sin_period, x2_sin_amplitude;
    float y2_sin_period, y2_sin_amplitude;
    int8_t start_alpha;  // both read as 0 to 255
    int8_t end_alpha;
    void* PARTICLES;  // ParticleList, owned
    int32_t BIT_TIME;
    int32_t LAST_TIME;
};

static_assert(offsetof(particle_2d, velocity) == sizeof(image));

// The particles most one mesh component draws (four vertices each, addressed by 16-bit indices).
constexpr int32_t kParticlesPerComponent = 16383;

// The emitter's particles; null when it has none.
const ParticleList* particle_2d_particles(const particle_2d* self);
// Empties the list, clamps count to [0, 65000], makes count particles (ages spread over one life, or
// all 0 with a non-zero release_mode), LAST_TIME = now, then one update at now.
void particle_2d_rebuild(particle_2d* self, uint32_t now_ms);
// Advances every particle by now_ms - LAST_TIME (see the invariants) and LAST_TIME = now_ms.
void particle_2d_update(particle_2d* self, uint32_t now_ms);
// The layer clock of the object's layer in milliseconds; 0 without a layer.
uint32_t particle_2d_now(const particle_2d* self);
// The uniform random numbers in [0, 1) of the rebirths; tests install a sequence of their own (null:
// the process's generator).
void set_particle_random_for_tests(float (*random)());

// The draw step: loads the picture like an image, updates, then writes one quad per particle into
// object's mesh components (a new one after each kParticlesPerComponent particles); 0 to draw, -1
// while the picture or its texture is not there.
int32_t particle_2d_render(object* self);

extern "C" {
// The image construction, the defaults (count 100, time_to_live 1000, periods 1000, tints
// 0x000000FF to 0xFFFFFFFF, alphas 255 to 0), the particle draw step and the list built.
void C1__v__PZ11particle_2d(particle_2d* self);
// Frees the list, then the image's destruction.
void D1__v__PZ11particle_2d(particle_2d* self);
// particle_2d_rebuild at the layer clock.
void on_set_count__v__PZ11particle_2d(particle_2d* self);
}
