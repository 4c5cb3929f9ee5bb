// The display_2d script class: a textured rectangle in the 2D scene showing the current picture of
// an image buffer (a decoded frame, a capture, a processed image).
//
// Invariants:
// - TEXTURE_CACHE_ENTRY is null or a region of the process's texture manager that the object owns,
//   of the kind and size of the picture it last showed; it is given back when the picture's kind or
//   size changes and by the destructor.
// - UPDATED is the buffer's change stamp at the last upload: the picture is uploaded again only for
//   a newer stamp, a set dirty flag or a page without a texture.
// Main thread only (the draw passes).
#pragma once

#include <cstddef>
#include <cstdint>

#include "objects/images/image_buffer_object.h"
#include "objects/visual/visual_objects.h"
#include "renderers/texture_manager.h"

struct display_2d {
    visobj_2d base;
    image_buffer* image_in;  // also image
    TextureRegion* TEXTURE_CACHE_ENTRY;
    uint32_t UPDATED;
};

static_assert(offsetof(display_2d, image_in) == sizeof(visobj_2d) &&
              offsetof(display_2d, UPDATED) == sizeof(visobj_2d) + 16);

// The region flags for showing the buffer: mipmapped and bordered, plus its flips.
uint32_t display_2d_region_flags(const image_buffer* buffer);

extern "C" {
// visobj_2d defaults, no buffer, no region, stamp 0; RENDER_CALLBACK = display_2d_build_quad.
void C1__v__PZ10display_2d(display_2d* self);
// Gives the region back, then the visobj_2d destructor.
void D1__v__PZ10display_2d(display_2d* self);
// The draw step: brings the buffer's picture into the region (uploading only after a change) and
// writes the quad: 0 to draw, -1 when there is nothing to show (native then (0, 0)).
int32_t display_2d_build_quad(object* self);
}
