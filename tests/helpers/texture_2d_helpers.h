// Textures for the texture_2d tests: one constructed in storage the test made (a collected object
// of its layer), typed and sized as a script's would be.
#pragma once

#include "objects/gpu/texture_objects.h"

inline texture_2d* construct_texture_2d(object* storage, float width, float height) {
    auto* t = reinterpret_cast<texture_2d*>(storage);
    C1__v__PZ10texture_2d(t);
    t->base.base.type = TYPE_TEXTURE_2D;
    t->size = {width, height};
    return t;
}
