// Construction of the uniform, uniform_texture, technique and pass classes and their setters.
//
// Invariant: DATAP of a uniform_floatN always points at the object's own data.
#include "objects/gpu/shader_parameter_objects.h"

#include "objects/core/object_exports.h"

namespace {

// The UNIFORM part of a uniform of n floats at data.
void init_uniform(UNIFORM* self, int32_t n, float* data) {
    object_construct(&self->base);
    self->reg = 0;
    // n does double duty because the UNIFORM_TYPE values equal the float counts: a uniform_float3
    // passes 3 and gets reg_count 3 and UNIFORM_TYPE 3.
    self->reg_count = n;
    self->UNIFORM_TYPE = n;
    // For the sized uniforms this points into the record itself, so a bytewise copy would still
    // refer to the original's floats and needs DATAP set again.
    self->DATAP = data;
}

}  // namespace

extern "C" {

void C1__v__PZ7UNIFORM(UNIFORM* self) {
    // Zero floats go with the null pointer, so a reader that goes by reg_count never follows DATAP
    // here.
    if (self) init_uniform(self, 0, nullptr);
}

void C1__v__PZ13uniform_float(uniform_float* self) {
    if (!self) return;
    self->data = 0.0f;
    init_uniform(&self->base, UNIFORM_TYPE_FLOAT, &self->data);
}

void C1__v__PZ14uniform_float2(uniform_float2* self) {
    if (!self) return;
    self->data = {0.0f, 0.0f};
    // The address of x stands for the whole vector, which relies on its components lying next to
    // each other as plain floats.
    init_uniform(&self->base, UNIFORM_TYPE_FLOAT2, &self->data.x);
}

void C1__v__PZ14uniform_float3(uniform_float3* self) {
    if (!self) return;
    self->data = {0.0f, 0.0f, 0.0f};
    init_uniform(&self->base, UNIFORM_TYPE_FLOAT3, &self->data.x);
}

void C1__v__PZ14uniform_float4(uniform_float4* self) {
    if (!self) return;
    self->data = {0.0f, 0.0f, 0.0f, 0.0f};
    init_uniform(&self->base, UNIFORM_TYPE_FLOAT4, &self->data.x);
}

void C1__v__PZ15uniform_texture(uniform_texture* self) {
    if (!self) return;
    object_construct(&self->base);
    self->texture = nullptr;
}

void C1__v__PZ9technique(technique* self) {
    if (!self) return;
    object_construct(&self->base);
    self->profile = 0;
    self->fx_program = nullptr;
    self->DIRTY = false;
}

void on_set_profile__v__PZ9technique(technique* self) {
    // Only the flag changes here, so several changes made before it is lowered count as one.
    if (self) self->DIRTY = true;
}

void on_set_fx_program__v__PZ9technique(technique* self) {
    if (self) self->DIRTY = true;
}

void C1__v__PZ4pass(pass* self) {
    if (!self) return;
    object_construct(&self->base);
    self->vertex_program = self->fragment_program = self->geometry_program = nullptr;
    self->DIRTY = false;
}

// One body behind the three program setters.
void on_set_vertex_program__v__PZ4pass(pass* self) {
    // One flag covers all three programs, so a reader cannot tell from it which one changed.
    if (self) self->DIRTY = true;
}
void on_set_fragment_program__v__PZ4pass(pass* self) { on_set_vertex_program__v__PZ4pass(self); }
void on_set_geometry_program__v__PZ4pass(pass* self) { on_set_vertex_program__v__PZ4pass(self); }

// The program strings a pass points at are not freed here.
void D1__v__PZ4pass(pass*) {}
void D1__v__PZ7UNIFORM(UNIFORM*) {}
void D1__v__PZ13uniform_float(uniform_float*) {}
void D1__v__PZ14uniform_float2(uniform_float2*) {}
void D1__v__PZ14uniform_float3(uniform_float3*) {}
void D1__v__PZ14uniform_float4(uniform_float4*) {}
void D1__v__PZ15uniform_texture(uniform_texture*) {}
void D1__v__PZ9technique(technique*) {}

}  // extern "C"
