// The thumbnail: an image asked for at a small size (at most 120 x 120 pixels by default), with the
// size a list or grid would like to give it.
//
// Invariants: the image part keeps every invariant of the image objects (image_objects.h); preferred
// is the script's own value and the runtime never reads it. Every export accepts a null object.
#pragma once

#include <cstddef>

#include "objects/images/image_objects.h"

struct thumbnail {
    image base;
    vec2 preferred;  // preferred_width, preferred_height
};

static_assert(offsetof(thumbnail, preferred) == sizeof(image) && sizeof(thumbnail) == 472);

// The largest side, in pixels, a new thumbnail asks the image cache for.
constexpr int32_t THUMBNAIL_MAX_SIDE = 120;

extern "C" {
// The image construction, then max_width and max_height THUMBNAIL_MAX_SIDE and preferred (0, 0).
void C1__v__PZ9thumbnail(thumbnail* self);
// As an image's: the hit mask, then the mesh components, are freed.
void D1__v__PZ9thumbnail(thumbnail* self);
}
