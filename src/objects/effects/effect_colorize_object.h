// The effect_colorize script class: an image buffer whose picture is a rainbow-colourised copy of
// another image buffer's picture, brought up to date whenever a consumer asks the buffer for it.
//
// Invariants:
// - PARAM is the object itself and UPDATE_CALLBACK the colorize step from construction on.
// - IMAGE_OUT is null or the object's own picture, of the source's kind and size after each step
//   that found a source picture.
// - A step that is already running for an object (a chain of buffers leading back to itself) does
//   nothing, so such chains end instead of recursing.
// Main thread only.
#pragma once

#include <cstddef>

#include "objects/images/image_buffer_object.h"

struct effect_colorize {
    image_buffer base;
    image_buffer* image_in;
};

static_assert(offsetof(effect_colorize, image_in) == sizeof(image_buffer));

// The colorize step (param: the effect_colorize): pulls the source up to date, copies its picture
// and colourises the copy; the change is stamped. Nothing without a source or its picture.
void effect_colorize_update(void* param);

extern "C" {
// image_buffer construction, no source, PARAM and UPDATE_CALLBACK set.
void C1__v__PZ15effect_colorize(effect_colorize* self);
// Releases the picture.
void D1__v__PZ15effect_colorize(effect_colorize* self);
}
