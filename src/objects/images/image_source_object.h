// The image_source script class: an image buffer whose pixels are a copy of a picture file, taken
// from the image cache at the object's size limits, or a capture of a window or of the desktop.
//
// Invariants: after every setter IMAGE_OUT is null or a copy the object owns (never the cache's
// picture itself), and native is its size or (0, 0).
#pragma once

#include <cstdint>

#include "objects/images/image_buffer_object.h"
#include "support/values/string_utils.h"

struct image_source {
    image_buffer base;
    string* filename;
    int32_t max_width;
    int32_t max_height;
};

// Drops the picture, then, for a non-empty filename, copies the cache's picture at the limits into
// the buffer (size and change stamp refreshed). True when a picture was copied.
bool image_source_reload(image_source* self);

// Drops the picture, then makes a capture of the rectangle of the desktop window (0: the whole
// desktop) the picture. True when something was captured.
bool image_source_capture_window(image_source* self, uint64_t window, int32_t x, int32_t y, int32_t width,
                                 int32_t height);

struct texture_2d;

extern "C" {
// image_buffer_construct, then no file and no limits.
void C1__v__PZ12image_source(image_source* self);
void D1__v__PZ12image_source(image_source* self);
// Each: image_source_reload.
void on_set_filename__v__PZ12image_source(image_source* self);
void on_set_max_width__v__PZ12image_source(image_source* self);
void on_set_max_height__v__PZ12image_source(image_source* self);
// Capture the inside of the first top-level window with the class name and the title (an empty text
// matching any), or the rectangle (x, y, width, height) of it; false when there is no such window or
// nothing could be captured.
bool from_hwnd__b__PZ12image_sourcePZ6stringPZ6string(image_source* self, const string* class_name,
                                                      const string* title);
bool from_hwnd__b__PZ12image_sourcePZ6stringPZ6stringiiii(image_source* self, const string* class_name,
                                                          const string* title, int32_t x, int32_t y, int32_t width,
                                                          int32_t height);
// Capture the primary screen's work area (the desktop without its panels), or a rectangle of the
// desktop; false without a display.
bool from_desktop__b__PZ12image_source(image_source* self);
bool from_desktop__b__PZ12image_sourceiiii(image_source* self, int32_t x, int32_t y, int32_t width, int32_t height);
// Copies the picture into the texture's device texture (the whole picture at (0, 0)); false without a
// picture, without a texture, or when the texture refused it.
bool to_texture__b__PZ12image_sourcePZ10texture_2d(image_source* self, texture_2d* texture);
}
