// Construction of group, world and blendmode, and the blend-mode names.
#include "objects/visual/scene_containers.h"

#include "objects/core/object_exports.h"

namespace {

// Holds the table pairing blend-mode names with their values, and the construction and destruction
// of three scene classes. Each constructor runs its base's construction first and then sets the
// fields of its own, if it has any; a null object is left alone. The destructors of group and
// world pass straight on to their base.
const BlendModeName kBlendModeNames[] = {
        {"none", BLEND_NONE},
        {"normal", BLEND_NORMAL},
        {"interpolation", BLEND_INTERPOLATION},
        {"additive", BLEND_ADDITIVE},
        {"alpha_modulate", BLEND_ALPHA_MODULATE},
        {"stamp", BLEND_STAMP},
        {"multiply", BLEND_MULTIPLY},
        {"screen", BLEND_SCREEN},
        {"lighten", BLEND_LIGHTEN},
        {"darken", BLEND_DARKEN},
        {"soft_dodge", BLEND_SOFT_DODGE},
        {"soft_burn", BLEND_SOFT_BURN},
        {"color_dodge", BLEND_COLOR_DODGE},
        {"color_burn", BLEND_COLOR_BURN},
        {"warm_burn", BLEND_WARM_BURN},
        {"heavy_burn", BLEND_HEAVY_BURN},
        {"super_burn", BLEND_SUPER_BURN},
        {"inverse_burn", BLEND_INVERSE_BURN},
        {"difference", BLEND_DIFFERENCE},
        {"exclusion", BLEND_EXCLUSION},
        {"plasma", BLEND_PLASMA},
        {"eraser", BLEND_ERASER},
        {"alpha_overlay", BLEND_ALPHA_OVERLAY},
};

}  // namespace

// The count comes from the array itself, so a new row needs no other change here. count must not
// be null; the returned table is static and must not be freed.
const BlendModeName* blend_mode_names(size_t* count) {
    *count = sizeof(kBlendModeNames) / sizeof(kBlendModeNames[0]);
    return kBlendModeNames;
}

extern "C" {

void C1__v__PZ5group(group* self) {
    if (!self) return;
    C1__v__PZ9visobj_2d(&self->base);
    self->is_private = false;
    self->is_flattened = false;
}

void C1__v__PZ5world(world* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->gravity = {0.0f, -9.81f, 0.0f};
}

void C1__v__PZ9blendmode(blendmode* self) {
    if (self) object_construct(&self->base);
}

void D1__v__PZ5group(group* self) {
    if (self) D1__v__PZ9visobj_2d(&self->base);
}

void D1__v__PZ5world(world* self) {
    if (self) D1__v__PZ9visobj_3d(&self->base);
}

// Touches nothing, so a null pointer needs no check.
void D1__v__PZ9blendmode(blendmode*) {}
}
