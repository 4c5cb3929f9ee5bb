// The effect script class: a shader of the running renderer with its program texts and parameters,
// taken from the effect's children (techniques, uniforms and uniform textures) each time an object
// that uses the effect is drawn.
//
// Invariants:
// - SHADER is made by the constructor (null when the renderer has no shader kind) and deleted by
//   the destructor, after the renderer has forgotten it.
// - After effect_collect_parameters the shader's vertex and fragment lists hold the same records
//   in the same order; the texture list holds the uniform textures.
// Main thread only (construction by scripts, collection inside the draw passes).
#pragma once

#include <cstdint>

#include "renderers/effect_record.h"
#include "renderers/shader.h"

// Rebuilds the shader's three parameter lists from the effect's children (the first pass of a
// technique of the running renderer's language also gives its program texts), then lets the
// object's own uniform children override values by name and add texture parameters. Nothing
// without an effect or a shader; object may be null.
void effect_collect_parameters(effect* self, object* obj);

// The same with the shader language given instead of the running renderer's.
void effect_collect_parameters_for(effect* self, object* obj, ShaderLanguage language);

extern "C" {
// Object header; SHADER from create_shader; no children effect; clip rectangle off at (0, 0) and
// 100000 x 100000.
void C1__v__PZ6effect(effect* self);
// The renderer forgets the effect, then the shader is deleted.
void D1__v__PZ6effect(effect* self);
}
