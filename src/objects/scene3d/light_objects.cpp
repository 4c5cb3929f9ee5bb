// Construction of the lights and the reader through which the renderers see them.
#include "objects/scene3d/light_objects.h"

#include "objects/visual/visual_objects.h"
#include "support/geometry/visual_matrix.h"

namespace {

// Constructs the light kinds and copies a light's state into the LightState that renderers read.
// Each kind is the plain LIGHT construction followed by its own LIGHT_TYPE, an order that matters
// because the base constructor resets the type. install_light_reader registers light_state_of as
// the reader, and light_make_default prepares a stand-alone directional light without a scene
// pass.
void construct_kind(LIGHT* self, int32_t kind) {
    if (!self) return;
    C1__v__PZ5LIGHT(self);
    self->LIGHT_TYPE = kind;
}

void destroy(LIGHT* self) {
    if (self) visobj_destroy(&self->base.base);
}

}  // namespace

bool light_state_of(const LIGHT* light, LightState* out) {
    // On a null argument out is left untouched, so its contents count only after true.
    if (!light || !out) return false;
    out->type = light->LIGHT_TYPE;
    out->view = light->base.base.view_matrix;
    out->world = light->base.base.world_matrix;
    out->position = light->base.position;
    out->ambient = light->ambient;
    out->diffuse = light->diffuse;
    out->specular = light->specular;
    out->constant_attenuation = light->constant_attentuation;
    out->linear_attenuation = light->linear_attentuation;
    out->quadratic_attenuation = light->quadratic_attentuation;
    out->falloff_angle = light->falloff_angle;
    out->falloff_exponent = light->falloff_exponent;
    return true;
}

void install_light_reader() { set_light_reader(light_state_of); }

// out must point to storage for a LIGHT; whatever it held is overwritten by the construction.
void light_make_default(LIGHT* out, const mat4& view) {
    C1__v__PZ17light_directional(out);
    out->base.position = vec3{0, 0, 1};
    // Has to follow the constructor, which switches shadows on.
    out->cast_shadows = false;
    out->base.base.view_matrix = view;
    // With an identity world matrix the position (0, 0, 1) is already in world space. Both
    // matrices are filled in by hand here.
    out->base.base.world_matrix = mat4_identity();
}

extern "C" {

void C1__v__PZ5LIGHT(LIGHT* self) {
    if (!self) return;
    C1__v__PZ9visobj_3d(&self->base);
    self->LIGHT_TYPE = LIGHT_KIND_NONE;
    self->ambient = 0x333333FF;
    self->diffuse = 0xCCCCCCFF;
    self->specular = 0x000000FF;
    self->constant_attentuation = 0;
    self->linear_attentuation = 10;
    self->quadratic_attentuation = 0;
    self->falloff_angle = 180;
    self->falloff_exponent = 0;
    self->cast_shadows = true;
}

void C1__v__PZ13light_ambient(LIGHT* self) { construct_kind(self, LIGHT_KIND_AMBIENT); }
void C1__v__PZ17light_directional(LIGHT* self) { construct_kind(self, LIGHT_KIND_DIRECTIONAL); }
void C1__v__PZ11light_point(LIGHT* self) { construct_kind(self, LIGHT_KIND_POINT); }
void C1__v__PZ10light_spot(LIGHT* self) { construct_kind(self, LIGHT_KIND_SPOT); }

// The kinds share one struct and own nothing extra, so each destructor is the same call.
void D1__v__PZ5LIGHT(LIGHT* self) { destroy(self); }
void D1__v__PZ13light_ambient(LIGHT* self) { destroy(self); }
void D1__v__PZ17light_directional(LIGHT* self) { destroy(self); }
void D1__v__PZ11light_point(LIGHT* self) { destroy(self); }
void D1__v__PZ10light_spot(LIGHT* self) { destroy(self); }

}  // extern "C"
