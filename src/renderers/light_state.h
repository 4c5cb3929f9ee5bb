// LightState: what a device light is set from, and the reader that takes it from a light object.
//
// The renderers sit below the scene objects and never see a light object's record; the scene
// installs one reader that copies the parts a device needs into a LightState. Renderers keep
// LightStates (never light pointers) for anything that outlives one call. Without a reader every
// light reads as absent and the renderers leave the device lights alone. Main thread only.
#pragma once

#include <cstdint>

#include "renderers/renderer.h"

// The kinds a light object holds in its LIGHT_TYPE; 0 is the abstract base and lights nothing.
enum LightKind : int32_t { LIGHT_KIND_NONE = 0, LIGHT_KIND_AMBIENT = 1, LIGHT_KIND_DIRECTIONAL = 2,
                           LIGHT_KIND_POINT = 3, LIGHT_KIND_SPOT = 4 };

struct LightState {
    int32_t type = LIGHT_KIND_NONE;
    RenderMatrix view{};   // the light's placement: its position is carried by world, then view
    RenderMatrix world{};
    vec3 position{0, 0, 0};
    uint32_t ambient = 0, diffuse = 0, specular = 0;  // 0xRRGGBBAA
    float constant_attenuation = 0, linear_attenuation = 0, quadratic_attenuation = 0;
    float falloff_angle = 180;    // degrees
    float falloff_exponent = 0;
};

// Whether the placement (type, either matrix by RenderMatrix equality, position) of two states
// differs: only then must a device place the light again.
bool light_placement_differs(const LightState& a, const LightState& b);

// Copies the light object's parts into *out; false (out untouched) for null or a missing reader.
using LightReader = bool (*)(const LIGHT* light, LightState* out);
void set_light_reader(LightReader reader);
bool read_light(const LIGHT* light, LightState* out);
