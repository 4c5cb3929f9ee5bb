// The image_buffer script class: one pixel image held for scripts, with the image operations as its
// methods. It is also the base record of the image sources, the colourise effect and the video and
// webcam sources, which share its construction, release, pixel test and refresh routines.
//
// Invariants:
// - IMAGE_OUT is null or an image record the object owns (released by its destructor or when a
//   routine replaces it); operations that replace the pixel array keep the same record.
// - After every method, native (width, height) equals the image's size, or (0, 0) without an image.
// - UPDATED is 0 until the first change, then the millisecond clock plus 1 at the last change, so it
//   is never 0 once set.
#pragma once

#include <cstdint>

#include "support/core/object.h"
#include "support/geometry/vector_types.h"
#include "support/images/image_data.h"

struct image_buffer {
    object base;
    vec2 native;               // width, height
    ImageData* IMAGE_OUT;      // the image, owned
    uint32_t UPDATED;          // change stamp
    void* PARAM;               // argument of UPDATE_CALLBACK
    void (*UPDATE_CALLBACK)(void* param);  // brings the pixels up to date before a consumer reads them
    bool FLIP_VERICAL;         // show mirrored top to bottom (the member is spelled so)
    bool FLIP_HORIZONTAL;      // show mirrored left to right
};

// The object header, then no size, no image, no callback, stamp 0, no flips.
void image_buffer_construct(image_buffer* self);
// Releases the image when there is one (the member keeps its value).
void image_buffer_destroy(image_buffer* self);
// Releases the image when there is one and forgets it; the size becomes 0 x 0.
void image_buffer_drop_image(image_buffer* self);
// True when the object holds an image; otherwise the size becomes 0 x 0 and the answer is false.
bool image_buffer_has_pixels(image_buffer* self);
// Takes the size from the image and stamps the change; answers the new stamp.
uint32_t image_buffer_refresh(image_buffer* self);
// Replaces the image with one the object now owns (null drops it) and refreshes.
void image_buffer_set_image(image_buffer* self, ImageData* image);

extern "C" {
void C1__v__PZ12IMAGE_BUFFER(image_buffer* self);
void D1__v__PZ12IMAGE_BUFFER(image_buffer* self);
// Saves the image by the name's extension at the quality (0-1); false for a missing or empty name,
// no image, or an encoder that did not write the file. Nothing is refreshed.
bool save_as__b__PZ12IMAGE_BUFFERPZ6stringf(image_buffer* self, const string* name, float quality);
}
