// The lights of a 3D world: the abstract light with its colours, attenuations, fall-off and shadow
// switch, and the four kinds (ambient, directional, point, spot), which differ only in LIGHT_TYPE.
//
// Invariants: LIGHT_TYPE is one of the LightKind values (0 only in the abstract base). A light's
// place is its visobj_3d placement as the 3D pass combined it with its ancestors' (world_matrix,
// view_matrix); a directional light shines from the direction of its position towards the origin
// of its parent's space. Lights draw nothing of their own. Exports accept null and do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/visual/visual_records.h"
#include "renderers/light_state.h"

struct LIGHT {
    visobj_3d base;
    int32_t LIGHT_TYPE;
    uint32_t ambient;
    uint32_t diffuse;
    uint32_t specular;
    float constant_attentuation;
    float linear_attentuation;
    float quadratic_attentuation;
    float falloff_angle;  // degrees
    float falloff_exponent;
    bool cast_shadows;
};

static_assert(offsetof(LIGHT, LIGHT_TYPE) == sizeof(visobj_3d));

// Copies what a device light is set from: kind, the view and world matrices of the last pass,
// position, colours, attenuations and fall-off. False for null.
bool light_state_of(const LIGHT* light, LightState* out);
// Makes the renderers read light objects through light_state_of. Done once when the library loads.
void install_light_reader();
// The light a world without lights is lit by: a directional light with the light defaults at
// (0, 0, 1), casting no shadows, placed by the camera's view with no world transform.
void light_make_default(LIGHT* out, const mat4& view);

extern "C" {
// visobj_3d defaults, then LIGHT_TYPE 0, ambient 0x333333FF, diffuse 0xCCCCCCFF, specular
// 0x000000FF, attenuations 0, 10 and 0, fall-off angle 180 and exponent 0, shadows on.
void C1__v__PZ5LIGHT(LIGHT* self);
// The LIGHT constructor, then LIGHT_TYPE 1, 2, 3 or 4.
void C1__v__PZ13light_ambient(LIGHT* self);
void C1__v__PZ17light_directional(LIGHT* self);
void C1__v__PZ11light_point(LIGHT* self);
void C1__v__PZ10light_spot(LIGHT* self);
// Release the mesh components as every visual object does.
void D1__v__PZ5LIGHT(LIGHT* self);
void D1__v__PZ13light_ambient(LIGHT* self);
void D1__v__PZ17light_directional(LIGHT* self);
void D1__v__PZ11light_point(LIGHT* self);
void D1__v__PZ10light_spot(LIGHT* self);
}
