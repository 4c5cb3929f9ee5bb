// The scene's plain containers and names: group, a 2D object that only carries its children's
// transform, tint, visibility and effect; world, the 3D root a camera shows, with its gravity; and
// blendmode, which only names the blend-mode numbers of the visual objects.
//
// Invariants: none of them has a draw, hit or visibility call-back of its own; a group's
// is_private and is_flattened are plain script values.
#pragma once

#include <cstddef>

#include "objects/visual/visual_objects.h"

struct group {
    visobj_2d base;
    bool is_private;
    bool is_flattened;
};

struct world {
    visobj_3d base;
    vec3 gravity;  // gravity_x, gravity_y, gravity_z
};

struct blendmode {
    object base;
};

static_assert(offsetof(group, is_private) == sizeof(visobj_2d) && offsetof(world, gravity) == sizeof(visobj_3d));

// The blend-mode numbers: what a visual object's blendmode holds and the renderer receives.
enum BlendMode : int32_t {
    BLEND_NONE = 0, BLEND_NORMAL = 1, BLEND_INTERPOLATION = 2, BLEND_ADDITIVE = 3, BLEND_ALPHA_MODULATE = 4,
    BLEND_STAMP = 5, BLEND_MULTIPLY = 6, BLEND_SCREEN = 7, BLEND_LIGHTEN = 8, BLEND_DARKEN = 9,
    BLEND_SOFT_DODGE = 10, BLEND_SOFT_BURN = 11, BLEND_COLOR_DODGE = 12, BLEND_COLOR_BURN = 13,
    BLEND_WARM_BURN = 14, BLEND_HEAVY_BURN = 15, BLEND_SUPER_BURN = 16, BLEND_INVERSE_BURN = 17,
    BLEND_DIFFERENCE = 18, BLEND_EXCLUSION = 19, BLEND_PLASMA = 20, BLEND_ERASER = 21, BLEND_ALPHA_OVERLAY = 22,
};

// One blend-mode name with its number.
struct BlendModeName {
    const char* name;
    int32_t value;
};
// The 23 names in value order, none first.
const BlendModeName* blend_mode_names(size_t* count);

extern "C" {
// visobj_2d defaults; is_private and is_flattened false.
void C1__v__PZ5group(group* self);
// visobj_3d defaults; gravity (0, -9.81, 0).
void C1__v__PZ5world(world* self);
// The object header only.
void C1__v__PZ9blendmode(blendmode* self);
// group and world: their base destructors; blendmode holds nothing.
void D1__v__PZ5group(group* self);
void D1__v__PZ5world(world* self);
void D1__v__PZ9blendmode(blendmode* self);
}
