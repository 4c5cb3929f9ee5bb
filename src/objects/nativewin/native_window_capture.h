// Captures of a native window object's child window into an image source's picture.
#pragma once

#include <cstdint>

#include "objects/images/image_source_object.h"
#include "objects/nativewin/native_window_object.h"

extern "C" {
// The child window's client area, or the rectangle (x, y, width, height) of it in the child's own
// pixels, as the source's picture. False, with the picture dropped, when the object has no child
// window or nothing could be captured (no display).
bool from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOW(image_source* self, native_window* window);
bool from_native_window__b__PZ12image_sourcePZ13NATIVE_WINDOWiiii(image_source* self, native_window* window,
                                                                  int32_t x, int32_t y, int32_t width,
                                                                  int32_t height);
}
