// The record of the effect script class as the renderer reads it from a material: the shader the
// effect owns and its clip rectangle.
//
// Invariant: SHADER is null or a shader the effect made at its construction and owns until its
// destruction. The record is laid out as compiled code lays out the class.
#pragma once

#include <cstddef>
#include <cstdint>

#include "renderers/shader.h"
#include "support/core/object.h"

struct effect {
    object base;
    Shader* SHADER;
    bool effect_children;
    bool clip_rect;  // draw only inside (clip_x, clip_y, clip_width, clip_height), window pixels from the top left
    uint32_t clip_x;
    uint32_t clip_y;
    uint32_t clip_width;
    uint32_t clip_height;
};

static_assert(offsetof(effect, SHADER) == sizeof(object) && offsetof(effect, clip_x) == 36 &&
              offsetof(effect, clip_height) == 48 && sizeof(effect) == 56);
