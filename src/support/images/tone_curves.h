// Tone operations that build one lookup table per call (or one per colour byte) and map the image
// through it: inversion, posterization, automatic colour and contrast stretches, brightness and
// contrast with curve weights, and colour temperature.
//
// Invariants:
// - Each operation computes its tables from its arguments (and, for the automatic stretches, from the
//   image's histograms), applies them with image_luts and keeps nothing between calls.
// - Table entries are computed in double precision and become bytes by clamp_to_byte, so any
//   argument, however large, infinite or NaN, gives bytes from 0 to 255.
// - Alpha bytes are never changed.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// The luminance of a colour: trunc(0.3086 r + 0.6094 g + 0.0820 b) with the weights held in single
// precision and the sum in extended precision (255, 255, 255 gives 254).
int32_t image_luminance(uint8_t r, uint8_t g, uint8_t b);

// Every colour byte v of grey, RGB and RGBA pixels becomes 255 - v. Marks all whatever the size.
void image_invert(ImageData& image);

// Posterizes the colour bytes of grey, RGB and RGBA pixels: with x = 255 / levels, entry i =
// trunc(x * trunc(i / x)). Levels 1 gives 0 below 255 and 255 at 255; levels 2 gives 0, 127 and 255;
// a negative count acts as its magnitude; levels 0 (an infinite step) gives 0 everywhere. Marks all.
void image_posterize(ImageData& image, int32_t levels);

// Stretches each of bytes 0, 1, 2 of RGB and RGBA pixels on its own so that its 1% and 99% points of
// the histogram span the whole range (entry i = (i - low) / (high - low) * 256, clamped). When a
// channel's two points coincide, values up to that point become 0 and values above it 255. Marks
// all; other sizes: nothing.
void image_auto_color(ImageData& image);

// Stretches bytes 0, 1, 2 of RGB and RGBA pixels with one common table taken from the luminance
// histogram's 1% and 99% points. When the 99% point is not above the 1% point nothing changes and
// nothing is marked; otherwise marks all. Other sizes: nothing.
void image_auto_contrast(ImageData& image);

// One table from five adjustments applied to the colour bytes of the rectangle (x, y, w, h), clipped
// to the image: p1 brightness, p2 contrast about level 127, p3 a gain on dark or light levels, p4 and
// p5 the weights of two curve bumps (one raising the shadows, one the highlights), in percent. All
// five 0 change nothing. Marks the clipped rectangle. Pixel sizes 1, 3, 4.
void image_brightness_contrast(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t p1, int32_t p2,
                               int32_t p3, int32_t p4, int32_t p5);

// Warms (amount > 0: more red, less blue) or cools (amount < 0) RGB and RGBA pixels; the amount is
// clamped to -1..1 (NaN counts as 0) and 0 changes nothing. With c = e^(b / 255 - 1), b =
// trunc(-amount * 255) + 255: red entry i = 255 - c (255 - i), blue entry i = c i, green unchanged.
// Marks all; other sizes: nothing.
void image_temperature(ImageData& image, float amount);
