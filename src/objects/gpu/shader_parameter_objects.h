// The shader parameter script classes: the uniform constants (UNIFORM with uniform_float to
// uniform_float4), uniform_texture, technique, the choice of a shader program, and pass, its program
// texts. They are plain records the effect reads each time it builds its shader's parameter lists.
//
// Invariants:
// - A uniform_floatN has reg_count and UNIFORM_TYPE N and DATAP at its own data (N floats) from its
//   construction on; a bare UNIFORM has both 0 and DATAP null.
// - A technique's DIRTY is false at construction and raised by every change of profile or fx_program;
//   the effect lowers it once it has taken the change. A pass's DIRTY works the same for its programs.
// Main thread only (script code).
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderers/mesh_records.h"
#include "support/core/object.h"
#include "support/geometry/vector_types.h"
#include "support/values/string_utils.h"

// UNIFORM_TYPE values: the number of floats.
enum UniformType : int32_t { UNIFORM_TYPE_FLOAT = 1, UNIFORM_TYPE_FLOAT2 = 2, UNIFORM_TYPE_FLOAT3 = 3,
                             UNIFORM_TYPE_FLOAT4 = 4 };

struct UNIFORM {
    object base;
    int32_t reg;
    int32_t reg_count;
    int32_t UNIFORM_TYPE;
    float* DATAP;  // the value's floats
};

struct uniform_float {
    UNIFORM base;
    float data;
};
struct uniform_float2 {
    UNIFORM base;
    vec2 data;
};
struct uniform_float3 {
    UNIFORM base;
    vec3 data;
};
struct uniform_float4 {
    UNIFORM base;
    vec4 data;
};

struct uniform_texture {
    object base;
    struct texture* texture;  // the texture whose TEXTURE the effect hands the shader, or null
};

// technique.profile values.
enum TechniqueProfile : int32_t { TECHNIQUE_ARB = 2, TECHNIQUE_GLSL = 3, TECHNIQUE_ASM = 4, TECHNIQUE_HLSL = 5,
                                  TECHNIQUE_FX10 = 6 };

struct technique {
    object base;
    int32_t profile;
    string* fx_program;
    bool DIRTY;
};

// One shader pass as program texts; DIRTY is raised by every change of a program.
struct pass {
    object base;
    string* vertex_program;
    string* fragment_program;
    string* geometry_program;
    bool DIRTY;
};

static_assert(offsetof(pass, vertex_program) == sizeof(object) && offsetof(pass, DIRTY) == 48);
static_assert(offsetof(UNIFORM, reg) == sizeof(object) && offsetof(UNIFORM, DATAP) == 40 && sizeof(UNIFORM) == 48);
static_assert(offsetof(uniform_float, data) == 48 && offsetof(uniform_float4, data) == 48);
static_assert(offsetof(uniform_texture, texture) == sizeof(object));
static_assert(offsetof(technique, profile) == sizeof(object) && offsetof(technique, fx_program) == 32 &&
              offsetof(technique, DIRTY) == 40);

extern "C" {
// Object header; reg, reg_count and UNIFORM_TYPE 0, DATAP null.
void C1__v__PZ7UNIFORM(UNIFORM* self);
// Object header; reg 0, reg_count and UNIFORM_TYPE N, DATAP = &data, data 0.
void C1__v__PZ13uniform_float(uniform_float* self);
void C1__v__PZ14uniform_float2(uniform_float2* self);
void C1__v__PZ14uniform_float3(uniform_float3* self);
void C1__v__PZ14uniform_float4(uniform_float4* self);
// Object header; no texture.
void C1__v__PZ15uniform_texture(uniform_texture* self);
// Object header; profile 0, no program, DIRTY false.
void C1__v__PZ9technique(technique* self);
// The profile and fx_program setters: DIRTY = true.
void on_set_profile__v__PZ9technique(technique* self);
void on_set_fx_program__v__PZ9technique(technique* self);
// Object header; three null programs, DIRTY false.
void C1__v__PZ4pass(pass* self);
// The three program setters: DIRTY = true.
void on_set_vertex_program__v__PZ4pass(pass* self);
void on_set_fragment_program__v__PZ4pass(pass* self);
void on_set_geometry_program__v__PZ4pass(pass* self);
// These hold no resources: nothing to do.
void D1__v__PZ4pass(pass* self);
void D1__v__PZ7UNIFORM(UNIFORM* self);
void D1__v__PZ13uniform_float(uniform_float* self);
void D1__v__PZ14uniform_float2(uniform_float2* self);
void D1__v__PZ14uniform_float3(uniform_float3* self);
void D1__v__PZ14uniform_float4(uniform_float4* self);
void D1__v__PZ15uniform_texture(uniform_texture* self);
void D1__v__PZ9technique(technique* self);
}
