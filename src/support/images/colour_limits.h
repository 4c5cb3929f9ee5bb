// Per-byte colour limits and exact colour replacement.
//
// Invariants:
// - Colours are 0xRRGGBBAA. Bytes 0, 1, 2 of RGB and RGBA pixels pair with the red, green and blue
//   parts, the alpha byte of RGBA pixels with the alpha part, a grey byte with the red part.
// - Rectangles are in storage coordinates and clipped to the image before any pixel is touched.
#pragma once

#include <cstdint>

#include "support/images/image_data.h"

// Raises each byte below the low colour's part to it, then lowers each byte above the high colour's
// part to it. Pixel sizes 1, 3, 4; nothing is marked.
void image_clamp(ImageData& image, uint32_t low, uint32_t high);

// Each byte below the low colour's part becomes 0, each byte above the high colour's part 255. Pixel
// sizes 1, 3, 4; nothing is marked.
void image_cutoff(ImageData& image, uint32_t low, uint32_t high);

// In the rectangle (x, y, w, h), clipped to the image, every RGB pixel whose three bytes equal the
// old colour's red, green and blue takes the new colour's. Grey and RGBA images are left unchanged
// with the INFO line "replace color not implemented for mono images" or "... for rgba images". Marks
// the clipped rectangle for pixel sizes 1, 3 and 4 (nothing when it has no area).
void image_replace_color(ImageData& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t old_colour,
                         uint32_t new_colour);
