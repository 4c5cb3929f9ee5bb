// Captures of what the screen shows: a rectangle of a top-level window, of this program or another,
// or of the whole desktop, as a new picture.
//
// Only a real display can be captured: without a GUI application object, or on a virtual platform
// (the offscreen one windowless programs run on), every capture answers null. Main thread only.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// The rectangle (x, y, width, height) of the window, in the window's own coordinates (window 0: the
// whole desktop), as a new owned RGBA picture with alpha 255, stored bottom row first. The part of
// the rectangle outside the window is whatever the display shows there. Null for an empty rectangle,
// a window the display does not know, or no display to capture.
ImageData* screen_capture(uint64_t window, int32_t x, int32_t y, int32_t width, int32_t height);
