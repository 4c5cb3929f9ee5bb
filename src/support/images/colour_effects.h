// Colour effects computed per pixel: the rainbow colorize and red-eye reduction.
//
// Invariants:
// - The rainbow table is built once per process, on first use, and never changes after.
// - Rectangles are in storage coordinates and clipped to the image before any pixel is touched.
// - Alpha bytes are never changed.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// The rainbow colour 0xRRGGBBAA for a level 0..255: violet at 0 through indigo, blue, green,
// yellow and orange to red at 255, linear between seven evenly spaced stops.
uint32_t rainbow_colour(uint8_t level);

// Replaces every RGB pixel by the rainbow colour of its weighted value trunc(0.686 G + 0.239 R +
// 0.075 B) (single-precision weights: white weighs 254). Marks all whatever the size; other sizes
// change nothing.
void image_colorize(ImageData& image);

// Red-eye reduction in the rectangle (x, y, w, h), clipped to the image: pixels whose hue lies near
// red (hue shifted by 37 degrees between 0 and 60, full weight from 20 to 40) and whose saturation
// times 70 exceeds threshold + 40 (ramping in from threshold + 39 to threshold + 49) have their red
// byte moved toward their green byte by that weight. RGB and RGBA pixels alike (alpha unchanged);
// marks the clipped rectangle. Grey images: nothing.
void image_redeye(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t threshold);
